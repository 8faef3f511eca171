/*
 * Turns one employee's clock records into pay for a period. Punches are rounded to the wall-clock
 * step of the rules and summed per work date. compute then walks every day from the start of the
 * period's first workweek, and split divides each day into double time, daily overtime, weekly
 * overtime and regular minutes while a running straight-time total carries the week. Days before
 * the period only feed that total. Vacation and sick minutes are added unrounded, and gross pay
 * comes from the stored rate texts, with a warning whenever a rate cannot be used.
 */
#include "payroll/Payroll.h"

#include "core/DateText.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <map>

PayMinutes& PayMinutes::operator+=(const PayMinutes& o)
{
    regular += o.regular;
    overtime += o.overtime;
    doubleTime += o.doubleTime;
    vacation += o.vacation;
    sick += o.sick;
    return *this;
}

namespace {
qint64 rounded(qint64 secs, int minutes)
{
    // A step of zero or less leaves the instant untouched.
    if (minutes <= 0)
        return secs;
    // To the nearest step of the wall clock: 8:07 is 8:00 and 8:08 is 8:15 with 15 minutes.
    const qint64 offset = QDateTime::fromSecsSinceEpoch(secs).offsetFromUtc();
    const qint64 step = qint64(minutes) * 60;
    // Rounding is done on local time so that steps line up with the wall clock; the same offset is
    // removed again on return.
    const qint64 local = secs + offset;
    // The double modulo keeps the remainder non-negative for instants before the epoch, where C++
    // % would give a negative value.
    const qint64 floorLocal = local - ((local % step) + step) % step;
    // A remainder of exactly half a step rounds up: with 15 minutes, 8:07:30 leaves 450 s, and 450
    // * 2 = 900 >= 900, so the result is 8:15.
    return (local - floorLocal) * 2 >= step ? floorLocal + step - offset : floorLocal - offset;
}

// The day's work minutes split by the daily and weekly limits. `before`: straight-time minutes of the
// workweek's earlier days, to which this day's are added. Hours paid as daily overtime or double time do
// not count again toward the weekly limit: a minute earns one premium only.
PayMinutes split(const PayRules& rules, qint64 worked, qint64& before)
{
    PayMinutes m;
    // A limit of zero or less switches its rule off.
    m.doubleTime = rules.dailyDouble > 0 ? std::max<qint64>(0, worked - rules.dailyDouble) : 0;
    // Daily overtime is what lies past the daily limit less what already went to double time. With
    // limits 480 and 720 and 780 minutes worked: double 60, daily 300 - 60 = 240, straight 480.
    const qint64 daily =
        rules.dailyOvertime > 0 ? std::max<qint64>(0, std::max<qint64>(0, worked - rules.dailyOvertime) - m.doubleTime) : 0;
    const qint64 straight = worked - daily - m.doubleTime;
    qint64 weekly = 0;
    if (rules.weeklyOvertime > 0) {
        const qint64 limit = rules.weeklyOvertime;
        // Only the part of this day that crosses the weekly limit counts, because the second term
        // removes what earlier days already put past it. With limit 2400, before 2160 and straight
        // 480: 240 - 0 = 240 weekly, which leaves regular 240. Once before exceeds the limit,
        // every straight minute is weekly overtime.
        weekly = std::max<qint64>(0, before + straight - limit) - std::max<qint64>(0, before - limit);
    }
    // The caller's running total grows by straight minutes only, so daily premiums never count
    // toward the weekly limit.
    before += straight;
    m.overtime = daily + weekly;
    m.regular = straight - weekly;
    return m;
}
}  // namespace

QString PayEmployee::name() const
{
    // Deleted employees carry no names, so the user ID stands in for them.
    if (deleted)
        return QStringLiteral("Deleted employee (%1)").arg(userId);
    return lastName + QStringLiteral(", ") + firstName;
}

namespace Payroll {

bool endsBeforeItBegins(const PayRecord& r)
{
    // Equal in and out is not backward, and a record missing either end never is.
    return r.in != PayRecord::kNone && r.out != PayRecord::kNone && r.out < r.in;
}

qint64 recordMinutes(const PayRecord& r, int rounding)
{
    // Open, half-empty and backward records yield 0, so they add nothing wherever minutes are
    // summed.
    if (r.in == PayRecord::kNone || r.out == PayRecord::kNone || endsBeforeItBegins(r))
        return 0;
    return std::max<qint64>(0, DateText::minuteBoundaries(rounded(r.in, rounding), rounded(r.out, rounding)));
}

QDate firstDayRead(const PayRules& rules, const PayPeriod& period)
{
    return PayPeriods::workweekStart(rules, period.first);
}

std::optional<double> rate(const QString& text)
{
    bool ok = false;
    // The C locale accepts only a dot as the decimal mark, so "15,25" is refused; empty text fails
    // to parse as well.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

QString hoursText(qint64 minutes)
{
    return QStringLiteral("%1 (%2:%3)")
        .arg(QString::number(double(minutes) / 60.0, 'f', 2))
        .arg(minutes / 60)
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString moneyText(double amount)
{
    return QString::number(amount, 'f', 2);
}

EmployeePay compute(const PayRules& rules, const PayPeriod& period, const PayEmployee& employee,
                    const QList<PayRecord>& records)
{
    EmployeePay pay;
    pay.employee = employee;
    std::map<QDate, qint64> work;
    std::map<QDate, PayMinutes> leave;
    for (const PayRecord& r : records) {
        // Backward records are reported only for the period's own days. They still reach the sums
        // below, where recordMinutes makes them 0.
        if (endsBeforeItBegins(r) && period.contains(r.day))
            pay.backwardRecords << r.day;
        // Leave is counted only inside the period. It is never rounded and never passed to split,
        // so it cannot cause overtime.
        if (r.kind == QLatin1String("VACATION") || r.kind == QLatin1String("SICK")) {
            if (!period.contains(r.day))
                continue;
            (r.kind == QLatin1String("SICK") ? leave[r.day].sick : leave[r.day].vacation) += recordMinutes(r);
            continue;
        }
        // A record still clocked in is flagged, and it still adds 0 to its day below.
        if (r.in != PayRecord::kNone && r.out == PayRecord::kNone && period.contains(r.day))
            pay.openRecords << r.day;
        // Work from days before the period is kept so that the first workweek's earlier days count
        // toward its weekly limit.
        work[r.day] += recordMinutes(r, rules.rounding);
    }
    // Day by day through each workweek, from the start of the first one.
    qint64 weekSoFar = 0;
    for (QDate day = firstDayRead(rules, period); day <= period.last; day = day.addDays(1)) {
        // The total restarts on the rules' first weekday; dayOfWeek runs from 1 (Monday) to 7
        // (Sunday).
        if (day.dayOfWeek() == rules.weekStart)
            weekSoFar = 0;
        // Using count avoids operator[] inserting empty days.
        const qint64 worked = work.count(day) ? work[day] : 0;
        // split runs before the period check, so days before the period still advance weekSoFar.
        PayMinutes m = split(rules, worked, weekSoFar);

        if (!period.contains(day))
            continue;
        if (leave.count(day)) {
            m.vacation = leave[day].vacation;
            m.sick = leave[day].sick;
        }
        if (m.worked() > 0)
            pay.days.append({day, m});
        pay.minutes += m;
    }
    std::sort(pay.openRecords.begin(), pay.openRecords.end());
    std::sort(pay.backwardRecords.begin(), pay.backwardRecords.end());
    // With no minutes, no rate is checked: an employee with bad rates but no time gets 0 and no
    // warning.
    if (pay.minutes.worked() == 0) {
        pay.gross = 0.0;  // nothing to pay: whatever the rates say, they need no word
        return pay;
    }

    // Money only from rates that are numbers; anything else is named, never taken as 0.
    const QString name = employee.name();
    const auto hourly = rate(employee.hourlyRate);
    if (employee.hourlyRate.trimmed().isEmpty())
        pay.warnings << QStringLiteral("%1 has no hourly rate.").arg(name);
    else if (!hourly)
        pay.warnings << QStringLiteral("%1: the hourly rate \"%2\" is not a number.").arg(name, employee.hourlyRate);
    std::optional<double> overtime;
    const QString typedOvertime = employee.overtimeRate.trimmed();
    // An empty or zero overtime rate means 1.5 times the hourly rate, so 20 gives 30. A rate that
    // is not a number is nullopt, which compares unequal to 0.0 and falls to the next branch.
    // Without a usable hourly rate the overtime stays unknown.
    if (typedOvertime.isEmpty() || rate(typedOvertime) == 0.0) {
        if (hourly)
            overtime = *hourly * 1.5;
    } else if (!(overtime = rate(typedOvertime))) {
        pay.warnings << QStringLiteral("%1: the overtime rate \"%2\" is not a number.").arg(name, employee.overtimeRate);
    } else if (hourly && *overtime < *hourly) {
        pay.warnings << QStringLiteral("%1: the overtime rate %2 is below the hourly rate %3 (typed as a multiplier?).")
                            .arg(name, typedOvertime, employee.hourlyRate.trimmed());
    }
    // Gross stays unset unless both rates are known.
    if (hourly && overtime) {
        const PayMinutes& m = pay.minutes;
        // Vacation and sick are paid at the hourly rate and double time at twice that rate. The
        // sum is in cents and rounded once: 2400 regular minutes at 20 give 2400 * 20 * 100 / 60 =
        // 80000 cents, or 800.00.
        const double cents = (double(m.regular + m.vacation + m.sick) * *hourly + double(m.overtime) * *overtime
                              + double(m.doubleTime) * 2.0 * *hourly)
                             * 100.0 / 60.0;
        pay.gross = std::round(cents) / 100.0;
    }
    return pay;
}

}  // namespace Payroll
