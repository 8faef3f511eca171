#include "admin/Form5.h"

#include "admin/DatabaseFrames.h"
#include "admin/FirstAdminFrame.h"
#include "admin/KioskPolicies.h"
#include "admin/LoginFrame.h"
#include "admin/MenuFrame.h"
#include "admin/OptionFrames.h"
#include "admin/ShutdownProcedure.h"
#include "admin/StartupSequence.h"
#include "admin/TimeSync.h"
#include "core/AppPaths.h"
#include "core/Launcher.h"
#include "core/AdminSession.h"
#include "core/Options.h"
#include "core/ProgramEnd.h"
#include "core/Product.h"
#include "core/Services.h"
#include "data/Database.h"
#include "data/DefaultsRestorer.h"
#include "data/ErrorReport.h"
#include "data/FormCheckit.h"
#include "data/MainDataRows.h"
#include "ui/FitScrollArea.h"
#include "ui/ScreenFit.h"
#include "ui/TopMost.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int kHandlerError = 1;  // shown as the error number: the provider gives none here
}  // namespace

Form5::Form5(Services& services, Notifier& notifier, KioskLink& kiosk, KioskPolicies& policies,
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

    TimerHide = new QTimer(this);
    TimerHide->setObjectName(QStringLiteral("TimerHide"));
    TimerHide->setInterval(59999);
    connect(TimerHide, &QTimer::timeout, this, &Form5::TimerHide_Timer);

    m_audit = new FormCheckit(services, notifier, this);
    m_audit->setOnClosed([this] { show(); });
    m_audit->setShow(&ScreenFit::showFitted);
    connect(m_menuFrame->Command34, &QPushButton::clicked, this, [this] { m_audit->open(); });

    connect(&m_s.options, &Options::changed, this, &Form5::showOptionView);
    m_menuFrame->Frame777->hide();
    m_firstAdmin->Frame47->hide();
    FrameData();
    refreshViews();
    showOptionFrameArea();
}

Form5::~Form5() = default;

void Form5::buildFrames()
{
    Frame7777 = new QGroupBox(QStringLiteral("Main Menu"), this);
    Frame7777->setObjectName(QStringLiteral("Frame7777"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Frame7777);
    auto* inner = new QVBoxLayout(Frame7777);

    m_login = new LoginFrame(*this, this);
    m_firstAdmin = new FirstAdminFrame(*this, this);
    m_menuFrame = new MenuFrame(*this, m_kiosk, m_policies, this);
    m_optionFrames = new OptionFrames(*this, this, m_menuFrame->CheckMessage, m_menuFrame->Check12);
    m_databaseFrames = new DatabaseFrames(*this, this, m_menuFrame->Check5, m_menuFrame->Check15);
    // An option frame that opens takes its place at the top of the menu, above the login and the options; on
    // a small screen it scrolls, as the option list does, and the menu's buttons stay in sight.
    auto* frames = new QWidget;
    auto* framesLayout = new QVBoxLayout(frames);
    framesLayout->setContentsMargins(0, 0, 0, 0);
    m_optionFrameArea = new FitScrollArea(Frame7777);
    for (QGroupBox* frame : {m_optionFrames->FrameNotification, m_optionFrames->FramePrint, m_optionFrames->FrameCamera,
                             m_optionFrames->Frame27, m_optionFrames->Frame8, m_databaseFrames->Frame3,
                             m_databaseFrames->Frame10}) {
        framesLayout->addWidget(frame);
        m_optionFrameList << frame;
    }
    m_optionFrameArea->setWidget(frames);
    inner->addWidget(m_optionFrameArea);
    inner->addWidget(m_firstAdmin->Frame47);
    inner->addWidget(m_login->Frame77777);
    inner->addWidget(m_menuFrame->Frame777, 1);
    // Whatever shows or hides, the window takes the size it needs, inside the screen.
    for (QGroupBox* frame : Frame7777->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly) + m_optionFrameList)
        frame->installEventFilter(this);

    connect(m_login->Command9, &QPushButton::clicked, this, &Form5::Command9_Click);
    connect(m_firstAdmin, &FirstAdminFrame::created, m_login->Frame77777, &QWidget::show);
}

bool Form5::event(QEvent* event)
{
    const bool done = QWidget::event(event);
    // Something inside changed its size (a wrapped label, a caption): the window follows.
    if (event->type() == QEvent::LayoutRequest)
        fitWindow();
    return done;
}

bool Form5::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        showOptionFrameArea();
        fitWindow();
    }
    return QWidget::eventFilter(watched, event);
}

void Form5::showOptionFrameArea()
{
    const bool anyFrame = std::any_of(m_optionFrameList.cbegin(), m_optionFrameList.cend(),
                                      [](const QGroupBox* f) { return !f->isHidden(); });
    m_optionFrameArea->setVisible(anyFrame);
}

void Form5::fitWindow()
{
    // Placed when it first shows; until then only its size follows.
    ScreenFit::fitSize(this);
    if (m_placed)
        ScreenFit::placeInside(this, false);
}

void Form5::showEvent(QShowEvent* event)
{
    if (!m_placed) {
        ScreenFit::fit(this, true);
        m_placed = true;
    }
    QWidget::showEvent(event);
}

void Form5::setStation(StationLink& station)
{
    m_station = &station;
    applyOnTop();
}

QString Form5::lockText()
{
    return LoginFrame::lockText();
}

void Form5::lockClock()
{
    endSession();
    m_login->lockClock();
    fitWindow();
    show();
    raise();
}

QWidget* Form5::control(const QString& name) const
{
    return m_controls.value(name.toLower());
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
    closeMenu();
    endSession();
    m_login->clear();

    // Location, options, connection, administrator count and the shared option rows.
    StartupSequence startup(m_s, m_loginAsker);
    if (startup.run() == StartupSequence::Result::EndProgram) {
        m_loading = false;
        return LoadResult::EndProgram;
    }
    m_databaseFrames->load();
    m_optionFrames->FrameCamera->hide();

    const bool noAdministrator = startup.administratorCount() == 0;
    showFrameFor(noAdministrator);
    applyTimeSync();
    m_login->Command9->setVisible(!m_s.options.isOn(Opt::Check29));
    refreshViews();
    m_loading = false;

    // Once per start of the program (at the first load that finds auditing on): each return from the
    // station loads the menu again.
    const bool recordStart = !m_startAudited && m_auditLog.enabled();
    if (recordStart && !m_auditLog.record(AuditLog::started())) {
        DefaultsRestorer restorer(m_s.settings, m_s.applicationDirectory, &m_s.db);
        ErrorReport(m_s.prompter, m_s.launcher, restorer)
            .reportStartFailure(kHandlerError, m_s.db.lastError(), QString());
        return LoadResult::EndProgram;
    }
    m_startAudited = m_startAudited || recordStart;

    const bool launch =
        m_s.options.isOn(Opt::CheckStart) && !m_s.options.isOn(Opt::Check29) && !noAdministrator && !m_started;
    return launch ? LoadResult::ShowStation : LoadResult::StayInMenu;
}

void Form5::showFrameFor(bool noAdministrator)
{
    if (noAdministrator) {
        m_login->Frame77777->hide();
        m_firstAdmin->Frame47->show();
        m_firstAdmin->Frame47->raise();
    } else {
        m_firstAdmin->Frame47->hide();
        m_login->Frame77777->show();
    }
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

void Form5::Command9_Click()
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

void Form5::openMenu()
{
    m_login->showSession(m_s.session.userId);
    m_menuFrame->Frame777->show();
    // An idle menu closes itself after about ten minutes.
    m_ticks = 0;
    TimerHide->start();
}

void Form5::closeMenu()
{
    m_login->showSession(QString());
    m_menuFrame->Frame777->hide();
    TimerHide->stop();
}

bool Form5::isMenuOpen() const
{
    return m_menuFrame->Frame777->isVisible();
}

void Form5::TimerHide_Timer()
{
    if (++m_ticks <= 9)
        return;
    m_ticks = 0;
    closeMenu();
    m_login->clear();
}

void Form5::showOptionView(Opt key)
{
    showOptionValue(key);
    if (key == Opt::Option1 || key == Opt::Option2)
        m_optionFrames->SetUpSetTime();
    refreshViews();
}

void Form5::refreshViews()
{
    m_menuFrame->refresh();
    m_login->refresh();
    m_optionFrames->refresh();
}

void Form5::applyOnTop()
{
    const bool on = m_s.options.isOn(Opt::CheckOnTop);
    SetTopMost(this, on);
    if (m_station)
        SetTopMost(m_station->stationWindow(), on);
}

void Form5::applyTimeSync()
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

void Form5::setWindowOpener(AdminWindow window, std::function<void()> open)
{
    m_openers.insert(window, std::move(open));
    m_menuFrame->setOpenerAvailable(window, bool(m_openers.value(window)));
}

void Form5::endSession()
{
    m_s.session.userId.clear();
    if (m_closeWindows)
        m_closeWindows();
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

void Form5::closeEvent(QCloseEvent* event)
{
    // The main menu lives for the whole run; only the shutdown ends it.
    event->ignore();
}
