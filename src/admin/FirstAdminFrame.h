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

    QGroupBox* m_box;
    QLabel* m_note;
    QLineEdit *m_userId, *m_password, *m_passwordAgain, *m_firstName, *m_lastName;
    QPushButton *m_ok, *m_exit;

    void onOk();

signals:
    // The administrator is stored: the login takes the frame's place.
    void created();

private:
    MenuContext& m_ctx;
    AdminAccounts m_accounts;
};
