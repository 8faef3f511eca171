#include "admin/MainMenu.h"

#include "admin/DatabaseFrames.h"
#include "admin/FirstAdminFrame.h"
#include "admin/KioskPolicies.h"
#include "admin/LoginFrame.h"
#include "admin/MenuFrame.h"
#include "admin/OptionFrames.h"
#include "admin/ShutdownProcedure.h"
#include "admin/SettingsWindow.h"
#include "core/Clock.h"
#include "core/Launcher.h"
#include "core/AdminSession.h"
#include "core/Options.h"
#include "core/ProgramEnd.h"
#include "core/Product.h"
#include "core/Services.h"
#include "data/Database.h"
#include "data/AuditViewer.h"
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
