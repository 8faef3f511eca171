#pragma once
#include "payroll/PayPeriods.h"
#include "payroll/PayRules.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <limits>
#include <optional>

// Minutes of one kind of pay; whole minutes until money is computed.
struct PayMinutes {
    qint64 regular = 0;
    qint64 overtime = 0;
    qint64 doubleTime = 0;
    qint64 vacation = 0;
    qint64 sick = 0;
    qint64 worked() const { return regular + overtime + doubleTime + vacation + sick; }
    PayMinutes& operator+=(const PayMinutes& o);
    bool operator==(const PayMinutes&) const = default;
};

// One clock record as pay reads it: instants in seconds since the epoch, kNone when empty.
struct PayRecord {
    static constexpr qint64 kNone = std::numeric_limits<qint64>::min();
    QDate day;  // the work date (RowDate)
    qint64 in = kNone;
    qint64 out = kNone;
    QString kind;  // "VACATION", "SICK", or empty for work
};

struct PayEmployee {
    QString userId;
    QString lastName;
    QString firstName;
    QString hourlyRate;    // as stored
    QString overtimeRate;  // as stored
    bool deleted = false;  // records left by an employee no longer in usertable

    // "Diaz, Ana", or "Deleted employee (ann)".
    QString name() const;
};

struct DayPay {
    QDate day;
    PayMinutes minutes;
};

struct EmployeePay {
    PayEmployee employee;
    PayMinutes minutes;
    QList<DayPay> days;        // the period's days that have any minutes
    QList<QDate> openRecords;  // work dates of records still clocked in
    QList<QDate> backwardRecords;  // work dates of records that end before they begin (paid nothing)
    std::optional<double> gross;  // unknown while a rate is not a number
    QStringList warnings;
};

namespace Payroll {
// The pay of one employee for a period, from the records of the period and of the days of its first
// workweek before it (they count toward that week's overtime, not toward this period's pay).
EmployeePay compute(const PayRules& rules, const PayPeriod& period, const PayEmployee& employee,
                    const QList<PayRecord>& records);
// The first day whose records a period's pay reads.
QDate firstDayRead(const PayRules& rules, const PayPeriod& period);
// A record's minutes as every report counts them; rounded to `rounding` minutes when set. A record that
// ends before it begins counts nothing.
qint64 recordMinutes(const PayRecord& record, int rounding = 0);
bool endsBeforeItBegins(const PayRecord& record);
// A rate as typed ("15.25", " 15 "); nullopt when it is not a number.
std::optional<double> rate(const QString& text);
// "40.02 (40:01)": hours with two decimals, then the exact hours and minutes.
QString hoursText(qint64 minutes);
QString moneyText(double amount);
}  // namespace Payroll
