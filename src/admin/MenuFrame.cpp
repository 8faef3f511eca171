#include "admin/MenuFrame.h"

#include "admin/KioskPolicies.h"
#include "admin/MenuWidgets.h"
#include "core/AppPaths.h"
#include "core/AutostartEntry.h"
#include "core/Launcher.h"
#include "core/Options.h"
#include "core/Product.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/WindowLinks.h"
#include "ui/FitScrollArea.h"

#include <QCheckBox>
#include <algorithm>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Options that live in a frame of their own rather than in the menu frame.
constexpr Opt kFramed[] = {Opt::CheckHide, Opt::CHourMin, Opt::Text8, Opt::TextFontName, Opt::TextFontSize,
                           Opt::TextDisplayCount, Opt::TextWait, Opt::TextPrint, Opt::Text9, Opt::TextLocation,
                           Opt::Textq10, Opt::Textq14, Opt::Textq15, Opt::Option1, Opt::Option2, Opt::Text3,
                           Opt::OptMessages1, Opt::OptMessages2, Opt::OptMessages3, Opt::OptMessages4,
                           Opt::OptMessages5, Opt::OptMessages7, Opt::OptMessages8};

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
    Frame777 = box;
    // The option list scrolls when the screen is small; the menu buttons under it stay in sight.
    auto* optionsBox = new QGroupBox(QStringLiteral("Station Options"), Frame777);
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
    Check5 = addCheck("Check5", "Specify Location of the Network Database File");
    Check15 = addCheck("Check15", "Run on Multiple Computers");
    Check12 = addCheck("Check12", "Font Settings");
    CheckMessage = addCheck("CheckMessage", "Notification Options");
    Check32 = addCheck("Check32", "Set Computer to Auto Login");
    n += n % 2;
    grid->addWidget(m_ctx.makeOptionControl(Opt::Text8, list), n / 2, 0, 1, 2);
    Command35 = MenuWidgets::button(list, "Command35", QStringLiteral("Contact Support"));
    grid->addWidget(Command35, n / 2, 0, 1, 2);
    n += 2;
}

void MenuFrame::addButtons(QGridLayout* grid)
{
    int n = 0;
    auto addButton = [&](const char* name, const char* caption) {
        auto* b = MenuWidgets::button(Frame777, name, QLatin1String(caption));
        grid->addWidget(b, 1 + n / 3, n % 3);
        ++n;
        return b;
    };
    CommandEdit = addButton("CommandEdit", "Add / Edit Users");
    Command20 = addButton("Command20", "Edit Clocked In / Out / Vacation / Days off");
    Command2 = addButton("Command2", "Run Reports");
    Command15 = addButton("Command15", "Show Clocked in Employees");
    Command3 = addButton("Command3", "Employee Status");
    CommandPayroll = addButton("CommandPayroll", "Payroll");
    CommandPayRules = addButton("CommandPayRules", "Pay Rules");
    Command34 = addButton("Command34", "View Audit");
    Command21 = addButton("Command21", "Hide Menu");
    Command39 = addButton("Command39", "Hide Clock");
    Command4 = addButton("Command4", "Shut Down");
    m_openerButtons = {{AdminWindow::EmployeeEditor, CommandEdit}, {AdminWindow::TimeEntryEditor, Command20},
                       {AdminWindow::Reports, Command2},          {AdminWindow::ClockedIn, Command15},
                       {AdminWindow::EmployeeStatus, Command3},   {AdminWindow::Payroll, CommandPayroll},
                       {AdminWindow::PayRules, CommandPayRules}};
    for (QPushButton* b : m_openerButtons)
        b->setEnabled(false);
}

void MenuFrame::connectButtons()
{
    connect(CommandEdit, &QPushButton::clicked, this, [this] { m_ctx.openWindow(AdminWindow::EmployeeEditor, true); });
    connect(Command20, &QPushButton::clicked, this, [this] { m_ctx.openWindow(AdminWindow::TimeEntryEditor, true); });
    connect(Command2, &QPushButton::clicked, this, [this] {
        Command2->setEnabled(false);
        if (StationLink* station = m_ctx.station())
            station->hideClock();
        m_ctx.openWindow(AdminWindow::Reports, true);
        Command2->setEnabled(true);
    });
    connect(Command15, &QPushButton::clicked, this, [this] { m_ctx.openWindow(AdminWindow::ClockedIn, true); });
    connect(Command3, &QPushButton::clicked, this, [this] { m_ctx.openWindow(AdminWindow::EmployeeStatus, false); });
    connect(CommandPayroll, &QPushButton::clicked, this, [this] { m_ctx.openWindow(AdminWindow::Payroll, true); });
    connect(CommandPayRules, &QPushButton::clicked, this, [this] { m_ctx.openWindow(AdminWindow::PayRules, false); });
    connect(Command21, &QPushButton::clicked, this, [this] {
        m_ctx.closeMenu();
        m_ctx.FrameData();
    });
    connect(Command39, &QPushButton::clicked, this, [this] {
        if (StationLink* station = m_ctx.station())
            station->hideClock();
    });
    connect(Command4, &QPushButton::clicked, this, [this] { m_ctx.shutDown(); });
    connect(Command35, &QPushButton::clicked, this,
            [this] { m_ctx.services().launcher.openUrl(QUrl(Product::contactPage())); });
    connect(Check32, &QCheckBox::clicked, this, [this] {
        m_ctx.notifier().notifyUser(autoLoginAdvisory());
        Check32->setChecked(false);
    });
}

void MenuFrame::handleOptionClicks()
{
    Services& s = m_ctx.services();
    m_ctx.onOptionClicked(Opt::Check127, [this, &s](bool checked) {
        if (checked && !m_ctx.isLoading() && !s.prompter.yesNo(Product::title(), barcodeQuestion()))
            checked = false;
        m_ctx.storeOn(Opt::Check127, checked);
    });
    m_ctx.onOptionClicked(Opt::Check9727, [this, &s](bool checked) {
        if (checked && !m_ctx.isLoading()) {
            if (s.prompter.yesNo(Product::title(), breakQuestion()))
                m_ctx.notifier().notifyUser(QStringLiteral(
                    "Note: To see the break times in the reports you need to select the break option records"));
            else
                checked = false;
        }
        m_ctx.storeOn(Opt::Check9727, checked);  // the station lays its break buttons out on the change
    });
    m_ctx.onOptionClicked(Opt::Check2, [this](bool checked) {
        m_ctx.storeOn(Opt::Check2, checked);
        if (checked)
            m_policies.switchOn();
        else
            m_kiosk.release();
    });
    m_ctx.onOptionClicked(Opt::CheckAutostart, [this](bool checked) {
        // The option shows what the desktop will really do at the next login.
        AutostartEntry entry;
        const bool done = checked ? entry.write(AppPaths::programPath(QStringLiteral("chronivo"))) : entry.remove();
        if (!done)
            m_ctx.notifier().notifyUser(QStringLiteral("The start at login could not be changed: ") + entry.lastError());
        m_ctx.storeOn(Opt::CheckAutostart, entry.exists());
    });
    m_ctx.onOptionClicked(Opt::CheckOnTop, [this](bool checked) {
        m_ctx.storeOn(Opt::CheckOnTop, checked);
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
    if (QWidget* text8 = m_ctx.optionControl<QWidget>(Opt::Text8))
        text8->setVisible(o.isOn(Opt::Check19));
    Command35->setVisible(!o.isOn(Opt::Check19));
    Command34->setVisible(o.isOn(Opt::Check30));
}
