#pragma once
#include <QString>

// The texts of a record's worked time and of an employee's running total, from whole minutes.
namespace ReportTotals {
// "H:1 M:35 or Fractional H:1.5" for 95 minutes (the fraction is cut after one digit, not rounded).
QString hoursMinutesWorked(qint64 minutes);
// The running total in hours: 7 h 5 min reads 7.08, 7 h 30 min 7.5, 7 h 0 min 7.
QString totalFraction(qint64 minutes);
// The running total as hours:minutes, minutes in two digits: 485 minutes read 8:05.
QString totalHourMinute(qint64 minutes);
}  // namespace ReportTotals
