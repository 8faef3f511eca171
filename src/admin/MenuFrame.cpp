#include "admin/MenuFrame.h"

#include "admin/KioskPolicies.h"
#include "admin/MenuWidgets.h"
#include "core/AppPaths.h"
#include "core/AdminSession.h"
#include "core/AutostartEntry.h"
#include "core/Clock.h"
#include "core/Launcher.h"
#include "core/Options.h"
#include "core/Product.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/WindowLinks.h"
#include "data/CorrectionsLog.h"
#include "data/Database.h"
#include "ui/FitScrollArea.h"

#include <QCheckBox>
#include <algorithm>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Options that live in a frame of their own rather than in the menu frame.
constexpr Opt kFramed[] = {Opt::KeepRecordsYears, Opt::IdleMinutes, Opt::RestoreSizeAfterMessage, Opt::HoursAndMinutes, Opt::CompanyText, Opt::FontName, Opt::FontSize,
                           Opt::MessageSeconds, Opt::ScannerSeconds, Opt::ScannerLocation, Opt::CameraAddress, Opt::CameraPlugInLocation,
                           Opt::ServerUser, Opt::ServerDatabase, Opt::ServerAddress, Opt::TimeFromRemoteComputer, Opt::TimeFromInternet, Opt::TimeSyncLocation,
                           Opt::StandardMessageBox, Opt::SoftMessageWindow, Opt::HardMessageWindow, Opt::OnScreenMessagesOnly,
                           Opt::KeepMessageFrame, Opt::HideMessageFrame, Opt::MessageHelp};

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

MenuFrame::MenuFrame(MenuContext& context, KioskLink& kiosk, KioskPolicies& policies, QWidget* menu)
    : QObject(menu), m_ctx(context), m_kiosk(kiosk), m_policies(policies)
{
    const auto [box, grid] = MenuWidgets::frame(menu, "Frame777", QString());
    m_box = box;
    // The option list scrolls when the screen is small; the menu buttons under it stay in sight.
    auto* optionsBox = new QGroupBox(QStringLiteral("Station Options"), m_box);
    auto* list = new QWidget;
    auto* options = new QGridLayout(list);
    int n = 0;
    addSwitches(options, list, n);
    auto* scroll = new FitScrollArea(optionsBox);
    scroll->setWidget(list);
    (new QVBoxLayout(optionsBox))->addWidget(scroll);
    grid->addWidget(optionsBox, 0, 0, 1, 3);
    grid->setRowStretch(0, 1);
    addButtons(grid);
    connectButtons();
    handleOptionClicks();
}

void MenuFrame::addSwitches(QGridLayout* grid, QWidget* list, int& n)
{
    // Every switch of the options table that has no frame of its own, in the table's order.
    for (const OptionDef& def : Options::table()) {
        if (framed(def.key) || def.kind == OptionKind::Text)
            continue;
        grid->addWidget(m_ctx.makeOptionControl(def.key, list), n / 2, n % 2);
        ++n;
    }
    auto addCheck = [&](const char* name, const char* caption) {
        auto* box = new QCheckBox(QLatin1String(caption), list);
        box->setObjectName(QLatin1String(name));
        grid->addWidget(box, n / 2, n % 2);
        ++n;
        return box;
    };
    m_databaseLocation = addCheck("Check5", "Specify Location of the Network Database File");
    m_multipleComputers = addCheck("Check15", "Run on Multiple Computers");
    m_fontSettings = addCheck("Check12", "Font Settings");
    m_notificationOptions = addCheck("CheckMessage", "Notification Options");
    m_autoLogin = addCheck("Check32", "Set Computer to Auto Login");
    n += n % 2;
    grid->addWidget(m_ctx.makeOptionControl(Opt::CompanyText, list), n / 2, 0, 1, 2);
    m_contactSupport = MenuWidgets::button(list, "Command35", QStringLiteral("Contact Support"));
    grid->addWidget(m_contactSupport, n / 2, 0, 1, 2);
    n += 2;
    // Numbers the administrator sets: how long records are kept, and the idle logout.
    for (Opt key : {Opt::KeepRecordsYears, Opt::IdleMinutes}) {
        grid->addWidget(new QLabel(QLatin1String(Options::def(key).caption), list), n / 2, 0);
        QWidget* control = m_ctx.makeOptionControl(key, list);
        grid->addWidget(control, n / 2, 1);
        n += 2;
        if (auto* years = qobject_cast<QLineEdit*>(control); years && key == Opt::KeepRecordsYears)
            connect(years, &QLineEdit::editingFinished, this, &MenuFrame::logKeptYears);
    }
}

void MenuFrame::noteKeptYears()
{
    m_keptYears = m_ctx.services().options.keptYears();
}

void MenuFrame::logKeptYears()
{
    // A lower "Keep records for" lets Remove Old Records take more: each change is in the corrections log.
    Services& s = m_ctx.services();
    const int years = s.options.keptYears();
    if (years == m_keptYears || s.session.userId.isEmpty())
        return;
    CorrectionsLog::Entry e;
    e.when = s.clock.now();
    e.admin = s.session.userId;
    e.action = CorrectionsLog::Action::Setting;
    e.detail = QStringLiteral("Keep records for changed from %1 to %2 years").arg(m_keptYears).arg(years);
    if (!CorrectionsLog(s.db).write(e)) {
        m_ctx.notifier().notifyUser(s.db.lastError());
        return;
    }
    m_keptYears = years;
}

void MenuFrame::addButtons(QGridLayout* grid)
{
    int n = 0;
    auto addButton = [&](const char* name, const char* caption) {
        auto* b = MenuWidgets::button(m_box, name, QLatin1String(caption));
        grid->addWidget(b, 1 + n / 3, n % 3);
        ++n;
        return b;
    };
    m_editUsers = addButton("CommandEdit", "Add / Edit Users");
    m_editRecords = addButton("Command20", "Time Edit");
    m_runReports = addButton("Command2", "Run Reports");
    m_clockedIn = addButton("Command15", "Show Clocked in Employees");
    m_employeeStatus = addButton("Command3", "Employee Status");
    m_payroll = addButton("CommandPayroll", "Payroll");
    m_payRules = addButton("CommandPayRules", "Pay Rules");
    m_viewAudit = addButton("Command34", "View Audit");
    m_hideMenu = addButton("Command21", "Hide Menu");
    m_hideClock = addButton("Command39", "Hide Clock");
    m_shutDown = addButton("Command4", "Shut Down");
    m_openerButtons = {{AdminWindow::EmployeeEditor, m_editUsers}, {AdminWindow::TimeEntryEditor, m_editRecords},
                       {AdminWindow::Reports, m_runReports},          {AdminWindow::ClockedIn, m_clockedIn},
                       {AdminWindow::EmployeeStatus, m_employeeStatus},   {AdminWindow::Payroll, m_payroll},
                       {AdminWindow::PayRules, m_payRules}};
    for (QPushButton* b : m_openerButtons)
        b->setEnabled(false);
}

void MenuFrame::connectButtons()
{
    connect(m_editUsers, &QPushButton::clicked, this, [this] { m_ctx.openWindow(AdminWindow::EmployeeEditor, true); });
    connect(m_editRecords, &QPushButton::clicked, this, [this] { m_ctx.openWindow(AdminWindow::TimeEntryEditor, true); });
    connect(m_runReports, &QPushButton::clicked, this, [this] {
        m_runReports->setEnabled(false);
        if (StationLink* station = m_ctx.station())
            station->hideClock();
        m_ctx.openWindow(AdminWindow::Reports, true);
        m_runReports->setEnabled(true);
    });
    connect(m_clockedIn, &QPushButton::clicked, this, [this] { m_ctx.openWindow(AdminWindow::ClockedIn, true); });
    connect(m_employeeStatus, &QPushButton::clicked, this, [this] { m_ctx.openWindow(AdminWindow::EmployeeStatus, false); });
    connect(m_payroll, &QPushButton::clicked, this, [this] { m_ctx.openWindow(AdminWindow::Payroll, true); });
    connect(m_payRules, &QPushButton::clicked, this, [this] { m_ctx.openWindow(AdminWindow::PayRules, false); });
    connect(m_hideMenu, &QPushButton::clicked, this, [this] {
        m_ctx.closeMenu();
        m_ctx.FrameData();
    });
    connect(m_hideClock, &QPushButton::clicked, this, [this] {
        if (StationLink* station = m_ctx.station())
            station->hideClock();
    });
    connect(m_shutDown, &QPushButton::clicked, this, [this] { m_ctx.shutDown(); });
    connect(m_contactSupport, &QPushButton::clicked, this,
            [this] { m_ctx.services().launcher.openUrl(QUrl(Product::contactPage())); });
    connect(m_autoLogin, &QCheckBox::clicked, this, [this] {
        m_ctx.notifier().notifyUser(autoLoginAdvisory());
        m_autoLogin->setChecked(false);
    });
}

void MenuFrame::handleOptionClicks()
{
    Services& s = m_ctx.services();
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
        m_ctx.storeOn(Opt::DisableCtrlAltDelete, checked);
        if (checked)
            m_policies.switchOn();
        else
            m_kiosk.release();
    });
    m_ctx.onOptionClicked(Opt::Autostart, [this](bool checked) {
        // The option shows what the desktop will really do at the next login.
        AutostartEntry entry;
        const bool done = checked ? entry.write(AppPaths::programPath(QStringLiteral("chronivo"))) : entry.remove();
        if (!done)
            m_ctx.notifier().notifyUser(QStringLiteral("The start at login could not be changed: ") + entry.lastError());
        m_ctx.storeOn(Opt::Autostart, entry.exists());
    });
    m_ctx.onOptionClicked(Opt::StayOnTop, [this](bool checked) {
        m_ctx.storeOn(Opt::StayOnTop, checked);
        m_ctx.applyOnTop();
    });
}

void MenuFrame::setOpenerAvailable(AdminWindow window, bool available)
{
    if (QPushButton* b = m_openerButtons.value(window))
        b->setEnabled(available);
}

void MenuFrame::refresh()
{
    const Options& o = m_ctx.services().options;
    if (QWidget* text8 = m_ctx.optionControl<QWidget>(Opt::CompanyText))
        text8->setVisible(o.isOn(Opt::ShowCompanyText));
    m_contactSupport->setVisible(!o.isOn(Opt::ShowCompanyText));
    m_viewAudit->setVisible(o.isOn(Opt::ClockAudit));
}
