/*
 * Builds an AuditLog over the database under test, with its options read from settings and the
 * shared maindata rows and its time from a manual clock, then checks that events are written only
 * while the clock audit option is on and how date ranges pick and order the records.
 */
#include "DatabaseTest.h"
#include "core/Clock.h"
#include "core/Options.h"
#include "core/SettingsStore.h"
#include "data/AuditLog.h"
#include "data/MainDataRows.h"

class AuditLogTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        // Each object takes the one made before it (options reads rows, the log reads options), so
        // they are made in this order; members are destroyed in reverse, log first.
        DatabaseTest::SetUp();
        rows = std::make_unique<MainDataRows>(db);
        options = std::make_unique<Options>(settings, rows.get());
        log = std::make_unique<AuditLog>(db, *options, clock);
    }
    // A failed record ends only this helper, as a fatal gtest assertion in a void helper does, and
    // the test goes on.
    void recordAt(const QDateTime& when, const QString& event)
    {
        clock.set(when);
        ASSERT_TRUE(log->record(event));
    }
    SettingsStore settings;
    ManualClock clock{QDateTime(QDate(2007, 12, 25), QTime(19, 15, 27))};
    std::unique_ptr<MainDataRows> rows;
    std::unique_ptr<Options> options;
    std::unique_ptr<AuditLog> log;
};

TEST_P(AuditLogTest, EventsAreWrittenOnlyWhileAuditingIsOn)
{
    ASSERT_TRUE(log->record(AuditLog::started()));
    // Recorded while auditing was still off, so nothing is written.
    EXPECT_EQ(count("SELECT COUNT(*) FROM holddata"), 0);
    ASSERT_TRUE(options->setOn(Opt::ClockAudit, true));
    ASSERT_TRUE(log->record(AuditLog::loginRefused(1)));
    // Two empty bounds list every record.
    const auto records = log->list(std::nullopt, std::nullopt);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 1);
    EXPECT_EQ(records->first().text, "Admin Login Failed (1 in a row)");
    EXPECT_EQ(records->first().when, clock.now());
    // Another station switching it off stops this one's writes at the next event.
    exec("UPDATE maindata SET Enabled = 0 WHERE ID = 2");
    // Row 2 of maindata is the one the clock audit option is read from here: once reloaded, the
    // stopped event finds auditing off and the count stays at 1.
    ASSERT_TRUE(options->loadShared());
    ASSERT_TRUE(log->record(AuditLog::stopped()));
    EXPECT_EQ(count("SELECT COUNT(*) FROM holddata"), 1);
}

// 1 December 00:00:00 is inside a range starting that day and 30 November 23:59:59 is not; 31
// December 23:59:59 is inside one ending that day and 1 January is not, so both ends count whole
// days; a range whose first day is after its last returns nothing.
TEST_P(AuditLogTest, DateRangesCountWholeLocalDaysNewestFirst)
{
    ASSERT_TRUE(options->setOn(Opt::ClockAudit, true));
    recordAt(QDateTime(QDate(2007, 11, 30), QTime(23, 59, 59)), "nov30");
    recordAt(QDateTime(QDate(2007, 12, 1), QTime(0, 0, 0)), "dec1");
    recordAt(QDateTime(QDate(2007, 12, 15), QTime(12, 0)), "dec15");
    recordAt(QDateTime(QDate(2007, 12, 31), QTime(23, 59, 59)), "dec31");
    recordAt(QDateTime(QDate(2008, 1, 1), QTime(0, 0, 0)), "jan1");
    // Across the spring daylight-saving change in Chicago.
    recordAt(QDateTime(QDate(2008, 3, 9), QTime(23, 30)), "mar9");

    // An empty optional leaves that end of the range open.
    const std::optional<QDate> all;
    const struct {
        std::optional<QDate> first, last;
        QStringList expected;
    } cases[] = {
        {QDate(2007, 12, 1), QDate(2007, 12, 31), {"dec31", "dec15", "dec1"}},
        {QDate(2007, 12, 15), QDate(2007, 12, 15), {"dec15"}},
        {QDate(2007, 12, 31), QDate(2007, 12, 1), {}},
        {QDate(2008, 3, 9), QDate(2008, 3, 9), {"mar9"}},
        {all, all, {"mar9", "jan1", "dec31", "dec15", "dec1", "nov30"}},
    };
    for (const auto& c : cases) {
        const auto records = log->list(c.first, c.last);
        ASSERT_TRUE(records);
        QStringList texts;
        for (const auto& r : *records)
            texts << r.text;
        EXPECT_EQ(texts, c.expected) << (c.first ? c.first->toString().toStdString() : "all");
    }
}

CHRONIVO_ON_BOTH_ENGINES(AuditLogTest);
