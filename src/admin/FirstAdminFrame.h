#pragma once
#include "admin/AdminAccounts.h"

#include <QObject>

class MenuContext;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The first administrator of an empty database (Frame47), shown instead of the login until one exists.
class FirstAdminFrame final : public QObject {
    Q_OBJECT
public:
    FirstAdminFrame(MenuContext& context, QWidget* menu);

    QGroupBox* Frame47;
    QLabel* Label4;
    QLineEdit *TextAdmin, *TextPassword, *TextPassword2, *TextFirstName, *TextLastName;
    QPushButton *Command10, *Command41;

    void Command10_Click();

signals:
    // The administrator is stored: the login takes the frame's place.
    void created();

private:
    MenuContext& m_ctx;
    AdminAccounts m_accounts;
};
