// Every window in each of its states on the screen this run was given (the offscreen platform's screen from
// QT_QPA_PLATFORM=offscreen:configfile=..., scaled by QT_SCALE_FACTOR): the window lies inside the screen's
// available area, no two visible sibling controls overlap, no caption is cut and every button is in reach.
// ctest runs it once per screen: 1024x768, 1920x1080 at 150% (1280x720 logical), and 800x600, where the station
// and its panels must fit and most other windows do (not the main menu with the clock-lock text or the
// notification options open).
#include "NoLinks.h"
#include "DatabaseTest.h"
#include "LayoutFaults.h"
#include "TestServices.h"
#include "admin/MainMenu.h"
#include "admin/SettingsWindow.h"
#include "admin/ServerClock.h"
#include "admin/KioskLockdown.h"
#include "admin/KioskPolicies.h"
#include "admin/LoginFrame.h"
#include "admin/MenuFrame.h"
#include "admin/PrepareServerDialog.h"
#include "admin/UpgradeWindow.h"
#include "data/AuditViewer.h"
#include "data/ServerLoginDialog.h"
#include "data/PasswordHash.h"
#include "data/UpgradeTurn.h"
#include "employees/EmployeeEditor.h"
#include "payroll/PayrollWindow.h"
#include "payroll/PayRulesDialog.h"
#include "reports/ReportsWindow.h"
#include "timerecords/TimeEntryEditor.h"
#include "timerecords/EmployeeStatusWindow.h"
#include "station/StationWindow.h"
#include "station/MessageWindow.h"
#include "station/NotifyUser.h"
#include "ui/HelpWindow.h"
#include "ui/ScreenFit.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QTabWidget>
#include <QLabel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <functional>
#include <memory>

namespace {

class WindowGeometryTest;

struct WindowCase {
    const char* name;
    bool smallScreenToo;  // fits 800x600 as well: the station and its panels must, most other windows do
    std::function<QWidget*(WindowGeometryTest&)> open;
};

// Test names say which window and state.
void PrintTo(const WindowCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowGeometryTest : public FreshDirsTest, public testing::WithParamInterface<WindowCase> {
public:
    WindowGeometryTest() : m_services(db, QDateTime(QDate(2026, 11, 3), QTime(9, 5, 0))) {}

    Options& options() { return m_services.options; }
    Services& services() { return m_services.services; }

    // The station with the real dispatcher, as main() wires them; the options first, as the menu loads them.
    StationWindow& station(std::initializer_list<Opt> on = {})
    {
        for (Opt key : on)
            options().setOn(key, true);
        options().setText(Opt::CompanyText, QStringLiteral("Acme Tools and Hardware of Springfield"));
        m_station = std::make_unique<StationWindow>(services(), m_dispatcher, m_mainMenu, nullptr);
        m_dispatcher.setStation(m_station.get());
        m_station->waiting().setStepMs(1);
        m_station->show();
        return *m_station;
    }
    NotifyUser& dispatcher() { return m_dispatcher; }
    // The maximized kiosk with every station option, the on-screen messages that clear themselves, the number
    // pad, a message and the banner of a punch.
    StationWindow& kiosk(bool plain)
    {
        if (plain)
            return station({Opt::KeepMaximized});
        options().select(Opt::OnScreenMessagesOnly);
        options().select(Opt::HideMessageFrame);
        StationWindow& f = station({Opt::KeepMaximized, Opt::SpanishText, Opt::PasswordToClock, Opt::BreakTracking,
                                    Opt::EmployeesCheckHours, Opt::PrintTimeCard, Opt::ShowCompanyText, Opt::EnableNotes,
                                    Opt::AllUsersMayExit});
        f.m_showKeyboard->click();
        dispatcher().notifyUser(QStringLiteral("The camera's plug-in was not found."));
        f.showBanner(PunchKind::ClockIn, QStringLiteral("Cyrus Alexander Montgomery-Worthington - clocked in at 9:05 AM\n"
                                                        "Entrada Confirmada"));
        return f;
    }

    // The main menu after its load: with an administrator (logged in or not), or on an empty database.
    enum class MenuState { FirstRun, Login, LoggedIn };
    MainMenu& menu(MenuState state = MenuState::LoggedIn)
    {
        if (state != MenuState::FirstRun) {
            EXPECT_TRUE(db.run(QStringLiteral("INSERT INTO usertable (UserIDLogin, Passwordf, AdminLevel, Disabled, "
                                               "FirstName, LastName) VALUES (?, ?, '5-Administrator User', 0, 'A', 'B')"),
                                {QStringLiteral("boss"), PasswordHash::hash(QStringLiteral("pw")).value()}))
                << db.lastError().toStdString();
        }
        m_services.settings.write(QStringLiteral("Main"), QStringLiteral("checkboxstart"), QStringLiteral("0"));
        m_services.settings.write(QStringLiteral("Main"), QStringLiteral("db"), m_services.connection.databaseDirectory);
        m_menu = std::make_unique<MainMenu>(services(), m_notifier, m_kiosk, m_policies, nullptr);
        m_menu->setStation(m_noStation);
        m_menu->setPause([](int) {});
        EXPECT_EQ(m_menu->load(), MainMenu::LoadResult::StayInMenu);
        if (state == MenuState::LoggedIn) {
            m_menu->login().m_userId->setText(QStringLiteral("boss"));
            m_menu->login().m_password->setText(QStringLiteral("pw"));
            m_menu->login().onOk();
        }
        return *m_menu;
    }
    // A few employees with records, for the lists.
    void addEmployees()
    {
        for (const auto& [id, first, last] : {std::tuple{"ana", "Ana", "Diaz"}, std::tuple{"bob", "Bob", "Jones"},
                                               std::tuple{"cy", "Cyrus Alexander", "Montgomery-Worthington"}})
            EXPECT_TRUE(db.run(QStringLiteral("INSERT INTO usertable (UserIDLogin, UserKey, FirstName, LastName, AdminLevel, "
                                              "Disabled) VALUES (?, ?, ?, ?, '2-Standard User', 0)"),
                               {QLatin1String(id), QLatin1String(id), QLatin1String(first), QLatin1String(last)}))
                << db.lastError().toStdString();
    }
    // A worked day, an open record, a vacation day and a night shift.
    void addRecords(const QString& userId)
    {
        const QDate day(2026, 11, 2);
        const auto at = [&day](int d, int h, int m) { return QDateTime(day.addDays(d), QTime(h, m)); };
        const struct {
            QDateTime in, out;
            const char* kind;
        } records[] = {{at(0, 9, 0), at(0, 17, 0), nullptr},
                       {at(1, 9, 0), QDateTime(), nullptr},
                       {at(-1, 8, 0), at(-1, 16, 0), "VACATION"},
                       {at(-2, 22, 0), at(-1, 6, 15), nullptr}};
        for (const auto& r : records)
            EXPECT_TRUE(db.run(QStringLiteral("INSERT INTO clocktable (RowDate, ClockedIn, ClockedOut, UserIDLogin, UserKey, "
                                              "MiscData) VALUES (?, ?, ?, ?, ?, ?)"),
                               {db.day(r.in.date()), db.instant(r.in), db.instant(r.out), userId, userId,
                                r.kind ? QVariant(QLatin1String(r.kind)) : QVariant(QMetaType(QMetaType::QString))}))
                << db.lastError().toStdString();
    }
    template <class W, class... Args>
    W& make(Args&&... args)
    {
        auto w = std::make_unique<W>(std::forward<Args>(args)...);
        W& shown = *w;
        m_windows.push_back(std::move(w));
        return shown;
    }
    template <class W>
    W& window()
    {
        return make<W>(services(), m_notifier);
    }
    // The reports window with the worked days of the records above.
    ReportsWindow& reports(bool withRows)
    {
        addEmployees();
        addRecords(QStringLiteral("ana"));
        ReportsWindow& f = window<ReportsWindow>();
        f.open();
        const int year = withRows ? 2026 : 2025;
        f.m_from->setDate(QDate(year, 11, 1));
        f.m_to->setDate(QDate(year, 11, 4));
        f.m_runReport->click();
        return f;
    }
    // The logged-in menu with the option frame that the switch opens.
    // The Settings window with the frame that the switch opens beside its tabs.
    QWidget* menuWithFrame(const char* switchName)
    {
        MainMenu& m = menu();
        auto* box = qobject_cast<QAbstractButton*>(m.control(QLatin1String(switchName)));
        if (!box)
            return nullptr;
        m.menuFrame().m_openSettings->click();
        box->click();
        return &m.settingsWindow();
    }
    // The Settings window on one of its tabs.
    QWidget* settingsTab(int tab)
    {
        MainMenu& m = menu();
        m.menuFrame().m_openSettings->click();
        m.settingsWindow().m_tabs->setCurrentIndex(tab);
        return &m.settingsWindow();
    }

protected:
    void SetUp() override
    {
        const QString dir = dataDir() + QStringLiteral("/db");
        QDir().mkpath(dir);
        m_services.connection = ConnectionConfig::embedded(dir);
        ASSERT_EQ(db.open(m_services.connection, FileCreation::Allow), OpenStatus::Ok) << db.lastError().toStdString();
        options().setOn(Opt::BlockMoving, false);
    }
    void TearDown() override
    {
        m_windows.clear();
        m_menu.reset();
        m_station.reset();
        db.close();
    }

    Database db;

private:
    TestServices m_services;
    NotifyUser m_dispatcher{m_services.options, m_services.prompter};
    NoMainMenu m_mainMenu;
    std::unique_ptr<StationWindow> m_station;
    RecordingNotifier m_notifier;
    KioskPolicies m_policies{m_services.settings};
    KioskLockdown m_kiosk{m_policies};
    NoStation m_noStation;
    std::unique_ptr<MainMenu> m_menu;
    std::vector<std::unique_ptr<QWidget>> m_windows;
};

TEST_P(WindowGeometryTest, FitsTheScreenWithNothingCutOrCovered)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    if (area.width() < 1000 && !GetParam().smallScreenToo)
        GTEST_SKIP() << "not made for a screen of " << area.width() << "x" << area.height();
    QWidget* window = GetParam().open(*this);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    // What a person sees: after the window has handled what it was asked to do.
    QCoreApplication::processEvents();
    EXPECT_EQ(layoutFaults(window), QStringList()) << "on a screen of " << area.width() << "x" << area.height();
}

// On a small screen the station's captions give way rather than the window growing past the screen, and take
// their chosen size again once there is room.
TEST_F(WindowGeometryTest, StationCaptionsGiveWayOnASmallScreenAndComeBack)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    if (area.height() > 600)
        GTEST_SKIP() << "the station fits this screen at its chosen size";
    options().select(Opt::OnScreenMessagesOnly);
    StationWindow& f = station({Opt::SpanishText, Opt::PasswordToClock, Opt::BreakTracking, Opt::EmployeesCheckHours, Opt::PrintTimeCard, Opt::ShowCompanyText});
    const int chosen = f.m_clockIn->font().pointSize();
    dispatcher().notifyUser(QStringLiteral("You have been Clocked in at 9:05 AM. Have a good day, and remember the "
                                           "safety meeting at noon in the break room."));
    f.m_showKeyboard->click();
    f.m_letters->click();  // the letter keys beside the buttons
    EXPECT_LT(f.m_clockIn->font().pointSize(), chosen);
    EXPECT_EQ(f.m_hoursWorked->font().pointSize(), f.m_clockIn->font().pointSize());
    EXPECT_EQ(layoutFaults(&f), QStringList());
    f.m_showKeyboard->click();  // the keyboard closes
    f.onClearMessage();
    EXPECT_EQ(f.m_clockIn->font().pointSize(), chosen);
    EXPECT_EQ(layoutFaults(&f), QStringList());
}

// The kiosk fills its screen, whatever the screen, and every control a finger taps is at least 48 px high.
TEST_F(WindowGeometryTest, TheKioskFillsTheScreenWithFingerSizedControls)
{
    for (bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "plain" : "everything");
        StationWindow& f = kiosk(plain);
        QCoreApplication::processEvents();
        const QRect screen = f.screen()->availableGeometry();
        // A scaled screen rounds the maximized size by a pixel or three.
        EXPECT_NEAR(f.width(), screen.width(), 4);
        EXPECT_NEAR(f.height(), screen.height(), 4);
        for (QWidget* w : f.findChildren<QWidget*>())
            if ((qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)) && w->isVisibleTo(&f))
                EXPECT_GE(w->height(), 48) << w->objectName().toStdString();
        EXPECT_EQ(layoutFaults(&f), QStringList());
    }
}

const WindowCase kCases[] = {
    {"StationPlain", true, [](WindowGeometryTest& t) { return &t.station({Opt::EnableNotes}); }},
    {"StationSpanishPasswordBreaksSelfService", true,
     [](WindowGeometryTest& t) {
         return &t.station({Opt::SpanishText, Opt::PasswordToClock, Opt::BreakTracking, Opt::EmployeesCheckHours, Opt::PrintTimeCard});
     }},
    {"StationOneButtonCompanyKeyboard", true,
     [](WindowGeometryTest& t) {
         StationWindow& f = t.station({Opt::SpanishText, Opt::OneClockButton, Opt::ShowCompanyText});
         f.m_showKeyboard->click();
         return &f;
     }},
    {"StationEverythingWithKeyboardAndNotes", true,
     [](WindowGeometryTest& t) {
         StationWindow& f = t.station({Opt::EnableNotes, Opt::SpanishText, Opt::PasswordToClock, Opt::BreakTracking, Opt::EmployeesCheckHours,
                               Opt::PrintTimeCard, Opt::ShowCompanyText});
         f.m_showKeyboard->click();
         f.m_notes->click();
         return &f;
     }},
    {"StationOnScreenMessage", true,
     [](WindowGeometryTest& t) {
         t.options().select(Opt::OnScreenMessagesOnly);
         StationWindow& f = t.station({Opt::ShowCompanyText, Opt::BreakTracking});
         t.dispatcher().notifyUser(QString(300, QLatin1Char('x')) + QStringLiteral(", You have been Clocked in at 1:00 PM"));
         return &f;
     }},
    {"StationTotalHoursPanel", true,
     [](WindowGeometryTest& t) {
         StationWindow& f = t.station({Opt::EmployeesCheckHours, Opt::PrintTimeCard, Opt::BreakTracking, Opt::PasswordToClock});
         f.m_hoursWorked->click();
         return &f;
     }},
    {"StationTimeCardPanel", true,
     [](WindowGeometryTest& t) {
         StationWindow& f = t.station({Opt::EmployeesCheckHours, Opt::PrintTimeCard, Opt::BreakTracking, Opt::PasswordToClock});
         f.m_timeCard->click();
         return &f;
     }},
    {"StationMaximized", true,
     [](WindowGeometryTest& t) { return &t.station({Opt::KeepMaximized, Opt::ShowCompanyText, Opt::PasswordToClock}); }},
    // The touch kiosk: everything on, the number pad, a confirmation banner over a message.
    {"StationKioskNumberPadBanner", true, [](WindowGeometryTest& t) { return &t.kiosk(false); }},
    {"StationKioskLettersAndNote", true,
     [](WindowGeometryTest& t) {
         StationWindow& f = t.kiosk(false);
         f.m_letters->click();
         f.m_notes->click();
         return &f;
     }},
    {"StationKioskTimeCardPanel", true,
     [](WindowGeometryTest& t) {
         StationWindow& f = t.kiosk(false);
         f.m_timeCard->click();
         return &f;
     }},
    {"StationMessageWindow", true,
     [](WindowGeometryTest& t) -> QWidget* {
         t.options().select(Opt::SoftMessageWindow);
         t.station();
         t.dispatcher().notifyUser(QStringLiteral("short\r\n") + QString(3000, QLatin1Char('w')));
         return &t.dispatcher().messageForm();
     }},
    {"MainMenuFirstRun", true, [](WindowGeometryTest& t) { return &t.menu(WindowGeometryTest::MenuState::FirstRun); }},
    {"MainMenuLogin", true, [](WindowGeometryTest& t) { return &t.menu(WindowGeometryTest::MenuState::Login); }},
    {"MainMenuLoggedIn", true, [](WindowGeometryTest& t) { return &t.menu(); }},
    {"MainMenuClockLocked", true,
     [](WindowGeometryTest& t) {
         MainMenu& m = t.menu(WindowGeometryTest::MenuState::Login);
         m.lockClock();
         return &m;
     }},
    // What a station far from the server's clock says above the menu.
    {"MainMenuClockWarning", true,
     [](WindowGeometryTest& t) {
         MainMenu& m = t.menu();
         m.m_clockWarning->setText(ServerClock::warning(-600));
         m.m_clockWarning->show();
         return &m;
     }},
    {"SettingsStation", true, [](WindowGeometryTest& t) { return t.settingsTab(0); }},
    {"SettingsSecurity", true, [](WindowGeometryTest& t) { return t.settingsTab(1); }},
    {"SettingsDatabase", true, [](WindowGeometryTest& t) { return t.settingsTab(2); }},
    {"SettingsNotifications", true, [](WindowGeometryTest& t) { return t.settingsTab(3); }},
    {"SettingsAppearance", true, [](WindowGeometryTest& t) { return t.settingsTab(4); }},
    {"MainMenuNotificationOptions", false, [](WindowGeometryTest& t) { return t.menuWithFrame("CheckMessage"); }},
    {"MainMenuFingerPrintScanner", true, [](WindowGeometryTest& t) { return t.menuWithFrame("CheckPrint"); }},
    {"MainMenuWebCamera", true, [](WindowGeometryTest& t) { return t.menuWithFrame("Check21"); }},
    {"MainMenuRemoteLocation", true, [](WindowGeometryTest& t) { return t.menuWithFrame("Check28"); }},
    {"MainMenuFontSettings", true, [](WindowGeometryTest& t) { return t.menuWithFrame("Check12"); }},
    {"MainMenuDatabaseLocation", true, [](WindowGeometryTest& t) { return t.menuWithFrame("Check5"); }},
    {"MainMenuServerSettings", true, [](WindowGeometryTest& t) { return t.menuWithFrame("Check20"); }},
    {"MainMenuServerSettingsUnknownTlsMode", true,
     [](WindowGeometryTest& t) {
         // A mode typed into the settings file by hand is shown as it is, cut short.
         t.services().settings.write(QStringLiteral("Data"), QStringLiteral("TlsMode"),
                                     QStringLiteral("verify-ca-with-a-long-typo-in-it"));
         return t.menuWithFrame("Check20");
     }},
    {"AuditViewer", true,
     [](WindowGeometryTest& t) -> QWidget* {
         MainMenu& m = t.menu();
         m.menuFrame().m_viewAudit->click();
         return m.auditViewer();
     }},
    {"EmployeeEditor", true,
     [](WindowGeometryTest& t) -> QWidget* {
         t.addEmployees();
         EmployeeEditor& f = t.window<EmployeeEditor>();
         f.open();
         f.m_employees->setCurrentRow(0);
         return &f;
     }},
    {"TimeEdit", true,
     [](WindowGeometryTest& t) -> QWidget* {
         t.addEmployees();
         t.addRecords(QStringLiteral("ana"));
         TimeEntryEditor& f = t.window<TimeEntryEditor>();
         f.open();
         f.m_employees->setCurrentRow(0);
         f.onEmployeeClicked();
         return &f;
     }},
    {"EmployeeStatus", true,
     [](WindowGeometryTest& t) -> QWidget* {
         t.addEmployees();
         t.addRecords(QStringLiteral("ana"));  // a bar on the timeline
         EmployeeStatusWindow& f = t.window<EmployeeStatusWindow>();
         f.open();
         return &f;
     }},
    {"Payroll", true,
     [](WindowGeometryTest& t) -> QWidget* {
         t.addEmployees();
         t.addRecords(QStringLiteral("ana"));
         PayrollWindow& f = t.window<PayrollWindow>();
         f.open();
         return &f;
     }},
    {"PayRules", true,
     [](WindowGeometryTest& t) -> QWidget* {
         PayrollWindow& f = t.window<PayrollWindow>();
         f.rulesDialog().load();
         f.rulesDialog().show();
         return &f.rulesDialog();
     }},
    {"ReportsWithRows", true, [](WindowGeometryTest& t) { return &t.reports(true); }},
    {"ReportsPrintOptions", true,
     [](WindowGeometryTest& t) {
         ReportsWindow& f = t.reports(true);
         f.onPrintOptions();
         return &f;
     }},
    {"ReportsNoRecordsWithEveryPanel", true,
     [](WindowGeometryTest& t) {
         ReportsWindow& f = t.reports(false);
         f.onPrintOptions();
         return &f;
     }},
    {"HelpOnReports", true,
     [](WindowGeometryTest& t) -> QWidget* {
         ReportsWindow& f = t.reports(true);
         f.findChild<QAction*>(QStringLiteral("MenuHelp"))->trigger();
         return f.findChild<HelpWindow*>();
     }},
    {"ServerLogin", true,
     [](WindowGeometryTest& t) -> QWidget* {
         // Asked modally at start; shown here without waiting for an answer.
         ServerLoginDialog& form = t.make<ServerLoginDialog>();
         form.show();
         return &form;
     }},
    {"PrepareServer", true,
     [](WindowGeometryTest& t) -> QWidget* {
         PrepareServerDialog& form = t.make<PrepareServerDialog>();
         form.show();
         return &form;
     }},
    {"UpgradeInProgress", true,
     [](WindowGeometryTest& t) -> QWidget* {
         UpgradeWindow& window = t.make<UpgradeWindow>();
         window.report(UpgradeTurn::doing(QStringLiteral("giving the rows of clocktable their user keys (40% done)")));
         return &window;
     }},
};

INSTANTIATE_TEST_SUITE_P(Windows, WindowGeometryTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });
}  // namespace
