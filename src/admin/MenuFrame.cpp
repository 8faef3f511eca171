/*
 * Builds the main menu's task frame and places the option switches that have no frame of their own
 * in the Settings window. It then wires the task buttons to MenuContext and the switches' clicks
 * to handlers that prompt, store and apply. The constructor's order matters: addSwitches and
 * addButtons create every button before connectButtons and handleOptionClicks connect them. After
 * construction the menu window drives the frame: setOpenerAvailable enables the buttons that open
 * a window, refresh follows the company-text option, noteKeptYears records the retention value
 * when the menu opens, and showJournalNotice reads pending station punches once.
 */
#include "admin/MenuFrame.h"

#include "admin/KioskPolicies.h"
#include "admin/MenuWidgets.h"
#include "admin/SettingsWindow.h"
#include "core/AppPaths.h"
#include "core/AdminSession.h"
#include "core/AutostartEntry.h"
#include "core/Clock.h"
#include "core/Help.h"
#include "core/Launcher.h"
#include "core/Options.h"
#include "core/Product.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/WindowLinks.h"
#include "data/CorrectionsLog.h"
#include "data/Database.h"
#include "data/PunchReview.h"

#include <algorithm>
#include <QGridLayout>
#include <QGroupBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

namespace {
// Line break placed between the paragraphs of the messages below.
const QString kCrLf = QStringLiteral("\r\n");

// Options that live in a frame of their own rather than in the menu frame.
constexpr Opt kFramed[] = {Opt::KeepRecordsYears, Opt::IdleMinutes, Opt::RestoreSizeAfterMessage, Opt::HoursAndMinutes, Opt::CompanyText, Opt::FontName, Opt::FontSize,
                           Opt::MessageSeconds, Opt::ScannerSeconds, Opt::ScannerLocation, Opt::CameraAddress, Opt::CameraPlugInLocation,
                           Opt::ServerUser, Opt::ServerDatabase, Opt::ServerAddress, Opt::TimeFromRemoteComputer, Opt::TimeFromInternet, Opt::TimeSyncLocation,
                           Opt::StandardMessageBox, Opt::SoftMessageWindow, Opt::HardMessageWindow, Opt::OnScreenMessagesOnly,
                           Opt::KeepMessageFrame, Opt::HideMessageFrame, Opt::MessageHelp};

// True when the key is listed in kFramed, found by a linear search of the array. A key that a
// frame builds its own control for must be listed there, or addSwitches also adds it to the
// Settings window.
bool framed(Opt key)
{
    return std::find(std::begin(kFramed), std::end(kFramed), key) != std::end(kFramed);
}

QString barcodeQuestion()
{
    return QStringLiteral("This is an Optional Feature and does not need to be enabled to use the software") + kCrLf
           + kCrLf
           + QStringLiteral("The Barcode Option only works with a third party Barcode Scanner and the keyboard "
                            "disconnected from the computer. A Barcode Scanner is NOT included with the purchase of "
                            "Chronivo")
           + kCrLf + kCrLf + QStringLiteral("Would you like to enable this feature now?");
}

QString breakQuestion()
{
    return QStringLiteral("Would you like to enable the break buttons?") + kCrLf + kCrLf
           + QStringLiteral("The Break Buttons should only be used to Track Paid Breaks and for unpaid Breaks, Users "
                            "should use the standard Clock In and Clock Out buttons.");
}

QString autoLoginAdvisory()
{
    return QStringLiteral("An automatic login can be set up with the login settings of your desktop (for example the "
                          "automatic login option of the display manager; see the documentation of your Linux "
                          "distribution).")
           + kCrLf + kCrLf
           + QStringLiteral("Note: Saving passwords can be a major security breach, it is not advised to save a "
                            "password or have an auto login on a machine that contains important, sensitive or "
                            "private data. Use an Auto Login at your own risk only. Take any tool for it only from "
                            "your distribution's own package archive, since other sites may carry different programs "
                            "of the same name.")
           + kCrLf + kCrLf
           + QStringLiteral("** You do not need an auto login to use Chronivo 2.1, an auto login is only to auto login "
                            "to your machine after the machine is restarted. **");
}
}  // namespace

MenuFrame::MenuFrame(MenuContext& context, KioskLink& kiosk, KioskPolicies& policies, QWidget* menu,
                     SettingsWindow& settings)
    : QObject(menu), m_ctx(context), m_kiosk(kiosk), m_policies(policies), m_settings(settings)
{
    // Only the grid is handed on, to addButtons; the box is kept as the parent of the task widgets
    // and the journal panel.
    const auto [box, grid] = MenuWidgets::frame(menu, "Frame777", QStringLiteral("Tasks"));
    m_box = box;
    // Switches first and buttons second, so every button pointer exists before connectButtons and
    // handleOptionClicks use them.
    addSwitches();
    addButtons(grid);
    connectButtons();
    handleOptionClicks();
}

void MenuFrame::addSwitches()
{
    using SettingsPlaces::Tab;
    // Every switch of the options table that has no frame of its own, in the table's order, on its tab.
    for (const OptionDef& def : Options::table()) {
        // Framed keys get their control from the frame that owns them, and text options are
        // skipped too, so a control is made here only when neither applies.
        if (framed(def.key) || def.kind == OptionKind::Text)
            continue;
        const SettingsPlaces::Place place = SettingsPlaces::of(def.key);
        // Each switch is made with no parent; SettingsWindow::add places it on the tab its place
        // names, with that place's hint.
        m_settings.add(place.tab, m_ctx.makeOptionControl(def.key, nullptr), place.hint);
    }
    // Buttons that open a frame of settings under the tabs (pressed while it is open), or say how something
    // is done.
    auto addOpener = [&](const char* name, const char* caption, bool checkable) {
        // The caption gets a trailing ellipsis because each of these buttons leads to a frame or a
        // message rather than acting at once.
        auto* b = MenuWidgets::button(nullptr, name, QLatin1String(caption) + QStringLiteral("..."));
        // A checkable opener stays pressed while its frame is open; the frame's own buttons can
        // set it back, as the notification frame's OK does.
        b->setCheckable(checkable);
        b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        // The tab and hint are looked up by the button's objectName, not by an option key.
        m_settings.add(SettingsPlaces::ofSwitch(b->objectName()).tab, b, SettingsPlaces::ofSwitch(b->objectName()).hint);
        return b;
    };
    m_databaseLocation = addOpener("Check5", "Specify Location of the Network Database File", true);
    m_multipleComputers = addOpener("Check15", "Run on Multiple Computers", true);
    m_fontSettings = addOpener("Check12", "Font Settings", true);
    m_notificationOptions = addOpener("CheckMessage", "Notification Options", true);
    // Not checkable: this button only shows the auto-login advisory (see connectButtons).
    m_autoLogin = addOpener("Check32", "Set Computer to Auto Login", false);
    // CompanyText is in kFramed, so the loop above skipped it; it is added to Appearance here with
    // no hint, and refresh shows or hides it.
    m_settings.add(Tab::Appearance, m_ctx.makeOptionControl(Opt::CompanyText, nullptr), QString());
    m_contactSupport = MenuWidgets::button(nullptr, "Command35", QStringLiteral("Contact Support"));
    m_settings.add(Tab::Appearance, m_contactSupport, SettingsPlaces::ofSwitch(QStringLiteral("Command35")).hint);
    // Numbers the administrator sets: how long records are kept, and the idle logout.
    for (Opt key : {Opt::KeepRecordsYears, Opt::IdleMinutes}) {
        // Both keys are in kFramed as well, so they are added here, each with its option caption
        // beside the control.
        QWidget* control = m_ctx.makeOptionControl(key, nullptr);
        const SettingsPlaces::Place place = SettingsPlaces::of(key);
        m_settings.add(place.tab, control, place.hint, QLatin1String(Options::def(key).caption));
        // Only the years box is watched, and only when its control is a line edit; each time
        // editing finishes, logKeptYears compares the stored value with the one last logged.
        if (auto* years = qobject_cast<QLineEdit*>(control); years && key == Opt::KeepRecordsYears)
            connect(years, &QLineEdit::editingFinished, this, &MenuFrame::logKeptYears);
    }
}

void MenuFrame::noteKeptYears()
{
    // Sets the baseline for logKeptYears; without this call m_keptYears stays 0, and the first
    // change would be logged as coming from 0.
    m_keptYears = m_ctx.services().options.keptYears();
}

void MenuFrame::logKeptYears()
{
    // A lower "Keep records for" lets Remove Old Records take more: each change is in the corrections log.
    Services& s = m_ctx.services();
    // Compares the value held in Options, not the box's text.
    const int years = s.options.keptYears();
    // Nothing is logged when the value is unchanged or no administrator is logged in, and
    // m_keptYears is not moved in either case.
    if (years == m_keptYears || s.session.userId.isEmpty())
        return;
    CorrectionsLog::Entry e;
    e.when = s.clock.now();
    e.admin = s.session.userId;
    e.action = CorrectionsLog::Action::Setting;
    // For example, with 7 noted and 3 set, the detail reads "from 7 to 3 years".
    e.detail = QStringLiteral("Keep records for changed from %1 to %2 years").arg(m_keptYears).arg(years);
    // On a failed write the user sees the database error and m_keptYears keeps its old value, so
    // the next change is logged against it. If 7 to 3 fails and the value then goes to 2, the
    // entry says "from 7 to 2".
    if (!CorrectionsLog(s.db).write(e)) {
        m_ctx.notifier().notifyUser(s.db.lastError());
        return;
    }
    m_keptYears = years;
}

void MenuFrame::addJournalNotice(QGridLayout* grid)
{
    // The notice sits in its own panel in row 0 of the grid, spanning the three task columns above
    // every task.
    auto* frame = new QFrame(m_box);
    frame->setObjectName(QStringLiteral("FrameJournal"));
    frame->setFrameShape(QFrame::StyledPanel);
    m_journalBox = frame;
    m_journalNotice = MenuWidgets::label(frame, QString());
    m_journalNotice->setObjectName(QStringLiteral("LabelJournal"));
    m_journalNotice->setTextFormat(Qt::PlainText);  // station names come from the stations
    QFont bold = m_journalNotice->font();
    bold.setBold(true);
    m_journalNotice->setFont(bold);
    m_journalOpen = MenuWidgets::button(frame, "CommandJournal", QStringLiteral("Open Time Edit"));
    auto* row = new QHBoxLayout(frame);
    row->addWidget(m_journalNotice, 1);
    // The open button stays at the top when the notice wraps onto several lines.
    row->addWidget(m_journalOpen, 0, Qt::AlignTop);
    grid->addWidget(frame, 0, 0, 1, 3);
    // Stays hidden until showJournalNotice has lines to show.
    frame->hide();
}

void MenuFrame::showJournalNotice()
{
    Services& s = m_ctx.services();
    // Both reads below return an empty optional when they fail.
    PunchReview review(s.db);
    const auto items = review.unresolved();
    // The waiting stations are read only when the first read worked; if either read fails, the
    // single error line is shown instead of the notices.
    const auto stations = items ? review.waitingStations() : std::nullopt;
    QStringList lines;
    if (!items || !stations)
        lines << QStringLiteral("The punches from station journals could not be read: ") + review.lastError();
    else
        lines = PunchReview::notices(int(items->size()), *stations);
    m_journalNotice->setText(lines.join(QLatin1Char('\n')));
    // The Time Edit shortcut shows only when there are punches to review and the Time Edit task
    // button is enabled at the moment of this call.
    m_journalOpen->setVisible(items && !items->isEmpty() && m_editRecords->isEnabled());
    // No lines means nothing to report, and the whole panel is hidden.
    m_journalBox->setVisible(!lines.isEmpty());
}

void MenuFrame::addButtons(QGridLayout* grid)
{
    // The notice is added first, so it holds row 0 before the tasks fill the rows from 1 down.
    addJournalNotice(grid);
    // The tasks first, each a large button with a line saying what it is for, three to a row, under the
    // notice of the stations' journals.
    int n = 0;
    // Task n goes to column n % 3, its button to row (n / 3) * 2 + 1 and its note to the row
    // below. For n = 4: column 1, button in row 3, note in row 4.
    auto addTask = [&](const char* name, const char* caption, const char* explanation) {
        auto* b = MenuWidgets::button(m_box, name, QLatin1String(caption));
        QFont larger = b->font();
        // The caption is 15% larger and bold, and the button is half again as tall as its size
        // hint.
        larger.setPointSizeF(larger.pointSizeF() * 1.15);
        larger.setBold(true);
        b->setFont(larger);
        b->setMinimumHeight(b->sizeHint().height() * 3 / 2);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* note = MenuWidgets::label(m_box, QLatin1String(explanation));
        // The placeholder colour sets the explanation apart from the task caption.
        note->setForegroundRole(QPalette::PlaceholderText);
        note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(b, (n / 3) * 2 + 1, n % 3);
        grid->addWidget(note, (n / 3) * 2 + 2, n % 3);
        ++n;
        return b;
    };
    m_editUsers = addTask("CommandEdit", "Employees", "Add, change or disable employees, their passwords and pay rates.");
    m_editRecords = addTask("Command20", "Time Edit", "Correct clock records, add vacation and sick days.");
    m_employeeStatus = addTask("Command3", "Employee Status", "Who is in, on a break or out, and today's hours.");
    m_runReports = addTask("Command2", "Reports", "Hours of a date range with running totals; save or print them.");
    m_clockedIn = addTask("Command15", "Show Clocked in Employees", "Everyone clocked in now, in the report list.");
    m_payroll = addTask("CommandPayroll", "Payroll", "Close a pay period with overtime and export the payroll.");
    m_payRules = addTask("CommandPayRules", "Pay Rules", "The pay period, the workweek and the overtime limits.");
    m_viewAudit = addTask("Command34", "Audit Log", "Who did what and when; verify that no record was changed.");
    m_openSettings = addTask("CommandSettings", "Settings", "The station, security, database, messages and looks.");
    // Equal stretch keeps the three task columns the same width.
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    // Then the station's own controls in a row of their own ("Show Clock" is above, by the login).
    auto* station = new QHBoxLayout;
    station->addWidget(new QLabel(QStringLiteral("This station:"), m_box));
    m_hideMenu = MenuWidgets::button(m_box, "Command21", QStringLiteral("Hide Menu"));
    m_hideClock = MenuWidgets::button(m_box, "Command39", QStringLiteral("Hide Clock"));
    m_shutDown = MenuWidgets::button(m_box, "Command4", QStringLiteral("Shut Down"));
    for (QPushButton* b : {m_hideClock, m_hideMenu, m_shutDown})
        station->addWidget(b);
    station->addStretch(1);
    m_help = MenuWidgets::button(m_box, "CommandMenuHelp", QStringLiteral("Help"));
    station->addWidget(m_help);
    // After the nine tasks n is 9, so the row is (9 + 2) / 3 * 2 + 1 = 7, just below the last note
    // row (6). The + 2 rounds a partly filled last row up.
    grid->addLayout(station, (n + 2) / 3 * 2 + 1, 0, 1, 3);
    // Maps each window that has a task button to that button, for setOpenerAvailable; the audit
    // log and settings buttons are not in the map.
    m_openerButtons = {{AdminWindow::EmployeeEditor, m_editUsers}, {AdminWindow::TimeEntryEditor, m_editRecords},
                       {AdminWindow::Reports, m_runReports},          {AdminWindow::ClockedIn, m_clockedIn},
                       {AdminWindow::EmployeeStatus, m_employeeStatus},   {AdminWindow::Payroll, m_payroll},
                       {AdminWindow::PayRules, m_payRules}};
    // The mapped buttons start disabled until setOpenerAvailable turns them on.
    for (QPushButton* b : m_openerButtons)
        b->setEnabled(false);
}

void MenuFrame::connectButtons()
{
    connect(m_editUsers, &QPushButton::clicked, this, [this] { m_ctx.openWindow(AdminWindow::EmployeeEditor, true); });
    connect(m_editRecords, &QPushButton::clicked, this, [this] { m_ctx.openWindow(AdminWindow::TimeEntryEditor, true); });
    // The journal notice's button opens the same window as the Time Edit task.
    connect(m_journalOpen, &QPushButton::clicked, this, [this] { m_ctx.openWindow(AdminWindow::TimeEntryEditor, true); });
    connect(m_runReports, &QPushButton::clicked, this, [this] {
        // Reports is disabled only while openWindow runs. When a station is linked, its clock is
        // hidden before the window opens.
        m_runReports->setEnabled(false);
        if (StationLink* station = m_ctx.station())
            station->hideClock();
        m_ctx.openWindow(AdminWindow::Reports, true);
        m_runReports->setEnabled(true);
    });
    connect(m_clockedIn, &QPushButton::clicked, this, [this] { m_ctx.openWindow(AdminWindow::ClockedIn, true); });
    // Employee Status and Pay Rules pass false, so the menu is not asked to hide for them.
    connect(m_employeeStatus, &QPushButton::clicked, this, [this] { m_ctx.openWindow(AdminWindow::EmployeeStatus, false); });
    connect(m_payroll, &QPushButton::clicked, this, [this] { m_ctx.openWindow(AdminWindow::Payroll, true); });
    connect(m_payRules, &QPushButton::clicked, this, [this] { m_ctx.openWindow(AdminWindow::PayRules, false); });
    connect(m_hideMenu, &QPushButton::clicked, this, [this] {
        // Hiding the menu also hides every option frame through FrameData.
        m_ctx.closeMenu();
        m_ctx.FrameData();
    });
    connect(m_hideClock, &QPushButton::clicked, this, [this] {
        if (StationLink* station = m_ctx.station())
            station->hideClock();
    });
    connect(m_shutDown, &QPushButton::clicked, this, [this] { m_ctx.shutDown(); });
    // The receiver is the SettingsWindow itself, whose open slot runs on the click.
    connect(m_openSettings, &QPushButton::clicked, &m_settings, &SettingsWindow::open);
    connect(m_help, &QPushButton::clicked, this, [this] { m_ctx.services().help.show(HelpTopic::MainMenu, m_help); });
    connect(m_contactSupport, &QPushButton::clicked, this,
            [this] { m_ctx.services().launcher.openUrl(QUrl(Product::contactPage())); });
    // Only informs the user; this button stores and changes nothing.
    connect(m_autoLogin, &QPushButton::clicked, this, [this] { m_ctx.notifier().notifyUser(autoLoginAdvisory()); });
}

void MenuFrame::handleOptionClicks()
{
    Services& s = m_ctx.services();
    // The question is asked only when the switch is turned on and the context is not loading. When
    // turning off or while loading, the clicked value is stored as it is; declining stores off.
    m_ctx.onOptionClicked(Opt::RequireBarcode, [this, &s](bool checked) {
        if (checked && !m_ctx.isLoading() && !s.prompter.yesNo(Product::title(), barcodeQuestion()))
            checked = false;
        m_ctx.storeOn(Opt::RequireBarcode, checked);
    });
    m_ctx.onOptionClicked(Opt::BreakTracking, [this, &s](bool checked) {
        if (checked && !m_ctx.isLoading()) {
            if (s.prompter.yesNo(Product::title(), breakQuestion()))
                m_ctx.notifier().notifyUser(QStringLiteral(
                    "Note: To see the break times in the reports you need to select the break option records"));
            else
                checked = false;
        }
        m_ctx.storeOn(Opt::BreakTracking, checked);  // the station lays its break buttons out on the change
    });
    m_ctx.onOptionClicked(Opt::DisableCtrlAltDelete, [this](bool checked) {
        // Stored first; switching on then applies the kiosk policies, and switching off releases
        // the kiosk link.
        m_ctx.storeOn(Opt::DisableCtrlAltDelete, checked);
        if (checked)
            m_policies.switchOn();
        else
            m_kiosk.release();
    });
    m_ctx.onOptionClicked(Opt::Autostart, [this](bool checked) {
        // The option shows what the desktop will really do at the next login.
        AutostartEntry entry;
        // The desktop entry is written or removed, and the option is then stored from
        // entry.exists() rather than from the click, so after a failure it still matches the
        // entry.
        const bool done = checked ? entry.write(AppPaths::programPath(QStringLiteral("chronivo"))) : entry.remove();
        if (!done)
            m_ctx.notifier().notifyUser(QStringLiteral("The start at login could not be changed: ") + entry.lastError());
        m_ctx.storeOn(Opt::Autostart, entry.exists());
    });
    m_ctx.onOptionClicked(Opt::StayOnTop, [this](bool checked) {
        // Stored before applyOnTop is called, so the new value is in Options when it is applied.
        m_ctx.storeOn(Opt::StayOnTop, checked);
        m_ctx.applyOnTop();
    });
}

void MenuFrame::setOpenerAvailable(AdminWindow window, bool available)
{
    // value() gives null for a window that is not in m_openerButtons, and then nothing changes.
    if (QPushButton* b = m_openerButtons.value(window))
        b->setEnabled(available);
}

void MenuFrame::refresh()
{
    const Options& o = m_ctx.services().options;
    // The company text and Contact Support take turns: with ShowCompanyText on only the text
    // shows, with it off only the button. Without a CompanyText control, only the button follows
    // the option.
    if (QWidget* text8 = m_ctx.optionControl<QWidget>(Opt::CompanyText))
        text8->setVisible(o.isOn(Opt::ShowCompanyText));
    m_contactSupport->setVisible(!o.isOn(Opt::ShowCompanyText));
}
