/*
 * Returns the two statements that fill a year of records: kEmployees users, then kRecords clock
 * rows dealt to them in turn, where i % kEmployees picks the employee and i / kEmployees the
 * record number. Each record starts 17 hours after the previous one, the first at 2025-01-01 14:00
 * UTC, and lasts 8 hours. No UserKey is written.
 */
#include "YearOfRecords.h"

namespace YearOfRecords {

QStringList fill(Engine engine)
{
    // Integer division; record perEmployee - 1 of each employee has no clock-out and stays open.
    const int perEmployee = kRecords / kEmployees;
    // For record 3, 14:00 plus 51 hours is 2025-01-04 17:00 and the date is 51 / 24 = 2 days on.
    // MiscData is keyed on i: i = 0 is VACATION, i = 70 SICK, and i = 350 VACATION, since that
    // test comes first.
    if (engine == Engine::Postgres)
        return {QStringLiteral("INSERT INTO usertable (UserIDLogin, FirstName, LastName, Address1, City, Disabled, "
                               "HourlyRate) SELECT 'emp' || i, 'First' || i, 'Last', '1 Main St', 'Springfield', 0, "
                               "'15.25' FROM generate_series(0, %1) i").arg(kEmployees - 1),
                QStringLiteral("INSERT INTO clocktable (UserIDLogin, ClockedIn, ClockedOut, RowDate, MiscData) SELECT "
                               "'emp' || (i % %1), timestamptz '2025-01-01 14:00Z' + (i / %1) * interval '17 hours', "
                               "CASE WHEN i / %1 = %2 THEN NULL ELSE timestamptz '2025-01-01 22:00Z' + (i / %1) * "
                               "interval '17 hours' END, date '2025-01-01' + (i / %1) * 17 / 24, CASE WHEN i % 50 = 0 "
                               "THEN 'VACATION' WHEN i % 70 = 0 THEN 'SICK' END FROM generate_series(0, %3) i")
                    .arg(kEmployees).arg(perEmployee - 1).arg(kRecords - 1)};
    // The counter stops once i reaches the bound, giving bound + 1 rows; each statement fills in
    // its own bound.
    const QString count = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    // The same rows as on PostgreSQL, built with datetime and date modifiers whose offsets are
    // written as text.
    return {count.arg(kEmployees - 1)
                + QStringLiteral("INSERT INTO usertable (UserIDLogin, FirstName, LastName, Address1, City, Disabled, "
                                 "HourlyRate) SELECT 'emp' || i, 'First' || i, 'Last', '1 Main St', 'Springfield', 0, "
                                 "'15.25' FROM n"),
            count.arg(kRecords - 1)
                + QStringLiteral("INSERT INTO clocktable (UserIDLogin, ClockedIn, ClockedOut, RowDate, MiscData) SELECT "
                                 "'emp' || (i % %1), datetime('2025-01-01 14:00:00', '+' || ((i / %1) * 17) || ' hours'), "
                                 "CASE WHEN i / %1 = %2 THEN NULL ELSE datetime('2025-01-01 22:00:00', '+' || ((i / %1) "
                                 "* 17) || ' hours') END, date('2025-01-01', '+' || ((i / %1) * 17 / 24) || ' days'), "
                                 "CASE WHEN i % 50 = 0 THEN 'VACATION' WHEN i % 70 = 0 THEN 'SICK' END FROM n")
                      .arg(kEmployees)
                      .arg(perEmployee - 1)};
}

}  // namespace YearOfRecords
