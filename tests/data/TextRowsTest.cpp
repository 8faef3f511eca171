/*
 * Checks how TextRows reads instants and days from the text each engine writes, and how
 * forEachText and forEachTextWhile hand each row over as a TextRow of raw text. In those reads
 * values are bound, nulls differ from empty texts, a bad statement returns false and leaves the
 * connection working, and a callback that returns false ends the statement early.
 */
#include "DatabaseTest.h"
#include "data/TextRows.h"

#include <QTimeZone>

TEST(TextRowsTest, InstantsAndDaysAsTheEnginesWriteThem)
{
    // Every accepted case names the same moment: 08:00 at -06 and 19:30 at +05:30 are both 14:00
    // UTC, and fractional seconds do not change the whole-second result.
    const qint64 base = QDateTime(QDate(2025, 1, 1), QTime(14, 0), QTimeZone::utc()).toSecsSinceEpoch();
    const struct {
        const char* text;
        std::optional<qint64> expected;
    } cases[] = {
        {"2025-01-01 14:00:00", base},
        {"2025-01-01T14:00:00", base},
        {"2025-01-01 14:00:00+00", base},
        {"2025-01-01 08:00:00-06", base},
        {"2025-01-01 19:30:00+05:30", base},
        {"2025-01-01 08:00:00.123456-06", base},
        {"2025-01-01", std::nullopt},
        {"2025-13-01 14:00:00", std::nullopt},
        {"2025-01-01 1x:00:00", std::nullopt},
        {"Wed Jan 01 14:00:00 2025", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextRows::epochSeconds(c.text), c.expected) << c.text;
    // A leap day is accepted in 2024 and refused in 2023, which has no 29 February.
    EXPECT_EQ(TextRows::julianDay("2024-02-29"), QDate(2024, 2, 29).toJulianDay());
    EXPECT_EQ(TextRows::julianDay("2023-02-29"), std::nullopt);
}

class TextRowsEngineTest : public DatabaseTest {};
CHRONIVO_ON_BOTH_ENGINES(TextRowsEngineTest);

TEST_P(TextRowsEngineTest, RowsComeAsTheEnginesTextWithBoundValuesAndNulls)
{
    const QDateTime in(QDate(2024, 11, 3), QTime(6, 30), QTimeZone::utc());
    // The login holds a quote and a question mark; bound as a value, it comes back exactly as
    // inserted.
    exec("INSERT INTO clocktable (UserIDLogin, ClockedIn, RowDate, NoteData) VALUES (?, ?, ?, ?)",
         {"o'brien ?", db.instant(in), db.day(QDate(2024, 11, 2)), ""});
    exec("INSERT INTO clocktable (UserIDLogin, RowDate) VALUES (?, ?)", {"other", db.day(QDate(2024, 11, 5))});
    QList<QStringList> rows;
    // The half-open range from 2 November up to 3 November takes only the first row; the 5
    // November row falls outside.
    ASSERT_TRUE(db.forEachText("SELECT UserIDLogin, ClockedIn, ClockedOut, RowDate, NoteData FROM clocktable "
                                      "WHERE RowDate >= ? AND RowDate < ? ORDER BY ID",
                                  {db.day(QDate(2024, 11, 2)), db.day(QDate(2024, 11, 3))}, [&](const TextRow& r) {
                                      ASSERT_EQ(r.columns(), 5);
                                      EXPECT_FALSE(r.isNull(0));
                                      // ClockedOut was never set, so that column is null.
                                      EXPECT_TRUE(r.isNull(2));
                                      EXPECT_FALSE(r.isNull(4)) << "an empty text is not a null";
                                      // ClockedIn text parses back to the inserted instant,
                                      // 2024-11-03 06:30 UTC.
                                      EXPECT_EQ(TextRows::epochSeconds(r.text(1)), in.toSecsSinceEpoch());
                                      EXPECT_EQ(TextRows::julianDay(r.text(3)), QDate(2024, 11, 2).toJulianDay());
                                      rows << QStringList{QString::fromUtf8(r.text(0))};
                                  }))
        << db.lastError().toStdString();
    EXPECT_EQ(rows, QList<QStringList>{QStringList{"o'brien ?"}});
    // A statement that cannot be prepared makes the read return false.
    EXPECT_FALSE(db.forEachText("SELECT nothing FROM nowhere", {}, [](const TextRow&) {}));
    EXPECT_FALSE(db.lastError().isEmpty());
    EXPECT_EQ(count("SELECT count(*) FROM clocktable"), 2) << "the connection still works";
}

// A read stopped by its caller (a cancelled report) ends its statement there: no further row is handed
// over, the server stops making them, and the next statement on the connection is not hit by the cancel.
TEST_P(TextRowsEngineTest, AStoppedReadEndsItsStatementAndLeavesTheConnectionWorking)
{
    // Large enough that stopping early is seen: on the server side the sequence shows how far it
    // got.
    constexpr int kRows = 2'000'000;
    QString sql;
    if (sqlite()) {
        // A recursive CTE counts to kRows in SQLite; on the server a sequence numbers each row so
        // the last check can see how many were made.
        sql = QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < %1) "
                             "SELECT n FROM c").arg(kRows);
    } else {
        ASSERT_TRUE(db.direct("CREATE SEQUENCE produced")) << db.lastError().toStdString();
        sql = QStringLiteral("SELECT nextval('produced') FROM generate_series(1, %1)").arg(kRows);
    }
    // Three rounds show that each stop leaves the connection able to run the next statement.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        int handed = 0;
        // ++handed < 10 returns true for rows 1 to 9 and false at row 10, so exactly 10 rows are
        // handed over and the read still counts as a success.
        ASSERT_TRUE(db.forEachTextWhile(sql, {}, [&](const TextRow&) { return ++handed < 10; }))
            << db.lastError().toStdString();
        EXPECT_EQ(handed, 10);
        EXPECT_EQ(count("SELECT count(*) FROM clocktable"), 0) << db.lastError().toStdString();
    }
    if (!sqlite())
        EXPECT_LT(count("SELECT CAST(last_value AS integer) FROM produced"), kRows) << "the server went on";
}
