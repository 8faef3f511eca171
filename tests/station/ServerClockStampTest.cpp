#include "StationFakes.h"
#include "core/Options.h"
#include "data/AuditLog.h"
#include "data/CorrectionsLog.h"
#include "station/PunchClock.h"

#include <cstdlib>

namespace {
// A station whose clock is ten minutes slow punches on the server: the records carry the server's time.
class ServerClockStampTest : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        clock.set(QDateTime::currentDateTime().addSecs(-600));
        addEmployee(QStringLiteral("7"), QStringLiteral("Pat"));
        addEmployee(QStringLiteral("8"));
    }
    QDateTime serverNow() { return Database::toInstant(db.scalar(QStringLiteral("SELECT now()")).value()); }
    // The instant is the server's of a moment ago, far from the station's.
    void expectServerTime(const QDateTime& stored, const char* what)
    {
        const qint64 behind = stored.secsTo(serverNow());
        EXPECT_TRUE(behind >= 0 && behind < 30) << what << ": " << stored.toString(Qt::ISODate).toStdString();
        EXPECT_GT(std::llabs(clock.now().secsTo(stored)), 500) << what;
    }
    QDateTime stored(const QString& sql, const QVariantList& values = {})
    {
        return Database::toInstant(db.scalar(sql, values).value_or(QVariant()));
    }

    ServerClockStamps serverStamps;
    PunchClock clocking{db, clock};
};
CHRONIVO_ON_SERVER(ServerClockStampTest);

TEST_P(ServerClockStampTest, PunchesBreaksAuditAndCorrectionsCarryTheServersTime)
{
    struct Case {
        PunchKind kind;
        const char* column;  // the instant this punch writes
    };
    const Case cases[] = {{PunchKind::ClockIn, "SELECT ClockedIn FROM clocktable WHERE UserIDLogin = '7'"},
                          {PunchKind::BreakOut, "SELECT ClockedIn FROM BreakTable WHERE UserIDLogin = '7'"},
                          {PunchKind::BreakIn, "SELECT ClockedOut FROM BreakTable WHERE UserIDLogin = '7'"},
                          {PunchKind::ClockOut, "SELECT ClockedOut FROM clocktable WHERE UserIDLogin = '7'"}};
    for (const Case& c : cases) {
        const PunchOutcome outcome = clocking.run(c.kind, QStringLiteral("7"), std::nullopt, {});
        ASSERT_EQ(outcome.result, PunchResult::Done) << c.column << ": " << clocking.lastError().toStdString();
        const QDateTime at = stored(QLatin1String(c.column));
        expectServerTime(at, c.column);
        EXPECT_EQ(outcome.when, at) << "the station shows the time stored: " << c.column;
    }
    EXPECT_EQ(Database::toDay(db.scalar(QStringLiteral("SELECT RowDate FROM clocktable WHERE UserIDLogin = '7'")).value()),
              serverNow().date());

    // Without the index that keeps one record open, a punch is a transaction of several statements.
    db.setKeepsOneOpen(QStringLiteral("clocktable"), false);
    ASSERT_EQ(clocking.run(PunchKind::ClockIn, QStringLiteral("8"), std::nullopt, {}).result, PunchResult::Done)
        << clocking.lastError().toStdString();
    expectServerTime(stored(QStringLiteral("SELECT ClockedIn FROM clocktable WHERE UserIDLogin = '8'")), "transaction");

    options.setOn(Opt::ClockAudit, true);
    ASSERT_TRUE(AuditLog(db, options, clock).record(AuditLog::started())) << db.lastError().toStdString();
    expectServerTime(stored(QStringLiteral("SELECT max(WhenCheck) FROM holddata")), "audit");

    CorrectionsLog::Entry change;
    change.when = clock.now();
    change.admin = QStringLiteral("boss");
    change.action = CorrectionsLog::Action::Update;
    change.userId = QStringLiteral("7");
    ASSERT_TRUE(CorrectionsLog(db).write(change)) << db.lastError().toStdString();
    expectServerTime(stored(QStringLiteral("SELECT max(ChangedAt) FROM clockcorrections")), "correction");

    // Whole milliseconds, as the station reads an instant: one of the last half millisecond of a minute
    // would read as the next minute, a minute away from its total.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM (SELECT ClockedIn AS at FROM clocktable UNION ALL SELECT "
                                   "ClockedOut FROM clocktable UNION ALL SELECT ClockedIn FROM BreakTable UNION ALL "
                                   "SELECT WhenCheck FROM holddata UNION ALL SELECT ChangedAt FROM clockcorrections) x "
                                   "WHERE at <> date_trunc('milliseconds', at)")),
              0);
}
}  // namespace
