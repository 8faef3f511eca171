/*
 * Stops, starts and restarts the test program's own database server under running code, through
 * the control command named in CHRONIVO_TEST_PG_CONTROL. Punches must fail with a reason and write
 * nothing while the server is down, and succeed again once it is back, with no reconnect step of
 * their own. The admin login and each window must load after a restart. The suite is instantiated
 * for Postgres only.
 */
#include "DatabaseTest.h"
#include "TestServices.h"
#include "admin/AdminAccounts.h"
#include "employees/EmployeeEditor.h"
#include "reports/ReportsWindow.h"
#include "reports/ReportModel.h"
#include "station/PunchClock.h"
#include "timerecords/TimeEntryEditor.h"
#include "timerecords/EmployeeStatusWindow.h"

#include <QListWidget>
#include <QProcess>

namespace {
// The server of this test program alone (started by with-own-server.sh), stopped and started under the
// running code, the way a power cut or an administrator's restart does it.
void controlServer(const char* action)
{
    // QProcess::execute returns the command's exit status, or a negative value when the command
    // could not be started or crashed; anything but 0 fails.
    const int status = QProcess::execute(qEnvironmentVariable("CHRONIVO_TEST_PG_CONTROL"), {QString::fromLatin1(action)});
    ASSERT_EQ(status, 0) << "server " << action;
}

class ServerRestartTest : public DatabaseTest, protected TestServices {
protected:
    // The clock starts at 8:00 on 12/4/2026, and clock.advance moves it by the given number of
    // seconds.
    ServerRestartTest() : TestServices(db, QDateTime(QDate(2026, 12, 4), QTime(8, 0))) {}
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        connection = config();
        // Two active employees whose first names equal their logins.
        for (const char* id : {"E1", "E2"})
            exec("INSERT INTO usertable (UserIDLogin, FirstName, Disabled) VALUES (?, ?, 0)", {id, id});
    }
};

TEST_P(ServerRestartTest, PunchesFailCleanlyWhileTheServerIsDownAndWorkAgainWithoutARestartOfOurs)
{
    PunchClock punches(db, clock);
    ASSERT_EQ(punches.punch(PunchKind::ClockIn, "E1", {}).result, PunchResult::Done);

    // Restarted while the station waited: the next punch goes through.
    controlServer("restart");
    clock.advance(600);
    EXPECT_EQ(punches.punch(PunchKind::ClockIn, "E2", {}).result, PunchResult::Done) << punches.lastError().toStdString();

    // Down: the punch fails with its reason and writes nothing; once the server is back the same punch works.
    controlServer("stop");
    clock.advance(600);
    EXPECT_EQ(punches.punch(PunchKind::ClockOut, "E1", {}).result, PunchResult::Failed);
    EXPECT_FALSE(punches.lastError().isEmpty());
    // While the server is down, the one-button kind cannot be worked out and comes back empty.
    EXPECT_EQ(punches.oneButtonKind("E1"), std::nullopt);
    controlServer("start");
    // The failed clock-out wrote nothing to the table.
    EXPECT_EQ(count("SELECT COUNT(*) FROM clocktable WHERE ClockedOut IS NOT NULL"), 0);
    clock.advance(60);
    EXPECT_EQ(punches.punch(PunchKind::ClockOut, "E1", {}).result, PunchResult::Done) << punches.lastError().toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM clocktable"), 2);
    // E1 clocked in at 8:00, then 600 + 600 + 60 seconds passed, 1260 seconds or 21 minutes,
    // before the clock-out went through.
    EXPECT_EQ(count("SELECT COUNT(*) FROM clocktable WHERE UserIDLogin = 'E1' AND TotalClock = 21"), 1);
}

TEST_P(ServerRestartTest, TheAdministratorLoginAndEveryWindowLoadAfterARestart)
{
    AdminAccounts accounts(db);
    ASSERT_TRUE(accounts.create({"boss", "pw 1", "pw 1", "Ann", "Lee"}));
    RecordingNotifier notifier;
    EmployeeEditor employees(services, notifier);
    TimeEntryEditor timeEntries(services, notifier);
    EmployeeStatusWindow status(services, notifier);
    ReportsWindow reports(services, notifier);

    // A restart comes before every step, so each one is the first use of the connection after the
    // server came back.
    controlServer("restart");
    EXPECT_EQ(accounts.login("boss", "pw 1"), AdminAccounts::Login::Accepted);
    controlServer("restart");
    employees.open();
    EXPECT_EQ(employees.m_employees->count(), 3);
    controlServer("restart");
    timeEntries.open();
    EXPECT_EQ(timeEntries.m_employees->count(), 3);
    controlServer("restart");
    status.open();
    EXPECT_GE(status.model().rowCount(), 3);
    controlServer("restart");
    PunchClock(db, clock).punch(PunchKind::ClockIn, "E1", {});
    controlServer("restart");
    reports.open();
    // Only E1 was clocked in after the restart, so the clocked-in view holds one row.
    reports.onShowClockedIn();
    EXPECT_EQ(reports.model().rowCount(), 1);
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.messages.join(" | ").toStdString();
    // No question box was raised along the way either.
    EXPECT_TRUE(prompter.texts().isEmpty());
}

// Only Postgres runs here, since the test stops and restarts a server process.
INSTANTIATE_TEST_SUITE_P(Server, ServerRestartTest, testing::Values(Engine::Postgres), engineName);
}  // namespace
