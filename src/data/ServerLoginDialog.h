#pragma once
#include "data/DatabaseStartup.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "SQL Authentication": the server's user name and password, asked when the server refused them.
class ServerLoginDialog final : public QDialog, public ServerLoginAsker {
    Q_OBJECT
public:
    explicit ServerLoginDialog(QWidget* parent = nullptr);
    std::optional<Login> ask(const QString& currentUser) override;

    QLineEdit* m_user;
    QLineEdit* m_password;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
