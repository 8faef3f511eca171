/*
 * Builds the administrator login box inside the main menu and drives login, cancel, help and shut
 * down from it. OK or Return goes through a per-user throttle; an accepted login starts a session
 * through MenuContext and opens the menu, and a refusal is audited and closes the menu.
 * showSession and refresh switch the box between the login fields and a "Logged in as" line, and
 * decide whether Help, Shut Down and the password note show. The Show Clock button's text doubles
 * as the clock-lock state: lockClock sets it, isClockLocked compares against it, and an accepted
 * login restores it and shows the station's main frame again.
 */
#include "admin/LoginFrame.h"

#include "admin/MenuContext.h"
#include "admin/MenuWidgets.h"
#include "core/AdminSession.h"
#include "core/Clock.h"
#include "core/Help.h"
#include "core/Options.h"
#include "core/Services.h"
#include "core/WindowLinks.h"
#include "data/Database.h"
#include "data/UserIds.h"
#include "ui/Busy.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}  // namespace

LoginFrame::LoginFrame(MenuContext& context, QWidget* menu)
    : QObject(menu), m_ctx(context), m_accounts(context.services().db), m_throttle(context.services().clock)
{
    using namespace MenuWidgets;
    // frame returns the group box and its grid; the grid rows are user ID, password, the logged-in
    // line, the five buttons, the password note and the idle logout note.
    const auto [box, login] = frame(menu, "Frame77777", QStringLiteral("Administrator Login"));
    m_box = box;
    m_userId = edit(box, "Text1");
    m_password = edit(box, "Text2", true);
    m_ok = button(box, "Command5", QStringLiteral("OK"));
    m_cancel = button(box, "Command8", QStringLiteral("Cancel"));
    m_showClock = button(box, "Command9", QStringLiteral("Show Clock"));
    m_help = button(box, "Command11", QStringLiteral("Help"));
    m_shutDown = button(box, "Command14", QStringLiteral("Shut Down"));
    m_clockLockNote = new QLabel(QStringLiteral("* You Must enter a password to start the time clock *"), box);
    m_clockLockNote->setObjectName(QStringLiteral("LabelShowClock"));
    m_clockLockNote->setWordWrap(true);
    m_loggedInAs = new QLabel(box);
    m_loggedInAs->setObjectName(QStringLiteral("LabelLoggedIn"));
    // Plain text, so a user ID is shown exactly as stored and is never read as markup.
    m_loggedInAs->setTextFormat(Qt::PlainText);
    m_loggedInAs->hide();
    m_userLabel = new QLabel(QStringLiteral("Admin User ID"), box);
    m_passwordLabel = new QLabel(QStringLiteral("Password"), box);
    m_userLabel->setBuddy(m_userId);
    m_passwordLabel->setBuddy(m_password);
    login->addWidget(m_userLabel, 0, 0);
    login->addWidget(m_userId, 0, 1, 1, 4);
    login->addWidget(m_passwordLabel, 1, 0);
    login->addWidget(m_password, 1, 1, 1, 4);
    login->addWidget(m_loggedInAs, 2, 0, 1, 5);
    int column = 0;
    // Buttons fill columns 0 to 4, which is why the rows above and below span five columns.
    for (QPushButton* b : {m_ok, m_cancel, m_showClock, m_help, m_shutDown})
        login->addWidget(b, 3, column++);
    login->addWidget(m_clockLockNote, 4, 0, 1, 5);
    m_loggedOutNote = new QLabel(box);
    m_loggedOutNote->setObjectName(QStringLiteral("LabelLoggedOut"));
    m_loggedOutNote->setWordWrap(true);
    m_loggedOutNote->hide();
    login->addWidget(m_loggedOutNote, 5, 0, 1, 5);
    m_showClock->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    connect(m_ok, &QPushButton::clicked, this, &LoginFrame::onOk);
    connect(m_password, &QLineEdit::returnPressed, this, &LoginFrame::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &LoginFrame::onCancel);
    connect(m_shutDown, &QPushButton::clicked, this, &LoginFrame::onShutDown);
    connect(m_help, &QPushButton::clicked, this,
            [this] { m_ctx.services().help.show(HelpTopic::AdminLogin, m_help); });
}

QString LoginFrame::lockText()
{
    // Three lines, so that the button holding it stays narrower than an 800x600 kiosk screen.
    return QStringLiteral("The System Clock has been modified\nand Chronivo Has been Disabled until an\n"
                          "Administrator Password is Entered.");
}

void LoginFrame::lockClock()
{
    m_showClock->setText(lockText());
}

bool LoginFrame::isClockLocked() const
{
    // The button text is the only record of the lock, so changing lockText or the button's text
    // elsewhere changes this answer.
    return m_showClock->text() == lockText();
}

void LoginFrame::clear()
{
    m_userId->clear();
    m_password->clear();
}

void LoginFrame::refresh()
{
    const Options& o = m_ctx.services().options;
    // Once logged in, the menu's own Help and Shut Down take over: each shows once.
    m_help->setVisible(!o.isOn(Opt::HideHelpIcon) && !m_loggedIn);
    m_shutDown->setVisible(!m_loggedIn);
    // The hint explains the missing "Show Clock", so it shows only while that option hides the button.
    m_clockLockNote->setVisible(o.isOn(Opt::PasswordToStart) && !m_loggedIn);
}

QString LoginFrame::idleText(int minutes)
{
    return QStringLiteral("You were logged out after %1 minutes without a key press or click.").arg(minutes);
}

void LoginFrame::showLoggedOutForIdleness(int minutes)
{
    m_loggedOutNote->setText(idleText(minutes));
    m_loggedOutNote->show();
}

void LoginFrame::showSession(const QString& userId)
{
    m_loggedOutNote->hide();
    // Once logged in, the boxes give way to the menu and the frame says who is logged in.
    m_loggedIn = !userId.isEmpty();
    // The fields and OK and Cancel are hidden while logged in; an empty userId brings them all
    // back.
    for (QWidget* w : std::initializer_list<QWidget*>{m_userLabel, m_userId, m_passwordLabel, m_password, m_ok, m_cancel})
        w->setVisible(!m_loggedIn);
    m_loggedInAs->setText(m_loggedIn ? QStringLiteral("Logged in as ") + userId : QString());
    m_loggedInAs->setVisible(m_loggedIn);
    m_box->setTitle(m_loggedIn ? QStringLiteral("Administrator") : QStringLiteral("Administrator Login"));
    refresh();
}

QString LoginFrame::waitText(qint64 seconds)
{
    return QStringLiteral("Too many wrong passwords: the next login can be tried in %1 seconds.").arg(seconds);
}

void LoginFrame::onOk()
{
    // The throttle counts tries per UserIds::key of the typed ID, not the raw text.
    const QString key = UserIds::key(m_userId->text());
    // A try during the wait is not checked at all, so that guessing gains nothing from it.
    if (const qint64 wait = m_throttle.waitFor(key); wait > 0) {
        clear();
        m_ctx.notifier().notifyUser(waitText(wait));
        return;
    }
    QString storedId;
    QVariant rowId;
    const QString password = m_password->text();
    // Failed means the database could not be asked and is reported without counting a wrong
    // password; Accepted and a refusal are the other outcomes.
    const AdminAccounts::Login result = m_accounts.login(m_userId->text(), password, &storedId, &rowId);
    if (result == AdminAccounts::Login::Failed) {
        m_ctx.reportInline(m_ctx.services().db.lastError());
        return;
    }
    if (result == AdminAccounts::Login::Accepted) {
        // If the session cannot begin, the throttle is not told of success and the menu stays
        // closed.
        if (!m_ctx.beginSession(storedId, rowId, password)) {
            clear();
            m_ctx.notifier().notifyUser(m_ctx.services().db.lastError());
            return;
        }
        // The throttle hears of the success only once the session has begun.
        m_throttle.accepted(key);
        accepted();
        return;
    }
    // Every refusal is audited on its own, with the count of wrong passwords in a row; nothing of the
    // password is written.
    const int wrong = m_throttle.refused(key);
    const bool audited = m_ctx.auditLog().record(AuditLog::loginRefused(wrong));
    m_ctx.closeMenu();
    clear();
    // The wait is read again after this refusal is counted, so the try that starts a wait reports
    // it straight away.
    const qint64 wait = m_throttle.waitFor(key);
    m_ctx.notifier().notifyUser(wait > 0 ? QStringLiteral("Invalid Login\n\n") + waitText(wait)
                                         : QStringLiteral("Invalid Login"));
    // The audit failure is reported only after the user has been told the login was invalid.
    if (!audited)
        m_ctx.reportInline(m_ctx.services().db.lastError());
}

void LoginFrame::accepted()
{
    clear();
    m_ctx.openMenu();
    m_showClock->show();
    // Only a locked clock is unlocked here: the button text is restored and the station's main
    // frame shown again.
    if (isClockLocked()) {
        m_showClock->setText(QStringLiteral("Show Clock"));
        if (StationLink* station = m_ctx.station())
            station->setMainFrameVisible(true);
    }
    if (!m_ctx.auditLog().record(AuditLog::loginAccepted()))
        m_ctx.reportInline(m_ctx.services().db.lastError());
}

void LoginFrame::onCancel()
{
    clear();
    m_ctx.closeMenu();
    m_ctx.endSession();
    m_userId->setFocus();
}

void LoginFrame::onShutDown()
{
    // Shutting down needs the all-users option or an open menu, that is, a logged-in
    // administrator; Busy holds the button while shutDown runs.
    if (m_ctx.services().options.isOn(Opt::AllUsersMayExit) || m_ctx.isMenuOpen()) {
        const Busy busy({m_shutDown});
        m_ctx.shutDown();
        return;
    }
    m_ctx.notifier().notifyUser(
        QStringLiteral("You need to login before you can shutdown the software. ") + kCrLf + kCrLf
        + QStringLiteral("If you would like to allow people to turn off the software without logging in,") + kCrLf
        + QStringLiteral("then after you login check the Allow all users to exit Application from "
                         "Main Menu check box on the main menu."));
}
