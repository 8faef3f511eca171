#pragma once
#include "admin/AdminAccounts.h"
#include "admin/LoginThrottle.h"

#include <QObject>

class MenuContext;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The administrator login of the main menu (Frame77777): "OK" opens the menu frame, "Show Clock" and
// "Shut Down" are here for everyone.
class LoginFrame final : public QObject {
    Q_OBJECT
public:
    LoginFrame(MenuContext& context, QWidget* menu);

    static QString lockText();
    static QString waitText(qint64 seconds);
    static QString idleText(int minutes);
    // The session ended for idleness: the login says so until the next one.
    void showLoggedOutForIdleness(int minutes);
    // The station's clock watch saw the system clock jump: "Show Clock" stays locked until a login.
    void lockClock();
    bool isClockLocked() const;
    void clear();
    // Follows the options that show or hide the login frame's buttons.
    void refresh();
    // The administrator now logged in (empty: nobody): the login boxes give way to who it is.
    void showSession(const QString& userId);

    QGroupBox* m_box;
    QLineEdit *m_userId, *m_password;
    QPushButton *m_ok, *m_cancel, *m_showClock, *m_help, *m_shutDown;
    QLabel* m_clockLockNote;
    QLabel* m_loggedInAs;
    QLabel* m_loggedOutNote;

    void onOk();
    void onCancel();
    void onShutDown();

private:
    void accepted();

    MenuContext& m_ctx;
    AdminAccounts m_accounts;
    LoginThrottle m_throttle;
    QLabel* m_userLabel;
    QLabel* m_passwordLabel;
    bool m_loggedIn = false;
};
