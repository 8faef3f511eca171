#include "admin/MainMenu.h"

#include "admin/DatabaseFolder.h"
#include "admin/DatabaseFrames.h"
#include "admin/FirstAdminFrame.h"
#include "admin/KioskPolicies.h"
#include "admin/LoginFrame.h"
#include "admin/MenuFrame.h"
#include "admin/OptionFrames.h"
#include "admin/ShutdownProcedure.h"
#include "admin/StartupSequence.h"
#include "admin/ServerClock.h"
#include "admin/SettingsWindow.h"
#include "admin/TimeSync.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Launcher.h"
#include "core/AdminSession.h"
#include "core/Options.h"
#include "core/ProgramEnd.h"
#include "core/Product.h"
#include "core/Services.h"
#include "data/Database.h"
#include "data/DefaultsRestorer.h"
#include "data/ErrorReport.h"
#include "data/AuditViewer.h"
#include "data/MainDataRows.h"
#include "ui/ActivityWatch.h"
#include "ui/FitScrollArea.h"
#include "ui/ScreenFit.h"
#include "ui/TopMost.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {
constexpr int kHandlerError = 1;  // shown as the error number: the provider gives none here
}  // namespace

MainMenu::MainMenu(Services& services, Notifier& notifier, KioskLink& kiosk, KioskPolicies& policies,
             ServerLoginAsker* loginAsker, QWidget* parent)
    : QWidget(parent, Qt::Window),
      MenuContext(services, notifier, this),
      m_kiosk(kiosk),
      m_policies(policies),
      m_loginAsker(loginAsker)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(Product::windowTitle(QStringLiteral("Main Menu")));
    buildFrames();

    // Every named control, before the audit viewer adds controls of its own under this window.
    for (QWidget* w : findChildren<QWidget*>())
        if (!w->objectName().isEmpty())
            m_controls.insert(w->objectName().toLower(), w);

    m_hideTimer = new QTimer(this);
    m_hideTimer->setObjectName(QStringLiteral("TimerHide"));
    m_hideTimer->setInterval(59999);
    connect(m_hideTimer, &QTimer::timeout, this, &MainMenu::onHideTick);
    // Use of any window (Reports, Payroll, ...) counts, not just of the menu.
    new ActivityWatch([this] { menuInUse(); }, this);

    m_audit = new AuditViewer(services, notifier, this);
    m_audit->setOnClosed([this] { show(); });
    m_audit->setShow(&ScreenFit::showFitted);
    connect(m_menuFrame->m_viewAudit, &QPushButton::clicked, this, [this] { m_audit->open(); });

    connect(&m_s.options, &Options::changed, this, &MainMenu::showOptionView);
    m_menuFrame->m_box->hide();
    m_firstAdmin->m_box->hide();
    FrameData();
    refreshViews();
    showOptionFrameArea();
}

MainMenu::~MainMenu() = default;

void MainMenu::buildFrames()
{
    m_menuBox = new QGroupBox(QStringLiteral("Main Menu"), this);
    m_menuBox->setObjectName(QStringLiteral("Frame7777"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(m_menuBox);
    auto* inner = new QVBoxLayout(m_menuBox);

    m_settings = new SettingsWindow(this);
    m_login = new LoginFrame(*this, this);
    m_firstAdmin = new FirstAdminFrame(*this, this);
    m_menuFrame = new MenuFrame(*this, m_kiosk, m_policies, this, *m_settings);
    m_optionFrames = new OptionFrames(*this, this, m_menuFrame->m_notificationOptions, m_menuFrame->m_fontSettings);
    m_databaseFrames = new DatabaseFrames(*this, this, m_menuFrame->m_databaseLocation, m_menuFrame->m_multipleComputers);
    // A frame that a setting opens shows under the Settings window's tabs.
    m_optionFrameList = {m_optionFrames->m_notificationBox, m_optionFrames->m_scannerBox, m_optionFrames->m_cameraBox,
                         m_optionFrames->m_timeSyncBox,     m_optionFrames->m_fontBox,    m_databaseFrames->m_locationBox,
                         m_databaseFrames->m_serverBox};
    m_settings->setFrames(m_optionFrameList);
    m_clockWarning = new QLabel(m_menuBox);
    m_clockWarning->setObjectName(QStringLiteral("LabelClockWarning"));
    m_clockWarning->setWordWrap(true);
    m_clockWarning->setStyleSheet(QStringLiteral("color: #b00020; font-weight: bold"));
    m_clockWarning->hide();
    inner->addWidget(m_clockWarning);
    inner->addWidget(m_firstAdmin->m_box);
    inner->addWidget(m_login->m_box);
    inner->addWidget(m_menuFrame->m_box, 1);
    // Whatever shows or hides, the window takes the size it needs, inside the screen.
    for (QGroupBox* frame : m_menuBox->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly) + m_optionFrameList)
        frame->installEventFilter(this);

    connect(m_login->m_showClock, &QPushButton::clicked, this, &MainMenu::onShowClock);
    connect(m_firstAdmin, &FirstAdminFrame::created, m_login->m_box, &QWidget::show);
}

bool MainMenu::event(QEvent* event)
{
    const bool done = QWidget::event(event);
    // Something inside changed its size (a wrapped label, a caption): the window follows.
    if (event->type() == QEvent::LayoutRequest)
        fitWindow();
    return done;
}

bool MainMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        // An option frame opens in the Settings window; the menu keeps its size and place.
        if (m_optionFrameList.contains(qobject_cast<QGroupBox*>(watched)))
            showOptionFrameArea();
        else
            fitWindow();
    }
    return QWidget::eventFilter(watched, event);
}

void MainMenu::showOptionFrameArea()
{
    m_settings->followFrames();
}

void MainMenu::fitWindow()
{
    // Placed when it first shows; until then only its size follows.
    ScreenFit::fitSize(this);
    if (m_placed)
        ScreenFit::placeInside(this, false);
}

void MainMenu::showEvent(QShowEvent* event)
{
    if (!m_placed) {
        ScreenFit::fit(this, true);
        m_placed = true;
    }
    QWidget::showEvent(event);
}

void MainMenu::setStation(StationLink& station)
{
    m_station = &station;
    applyOnTop();
}

QString MainMenu::lockText()
{
    return LoginFrame::lockText();
}

void MainMenu::lockClock()
{
    endSession();
    m_login->lockClock();
    fitWindow();
    show();
    raise();
}

QWidget* MainMenu::control(const QString& name) const
{
    return m_controls.value(name.toLower());
}

MainMenu::LoadResult MainMenu::load()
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
        onShowClock();
    return LoadResult::ShowStation;
}

MainMenu::LoadResult MainMenu::loadMenu()
{
    // The options reload as one burst: the station lays itself out once afterwards.
    const Options::Burst burst(m_s.options);
    m_loading = true;
    closeMenu();
    endSession();
    m_login->clear();

    // Location, options, connection, administrator count and the shared option rows.
    StartupSequence startup(m_s, m_loginAsker);
    const StartupSequence::Result started = startup.run();
    if (started == StartupSequence::Result::EndProgram) {
        m_loading = false;
        return LoadResult::EndProgram;
    }
    m_databaseFrames->load();
    m_optionFrames->m_cameraBox->hide();
    if (started == StartupSequence::Result::Offline)
        return loadOffline();

    const bool noAdministrator = startup.administratorCount() == 0;
    showFrameFor(noAdministrator);
    applyTimeSync();
    m_login->m_showClock->setVisible(!m_s.options.isOn(Opt::PasswordToStart));
    refreshViews();
    m_loading = false;

    // Once per start of the program (at the first load that finds auditing on): each return from the
    // station loads the menu again.
    const bool recordStart = !m_startAudited && m_auditLog.enabled();
    if (recordStart && !m_auditLog.record(AuditLog::started())) {
        DefaultsRestorer restorer(m_s.settings, m_s.applicationDirectory);
        ErrorReport(m_s.prompter, m_s.launcher, restorer, m_s.session)
            .reportStartFailure(kHandlerError, m_s.db.lastError(), QString());
        return LoadResult::EndProgram;
    }
    m_startAudited = m_startAudited || recordStart;
    showWarnings();

    const bool launch =
        m_s.options.isOn(Opt::LaunchAtStart) && !m_s.options.isOn(Opt::PasswordToStart) && !noAdministrator && !m_started;
    return launch ? LoadResult::ShowStation : LoadResult::StayInMenu;
}

// The server is away at the start: nobody can log in, and the station takes punches in its journal. No box:
// one would keep an unattended station from punching until someone answers it.
MainMenu::LoadResult MainMenu::loadOffline()
{
    showFrameFor(false);
    m_login->m_showClock->setVisible(!m_s.options.isOn(Opt::PasswordToStart));
    refreshViews();
    m_clockWarning->setText(m_s.db.lastError()
                            + QStringLiteral("\n\nThis station takes punches and keeps them until the server is back; "
                                             "administrators can log in then."));
    m_clockWarning->show();
    m_loading = false;
    const bool launch = m_s.options.isOn(Opt::LaunchAtStart) && !m_s.options.isOn(Opt::PasswordToStart) && !m_started;
    return launch ? LoadResult::ShowStation : LoadResult::StayInMenu;
}

void MainMenu::showFrameFor(bool noAdministrator)
{
    if (noAdministrator) {
        m_login->m_box->hide();
        m_firstAdmin->m_box->show();
        m_firstAdmin->m_box->raise();
    } else {
        m_firstAdmin->m_box->hide();
        m_login->m_box->show();
    }
}

void MainMenu::openMainMenu()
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

void MainMenu::onShowClock()
{
    if (m_login->isClockLocked()) {
        m_notifier.notifyUser(lockText());
        return;
    }
    if (!m_station)
        return;
    // Whoever stands at the station next is nobody's administrator.
    endSession();
    closeMenu();
    m_station->setMainFrameVisible(true);
    m_station->showClock();
    hide();
}

void MainMenu::shutDown()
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

void MainMenu::openMenu()
{
    m_login->showSession(m_s.session.userId);
    m_menuFrame->m_box->show();
    m_menuFrame->noteKeptYears();
    m_menuFrame->showJournalNotice();
    // An idle menu closes itself after the minutes the options say.
    m_ticks = 0;
    m_hideTimer->start();
}

void MainMenu::closeMenu()
{
    m_login->showSession(QString());
    m_menuFrame->m_box->hide();
    // The settings go with the session that opened them.
    m_settings->hide();
    m_hideTimer->stop();
}

bool MainMenu::isMenuOpen() const
{
    return m_menuFrame->m_box->isVisible();
}

void MainMenu::onHideTick()
{
    if (++m_ticks < m_s.options.idleMinutes())
        return;
    m_ticks = 0;
    // Minutes without a key press or click in any window of the session end it, as "Show Clock" does.
    const bool inSession = !m_s.session.userId.isEmpty();
    closeMenu();
    endSession();
    m_login->clear();
    if (inSession)
        m_login->showLoggedOutForIdleness(m_s.options.idleMinutes());
}

void MainMenu::showOptionView(Opt key)
{
    showOptionValue(key);
    if (key == Opt::TimeFromRemoteComputer || key == Opt::TimeFromInternet)
        m_optionFrames->SetUpSetTime();
    refreshViews();
}

void MainMenu::refreshViews()
{
    m_menuFrame->refresh();
    m_login->refresh();
    m_optionFrames->refresh();
}

void MainMenu::applyOnTop()
{
    const bool on = m_s.options.isOn(Opt::StayOnTop);
    SetTopMost(this, on);
    if (m_station)
        SetTopMost(m_station->stationWindow(), on);
}

void MainMenu::showWarnings()
{
    const auto offset = m_s.db.clockOffsetSeconds(m_s.clock.now());
    const QString warning = offset ? ServerClock::warning(*offset) : QString();
    const QString folder = m_s.connection.engine == Engine::Sqlite
                               ? DatabaseFolder::networkAdvice(m_s.connection.databaseDirectory)
                               : QString();
    QStringList shown{warning, folder};
    shown.removeAll(QString());
    m_clockWarning->setText(shown.join(QStringLiteral("\n\n")));
    m_clockWarning->setVisible(!shown.isEmpty());
    // No box: one would keep an unattended station from punching until someone answers it, and the
    // records carry the server's time all the same.
    if (warning.isEmpty() || std::exchange(m_clockWarned, true))
        return;
    if (!m_auditLog.record(ServerClock::auditEvent(*offset)))
        reportInline(m_s.db.lastError());
}

void MainMenu::applyTimeSync()
{
    const auto row = MainDataRows(m_s.db).timeSync();
    if (!row || !row->enabled)
        return;  // the options load left Check28 unchecked
    m_optionFrames->SetUpSetTime();
    const auto command = TimeSync::launchCommand(*row, AppPaths::programPath(QStringLiteral("zkrvdata")));
    if (!command)
        return;
    m_s.launcher.start(command->program, command->arguments);
    // Let the clock be set before the station reads the time.
    m_pause(2);
}

void MainMenu::setWindowOpener(AdminWindow window, std::function<void()> open)
{
    m_openers.insert(window, std::move(open));
    m_menuFrame->setOpenerAvailable(window, bool(m_openers.value(window)));
}

void MainMenu::endSession()
{
    m_s.session.userId.clear();
    m_s.db.setActor(QString());
    if (m_closeWindows)
        m_closeWindows();
    m_adminConnection.end();
}

bool MainMenu::beginSession(const QString& userId, const QVariant& rowId, const QString& password)
{
    if (!m_adminConnection.begin(rowId, password))
        return false;
    m_s.session.userId = userId;
    m_s.db.setActor(userId);
    return true;
}

void MainMenu::openWindow(AdminWindow window, bool hideMenu)
{
    const auto open = m_openers.value(window);
    if (!open)
        return;
    open();
    if (hideMenu)
        hide();
}

void MainMenu::closeEvent(QCloseEvent* event)
{
    // The main menu lives for the whole run; only the shutdown ends it.
    event->ignore();
}
