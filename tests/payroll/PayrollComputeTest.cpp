#include "TestEnvironment.h"
#include "payroll/Payroll.h"
#include "payroll/PayPeriods.h"

#include <QTimeZone>
#include <cctype>
#include <gtest/gtest.h>

namespace {
// Local wall-clock instants in the test zone (America/Chicago).
qint64 at(int y, int mo, int d, int h, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi)).toSecsSinceEpoch();
}

PayRecord shift(const QDate& day, int h, int mi, qint64 minutes)
{
    const qint64 in = at(day.year(), day.month(), day.day(), h, mi);
    return {day, in, in + minutes * 60, {}};
}

const PayEmployee kAnn{"ann", "Diaz", "Ana", "15", ""};

struct OvertimeCase {
    const char* name;
    PayRules rules;
    PayPeriod period;
    QList<PayRecord> records;
    PayMinutes expected;
    QDate overtimeDay;  // where the overtime falls; invalid when there is none
};

PayRules weekly(int dailyOvertime = 0, int dailyDouble = 0, int rounding = 0)
{
    PayRules r;
    r.period = PayRules::Period::Weekly;
    r.periodStart = QDate(2026, 1, 4);  // a Sunday
    r.dailyOvertime = dailyOvertime;
    r.dailyDouble = dailyDouble;
    r.rounding = rounding;
    return r;
}

PayRules twiceAMonth()
{
    PayRules r;
    r.period = PayRules::Period::TwiceAMonth;
    return r;
}

// Monday 1/5/2026 to Friday 1/9/2026, eight hours from 8 AM, then `extra` minutes on Friday.
QList<PayRecord> fortyHoursPlus(qint64 extra)
{
    QList<PayRecord> out;
    for (int d = 5; d <= 9; ++d)
        out << shift(QDate(2026, 1, d), 8, 0, 480 + (d == 9 ? extra : 0));
    return out;
}

const PayPeriod kJanWeek{QDate(2026, 1, 4), QDate(2026, 1, 10)};

std::vector<OvertimeCase> cases()
{
    return {
        {"39:59", weekly(), kJanWeek, fortyHoursPlus(-1), {2399, 0, 0, 0, 0}, {}},
        {"40:00", weekly(), kJanWeek, fortyHoursPlus(0), {2400, 0, 0, 0, 0}, {}},
        {"40:01", weekly(), kJanWeek, fortyHoursPlus(1), {2400, 1, 0, 0, 0}, QDate(2026, 1, 9)},
        // 13 hours in one day: 8 regular, 4 overtime, 1 double.
        {"daily 8 and 12", weekly(480, 720), kJanWeek, {shift(QDate(2026, 1, 6), 6, 0, 780)}, {480, 240, 60, 0, 0},
         QDate(2026, 1, 6)},
        // A 10-hour day after 36 hours: 2 hours over the day and 6 over the week; counted once, the larger.
        {"daily and weekly at once",
         weekly(480),
         kJanWeek,
         {shift(QDate(2026, 1, 5), 8, 0, 480), shift(QDate(2026, 1, 6), 8, 0, 480), shift(QDate(2026, 1, 7), 8, 0, 480),
          shift(QDate(2026, 1, 8), 8, 0, 720), shift(QDate(2026, 1, 9), 8, 0, 600)},
         {2400, 240 + 120, 0, 0, 0},
         QDate(2026, 1, 8)},
        // Hours paid as daily overtime or double time do not count again toward the week's 40: Monday's 14
        // hours are 8 straight, 4 overtime and 2 double, and the week's straight time is exactly 40.
        {"a 14-hour Monday in a 46-hour week",
         weekly(480, 720),
         kJanWeek,
         {shift(QDate(2026, 1, 5), 6, 0, 840), shift(QDate(2026, 1, 6), 8, 0, 480), shift(QDate(2026, 1, 7), 8, 0, 480),
          shift(QDate(2026, 1, 8), 8, 0, 480), shift(QDate(2026, 1, 9), 8, 0, 480)},
         {2400, 240, 120, 0, 0},
         QDate(2026, 1, 5)},
        {"four 10-hour days and an 8-hour Friday",
         weekly(480),
         kJanWeek,
         {shift(QDate(2026, 1, 5), 8, 0, 600), shift(QDate(2026, 1, 6), 8, 0, 600), shift(QDate(2026, 1, 7), 8, 0, 600),
          shift(QDate(2026, 1, 8), 8, 0, 600), shift(QDate(2026, 1, 9), 8, 0, 480)},
         {2400, 480, 0, 0, 0},
         QDate(2026, 1, 5)},
        // Daily overtime early in the week, weekly overtime at its end: 9 + 9 + 8 + 8 + 8 + 8 = 50 hours, 2 of
        // them daily overtime, 48 straight of which 8 are over the week's 40.
        {"daily then weekly overtime",
         weekly(480),
         kJanWeek,
         {shift(QDate(2026, 1, 4), 8, 0, 540), shift(QDate(2026, 1, 5), 8, 0, 540), shift(QDate(2026, 1, 6), 8, 0, 480),
          shift(QDate(2026, 1, 7), 8, 0, 480), shift(QDate(2026, 1, 8), 8, 0, 480), shift(QDate(2026, 1, 9), 8, 0, 480)},
         {2400, 120 + 480, 0, 0, 0},
         QDate(2026, 1, 4)},
        // The workweek Sunday 10/11 - Saturday 10/17 is split by the 15th: the 40 hours of 10/12-10/15 belong to
        // the first half of the month, and make all of Friday's hours overtime in the second.
        {"workweek split by the 15th",
         twiceAMonth(),
         {QDate(2026, 10, 16), QDate(2026, 10, 31)},
         {shift(QDate(2026, 10, 12), 7, 0, 600), shift(QDate(2026, 10, 13), 7, 0, 600), shift(QDate(2026, 10, 14), 7, 0, 600),
          shift(QDate(2026, 10, 15), 7, 0, 600), shift(QDate(2026, 10, 16), 7, 0, 480)},
         {0, 480, 0, 0, 0},
         QDate(2026, 10, 16)},
        {"the first half of the split week",
         twiceAMonth(),
         {QDate(2026, 10, 1), QDate(2026, 10, 15)},
         {shift(QDate(2026, 10, 12), 7, 0, 600), shift(QDate(2026, 10, 13), 7, 0, 600), shift(QDate(2026, 10, 14), 7, 0, 600),
          shift(QDate(2026, 10, 15), 7, 0, 600), shift(QDate(2026, 10, 16), 7, 0, 480)},
         {2400, 0, 0, 0, 0},
         {}},
        // A night shift from Saturday into Sunday belongs to Saturday's week: 32 + 8 hours, no overtime, and
        // nothing of it in the next week.
        {"night shift across the workweek boundary",
         weekly(),
         kJanWeek,
         {shift(QDate(2026, 1, 5), 8, 0, 480), shift(QDate(2026, 1, 6), 8, 0, 480), shift(QDate(2026, 1, 7), 8, 0, 480),
          shift(QDate(2026, 1, 8), 8, 0, 480), {QDate(2026, 1, 10), at(2026, 1, 10, 22), at(2026, 1, 11, 6), {}}},
         {2400, 0, 0, 0, 0},
         {}},
        {"the week after the night shift",
         weekly(),
         {QDate(2026, 1, 11), QDate(2026, 1, 17)},
         {{QDate(2026, 1, 10), at(2026, 1, 10, 22), at(2026, 1, 11, 6), {}}},
         {0, 0, 0, 0, 0},
         {}},
        // 10 PM to 6 AM is nine hours on the night the clocks fall back and seven when they spring forward.
        {"fall-back night",
         weekly(480),
         {QDate(2026, 10, 25), QDate(2026, 10, 31)},
         {{QDate(2026, 10, 31), at(2026, 10, 31, 22), at(2026, 11, 1, 6), {}}},
         {480, 60, 0, 0, 0},
         QDate(2026, 10, 31)},
        {"spring-forward night",
         weekly(480),
         {QDate(2026, 3, 1), QDate(2026, 3, 7)},
         {{QDate(2026, 3, 7), at(2026, 3, 7, 22), at(2026, 3, 8, 6), {}}},
         {420, 0, 0, 0, 0},
         {}},
        // 15-minute rounding for pay: 8:07 in is 8:00, 4:08 out is 4:15.
        {"rounding at 7 and 8 minutes past",
         weekly(0, 0, 15),
         kJanWeek,
         {{QDate(2026, 1, 5), at(2026, 1, 5, 8, 7), at(2026, 1, 5, 16, 8), {}}},
         {495, 0, 0, 0, 0},
         {}},
        // Exactly half a step rounds up: 8:07:30 in is 8:15.
        {"rounding at the half step",
         weekly(0, 0, 15),
         kJanWeek,
         {{QDate(2026, 1, 5), at(2026, 1, 5, 8, 7) + 30, at(2026, 1, 5, 16, 0), {}}},
         {465, 0, 0, 0, 0},
         {}},
        // A record whose clock-out is before its clock-in counts nothing (and is named: see below).
        {"a record that ends before it begins",
         weekly(),
         kJanWeek,
         fortyHoursPlus(0) << PayRecord{QDate(2026, 1, 10), at(2026, 1, 10, 10), at(2026, 1, 10, 8), {}},
         {2400, 0, 0, 0, 0},
         {}},
        // Vacation and sick hours are paid and never count toward overtime.
        {"vacation and sick",
         weekly(),
         kJanWeek,
         fortyHoursPlus(0) << PayRecord{QDate(2026, 1, 10), at(2026, 1, 10, 8), at(2026, 1, 10, 16), "VACATION"}
                           << PayRecord{QDate(2026, 1, 4), at(2026, 1, 4, 8), at(2026, 1, 4, 12), "SICK"},
         {2400, 0, 0, 480, 240},
         {}},
    };
}
}  // namespace

class OvertimeTest : public testing::TestWithParam<OvertimeCase> {};

TEST_P(OvertimeTest, MinutesFallWhereTheRulesPutThem)
{
    const OvertimeCase& c = GetParam();
    const EmployeePay pay = Payroll::compute(c.rules, c.period, kAnn, c.records);
    EXPECT_EQ(pay.minutes.regular, c.expected.regular);
    EXPECT_EQ(pay.minutes.overtime, c.expected.overtime);
    EXPECT_EQ(pay.minutes.doubleTime, c.expected.doubleTime);
    EXPECT_EQ(pay.minutes.vacation, c.expected.vacation);
    EXPECT_EQ(pay.minutes.sick, c.expected.sick);
    QDate overtimeDay;
    PayMinutes days;
    for (const DayPay& d : pay.days) {
        days += d.minutes;
        if (d.minutes.overtime + d.minutes.doubleTime > 0 && !overtimeDay.isValid())
            overtimeDay = d.day;
    }
    EXPECT_EQ(days, pay.minutes) << "the days add up to the period";
    EXPECT_EQ(overtimeDay, c.overtimeDay);
}

INSTANTIATE_TEST_SUITE_P(Cases, OvertimeTest, testing::ValuesIn(cases()), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

TEST(PayrollMoney, GrossPayFromTheRatesAndWarningsForRatesThatAreNoNumbers)
{
    struct Case {
        const char* hourly;
        const char* overtime;
        std::optional<double> gross;
        const char* warning;  // a part of the one warning expected, or null
    } cases[] = {
        {"15", "", 600.38, nullptr},        // empty overtime rate: 1.5 x 15 for the one minute
        {"15", "0", 600.38, nullptr},
        {" 15.00 ", "20", 600.33, nullptr},
        {"15", "1.5", 600.03, "below the hourly rate"},
        {"abc", "20", std::nullopt, "hourly rate \"abc\" is not a number"},
        {"15", "lots", std::nullopt, "overtime rate \"lots\" is not a number"},
        {"", "", std::nullopt, "Diaz, Ana has no hourly rate."},
        {" ", "30", std::nullopt, "Diaz, Ana has no hourly rate."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hourly) + " / " + c.overtime);
        const EmployeePay pay = Payroll::compute(weekly(), kJanWeek, {"ann", "Diaz", "Ana", c.hourly, c.overtime},
                                                 fortyHoursPlus(1));
        EXPECT_EQ(pay.gross, c.gross);
        if (c.warning) {
            ASSERT_EQ(pay.warnings.size(), 1);
            EXPECT_TRUE(pay.warnings[0].contains(QLatin1String(c.warning))) << pay.warnings[0].toStdString();
            EXPECT_TRUE(pay.warnings[0].startsWith("Diaz, Ana"));
        } else {
            EXPECT_TRUE(pay.warnings.isEmpty());
        }
    }
    EXPECT_EQ(Payroll::hoursText(2401), "40.02 (40:01)");
}

TEST(PayrollMoney, ThePyramidedWeekIsPaidOnce)
{
    // 14 hours on Monday and 8 on each other weekday at 20 and 30: 40 x 20 + 4 x 30 + 2 x 40.
    QList<PayRecord> week{shift(QDate(2026, 1, 5), 6, 0, 840)};
    for (int d = 6; d <= 9; ++d)
        week << shift(QDate(2026, 1, d), 8, 0, 480);
    const EmployeePay pay = Payroll::compute(weekly(480, 720), kJanWeek, {"ann", "Diaz", "Ana", "20", "30"}, week);
    EXPECT_EQ(pay.gross, 1000.00);
}

TEST(PayrollNotices, NothingToPayNeedsNoRateAndBackwardRecordsAreNamed)
{
    for (const char* hourly : {"", "abc"}) {
        const EmployeePay idle = Payroll::compute(weekly(), kJanWeek, {"admin", "Boss", "The", hourly, ""}, {});
        EXPECT_TRUE(idle.warnings.isEmpty()) << hourly;
        EXPECT_EQ(idle.gross, 0.0);
    }
    const PayRecord backward{QDate(2026, 1, 7), at(2026, 1, 7, 10), at(2026, 1, 7, 8), {}};
    const EmployeePay pay = Payroll::compute(weekly(), kJanWeek, {"ann", "Diaz", "Ana", "20", ""},
                                             fortyHoursPlus(0) << backward);
    EXPECT_EQ(pay.backwardRecords, QList<QDate>{QDate(2026, 1, 7)});
    EXPECT_EQ(pay.gross, 800.00);
    EXPECT_EQ(Payroll::recordMinutes(backward), 0);
}

TEST(PayPeriodsTest, EachKindOfPeriodAndTheListBackToTheFirstRecord)
{
    PayRules r = weekly();
    r.period = PayRules::Period::TwoWeeks;
    EXPECT_EQ(PayPeriods::containing(r, QDate(2026, 1, 17)), (PayPeriod{QDate(2026, 1, 4), QDate(2026, 1, 17)}));
    EXPECT_EQ(PayPeriods::containing(r, QDate(2026, 1, 3)), (PayPeriod{QDate(2025, 12, 21), QDate(2026, 1, 3)}));
    r.period = PayRules::Period::TwiceAMonth;
    EXPECT_EQ(PayPeriods::containing(r, QDate(2026, 2, 16)), (PayPeriod{QDate(2026, 2, 16), QDate(2026, 2, 28)}));
    EXPECT_EQ(PayPeriods::previous(r, {QDate(2026, 3, 1), QDate(2026, 3, 15)}),
              (PayPeriod{QDate(2026, 2, 16), QDate(2026, 2, 28)}));
    r.period = PayRules::Period::Monthly;
    const auto listed = PayPeriods::listed(r, QDate(2026, 3, 10), QDate(2025, 12, 31));
    ASSERT_EQ(listed.size(), 4);
    EXPECT_EQ(listed.first(), (PayPeriod{QDate(2026, 3, 1), QDate(2026, 3, 31)}));
    EXPECT_EQ(listed.last(), (PayPeriod{QDate(2025, 12, 1), QDate(2025, 12, 31)}));
    EXPECT_EQ(PayPeriods::listed(r, QDate(2026, 3, 10), QDate()).size(), 2) << "current and previous at least";
    r.weekStart = Qt::Monday;
    EXPECT_EQ(PayPeriods::workweekStart(r, QDate(2026, 1, 4)), QDate(2025, 12, 29));
}
