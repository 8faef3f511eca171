#include "admin/Form5.h"

#include "data/ErrorReport.h"
#include "data/DefaultsRestorer.h"
#include "admin/KioskPolicies.h"
#include "admin/ShutdownProcedure.h"
#include "admin/StartupSequence.h"
#include "core/Launcher.h"
#include "core/Options.h"
#include "core/ProgramEnd.h"
#include "core/Product.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "data/Database.h"
#include "data/FormCheckit.h"
#include "data/Schema.h"
#include "core/Waiting.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
constexpr int kHandlerError = 1;  // shown as the error number: the provider gives none here
}  // namespace

Form5::Form5(Services& services, Notifier& notifier, KioskLink& kiosk, KioskPolicies& policies,
             ServerLoginAsker* loginAsker, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_s(services),
      m_notifier(notifier),
      m_kiosk(kiosk),
      m_policies(policies),
      m_loginAsker(loginAsker),
      m_accounts(services.db),
      m_auditLog(services.db, services.options, services.clock),
      m_pause([&clock = services.clock](int seconds) { Waiting(clock).pauseSeconds(seconds); })
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(Product::name() + QStringLiteral(" - Main Menu - ") + Product::webAddress());

    Frame7777 = new QGroupBox(QStringLiteral("Main Menu"), this);
    Frame7777->setObjectName(QStringLiteral("Frame7777"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Frame7777);
    auto* inner = new QVBoxLayout(Frame7777);

    buildLoginFrames();
    buildMenu();
    inner->addWidget(Frame77777);
    inner->addWidget(Frame47);
    inner->addWidget(Frame777);
    buildOptionFrames();
    buildDatabaseFrames();

    for (QWidget* w : findChildren<QWidget*>())
        if (!w->objectName().isEmpty())
            m_controls.insert(w->objectName().toLower(), w);

    TimerHide = new QTimer(this);
    TimerHide->setObjectName(QStringLiteral("TimerHide"));
    TimerHide->setInterval(59999);
    connect(TimerHide, &QTimer::timeout, this, &Form5::TimerHide_Timer);

    m_audit = new FormCheckit(services, notifier, this);
    m_audit->setOnClosed([this] { show(); });

    connect(&m_s.options, &Options::changed, this, &Form5::showOptionView);
    Frame777->hide();
    Frame47->hide();
    FrameData();
    refreshViews();
}

Form5::~Form5() = default;

void Form5::setStation(StationLink& station)
{
    m_station = &station;
    applyOnTop();
}

QString Form5::lockText()
{
    return QStringLiteral("The System Clock has been modified and Chronivo Has been Disabled until the an "
                          "Administrator Password is Entered.");
}

QWidget* Form5::control(const QString& name) const
{
    return m_controls.value(name.toLower());
}

void Form5::buildLoginFrames()
{
    auto edit = [](QWidget* parent, const char* name, bool password) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QLatin1String(name));
        if (password)
            e->setEchoMode(QLineEdit::Password);
        return e;
    };
    auto button = [](QWidget* parent, const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(QLatin1String(name));
        return b;
    };

    Frame77777 = new QGroupBox(QStringLiteral("Frame2"), this);
    Frame77777->setObjectName(QStringLiteral("Frame77777"));
    auto* login = new QGridLayout(Frame77777);
    Text1 = edit(Frame77777, "Text1", false);
    Text2 = edit(Frame77777, "Text2", true);
    Command5 = button(Frame77777, "Command5", QStringLiteral("OK"));
    Command8 = button(Frame77777, "Command8", QStringLiteral("Cancel"));
    Command9 = button(Frame77777, "Command9", QStringLiteral("Show Clock"));
    Command11 = button(Frame77777, "Command11", QStringLiteral("Help"));
    Command14 = button(Frame77777, "Command14", QStringLiteral("Shut Down"));
    LabelShowClock = new QLabel(QStringLiteral("                 * You Must enter a password to start the time clock *"),
                                Frame77777);
    LabelShowClock->setObjectName(QStringLiteral("LabelShowClock"));
    login->addWidget(new QLabel(QStringLiteral("User Name"), Frame77777), 0, 0);
    login->addWidget(Text1, 0, 1, 1, 2);
    login->addWidget(new QLabel(QStringLiteral("Password"), Frame77777), 1, 0);
    login->addWidget(Text2, 1, 1, 1, 2);
    login->addWidget(Command5, 2, 0);
    login->addWidget(Command8, 2, 1);
    login->addWidget(Command9, 2, 2);
    login->addWidget(Command11, 3, 0);
    login->addWidget(Command14, 3, 2);
    login->addWidget(LabelShowClock, 4, 0, 1, 3);
    Command9->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    connect(Command5, &QPushButton::clicked, this, &Form5::Command5_Click);
    connect(Text2, &QLineEdit::returnPressed, this, &Form5::Command5_Click);
    connect(Command8, &QPushButton::clicked, this, &Form5::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &Form5::Command9_Click);
    connect(Command14, &QPushButton::clicked, this, &Form5::Command14_Click);
    connect(Command11, &QPushButton::clicked, this, [this] { m_s.launcher.openUrl(QUrl(Product::helpPage())); });

    Frame47 = new QGroupBox(QStringLiteral("Frame4"), this);
    Frame47->setObjectName(QStringLiteral("Frame47"));
    auto* setup = new QGridLayout(Frame47);
    Label4 = new QLabel(QStringLiteral("You must Setup an Administrator account before using this Software."), Frame47);
    Label4->setObjectName(QStringLiteral("Label4"));
    TextAdmin = edit(Frame47, "TextAdmin", false);
    TextPassword = edit(Frame47, "TextPassword", true);
    TextPassword2 = edit(Frame47, "TextPassword2", true);
    TextFirstName = edit(Frame47, "TextFirstName", false);
    TextLastName = edit(Frame47, "TextLastName", false);
    // A box takes no more than its column holds, the same on both engines.
    TextAdmin->setMaxLength(Schema::columnLength("usertable", "UserIDLogin"));
    TextFirstName->setMaxLength(Schema::columnLength("usertable", "FirstName"));
    TextLastName->setMaxLength(Schema::columnLength("usertable", "LastName"));
    Command10 = button(Frame47, "Command10", QStringLiteral("OK"));
    Command41 = button(Frame47, "Command41", QStringLiteral("Exit Application"));
    setup->addWidget(Label4, 0, 0, 1, 2);
    int row = 1;
    for (auto [caption, box] : {std::pair{"Enter Admin User ID", TextAdmin}, std::pair{"Password", TextPassword},
                                std::pair{"Confirm Password", TextPassword2}, std::pair{"First Name", TextFirstName},
                                std::pair{"Last Name", TextLastName}}) {
        setup->addWidget(new QLabel(QLatin1String(caption), Frame47), row, 0);
        setup->addWidget(box, row++, 1);
    }
    setup->addWidget(Command10, row, 0);
    setup->addWidget(Command41, row, 1);
    connect(Command10, &QPushButton::clicked, this, &Form5::Command10_Click);
    connect(Command41, &QPushButton::clicked, this, [this] {
        m_s.launcher.openUrl(QUrl(Product::helpPage()));
        m_s.programEnd.end(0);
    });
}

Form5::LoadResult Form5::load()
{
    m_unsavedReported = false;
    const LoadResult result = loadMenu();
    const bool launch = result == LoadResult::ShowStation;
    if (result == LoadResult::EndProgram)
        return result;
    // Only the first load of a run launches the station: later loads come from its "Main Menu" button.
    m_started = true;
    applyOnTop();
    show();
    if (!launch)
        return LoadResult::StayInMenu;
    QCoreApplication::processEvents();
    if (m_station)
        Command9_Click();
    return LoadResult::ShowStation;
}

Form5::LoadResult Form5::loadMenu()
{
    // The options reload as one burst: the station lays itself out once afterwards.
    const Options::Burst burst(m_s.options);
    m_loading = true;
    Frame777->hide();
    TimerHide->stop();
    Text1->clear();
    Text2->clear();

    // Location, options, connection, administrator count and the shared option rows.
    StartupSequence startup(m_s, m_loginAsker);
    if (startup.run() == StartupSequence::Result::EndProgram) {
        m_loading = false;
        return LoadResult::EndProgram;
    }
    TextDBLocation->setText(m_s.connection.databaseDirectory);
    loadServerBoxes();
    Frame10->hide();
    FrameCamera->hide();

    m_noAdministrator = startup.administratorCount() == 0;
    if (m_noAdministrator) {
        Frame77777->hide();
        Frame47->show();
        Frame47->raise();
    } else {
        Frame47->hide();
        Frame77777->show();
    }

    applyTimeSync();
    Command9->setVisible(!m_s.options.isOn(Opt::Check29));
    refreshViews();
    m_loading = false;

    if (!m_auditLog.record(AuditLog::started())) {
        DefaultsRestorer restorer(m_s.settings, m_s.applicationDirectory, &m_s.db);
        ErrorReport(m_s.prompter, m_s.launcher, restorer)
            .reportStartFailure(kHandlerError, m_s.db.lastError(), QString());
        return LoadResult::EndProgram;
    }

    const bool launch = m_s.options.isOn(Opt::CheckStart) && !m_s.options.isOn(Opt::Check29) && !m_noAdministrator
                        && !m_started;
    return launch ? LoadResult::ShowStation : LoadResult::StayInMenu;
}

void Form5::openMainMenu()
{
    show();
    raise();
    activateWindow();
    if (load() != LoadResult::EndProgram)
        return;
    // The failure was reported; a running station goes on (its next punch reconnects) rather than ending.
    if (!m_started || !m_station) {
        m_s.programEnd.end(0);
        return;
    }
    hide();
    m_station->showClock();
}

void Form5::Command5_Click()
{
    const AdminAccounts::Login result = m_accounts.login(Text1->text(), Text2->text());
    if (result == AdminAccounts::Login::Failed) {
        reportInline(m_s.db.lastError());
        return;
    }
    if (result == AdminAccounts::Login::Accepted) {
        Text1->clear();
        Text2->clear();
        showMenuFrame();
        Command9->show();
        if (Command9->text() == lockText()) {
            Command9->setText(QStringLiteral("Show Clock"));
            if (m_station)
                m_station->setMainFrameVisible(true);
        }
        if (!m_auditLog.record(AuditLog::loginAccepted()))
            reportInline(m_s.db.lastError());
        return;
    }
    // Every refusal is audited on its own; nothing of the password is written.
    const bool audited = m_auditLog.record(AuditLog::loginRefused());
    Frame777->hide();
    TimerHide->stop();
    m_notifier.notifyUser(QStringLiteral("Invalid Login"));
    Text1->clear();
    Text2->clear();
    if (!audited)
        reportInline(m_s.db.lastError());
}

void Form5::showMenuFrame()
{
    Frame777->show();
    // An idle menu closes itself after about ten minutes.
    m_ticks = 0;
    TimerHide->start();
}

void Form5::Command8_Click()
{
    Text1->clear();
    Text2->clear();
    Frame777->hide();
    TimerHide->stop();
    Text1->setFocus();
}

void Form5::Command9_Click()
{
    if (Command9->text() == lockText()) {
        m_notifier.notifyUser(lockText());
        return;
    }
    if (!m_station)
        return;
    m_station->setMainFrameVisible(true);
    m_station->showClock();
    hide();
}

void Form5::lockClock()
{
    Command9->setText(lockText());
}

void Form5::Command14_Click()
{
    if (m_s.options.isOn(Opt::Check10) || Frame777->isVisible()) {
        Command14->setEnabled(false);
        shutDown();
        Command14->setEnabled(true);
        return;
    }
    m_notifier.notifyUser(QStringLiteral("You need to login before you can shutdown the software. ") + kCrLf + kCrLf
                          + QStringLiteral("If would like to allow people to turn off the software without logging in,")
                          + kCrLf
                          + QStringLiteral("then after you login check the Allow all users to exit Application from "
                                           "Main Menu check box on the main menu."));
}

void Form5::shutDown()
{
    ShutdownProcedure procedure(m_s.prompter, m_policies, m_auditLog, m_s.options);
    switch (procedure.run()) {
    case ShutdownProcedure::Result::Cancelled:
        return;
    case ShutdownProcedure::Result::AuditFailed:
        reportInline(m_s.db.lastError());
        return;
    case ShutdownProcedure::Result::EndProgram:
        m_kiosk.release();
        m_s.programEnd.end(0);
        return;
    }
}

void Form5::Command10_Click()
{
    AdminAccounts::NewAdmin admin{TextAdmin->text(), TextPassword->text(), TextPassword2->text(),
                                  TextFirstName->text(), TextLastName->text()};
    const QString refusal = AdminAccounts::validate(admin);
    if (!refusal.isEmpty()) {
        if (admin.password != admin.confirmation && !admin.userId.isEmpty() && !admin.password.isEmpty()) {
            TextPassword->clear();
            TextPassword2->clear();
        }
        m_notifier.notifyUser(refusal);
        return;
    }
    if (!m_accounts.create(admin)) {
        reportInline(m_s.db.lastError());
        return;
    }
    m_noAdministrator = false;
    Frame47->hide();
    Frame77777->show();
    TextAdmin->clear();
    TextPassword->clear();
    TextPassword2->clear();
    m_notifier.notifyUser(QStringLiteral("Congratulations!  The software is now ready to use. ") + kCrLf + kCrLf
                          + QStringLiteral("Please do not forget your Admin User ID or your Admin Password. ") + kCrLf
                          + QStringLiteral("If you forget them, please email %1 for help.").arg(Product::supportEmail()));
    if (m_s.prompter.yesNo(Product::title(), QStringLiteral("You should add users, would you like to add users now?")))
        openWindow(AdminWindow::EmployeeEditor, true);
}

void Form5::TimerHide_Timer()
{
    if (++m_ticks <= 9)
        return;
    m_ticks = 0;
    Frame777->hide();
    TimerHide->stop();
    Text1->clear();
    Text2->clear();
}

void Form5::FrameData()
{
    for (QGroupBox* frame : findChildren<QGroupBox*>()) {
        const QString name = frame->objectName();
        if (name.startsWith(QLatin1String("frame"), Qt::CaseInsensitive)
            && !name.startsWith(QLatin1String("frame777"), Qt::CaseInsensitive)) {
            frame->lower();
            frame->hide();
        }
    }
}

void Form5::setWindowOpener(AdminWindow window, std::function<void()> open)
{
    m_openers.insert(window, std::move(open));
    if (QPushButton* b = m_openerButtons.value(window))
        b->setEnabled(bool(m_openers.value(window)));
}

void Form5::openWindow(AdminWindow window, bool hideMenu)
{
    const auto open = m_openers.value(window);
    if (!open)
        return;
    open();
    if (hideMenu)
        hide();
}

void Form5::reportInline(const QString& description)
{
    DefaultsRestorer restorer(m_s.settings, m_s.applicationDirectory, &m_s.db);
    ErrorReport(m_s.prompter, m_s.launcher, restorer).reportInline(kHandlerError, description);
}

void Form5::closeEvent(QCloseEvent* event)
{
    // The main menu lives for the whole run; only the shutdown ends it.
    event->ignore();
}
