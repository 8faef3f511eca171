/*
 * Tests the punch logic against a real database: each test seeds employees and clocktable or
 * BreakTable rows through the fixture's helpers, drives PunchClock::run or oneButtonKind, and then
 * counts or reads rows to see what was written. The fixture's fake clock is moved forward by hand
 * between punches, so totals are exact minute counts. Most tests run on both engines; the server
 * subclass adds tests for round trips, dropped connections and lost replies, which use a second
 * Database or a proxy of their own. Some tests reopen the database after direct inserts so that
 * its open-time checks and warnings run again.
 */
#include "CuttingProxy.h"
#include "StationFakes.h"
#include "station/PunchClock.h"

#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <thread>

namespace {
// Fixture whose clocking member shares the base fixture's db and clock, so rows written through
// exec and punches made here land in one database on one timeline.
class PunchClockTest : public StationTest {
protected:
    // Punches with no password and no scanner, which the fixture's employees accept unless a test
    // gives one a password.
    PunchOutcome punch(PunchKind kind, const QString& login, const QString& note = QString())
    {
        return clocking.run(kind, login, std::nullopt, note);
    }
    // Declared in the derived class, so it is built after the base fixture's db and clock exist.
    PunchClock clocking{db, clock};
};

TEST_P(PunchClockTest, ClockInAndOutWriteOneRecordWithNotesAndTotal)
{
    // The apostrophes in the ID and the note check that values reach the statement as bound values
    // and come back unchanged.
    addEmployee(QStringLiteral("o'brien"), QStringLiteral("Pat"));
    const PunchOutcome in = punch(PunchKind::ClockIn, QStringLiteral("o'brien"), QStringLiteral("it's early"));
    ASSERT_EQ(in.result, PunchResult::Done) << clocking.lastError().toStdString();
    EXPECT_EQ(in.displayText, QStringLiteral("Pat"));
    // 8 h 30 min 20 s; the extra 20 s must not show in the total, which is kept in whole minutes.
    clock.advance(8 * 3600 + 30 * 60 + 20);
    const PunchOutcome out = punch(PunchKind::ClockOut, QStringLiteral("o'brien"), QStringLiteral("done"));
    ASSERT_EQ(out.result, PunchResult::Done);

    const auto rows = select(QStringLiteral("SELECT ClockedIn, ClockedOut, TotalClock, RowDate, NoteData, NoteDataOut "
                                          "FROM clocktable WHERE UserIDLogin = ?"),
                           {QStringLiteral("o'brien")});
    ASSERT_EQ(rows.size(), 1);
    const QSqlRecord& q = rows.first();
    EXPECT_EQ(Database::toInstant(q.value(0)), in.when);
    EXPECT_EQ(Database::toInstant(q.value(1)), out.when);
    // 8 * 60 + 30 = 510 minutes for the interval advanced above.
    EXPECT_EQ(q.value(2).toInt(), 8 * 60 + 30);
    // The row's day is expected to be the fixed day the fake clock starts on, the day of the clock
    // in.
    EXPECT_EQ(Database::toDay(q.value(3)), QDate(2026, 12, 4));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("it's early"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("done"));
}

TEST_P(PunchClockTest, RefusalsChangeNothing)
{
    // Its third argument is 0 by default; 1, as for "gone", makes an employee that every punch
    // refuses as NotFound, as if the ID did not exist.
    addEmployee(QStringLiteral("7"));
    addEmployee(QStringLiteral("gone"), QString(), 1);
    EXPECT_EQ(punch(PunchKind::ClockIn, QStringLiteral("nobody")).result, PunchResult::NotFound);
    EXPECT_EQ(punch(PunchKind::ClockIn, QStringLiteral("gone")).result, PunchResult::NotFound);
    // Before any clock in, both clock out and break out answer NotIn, while break in answers
    // NotOnBreak, so each kind checks its own open record.
    EXPECT_EQ(punch(PunchKind::ClockOut, QStringLiteral("7")).result, PunchResult::NotIn);
    EXPECT_EQ(punch(PunchKind::BreakOut, QStringLiteral("7")).result, PunchResult::NotIn);
    EXPECT_EQ(punch(PunchKind::BreakIn, QStringLiteral("7")).result, PunchResult::NotOnBreak);
    ASSERT_EQ(punch(PunchKind::ClockIn, QStringLiteral("7")).result, PunchResult::Done);
    EXPECT_EQ(punch(PunchKind::ClockIn, QStringLiteral("7")).result, PunchResult::AlreadyIn);
    ASSERT_EQ(punch(PunchKind::BreakOut, QStringLiteral("7")).result, PunchResult::Done);
    EXPECT_EQ(punch(PunchKind::BreakOut, QStringLiteral("7")).result, PunchResult::AlreadyOnBreak);
    // Only the two Done punches wrote; every refusal left the tables as they were.
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("7")), 1);
    EXPECT_EQ(rows(QStringLiteral("BreakTable"), QStringLiteral("7")), 1);
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("gone")), 0);
}

TEST_P(PunchClockTest, UserIdsMatchInAnyCaseAndRecordsCarryTheStoredForm)
{
    addEmployee(QStringLiteral("AnnB"), QString(), 0, QStringLiteral("Secret"));
    // The lower-case ID finds the employee, and with no open record the one button offers ClockIn.
    EXPECT_EQ(clocking.oneButtonKind(QStringLiteral("annb")), PunchKind::ClockIn);
    ASSERT_EQ(clocking.run(PunchKind::ClockIn, QStringLiteral("annb"), QStringLiteral("Secret"), {}).result,
              PunchResult::Done);
    // The rows helper matches the ID exactly, so this also proves nothing was stored under "annb".
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("AnnB")), 1) << "stored as the employee's own ID";
    EXPECT_EQ(clocking.oneButtonKind(QStringLiteral("ANNB")), PunchKind::ClockOut);
    EXPECT_EQ(clocking.run(PunchKind::ClockIn, QStringLiteral("ANNB"), QStringLiteral("Secret"), {}).result,
              PunchResult::AlreadyIn);
    // Passwords stay case-sensitive.
    EXPECT_EQ(clocking.run(PunchKind::ClockOut, QStringLiteral("annb"), QStringLiteral("secret"), {}).result,
              PunchResult::NotFound);
    // A third spelling of the ID still closes the one record opened under "AnnB".
    ASSERT_EQ(clocking.run(PunchKind::ClockOut, QStringLiteral("aNNb"), QStringLiteral("Secret"), {}).result,
              PunchResult::Done);
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("AnnB"), QStringLiteral("ClockedOut IS NOT NULL")), 1);
    // No record under any other spelling of the ID.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM clocktable WHERE UserIDLogin <> 'AnnB'")), 0);
}

// An older database that holds two people whose IDs differ only in letter case: each punches their own
// records with their own password until an administrator renames one of them.
TEST_P(PunchClockTest, TwoEmployeesWhoseIdsDifferOnlyInCaseKeepTheirOwnRecords)
{
    addEmployee(QStringLiteral("jsmith"), QStringLiteral("Jo"), 0, QStringLiteral("jo-pw"));
    addEmployee(QStringLiteral("JSmith"), QStringLiteral("Jay"), 0, QStringLiteral("jay-pw"));
    // A closed record of JSmith from the day before, so that JSmith already has history when both
    // IDs are punched.
    exec(QStringLiteral("INSERT INTO clocktable (ClockedIn, ClockedOut, TotalClock, RowDate, UserIDLogin) VALUES (?, ?, 60, ?, 'JSmith')"),
         {db.instant(clock.now().addDays(-1)), db.instant(clock.now().addDays(-1).addSecs(3600)), db.day(clock.now().date())});
    // Reopening runs the open-time checks again, which report the pair of IDs as a warning without
    // refusing to open.
    ASSERT_EQ(db.open(config()), OpenStatus::Ok) << db.lastError().toStdString();
    ASSERT_EQ(db.openWarnings().size(), 1);
    EXPECT_TRUE(db.openWarnings()[0].contains(QStringLiteral("differ only in letter case: JSmith and jsmith.")))
        << db.openWarnings()[0].toStdString();

    const PunchOutcome jo = clocking.run(PunchKind::ClockIn, QStringLiteral("jsmith"), QStringLiteral("jo-pw"), {});
    ASSERT_EQ(jo.result, PunchResult::Done) << clocking.lastError().toStdString();
    EXPECT_EQ(jo.displayText, QStringLiteral("Jo"));
    EXPECT_EQ(clocking.oneButtonKind(QStringLiteral("JSmith")), PunchKind::ClockIn) << "the other is not clocked in";
    // With two employees matching the ID in any case, the exact spelling decides whose password is
    // checked, so Jo's password does not clock in Jay.
    EXPECT_EQ(clocking.run(PunchKind::ClockIn, QStringLiteral("JSmith"), QStringLiteral("jo-pw"), {}).result,
              PunchResult::NotFound)
        << "the password of the employee the punch is for";
    const PunchOutcome jay = clocking.run(PunchKind::ClockIn, QStringLiteral("JSmith"), QStringLiteral("jay-pw"), {});
    ASSERT_EQ(jay.result, PunchResult::Done) << clocking.lastError().toStdString();
    EXPECT_EQ(jay.displayText, QStringLiteral("Jay"));
    clock.advance(3600);
    ASSERT_EQ(clocking.run(PunchKind::ClockOut, QStringLiteral("jsmith"), QStringLiteral("jo-pw"), {}).result,
              PunchResult::Done);
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("jsmith"), QStringLiteral("ClockedOut IS NOT NULL")), 1);
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("JSmith"), QStringLiteral("ClockedOut IS NULL")), 1)
        << "one's clock out leaves the other's record open";
    // Yesterday's closed record and today's open one.
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("JSmith")), 2);
}

TEST_P(PunchClockTest, ClockOutClosesTheOpenRecordAndTotalsThoseClosedElsewhereWithout)
{
    addEmployee(QStringLiteral("7"));
    ASSERT_EQ(punch(PunchKind::ClockIn, QStringLiteral("7")).result, PunchResult::Done);
    // Closed elsewhere without a total, crossing a minute boundary by 2 s.
    exec(QStringLiteral("INSERT INTO clocktable (ClockedIn, ClockedOut, RowDate, UserIDLogin) VALUES (?, ?, ?, '7')"),
         {db.instant(QDateTime(QDate(2026, 12, 1), QTime(7, 59, 59))),
          db.instant(QDateTime(QDate(2026, 12, 1), QTime(8, 0, 1))), db.day(QDate(2026, 12, 1))});
    clock.advance(3600);
    ASSERT_EQ(punch(PunchKind::ClockOut, QStringLiteral("7"), QStringLiteral("n")).result, PunchResult::Done);
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("7"), QStringLiteral("ClockedOut IS NULL")), 0);
    // The open record, punched in an hour ago, gets 60 minutes and the clock-out note.
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("7"), QStringLiteral("TotalClock = 60 AND NoteDataOut = 'n'")), 1);
    // The record closed elsewhere is given its total by the same clock out, without a note.
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("7"), QStringLiteral("TotalClock = 1")), 1);
}

// A database that already held two open records of an employee when it gained the rule: the clock out
// closes and totals both, as every clock out did then, and with that the database can keep the rule.
TEST_P(PunchClockTest, ClockOutClosesEveryOpenRecordOfADatabaseThatBrokeTheRule)
{
    addEmployee(QStringLiteral("7"));
    // Without this index the inserts below can give the employee two open records at once.
    ASSERT_TRUE(db.direct(QStringLiteral("DROP INDEX clocktable_one_open")));
    const QVariant start = db.instant(clock.now().addSecs(-3600));
    for (int i = 0; i < 2; ++i)
        exec(QStringLiteral("INSERT INTO clocktable (ClockedIn, RowDate, UserIDLogin) VALUES (?, ?, '7')"),
             {start, db.day(clock.now().date())});
    // Reopening with two open records gives one warning and still opens.
    ASSERT_EQ(db.open(config()), OpenStatus::Ok);
    ASSERT_EQ(db.openWarnings().size(), 1);
    EXPECT_EQ(clocking.oneButtonKind(QStringLiteral("7")), PunchKind::ClockOut);
    // Either open record counts as clocked in.
    EXPECT_EQ(punch(PunchKind::ClockIn, QStringLiteral("7")).result, PunchResult::AlreadyIn);
    ASSERT_EQ(punch(PunchKind::ClockOut, QStringLiteral("7"), QStringLiteral("n")).result, PunchResult::Done);
    // Both records began an hour before the clock out, so each gets 60 minutes and the note.
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("7"), QStringLiteral("TotalClock = 60 AND NoteDataOut = 'n'")), 2);
    // With no open record left, a reopen warns of nothing, and the one-open rule is kept on
    // clocktable again.
    ASSERT_EQ(db.open(config()), OpenStatus::Ok);
    EXPECT_TRUE(db.openWarnings().isEmpty());
    EXPECT_TRUE(db.keepsOneOpen(QStringLiteral("clocktable")));
}

// Round trips and lost connections: a server's alone.
class ServerPunchClockTest : public PunchClockTest {};
CHRONIVO_ON_SERVER(ServerPunchClockTest);

// One statement on a server: the checks and the write travel together, one round trip per punch.
TEST_P(ServerPunchClockTest, OnAServerEachPunchIsOneStatement)
{
    addEmployee(QStringLiteral("7"));
    // The last ClockOut and BreakIn come after the day is closed and are refused, so refusals are
    // held to one statement too.
    for (PunchKind kind : {PunchKind::ClockIn, PunchKind::BreakOut, PunchKind::BreakIn, PunchKind::ClockOut,
                           PunchKind::ClockOut, PunchKind::BreakIn}) {
        // statementsSent counts what this connection sent, so the difference is what one punch
        // cost.
        const quint64 before = db.statementsSent();
        punch(kind, QStringLiteral("7"));
        EXPECT_EQ(db.statementsSent() - before, 1u) << static_cast<int>(kind);
    }
    // The refused punches wrote nothing: one closed work record and one closed break.
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("7"), QStringLiteral("ClockedOut IS NOT NULL")), 1);
    EXPECT_EQ(rows(QStringLiteral("BreakTable"), QStringLiteral("7"), QStringLiteral("ClockedOut IS NOT NULL")), 1);
}

TEST_P(PunchClockTest, BreakInClosesTheBreakEvenAfterClockingOutFromWork)
{
    addEmployee(QStringLiteral("7"));
    ASSERT_EQ(punch(PunchKind::ClockIn, QStringLiteral("7")).result, PunchResult::Done);
    ASSERT_EQ(punch(PunchKind::BreakOut, QStringLiteral("7"), QStringLiteral("lunch")).result, PunchResult::Done);
    clock.advance(15 * 60);
    // The clock out comes 15 minutes after both the clock in and the break out, so the work record
    // totals 15.
    ASSERT_EQ(punch(PunchKind::ClockOut, QStringLiteral("7")).result, PunchResult::Done);
    // Clocking out leaves the break open.
    EXPECT_EQ(rows(QStringLiteral("BreakTable"), QStringLiteral("7"), QStringLiteral("ClockedOut IS NULL")), 1);
    clock.advance(15 * 60);
    ASSERT_EQ(punch(PunchKind::BreakIn, QStringLiteral("7")).result, PunchResult::Done);
    // The break spans both 15-minute steps, 30 minutes, and keeps the note given at break out.
    EXPECT_EQ(rows(QStringLiteral("BreakTable"), QStringLiteral("7"),
                   QStringLiteral("TotalClock = 30 AND NoteData = 'lunch' AND ClockedOut IS NOT NULL")),
              1);
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("7"), QStringLiteral("TotalClock = 15")), 1);
}

TEST_P(PunchClockTest, PasswordIsCheckedAgainstTheStoredHash)
{
    addEmployee(QStringLiteral("7"), QString(), 0, QStringLiteral("s3cr't"));
    EXPECT_EQ(clocking.run(PunchKind::ClockIn, QStringLiteral("7"), QStringLiteral("wrong"), {}).result,
              PunchResult::NotFound);
    // A password that would break a statement built from text is just a wrong password.
    EXPECT_EQ(clocking.run(PunchKind::ClockIn, QStringLiteral("7"), QStringLiteral("' or '1'='1"), {}).result,
              PunchResult::NotFound);
    // Neither refused password wrote a record.
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("7")), 0);
    EXPECT_EQ(clocking.run(PunchKind::ClockIn, QStringLiteral("7"), QStringLiteral("s3cr't"), {}).result,
              PunchResult::Done);
}

TEST_P(PunchClockTest, ScanComesAfterTheChecksAndOnlyAMatchWrites)
{
    addEmployee(QStringLiteral("7"));
    int scans = 0;
    // Each call makes a scanner that counts its calls through the test's counter and always gives
    // the same answer.
    auto scanner = [&](ScanResult answer) {
        return [&scans, answer] {
            ++scans;
            return answer;
        };
    };
    // The scanner is not called when the employee is not clocked in, so a refused punch never asks
    // for a finger.
    EXPECT_EQ(clocking.run(PunchKind::ClockOut, QStringLiteral("7"), std::nullopt, {}, scanner(ScanResult::Matched)).result,
              PunchResult::NotIn);
    EXPECT_EQ(scans, 0);
    EXPECT_EQ(clocking.run(PunchKind::ClockIn, QStringLiteral("7"), std::nullopt, {}, scanner(ScanResult::NoMatch)).result,
              PunchResult::FingerprintFailed);
    // A scan that did not start is a failure of the punch, not a mismatch.
    EXPECT_EQ(clocking.run(PunchKind::ClockIn, QStringLiteral("7"), std::nullopt, {}, scanner(ScanResult::NotStarted)).result,
              PunchResult::Failed);
    // Neither failed scan wrote a record.
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("7")), 0);
    EXPECT_EQ(clocking.run(PunchKind::ClockIn, QStringLiteral("7"), std::nullopt, {}, scanner(ScanResult::Matched)).result,
              PunchResult::Done);
    // The NoMatch, NotStarted and final Matched punches scanned once each.
    EXPECT_EQ(scans, 3);
}

// Two stations pressing "Clock In" for one employee at the same moment create one open record.
TEST_P(PunchClockTest, RacingStationsOpenOneRecord)
{
    addEmployee(QStringLiteral("7"));
    const ConnectionConfig cfg = config();
    constexpr int kRounds = 10;
    for (int round = 0; round < kRounds; ++round) {
        std::atomic<int> ready{0};
        std::atomic<int> done{0};
        auto station = [&](int n) {
            // Each station has its own connection, named per station and round, so the two threads
            // share no connection.
            Database own(QStringLiteral("race%1_%2").arg(n).arg(round));
            if (own.open(cfg) != OpenStatus::Ok) {
                ++ready;  // or the other station would wait for this one forever
                return;
            }
            // Both stations stamp with the same time as the fixture's clock.
            ManualClock c(clock.now());
            PunchClock p(own, c);
            ++ready;
            // Spin until both stations are ready, so that the two punches start as close together
            // as possible.
            while (ready < 2)
                std::this_thread::yield();
            if (p.run(PunchKind::ClockIn, QStringLiteral("7"), std::nullopt, {}).result == PunchResult::Done)
                ++done;
        };
        std::thread a(station, 1);
        std::thread b(station, 2);
        a.join();
        b.join();
        // Exactly one station's clock in is Done; the other gets a refusal.
        EXPECT_EQ(done, 1) << "round " << round;
        EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("7"), QStringLiteral("ClockedOut IS NULL")), 1);
        // Closes the record so the next round starts with the employee clocked out.
        ASSERT_EQ(punch(PunchKind::ClockOut, QStringLiteral("7")).result, PunchResult::Done);
    }
}


TEST_P(ServerPunchClockTest, AConnectionTheServerDroppedIsReplacedWithoutFailingThePunch)
{
    addEmployee(QStringLiteral("7"));
    {
        // A separate connection on the server, used only to end every other session on this
        // database, including the one the fixture's db holds.
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("killer"));
        admin.setHostName(config().server.host());
        admin.setPort(config().server.port());
        admin.setUserName(config().server.user);
        admin.setDatabaseName(config().server.database);
        ASSERT_TRUE(admin.open());
        QSqlQuery kill(admin);
        ASSERT_TRUE(kill.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                             "WHERE datname = current_database() AND pid <> pg_backend_pid()")));
        // The query and the connection are finished inside this block so that no QSqlDatabase copy
        // is alive when removeDatabase runs below.
        kill.finish();
        admin.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("killer"));
    // The first punch after the sessions are ended must still be Done, on a new connection.
    EXPECT_EQ(punch(PunchKind::ClockIn, QStringLiteral("7")).result, PunchResult::Done) << clocking.lastError().toStdString();
    EXPECT_EQ(punch(PunchKind::ClockIn, QStringLiteral("7")).result, PunchResult::AlreadyIn);
    // The replacement did not write the punch twice.
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("7")), 1);
}

// The server did the punch but its answer was lost on the way: the station says it was done, and it is
// stored once, for each kind of punch; stamped by the station's clock (as tests do) and by the server's
// (as the program does: the punch is then known by the server's time since it was sent).
TEST_P(ServerPunchClockTest, APunchWhoseReplyWasLostIsReportedAsDoneAndStoredOnce)
{
    // Every byte between the station and the server passes through this proxy, which can be armed
    // to cut the connection.
    CuttingProxy proxy(config().server.host(), config().server.port());
    ASSERT_TRUE(proxy.ok());
    ConnectionConfig viaProxy = config();
    // The station connects to the proxy's local port instead of the server.
    viaProxy.server.address = QStringLiteral("127.0.0.1:%1").arg(proxy.port());
    Database station(QStringLiteral("lost_reply"));
    ASSERT_EQ(station.open(viaProxy), OpenStatus::Ok) << station.lastError().toStdString();
    PunchClock punches(station, clock);
    for (const bool serverClock : {false, true}) {
        SCOPED_TRACE(serverClock ? "server's clock" : "station's clock");
        std::optional<ServerClockStamps> stamps;
        // Only the server-clock pass engages stamps.
        if (serverClock)
            stamps.emplace();
        // Each pass has its own pair of employees, so the first pass's records do not count in the
        // second.
        const QString user = serverClock ? QStringLiteral("9") : QStringLiteral("7");
        const QString other = serverClock ? QStringLiteral("10") : QStringLiteral("8");
        addEmployee(user, QStringLiteral("Pat"));
        addEmployee(other);
        for (const PunchKind kind : {PunchKind::ClockIn, PunchKind::BreakOut, PunchKind::BreakIn, PunchKind::ClockOut}) {
            SCOPED_TRACE(static_cast<int>(kind));
            // The other employee makes each statement known to the connection, so the cut falls on the punch.
            ASSERT_EQ(punches.run(kind, other, std::nullopt, {}).result, PunchResult::Done);
            clock.advance(60);
            proxy.armCut();
            const PunchOutcome outcome = punches.run(kind, user, std::nullopt, {});
            // The proxy really cut the connection during the punch.
            EXPECT_TRUE(proxy.cut());
            // The punch is reported Done though its reply never came.
            EXPECT_EQ(outcome.result, PunchResult::Done) << punches.lastError().toStdString();
            EXPECT_EQ(outcome.displayText, QStringLiteral("Pat"));
            // In the server-clock pass the stamp comes from the server, so it is compared with the
            // real time, not the fake clock.
            const QDateTime expected = serverClock ? QDateTime::currentDateTime() : clock.now();
            // Within 30 s either way of the expected time.
            EXPECT_LT(std::abs(outcome.when.secsTo(expected)), 30) << outcome.when.toString().toStdString();
            clock.advance(60);
        }
        // After four punches each with a lost reply, one work record and one break, and nothing
        // left open.
        EXPECT_EQ(rows(QStringLiteral("clocktable"), user), 1);
        EXPECT_EQ(rows(QStringLiteral("BreakTable"), user), 1);
        EXPECT_EQ(rows(QStringLiteral("clocktable"), user, QStringLiteral("ClockedOut IS NULL")), 0);
    }
}

CHRONIVO_ON_BOTH_ENGINES(PunchClockTest);
}  // namespace
