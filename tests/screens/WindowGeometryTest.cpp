// Every window in each of its states on the screen this run was given (the offscreen platform's screen from
// QT_QPA_PLATFORM=offscreen:configfile=..., scaled by QT_SCALE_FACTOR): the window lies inside the screen's
// available area, no two visible sibling controls overlap, no caption is cut and every button is in reach.
// ctest runs it once per screen: 1024x768, 1920x1080 at 150% (1280x720 logical), and 800x600, where the station
// and its panels must fit and most other windows do (not the main menu with the clock-lock text or the
// notification options open).
#include "WindowGeometryFixture.h"

namespace {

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
    // What the stations' journals left, said above the tasks.
    {"MainMenuJournalNotice", true,
     [](WindowGeometryTest& t) -> QWidget* {
         t.addJournalPunches();
         return &t.menu();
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
    {"TimeEditWithPunchesToReview", true,
     [](WindowGeometryTest& t) -> QWidget* {
         t.addEmployees();
         t.addRecords(QStringLiteral("ana"));
         t.addJournalPunches();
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
