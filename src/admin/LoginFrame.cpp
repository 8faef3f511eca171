#include "admin/LoginFrame.h"

#include "admin/MenuContext.h"
#include "admin/MenuWidgets.h"
#include "core/AdminSession.h"
#include "core/Help.h"
#include "core/Options.h"
#include "core/Services.h"
#include "core/WindowLinks.h"
#include "data/Database.h"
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
    : QObject(menu), m_ctx(context), m_accounts(context.services().db)
{
    using namespace MenuWidgets;
    const auto [box, login] = frame(menu, "Frame77777", QStringLiteral("Administrator Login"));
    Frame77777 = box;
    Text1 = edit(box, "Text1");
    Text2 = edit(box, "Text2", true);
    Command5 = button(box, "Command5", QStringLiteral("OK"));
    Command8 = button(box, "Command8", QStringLiteral("Cancel"));
    Command9 = button(box, "Command9", QStringLiteral("Show Clock"));
    Command11 = button(box, "Command11", QStringLiteral("Help"));
    Command14 = button(box, "Command14", QStringLiteral("Shut Down"));
    LabelShowClock = new QLabel(QStringLiteral("* You Must enter a password to start the time clock *"), box);
    LabelShowClock->setObjectName(QStringLiteral("LabelShowClock"));
    LabelShowClock->setWordWrap(true);
    LabelLoggedIn = new QLabel(box);
    LabelLoggedIn->setObjectName(QStringLiteral("LabelLoggedIn"));
    LabelLoggedIn->setTextFormat(Qt::PlainText);
    LabelLoggedIn->hide();
    m_userLabel = new QLabel(QStringLiteral("Admin User ID"), box);
    m_passwordLabel = new QLabel(QStringLiteral("Password"), box);
    m_userLabel->setBuddy(Text1);
    m_passwordLabel->setBuddy(Text2);
    login->addWidget(m_userLabel, 0, 0);
    login->addWidget(Text1, 0, 1, 1, 4);
    login->addWidget(m_passwordLabel, 1, 0);
    login->addWidget(Text2, 1, 1, 1, 4);
    login->addWidget(LabelLoggedIn, 2, 0, 1, 5);
    int column = 0;
    for (QPushButton* b : {Command5, Command8, Command9, Command11, Command14})
        login->addWidget(b, 3, column++);
    login->addWidget(LabelShowClock, 4, 0, 1, 5);
    Command9->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    connect(Command5, &QPushButton::clicked, this, &LoginFrame::Command5_Click);
    connect(Text2, &QLineEdit::returnPressed, this, &LoginFrame::Command5_Click);
    connect(Command8, &QPushButton::clicked, this, &LoginFrame::Command8_Click);
    connect(Command14, &QPushButton::clicked, this, &LoginFrame::Command14_Click);
    connect(Command11, &QPushButton::clicked, this,
            [this] { m_ctx.services().help.show(HelpTopic::AdminLogin, Command11); });
}

QString LoginFrame::lockText()
{
    // Three lines, so that the button holding it stays narrower than an 800x600 kiosk screen.
    return QStringLiteral("The System Clock has been modified\nand Chronivo Has been Disabled until an\n"
                          "Administrator Password is Entered.");
}

void LoginFrame::lockClock()
{
    Command9->setText(lockText());
}

bool LoginFrame::isClockLocked() const
{
    return Command9->text() == lockText();
}

void LoginFrame::clear()
{
    Text1->clear();
    Text2->clear();
}

void LoginFrame::refresh()
{
    const Options& o = m_ctx.services().options;
    Command11->setVisible(!o.isOn(Opt::CheckHelp));
    if (o.isOn(Opt::Check10))
        Command14->show();
    // The hint explains the missing "Show Clock", so it shows only while that option hides the button.
    LabelShowClock->setVisible(o.isOn(Opt::Check29) && !m_loggedIn);
}

void LoginFrame::showSession(const QString& userId)
{
    // Once logged in, the boxes give way to the menu and the frame says who is logged in.
    m_loggedIn = !userId.isEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{m_userLabel, Text1, m_passwordLabel, Text2, Command5, Command8})
        w->setVisible(!m_loggedIn);
    LabelLoggedIn->setText(m_loggedIn ? QStringLiteral("Logged in as ") + userId : QString());
    LabelLoggedIn->setVisible(m_loggedIn);
    Frame77777->setTitle(m_loggedIn ? QStringLiteral("Administrator") : QStringLiteral("Administrator Login"));
    refresh();
}

void LoginFrame::Command5_Click()
{
    QString storedId;
    const AdminAccounts::Login result = m_accounts.login(Text1->text(), Text2->text(), &storedId);
    if (result == AdminAccounts::Login::Failed) {
        m_ctx.reportInline(m_ctx.services().db.lastError());
        return;
    }
    if (result == AdminAccounts::Login::Accepted) {
        m_ctx.services().session.userId = storedId;
        accepted();
        return;
    }
    // Every refusal is audited on its own; nothing of the password is written.
    const bool audited = m_ctx.auditLog().record(AuditLog::loginRefused());
    m_ctx.closeMenu();
    m_ctx.notifier().notifyUser(QStringLiteral("Invalid Login"));
    clear();
    if (!audited)
        m_ctx.reportInline(m_ctx.services().db.lastError());
}

void LoginFrame::accepted()
{
    clear();
    m_ctx.openMenu();
    Command9->show();
    if (isClockLocked()) {
        Command9->setText(QStringLiteral("Show Clock"));
        if (StationLink* station = m_ctx.station())
            station->setMainFrameVisible(true);
    }
    if (!m_ctx.auditLog().record(AuditLog::loginAccepted()))
        m_ctx.reportInline(m_ctx.services().db.lastError());
}

void LoginFrame::Command8_Click()
{
    clear();
    m_ctx.closeMenu();
    m_ctx.endSession();
    Text1->setFocus();
}

void LoginFrame::Command14_Click()
{
    if (m_ctx.services().options.isOn(Opt::Check10) || m_ctx.isMenuOpen()) {
        const Busy busy({Command14});
        m_ctx.shutDown();
        return;
    }
    m_ctx.notifier().notifyUser(
        QStringLiteral("You need to login before you can shutdown the software. ") + kCrLf + kCrLf
        + QStringLiteral("If you would like to allow people to turn off the software without logging in,") + kCrLf
        + QStringLiteral("then after you login check the Allow all users to exit Application from "
                         "Main Menu check box on the main menu."));
}
