/*
 * Runs against a prepared server and checks the station login. Punches, breaks, self-service
 * reads, feedback and audit succeed with server times and are checked through the owner
 * connection. Direct reads and writes of the records, owner functions and schema changes are
 * refused. A punch whose reply is cut is still reported done and written once. A schema one
 * version older opens with a warning, while a newer one fails to open.
 */
#include "CuttingProxy.h"
#include "StationLoginFixture.h"
#include "data/AuditLog.h"
#include "data/RecordCheck.h"
#include "data/Schema.h"
#include "data/ServerRoles.h"
#include "station/Feedback.h"
#include "station/PunchClock.h"
#include "station/SelfService.h"
#include "station/StationWindow.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
CHRONIVO_ON_SERVER(StationLoginTest);

TEST_P(StationLoginTest, PunchesBreaksHoursAndAuditGoThroughTheOwnersFunctions)
{
    // The opened connection knows both that it is the station login and that the server is
    // prepared, and it raises no warnings.
    EXPECT_TRUE(db.stationLogin());
    EXPECT_TRUE(db.preparedServer());
    EXPECT_TRUE(db.openWarnings().isEmpty()) << db.openWarnings().join(QLatin1Char(' ')).toStdString();
    PunchClock clocking(db, clock);
    for (PunchKind kind : {PunchKind::ClockIn, PunchKind::BreakOut, PunchKind::BreakIn, PunchKind::ClockOut}) {
        // Lowercase "ann" still finds Ann, so the login match ignores case.
        const PunchOutcome outcome = clocking.run(kind, QStringLiteral("ann"), QStringLiteral("pw"), {});
        ASSERT_EQ(outcome.result, PunchResult::Done) << int(kind) << ": " << clocking.lastError().toStdString();
        EXPECT_EQ(outcome.displayText, QStringLiteral("Ann D"));
        // The station's clock (the test's, days away) stamps nothing: the server's does.
        EXPECT_LT(std::llabs(outcome.when.secsTo(serverNow())), 60) << int(kind);
    }
    // After the four punches Ann is out, so another clock-out is refused as not in.
    EXPECT_EQ(clocking.run(PunchKind::ClockOut, QStringLiteral("Ann"), std::nullopt, {}).result, PunchResult::NotIn);
    // A wrong password reports the employee as not found.
    EXPECT_EQ(clocking.run(PunchKind::ClockIn, QStringLiteral("Ann"), QStringLiteral("no"), {}).result,
              PunchResult::NotFound);
    // The four punches leave exactly one shift closed with a total and one finished break.
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT count(*) FROM clocktable WHERE UserIDLogin = 'Ann' AND TotalClock IS NOT "
                                        "NULL")),
              1);
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT count(*) FROM BreakTable WHERE ClockedOut IS NOT NULL")), 1);
    // The owner's functions write the record journal too: the records are as it says, written by the station.
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT count(*) FROM recordjournal WHERE WrittenBy = current_database() || "
                                        "'_station'")),
              4);
    const auto verified = RecordCheck::run(owner);
    ASSERT_TRUE(verified) << owner.lastError().toStdString();
    EXPECT_EQ(verified->problems, 0) << verified->lines.join(QLatin1Char('\n')).toStdString();

    SelfService::Store store(db);
    QString id;
    // Uppercase "ANN" is accepted too. The id the store fills in is what records() takes.
    ASSERT_EQ(store.login(QStringLiteral("ANN"), QStringLiteral("pw"), &id), SelfService::Store::Login::Accepted)
        << db.lastError().toStdString();
    const QDate today = serverNow().date();
    // A window from yesterday to tomorrow around the server's date holds the one shift.
    const auto records = store.records(id, today.addDays(-1), today.addDays(1));
    ASSERT_TRUE(records) << db.lastError().toStdString();
    EXPECT_EQ(records->size(), 1);
    EXPECT_EQ(Feedback::read(db, QStringLiteral("Ann")).value().displayText, QStringLiteral("Ann D"));

    options.setOn(Opt::ClockAudit, true);
    ASSERT_TRUE(AuditLog(db, options, clock).record(QStringLiteral("an event"))) << db.lastError().toStdString();
    // Only the owner can check the audit row, since the station login may not read holddata.
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT count(*) FROM holddata WHERE DataText = 'an event' AND WhenCheck > "
                                        "now() - interval '1 minute'")),
              1);
}

TEST_P(StationLoginTest, EveryOtherReadOrWriteOfTheRecordsIsRefused)
{
    // Each statement must fail on the station connection with the same native code. They cover the
    // personal fields, wildcard selects, writes to each record table, owner-only functions and
    // schema changes.
    const char* const refused[] = {
        "SELECT SSNumber FROM usertable",
        "SELECT Passwordf FROM usertable",
        "SELECT HourlyRate FROM usertable",
        "SELECT * FROM usertable",
        "UPDATE usertable SET Disabled = 0",
        "INSERT INTO usertable (UserIDLogin, AdminLevel) VALUES ('x', '5-Administrator User')",
        "UPDATE clocktable SET ClockedOut = now()",
        "DELETE FROM clocktable",
        "INSERT INTO clocktable (UserIDLogin, ClockedIn) VALUES ('Ann', now())",
        "SELECT NoteData FROM clocktable",
        "TRUNCATE BreakTable",
        "DELETE FROM clockcorrections",
        "SELECT * FROM clockcorrections",
        "SELECT * FROM holddata",
        "DELETE FROM holddata",
        "INSERT INTO holddata (DataText, WhenCheck) VALUES ('forged', now() - interval '1 year')",
        "SELECT * FROM recordjournal",
        "INSERT INTO recordjournal (Action) VALUES ('Insert')",
        "SELECT chronivo_clear_audit('boss')",
        "UPDATE maindata SET Enabled = 0",
        "SELECT * FROM payrules",
        "SELECT * FROM payperiods",
        "SELECT chronivo_admin_login(1, NULL)",
        "CREATE TABLE chronivo_extra (i integer)",
        "ALTER TABLE clocktable DROP CONSTRAINT IF EXISTS nothing",
    };
    for (const char* sql : refused) {
        EXPECT_FALSE(db.direct(QLatin1String(sql))) << sql;
        EXPECT_EQ(db.lastNativeCode(), QStringLiteral("42501")) << sql << ": " << db.lastError().toStdString();
    }
    // Changing one character of the password is reported as an authentication failure, not a
    // general failure.
    ConnectionConfig wrong = stationConfig;
    wrong.server.password += QLatin1Char('x');
    Database guess(QStringLiteral("guess"));
    EXPECT_EQ(guess.open(wrong), OpenStatus::AuthenticationFailed);
}

TEST_P(StationLoginTest, TheStationWindowClocksOnTheStationLogin)
{
    RecordingNotifier notifier;
    FakeMainMenu mainMenu;
    // Built directly from the fixture's services, which now connect as the station login, with a
    // notifier that records each message.
    StationWindow station(services, notifier, mainMenu, nullptr);
    options.setOn(Opt::ClockAudit, true);
    station.m_userId->setText(QStringLiteral("Ann"));
    station.m_clockIn->click();
    EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("Ann D, You have been Clocked in at"))) << notifier.last().toStdString();
    station.m_userId->setText(QStringLiteral("Ann"));
    station.m_clockOut->click();
    EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("Ann D, You have been Clocked Out at"))) << notifier.last().toStdString();
    // Only the owner connection can count the closed shift.
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT count(*) FROM clocktable WHERE ClockedOut IS NOT NULL")), 1);
}

TEST_P(StationLoginTest, APunchWhoseReplyWasLostIsFoundByTheServersTime)
{
    // A new station connection routed through CuttingProxy. armCut drops the next exchange, and
    // cut() tells whether it was dropped.
    CuttingProxy proxy(stationConfig.server.host(), stationConfig.server.port());
    ASSERT_TRUE(proxy.ok());
    ConnectionConfig viaProxy = stationConfig;
    viaProxy.server.address = QStringLiteral("127.0.0.1:%1").arg(proxy.port());
    Database station(QStringLiteral("lost_reply"));
    ASSERT_EQ(station.open(viaProxy), OpenStatus::Ok) << station.lastError().toStdString();
    PunchClock punches(station, clock);
    // Employee 8 is inserted by the owner only to make each kind of call before Ann's.
    addEmployeeAsOwner(QStringLiteral("8"));
    for (const PunchKind kind : {PunchKind::ClockIn, PunchKind::BreakOut, PunchKind::BreakIn, PunchKind::ClockOut}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Another employee's punch makes the call known to the connection, so the cut falls on Ann's.
        ASSERT_EQ(punches.run(kind, QStringLiteral("8"), std::nullopt, {}).result, PunchResult::Done)
            << punches.lastError().toStdString();
        proxy.armCut();
        const PunchOutcome outcome = punches.run(kind, QStringLiteral("Ann"), std::nullopt, {});
        EXPECT_TRUE(proxy.cut());
        // Done despite the lost reply, with a time close to the server's now.
        EXPECT_EQ(outcome.result, PunchResult::Done) << punches.lastError().toStdString();
        EXPECT_LT(std::llabs(outcome.when.secsTo(serverNow())), 30);
    }
    // One closed shift and one break for Ann show that no punch was written twice.
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT count(*) FROM clocktable WHERE UserIDLogin = 'Ann' AND ClockedOut IS NOT "
                                        "NULL")),
              1);
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT count(*) FROM BreakTable WHERE UserIDLogin = 'Ann'")), 1);
}

TEST_P(StationLoginTest, ADatabaseOfAnotherVersionIsSaidAndOnlyAnOlderOneIsWritten)
{
    // One version behind: opening succeeds with a single warning that points to Prepare Server.
    ASSERT_TRUE(owner.run(QStringLiteral("UPDATE schemaversion SET Version = ?"), {Schema::version() - 1}));
    ASSERT_EQ(db.open(stationConfig), OpenStatus::Ok) << db.lastError().toStdString();
    ASSERT_EQ(db.openWarnings().size(), 1);
    EXPECT_TRUE(db.openWarnings().first().contains(QStringLiteral("Prepare Server")));
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT max(Version) FROM schemaversion")), Schema::version() - 1)
        << "a station login runs no step";
    // Punching still works on the older schema.
    EXPECT_EQ(PunchClock(db, clock).run(PunchKind::ClockIn, QStringLiteral("Ann"), std::nullopt, {}).result,
              PunchResult::Done);

    // One version ahead: a fresh open fails, and its error names that version.
    ASSERT_TRUE(owner.run(QStringLiteral("UPDATE schemaversion SET Version = ?"), {Schema::version() + 1}));
    Database older(QStringLiteral("older"));
    EXPECT_EQ(older.open(stationConfig), OpenStatus::Failed);
    EXPECT_TRUE(older.lastError().contains(QStringLiteral("version %1").arg(Schema::version() + 1)))
        << older.lastError().toStdString();
}
}  // namespace
