#pragma once
#include "data/DatabaseStartup.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "SQL Authentication": the server's user name and password, asked when the server refused them.
class FormSQL final : public QDialog, public ServerLoginAsker {
    Q_OBJECT
public:
    explicit FormSQL(QWidget* parent = nullptr);
    std::optional<Login> ask(const QString& currentUser) override;

    QLineEdit* Text1;
    QLineEdit* Text2;
    QPushButton* Command1;
    QPushButton* Command2;
};
