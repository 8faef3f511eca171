/*
 * Works out which pay period holds a day under a PayRules and lists periods for display. Weekly
 * and two-week periods are counted in fixed steps from rules.periodStart, while twice-a-month and
 * monthly periods follow the calendar. listed walks backwards with previous from today's period,
 * withClosed merges in closed periods, and notOfRules finds closed periods whose bounds these
 * rules would not produce.
 */
#include "payroll/PayPeriods.h"

#include "core/DateText.h"

#include <algorithm>

namespace {
// Periods of a fixed number of days, counted from the anchor in both directions.
PayPeriod fixedLength(const QDate& anchor, int days, const QDate& day)
{
    const qint64 offset = anchor.daysTo(day);
    // Floor division, so days before the anchor land in earlier periods: with anchor A and 14
    // days, the day before A gives offset -1, index -((1+13)/14) = -1, so the period A-14 to A-1;
    // the day A+14 gives index 1, so A+14 to A+27.
    const qint64 index = offset >= 0 ? offset / days : -((-offset + days - 1) / days);
    const QDate first = anchor.addDays(index * days);
    return {first, first.addDays(days - 1)};
}
}  // namespace

QString PayPeriod::text() const
{
    return DateText::shortDate(first) + QStringLiteral(" - ") + DateText::shortDate(last);
}

namespace PayPeriods {

PayPeriod containing(const PayRules& rules, const QDate& day)
{
    switch (rules.period) {
    case PayRules::Period::Weekly: return fixedLength(rules.periodStart, 7, day);
    case PayRules::Period::TwoWeeks: return fixedLength(rules.periodStart, 14, day);
    case PayRules::Period::TwiceAMonth:
        if (day.day() <= 15)
            return {QDate(day.year(), day.month(), 1), QDate(day.year(), day.month(), 15)};
        return {QDate(day.year(), day.month(), 16), QDate(day.year(), day.month(), day.daysInMonth())};
    case PayRules::Period::Monthly:
        return {QDate(day.year(), day.month(), 1), QDate(day.year(), day.month(), day.daysInMonth())};
    }
    // Reached only for a value outside the four kinds, and gives a one-day period.
    return {day, day};
}

PayPeriod previous(const PayRules& rules, const PayPeriod& period)
{
    // Under any kind, the day before a period's first day falls in the period before it.
    return containing(rules, period.first.addDays(-1));
}

QList<PayPeriod> listed(const PayRules& rules, const QDate& today, const QDate& earliest)
{
    QList<PayPeriod> out{containing(rules, today)};
    out << previous(rules, out.last());
    // The list always holds at least two periods; with a valid earliest it grows until its last
    // period starts on or before earliest, so that day is covered.
    while (earliest.isValid() && earliest < out.last().first)
        out << previous(rules, out.last());
    return out;
}

QList<PayPeriod> withClosed(QList<PayPeriod> periods, const QList<PayPeriod>& closed)
{
    // A closed period equal to one already listed is not added twice.
    for (const PayPeriod& p : closed)
        if (!periods.contains(p))
            periods.append(p);
    // The current period stays first; the rest by first day, newest first.
    if (periods.size() > 1)
        std::stable_sort(periods.begin() + 1, periods.end(),
                         [](const PayPeriod& a, const PayPeriod& b) { return a.first > b.first; });
    return periods;
}

QList<PayPeriod> notOfRules(const PayRules& rules, const QList<PayPeriod>& closed)
{
    QList<PayPeriod> out;
    for (const PayPeriod& p : closed)
        if (containing(rules, p.first) != p)
            out << p;
    return out;
}

QDate workweekStart(const PayRules& rules, const QDate& day)
{
    // Counts back to the workweek start: with weekStart 7 (Sunday), a Wednesday (3) gives
    // (3-7+7)%7 = 3 days back, and a Sunday gives 0.
    return day.addDays(-((day.dayOfWeek() - rules.weekStart + 7) % 7));
}

}  // namespace PayPeriods
