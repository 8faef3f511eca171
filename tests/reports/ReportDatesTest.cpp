/*
 * Table-driven tests of ReportDates. They cover which texts each date box rejects and with what
 * message, which three texts make a real date, and how slash text is split. They also check that a
 * month's day buttons begin under the weekday of its first day. Each failed expectation prints the
 * case it came from.
 */
#include "TestEnvironment.h"
#include "reports/ReportDates.h"

using ReportDates::Box;

TEST(ReportDatesTest, BoxChecksEmptyOnlyUnfitValues)
{
    const QString month = "The Month value must be between 1 and 12.";
    const QString day = "The Day value must be between 1 and 31.";
    const QString year = "The Year value entered must be 4 digits.";
    // An empty message means the box accepts the text. An empty box is accepted in every box. A
    // year is checked only for having four characters.
    const struct {
        Box box;
        const char* text;
        QString message;
    } cases[] = {
        {Box::Month, "0", month},  {Box::Month, "13", month}, {Box::Month, "12", ""}, {Box::Month, "1", ""},
        {Box::Month, "x", month},  {Box::Month, "", ""},      {Box::Day, "31", ""},   {Box::Day, "32", day},
        {Box::Day, "0", day},      {Box::Year, "26", year},   {Box::Year, "2026", ""},
        {Box::Year, "20x6", ""},  // four characters are not checked further
        {Box::Year, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportDates::check(c.box, c.text), c.message) << int(c.box) << " " << c.text;
}

TEST(ReportDatesTest, OnlyRealDatesRunAReport)
{
    // 2028 is a leap year, so February 29 counts, while the same day in 2026 is rejected below. A
    // leading blank and a leading zero are both accepted.
    EXPECT_EQ(ReportDates::date("2", "29", "2028"), QDate(2028, 2, 29));
    EXPECT_EQ(ReportDates::date(" 1", "05", "2026"), QDate(2026, 1, 5));
    for (const auto& [m, d, y] : {std::tuple{"2", "31", "2026"}, {"2", "29", "2026"}, {"", "1", "2026"},
                                  {"1", "1", "20x6"}, {"13", "1", "2026"}})
        EXPECT_FALSE(ReportDates::date(m, d, y).has_value()) << m << "/" << d << "/" << y;
    EXPECT_EQ(ReportDates::split("1/31/2026"), (QStringList{"1", "31", "2026"}));
    // A missing part comes back as an empty string, so the year is still the third entry.
    EXPECT_EQ(ReportDates::split("1/31"), (QStringList{"1", "31", ""}));
}

TEST(ReportDatesTest, MonthsStartInTheColumnOfTheirFirstWeekday)
{
    const struct {
        int month, year;
        int first;  // button of day 1 (Sunday = 0)
        int days;
    } cases[] = {{2, 2028, 2, 29}, {2, 2026, 0, 28}, {8, 2026, 6, 31}, {12, 2998, 6, 31}};
    for (const auto& c : cases) {
        const auto buttons = ReportDates::monthLayout(c.month, c.year);
        ASSERT_EQ(buttons.size(), ReportDates::kDayButtons);
        int shown = 0;
        for (int i = 0; i < buttons.size(); ++i) {
            // Button i shows day i - first + 1, and buttons outside the month are hidden with day
            // 0. For February 2028, button 2 is day 1 and button 30 is day 29.
            const bool inMonth = i >= c.first && i < c.first + c.days;
            EXPECT_EQ(buttons[i].visible, inMonth) << c.month << "/" << c.year << " button " << i;
            EXPECT_EQ(buttons[i].day, inMonth ? i - c.first + 1 : 0);
            shown += buttons[i].visible;
        }
        EXPECT_EQ(shown, c.days);
    }
}
