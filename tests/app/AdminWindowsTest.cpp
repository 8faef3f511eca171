/*
 * Drives the main menu and AdminWindows as the program connects them, on a fresh embedded database
 * with a fixed clock. It checks that menu buttons open their windows and return to the menu, and
 * that showing the station ends the session and closes every admin window. It also checks that
 * help opens inside the program, that titles follow one pattern, and that Escape and Enter behave
 * in each form. Most tests first create the administrator "boss" through the first-administrator
 * form and then log in through the login frame.
 */
#include "TestEnvironment.h"
#include "TestServices.h"
#include "admin/FirstAdminFrame.h"
#include "admin/KioskLockdown.h"
#include "admin/KioskPolicies.h"
#include "admin/LoginFrame.h"
#include "admin/MenuFrame.h"
#include "admin/SettingsWindow.h"
#include "app/AdminWindows.h"
#include "data/AuditViewer.h"
#include "ui/HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QTest>
#include <QLineEdit>
#include <QTextBrowser>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {
struct ShownStation final : StationLink {
    void showClock() override { visible = true; }
    void hideClock() override { visible = false; }
    bool isClockVisible() const override { return visible; }
    void setMainFrameVisible(bool) override {}
    QWidget* stationWindow() override { return &window; }
    QWidget window;
    bool visible = true;
};
}  // namespace

// The main menu and the administrator windows wired as the program wires them, on the embedded database.
class AdminWindowsTest : public FreshDirsTest, protected UnopenedDatabase, protected TestServices {
protected:
    // Every test sees 9:00 AM on 6 May 2024 as the current time.
    AdminWindowsTest() : TestServices(db, QDateTime(QDate(2024, 5, 6), QTime(9, 0)))
    {
        // The menu's pause hook returns at once, whatever length it is given.
        menu.setPause([](int) {});
    }
    // "boss" with the password "pw-12345", on a new database; `addUsersNow` answers the offer to add users.
    // `confirm` presses OK (or whatever the test does instead).
    void createFirstAdministrator(bool addUsersNow, const std::function<void(FirstAdminFrame&)>& confirm = {})
    {
        // On an empty database, load() must leave the menu up for the first-administrator form.
        ASSERT_EQ(menu.load(), MainMenu::LoadResult::StayInMenu);
        FirstAdminFrame& first = menu.firstAdmin();
        first.m_userId->setText("boss");
        first.m_password->setText("pw-12345");
        first.m_passwordAgain->setText("pw-12345");
        first.m_firstName->setText("Ann");
        first.m_lastName->setText("Lee");
        prompter.answers = {addUsersNow};
        if (confirm)
            confirm(first);
        else
            first.onOk();
    }

    RecordingNotifier notifier;
    // Members are built in declaration order, and each of these needs the ones above it: the kiosk
    // needs the policies, the menu needs both, and the windows need the menu.
    KioskPolicies policies{settings};
    KioskLockdown kiosk{policies};
    MainMenu menu{services, notifier, kiosk, policies, nullptr};
    AdminWindows windows{services, notifier, menu};
};

TEST_F(AdminWindowsTest, TheMenuButtonsOpenRealWindowsThatReturnToTheMenu)
{
    // Answering yes to the add-users offer leads straight to the employee editor, with the menu
    // hidden and the new account logged in.
    createFirstAdministrator(true);
    EXPECT_TRUE(windows.employees().isVisible()) << "the new administrator goes on to add users";
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(session.userId, "boss");
    windows.employees().close();
    EXPECT_TRUE(menu.isVisible());

    menu.login().m_userId->setText("boss");
    menu.login().m_password->setText("pw-12345");
    menu.login().onOk();
    EXPECT_EQ(windows.reports.made(), nullptr) << "a window is built at its first opening";
    // Each window is asked for after its button: one built by the asking would not be showing.
    const struct {
        QPushButton* button;
        std::function<QWidget&()> window;
        // Only the status window leaves the menu showing beside it.
        bool menuStays;
    } buttons[] = {{menu.menuFrame().m_editUsers, [this]() -> QWidget& { return windows.employees(); }, false},
                   {menu.menuFrame().m_editRecords, [this]() -> QWidget& { return windows.timeEntries(); }, false},
                   {menu.menuFrame().m_employeeStatus, [this]() -> QWidget& { return windows.status(); }, true},
                   {menu.menuFrame().m_runReports, [this]() -> QWidget& { return windows.reports(); }, false},
                   {menu.menuFrame().m_clockedIn, [this]() -> QWidget& { return windows.reports(); }, false}};
    // Both report buttons open the same reports window.
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button->text().toStdString());
        ASSERT_TRUE(b.button->isEnabled());
        b.button->click();
        QWidget& window = b.window();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(menu.isVisible(), b.menuStays);
        // Closing each window brings the menu back before the next button is tried.
        window.close();
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(menu.isVisible());
    }

    // "Detailed Reports" of the status window opens the reports window in the station's place.
    ShownStation station;
    // With a station attached, opening the detailed reports hides the status window and the
    // station clock in favour of the reports window.
    menu.setStation(station);
    windows.status().open();
    ASSERT_TRUE(windows.status().m_detailedReports->isEnabled());
    windows.status().m_detailedReports->click();
    EXPECT_TRUE(windows.reports().isVisible());
    EXPECT_FALSE(windows.status().isVisible());
    EXPECT_FALSE(station.visible);
}

TEST_F(AdminWindowsTest, ShowingTheStationEndsTheSessionAndClosesEveryAdministrationWindow)
{
    // No add-users offer is accepted here, so no employee editor is left open.
    createFirstAdministrator(false);
    ShownStation station;
    menu.setStation(station);
    // Showing the clock right after creating the account already clears the session.
    menu.onShowClock();
    EXPECT_TRUE(session.userId.isEmpty());

    // Logged in as typed in another case: the session keeps the ID as stored.
    menu.openMainMenu();
    menu.login().m_userId->setText("BOSS");
    menu.login().m_password->setText("pw-12345");
    menu.login().onOk();
    EXPECT_EQ(session.userId, "boss");
    menu.menuFrame().m_editUsers->click();
    windows.employees().m_firstName->setText("typed, not saved");
    windows.status().open();
    windows.reports().open();
    // The status list's timer runs while it is open, so stopping it below is a real change.
    ASSERT_TRUE(windows.status().m_refreshTimer->isActive());

    // Everything opened above, including unsaved editor text, must be discarded by this one call.
    menu.onShowClock();
    EXPECT_TRUE(station.visible);
    EXPECT_TRUE(session.userId.isEmpty()) << "the next change needs a new login";
    for (QWidget* w :
         QList<QWidget*>{&windows.employees(), &windows.timeEntries(), &windows.status(), &windows.reports()})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_FALSE(menu.isVisible()) << "closing them does not bring the menu back over the station";
    EXPECT_FALSE(windows.status().m_refreshTimer->isActive()) << "a hidden status list stops refreshing";
    EXPECT_TRUE(windows.employees().m_firstName->text().isEmpty());
}

TEST_F(AdminWindowsTest, EveryHelpButtonOpensItsSectionInTheHelpWindowWithoutABrowser)
{
    ASSERT_EQ(menu.load(), MainMenu::LoadResult::StayInMenu);
    // The audit viewer comes from the menu, while the reports help is an action found by its
    // object name.
    AuditViewer* audit = menu.auditViewer();
    QAction* reportsHelp = windows.reports().findChild<QAction*>("MenuHelp");
    ASSERT_NE(reportsHelp, nullptr);
    const struct {
        std::function<void()> click;
        QWidget* window;
        const char* page;
        const char* section;
    } buttons[] = {{[this] { menu.login().m_help->click(); }, &menu, "main-menu.html", "administrator-login"},
                   {[audit] { audit->m_help->click(); }, audit, "audit-log.html", ""},
                   {[reportsHelp] { reportsHelp->trigger(); }, &windows.reports(), "reports.html", ""}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.page);
        b.click();
        // The help window is looked up among the children of the window that asked for it.
        auto* help = b.window->findChild<HelpWindow*>();
        ASSERT_NE(help, nullptr) << "the help window belongs to the window it was asked from";
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->HelpText->source().fileName(), b.page);
        EXPECT_EQ(help->HelpText->source().fragment(), b.section);
        // The page text shows the help file was found rather than a not-installed notice.
        EXPECT_FALSE(help->HelpText->toPlainText().contains("not installed"));
    }
    // Any attempt to open an outside browser would have been recorded by the launcher.
    EXPECT_TRUE(launcher.urls.isEmpty()) << "no web page is opened";
}

TEST_F(AdminWindowsTest, WindowTitlesNameTheWindowThenChronivo)
{
    const QList<std::pair<QWidget*, QString>> titles{
        {&menu, "Main Menu"},          {&windows.employees(), "Employees"},
        {&windows.timeEntries(), "Time Edit"}, {&windows.status(), "Employee Status"},
        {&windows.reports(), "Reports"}, {&windows.payroll(), "Payroll"},
        {&windows.payroll().rulesDialog(), "Pay Rules"},
        {menu.auditViewer(), "Audit Log"}, {&menu.settingsWindow(), "Settings"}};
    // Each window's title is its own name followed by " - Chronivo".
    for (const auto& [window, name] : titles)
        EXPECT_EQ(window->windowTitle(), name + " - Chronivo");
}

// Every window closes on Escape and goes back to the menu; Enter in a form does what its main button does.
TEST_F(AdminWindowsTest, EscapeClosesEveryWindowAndEnterRunsTheFormsAction)
{
    // Enter in the first-administrator form: the account is made.
    createFirstAdministrator(false, [](FirstAdminFrame& first) { QTest::keyClick(first.m_lastName, Qt::Key_Return); });
    // Enter in the last-name field created and logged in the account as OK would.
    EXPECT_EQ(session.userId, "boss");

    // As a person presses it: in the active window, wherever its focus is.
    const auto pressEscape = [](QWidget& window) {
        QApplication::setActiveWindow(&window);
        QWidget* focus = QApplication::focusWidget();
        // Keys go to the focused widget when it belongs to the window, otherwise to the window
        // itself.
        QTest::keyClick(focus && focus->window() == &window ? focus : &window, Qt::Key_Escape);
    };
    menu.login().m_userId->setText("boss");
    menu.login().m_password->setText("pw-12345");
    menu.login().onOk();
    const struct {
        const char* name;
        std::function<QWidget&()> open;
    } cases[] = {
        {"employees", [this]() -> QWidget& { windows.employees().open(); return windows.employees(); }},
        {"time edit", [this]() -> QWidget& { windows.timeEntries().open(); return windows.timeEntries(); }},
        {"status", [this]() -> QWidget& { windows.status().open(); return windows.status(); }},
        {"reports", [this]() -> QWidget& { windows.reports().open(); return windows.reports(); }},
        {"payroll", [this]() -> QWidget& { windows.payroll().open(); return windows.payroll(); }},
        {"audit", [this]() -> QWidget& { menu.menuFrame().m_viewAudit->click(); return *menu.auditViewer(); }},
        {"help", [&]() -> QWidget& {
             // The help window is made by this trigger and then found as a child of the reports
             // window.
             windows.reports().findChild<QAction*>("MenuHelp")->trigger();
             return *windows.reports().findChild<HelpWindow*>();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget& window = c.open();
        ASSERT_TRUE(window.isVisible());
        pressEscape(window);
        EXPECT_FALSE(window.isVisible());
    }

    // Enter in the employee editor saves; in the report dates it runs the report; in Time Edit it inserts.
    EmployeeEditor& employees = windows.employees();
    employees.open();
    employees.m_firstName->setText("Bo");
    employees.m_lastName->setText("Eng");
    employees.m_userId->setText("bo");
    // Three yes answers are queued for the prompts the save may raise.
    prompter.answers = {true, true, true};
    QTest::keyClick(employees.m_userId, Qt::Key_Return);
    // A missing result counts as zero rows; the notifier's messages explain a failed save.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM usertable WHERE UserIDLogin = 'bo'").value_or(0).toInt(), 1)
        << notifier.messages.join(" | ").toStdString();
    ReportsWindow& reports = windows.reports();
    reports.open();
    reports.m_from->setDate(QDate(2024, 4, 1));
    QTest::keyClick(reports.m_from, Qt::Key_Return);
    // The report stores its start date in the settings when it runs, so the stored text proves
    // Enter ran it.
    EXPECT_EQ(settings.read("Reports", "date1"), "4/1/2024") << "the report ran";
    TimeEntryEditor& timeEdit = windows.timeEntries();
    // The editor opens on the employee saved just above.
    timeEdit.openOn("bo");
    timeEdit.m_date->setDate(QDate(2024, 5, 1));
    timeEdit.m_clockedIn->setText("8:00 AM");
    timeEdit.m_clockedOut->setText("4:00 PM");
    // Older messages are dropped, so only the insert's own message is compared.
    notifier.messages.clear();
    QTest::keyClick(timeEdit.m_clockedOut, Qt::Key_Return);
    EXPECT_EQ(notifier.messages, QStringList{"The record was added."});
}
