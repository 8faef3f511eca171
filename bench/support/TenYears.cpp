/*
 * Builds the statements that fill a made-up business entirely inside the engine: each one turns
 * the numbers 0 to n - 1 into rows with a single INSERT … SELECT, so no rows cross the connection.
 * Dialect supplies each engine's fragments for instants, work dates and number sequences, and fill
 * composes them. database hands the default fill to BenchDatabase::cachedOnce under a fixed cache
 * name.
 */
#include "TenYears.h"

#include "BenchDatabase.h"

namespace TenYears {
namespace {
// Record k of an employee starts 17.5 hours after record k - 1; the first at 14:00 UTC on the first day.
constexpr int kMinutesApart = 1050;

// The engine's own forms of "the instant `minutes` minutes after a time of the first day", its work date,
// and the numbers 0 to n - 1 as rows of a column i.
struct Dialect {
    // Given a time of day and a minutes expression, returns SQL for that instant on the first day;
    // day below returns its date, and numbers puts `insert` before a source of i.
    QString (*instant)(const QString& time, const QString& minutes);
    QString (*day)(const QString& time, const QString& minutes);
    QString (*numbers)(int n, const QString& insert);
};

const Dialect kSqlite{
    [](const QString& time, const QString& minutes) {
        // For example, instant("14:00", "5") gives datetime('2016-01-01 14:00:00', '+' || (5) || '
        // minutes'), which is 14:05 on the first day.
        return QStringLiteral("datetime('2016-01-01 %1:00', '+' || (%2) || ' minutes')").arg(time, minutes);
    },
    [](const QString& time, const QString& minutes) {
        return QStringLiteral("date('2016-01-01 %1:00', '+' || (%2) || ' minutes')").arg(time, minutes);
    },
    [](int n, const QString& insert) {
        // The recursive counter stops once i reaches n - 1, so it yields n rows, 0 to n - 1, with
        // the insert placed after the WITH.
        return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) %2 FROM n")
            .arg(QString::number(n - 1), insert);
    },
};

const Dialect kPostgres{
    [](const QString& time, const QString& minutes) {
        // The trailing Z makes the literal UTC.
        return QStringLiteral("(timestamptz '2016-01-01 %1Z' + (%2) * interval '1 minute')").arg(time, minutes);
    },
    [](const QString& time, const QString& minutes) {
        // Taking the date at UTC makes the work date match what SQLite's date() gives for the same
        // instant.
        return QStringLiteral("CAST((timestamptz '2016-01-01 %1Z' + (%2) * interval '1 minute') AT TIME ZONE 'UTC' AS "
                              "date)")
            .arg(time, minutes);
    },
    [](int n, const QString& insert) {
        // generate_series includes both bounds, so it yields n rows.
        return QStringLiteral("%1 FROM generate_series(0, %2) i").arg(insert, QString::number(n - 1));
    },
};
}  // namespace

QString administrator()
{
    return QStringLiteral("INSERT INTO usertable (UserIDLogin, UserKey, FirstName, LastName, AdminLevel, Disabled) VALUES "
                          "('boss', 'boss', 'Bo', 'Boss', '5-Administrator User', 0)");
}

QStringList fill(Engine engine, int employees, int recordsEach, int breaks)
{
    const Dialect& d = engine == Engine::Sqlite ? kSqlite : kPostgres;
    const QString e = QString::number(employees);
    // Rows are dealt to employees in turn: i % e picks the employee and i / e the record number.
    // With 1,000 employees, i = 2003 is emp3's record 2, starting 2100 minutes after 14:00 on the
    // first day, at 2016-01-03 01:00.
    const QString k = QStringLiteral("(i / %1)").arg(e);  // the record's number for its employee
    const QString start = QStringLiteral("%1 * %2").arg(k).arg(kMinutesApart);
    // Each employee's last record gets no clock-out and no total, so it stays open.
    const QString last = QStringLiteral("%1 = %2").arg(k).arg(recordsEach - 1);
    // Clock-out is at 22:00 on the same offset, so each record lasts 480 minutes. MiscData is
    // VACATION when k % 50 = 7, otherwise SICK when k % 70 = 11, so every employee has the same
    // pattern.
    QStringList statements{
        administrator(),
        d.numbers(employees, QStringLiteral("INSERT INTO usertable (UserIDLogin, UserKey, FirstName, LastName, Address1, "
                                            "City, Disabled, HourlyRate) SELECT 'emp' || i, 'emp' || i, 'First' || i, "
                                            "'Last' || i, '1 Main St', 'Springfield', 0, '15.25'")),
        d.numbers(employees * recordsEach,
                  QStringLiteral("INSERT INTO clocktable (UserIDLogin, UserKey, ClockedIn, ClockedOut, TotalClock, RowDate, "
                                 "MiscData) SELECT 'emp' || (i % %1), 'emp' || (i % %1), %2, CASE WHEN %3 THEN NULL ELSE "
                                 "%4 END, CASE WHEN %3 THEN NULL ELSE 480 END, %5, CASE WHEN %6 % 50 = 7 THEN 'VACATION' "
                                 "WHEN %6 % 70 = 11 THEN 'SICK' END")
                      .arg(e, d.instant(QStringLiteral("14:00"), start), last,
                           d.instant(QStringLiteral("22:00"), start), d.day(QStringLiteral("14:00"), start), k))};
    if (breaks > 0) {
        // A break in every few records, four hours after it starts.
        const int every = std::max(1, employees * recordsEach / breaks);
        // Break i goes to employee i % e, on that employee's record k * every + min(3, recordsEach
        // - 2). With every = 10, breaks 0 to 999 land on record 3 and the next thousand on record
        // 13. Each break runs from 18:00 to 18:30, four hours after that record's 14:00 start, and
        // is dated by the record's day.
        const QString record = QStringLiteral("(%1 * %2 + %3)").arg(k).arg(every).arg(std::min(3, recordsEach - 2));
        const QString at = QStringLiteral("%1 * %2").arg(record).arg(kMinutesApart);
        statements << d.numbers(
            breaks, QStringLiteral("INSERT INTO BreakTable (UserIDLogin, UserKey, ClockedIn, ClockedOut, TotalClock, "
                                   "RowDate) SELECT 'emp' || (i % %1), 'emp' || (i % %1), %2, %3, 30, %4")
                        .arg(e, d.instant(QStringLiteral("18:00"), at), d.instant(QStringLiteral("18:30"), at),
                             d.day(QStringLiteral("14:00"), at)));
    }
    return statements;
}

BenchDatabase* database(Engine engine, QString& error)
{
    // The name keys the cached file, so it changes whenever the fill does.
    return BenchDatabase::cachedOnce(engine, QStringLiteral("ten-years-2"), fill(engine), error);
}

}  // namespace TenYears
