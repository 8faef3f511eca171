/*
 * Checks that ReportRanges::days turns a named range and a "today" into a first and last day,
 * using a Calendar whose period and weekStart callbacks supply the pay-period and first-weekday
 * rules. It also checks that storedText and storedDay read back a day written as month/day/year
 * text, and that malformed text reads as nullopt.
 */
#include "TestEnvironment.h"
#include "reports/ReportRanges.h"

using ReportRanges::Days;
using ReportRanges::Range;

// Monday 12/14/2026; pay periods of the 1st to the 15th and the 16th to the month's end.
TEST(ReportRangesTest, EachRangeCoversItsDaysAsOfToday)
{
    // The period rule splits each month at the 15th. Any day up to the 15th maps to the 1st–15th,
    // and a later day maps to the 16th through daysInMonth, so the second half ends on the 30th in
    // November and on the 31st in December.
    ReportRanges::Calendar calendar;
    calendar.period = [](const QDate& day) {
        return day.day() <= 15 ? Days{QDate(day.year(), day.month(), 1), QDate(day.year(), day.month(), 15)}
                               : Days{QDate(day.year(), day.month(), 16), QDate(day.year(), day.month(), day.daysInMonth())};
    };
    const QDate monday(2026, 12, 14);
    // days is nullopt for a range with no fixed days, as the Custom row shows. On the 14th, a
    // Monday, a Sunday week start gives last week as the 6th–12th, and a Monday start moves it one
    // day later. A last pay period taken early in January reaches back across the year to the
    // 16th–31st of December.
    const struct {
        Range range;
        int weekStart;
        QDate today;
        std::optional<Days> days;
    } cases[] = {
        {Range::Today, Qt::Sunday, monday, Days{monday, monday}},
        {Range::ThisWeek, Qt::Sunday, monday, Days{QDate(2026, 12, 13), QDate(2026, 12, 19)}},
        {Range::LastWeek, Qt::Sunday, monday, Days{QDate(2026, 12, 6), QDate(2026, 12, 12)}},
        {Range::LastWeek, Qt::Monday, monday, Days{QDate(2026, 12, 7), QDate(2026, 12, 13)}},
        {Range::ThisWeek, Qt::Monday, QDate(2026, 12, 13), Days{QDate(2026, 12, 7), QDate(2026, 12, 13)}},
        {Range::ThisPayPeriod, Qt::Sunday, monday, Days{QDate(2026, 12, 1), QDate(2026, 12, 15)}},
        {Range::LastPayPeriod, Qt::Sunday, monday, Days{QDate(2026, 11, 16), QDate(2026, 11, 30)}},
        {Range::LastPayPeriod, Qt::Sunday, QDate(2027, 1, 3), Days{QDate(2026, 12, 16), QDate(2026, 12, 31)}},
        {Range::ThisMonth, Qt::Sunday, QDate(2028, 2, 10), Days{QDate(2028, 2, 1), QDate(2028, 2, 29)}},
        {Range::Custom, Qt::Sunday, monday, std::nullopt},
    };
    for (const auto& c : cases) {
        // The callback is reset for each row, so one calendar serves rows with different first
        // weekdays.
        calendar.weekStart = [&c] { return c.weekStart; };
        // names() is indexed by the enum's integer value, so a failing row reports its range and
        // day.
        EXPECT_EQ(ReportRanges::days(c.range, c.today, calendar), c.days)
            << ReportRanges::names()[int(c.range)].toStdString() << " on " << c.today.toString().toStdString();
    }
    // Without pay rules the pay periods have no days.
    EXPECT_EQ(ReportRanges::days(Range::ThisPayPeriod, monday, {}), std::nullopt);
    EXPECT_EQ(ReportRanges::days(Range::LastPayPeriod, monday, {}), std::nullopt);
}

TEST(ReportRangesTest, StoredDaysReadBackAndAnythingElseReadsAsNone)
{
    EXPECT_EQ(ReportRanges::storedText(QDate(2026, 1, 5)), "1/5/2026");
    EXPECT_EQ(ReportRanges::storedDay("1/5/2026"), QDate(2026, 1, 5));
    // Empty text, an impossible day, a missing year, a placeholder and month 13 each read as
    // nullopt rather than as an invalid date.
    for (const char* text : {"", "2/31/2026", "1/5", "MM/DD/YYYY", "13/1/2026"})
        EXPECT_EQ(ReportRanges::storedDay(text), std::nullopt) << text;
}
