/*
 * Checks the DateText helpers: the general date-time text, parsing of typed dates and times,
 * counting minute boundaries across daylight saving, and the DateTexts list writer, whose texts
 * must match general(). The expected abbreviations assume the local zone is US Central.
 */
#include "core/DateText.h"

#include <QTimeZone>
#include <algorithm>
#include <gtest/gtest.h>

TEST(DateText, GeneralFormAlwaysShowsTheTimeAndNamesTheZoneOfARepeatedHour)
{
    EXPECT_EQ(DateText::general(QDateTime(QDate(2007, 12, 25), QTime(19, 15, 27))), "12/25/2007 7:15:27 PM");
    EXPECT_EQ(DateText::general(QDateTime(QDate(2007, 12, 25), QTime(0, 0))), "12/25/2007 12:00:00 AM");
    // The fall-back night repeats 1:00-2:00 AM; the hours around it and the spring night do not repeat.
    const QDateTime firstPass(QDate(2026, 11, 1), QTime(6, 30), QTimeZone::utc());
    // 06:30 UTC is 1:30 AM CDT (UTC-5), and an hour later it is 1:30 AM CST (UTC-6). Only inside
    // the repeated hour does the text name the zone.
    EXPECT_EQ(DateText::general(firstPass), "11/1/2026 1:30:00 AM CDT");
    EXPECT_EQ(DateText::general(firstPass.addSecs(3600)), "11/1/2026 1:30:00 AM CST");
    EXPECT_EQ(DateText::general(firstPass.addSecs(-3600)), "11/1/2026 12:30:00 AM");
    EXPECT_EQ(DateText::general(firstPass.addSecs(2 * 3600)), "11/1/2026 2:30:00 AM");
    EXPECT_EQ(DateText::general(QDateTime(QDate(2026, 3, 8), QTime(3, 30))), "3/8/2026 3:30:00 AM");
    // 2:30 AM is skipped on the spring night, so there is no instant for it, while 1:30 AM in
    // autumn happens twice.
    EXPECT_EQ(DateText::localInstants(QDate(2026, 3, 8), QTime(2, 30)).size(), 0);
    EXPECT_EQ(DateText::localInstants(QDate(2026, 11, 1), QTime(1, 30)).size(), 2);
    EXPECT_EQ(DateText::general(QDateTime(QDate(2024, 3, 5), QTime(0, 0, 1))), "3/5/2024 12:00:01 AM");
    EXPECT_EQ(DateText::shortDate(QDate(2024, 1, 9)), "1/9/2024");
    EXPECT_EQ(DateText::timeWithSeconds(QTime(9, 5, 7)), "9:05:07 AM");
}

struct ParseCase {
    const char* text;
    // An invalid expected value marks a case that must be refused.
    QDateTime expected;  // invalid: refused
};

class DateTextParse : public testing::TestWithParam<ParseCase> {};

TEST_P(DateTextParse, ReadsWhatAUserTypes)
{
    const auto parsed = DateText::parseDateTime(QString::fromLatin1(GetParam().text));
    if (!GetParam().expected.isValid()) {
        EXPECT_FALSE(parsed.has_value()) << GetParam().text;
        return;
    }
    ASSERT_TRUE(parsed.has_value()) << GetParam().text;
    EXPECT_EQ(*parsed, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DateTextParse,
    testing::Values(ParseCase{"12/25/2007", QDateTime(QDate(2007, 12, 25), QTime(0, 0))},
                    ParseCase{" 1/2/2024 ", QDateTime(QDate(2024, 1, 2), QTime(0, 0))},
                    ParseCase{"12/25/07", QDateTime(QDate(2007, 12, 25), QTime(0, 0))},
                    ParseCase{"12/25/2007 7:15:27 PM", QDateTime(QDate(2007, 12, 25), QTime(19, 15, 27))},
                    ParseCase{"12/25/2007 7:15 PM", QDateTime(QDate(2007, 12, 25), QTime(19, 15))},
                    ParseCase{"12/25/2007 19:15:27", QDateTime(QDate(2007, 12, 25), QTime(19, 15, 27))},
                    ParseCase{"2/30/2024", QDateTime()}, ParseCase{"13/1/2024", QDateTime()},
                    ParseCase{"MM/DD/YYYY", QDateTime()}, ParseCase{"", QDateTime()},
                    ParseCase{"12/25/2007 25:00", QDateTime()}, ParseCase{"'; drop table x; --", QDateTime()}));

TEST(DateText, ParseDateRefusesATime)
{
    EXPECT_EQ(DateText::parseDate("2/29/2024"), QDate(2024, 2, 29));
    // 2023 has no 29 February, and parseDate takes a date alone.
    EXPECT_FALSE(DateText::parseDate("2/29/2023").has_value());
    EXPECT_FALSE(DateText::parseDate("2/28/2024 10:00 AM").has_value());
}

TEST(DateText, MinuteBoundariesCountRealMinutesAcrossDaylightSaving)
{
    const QTimeZone chicago("America/Chicago");
    auto at = [&](int y, int mo, int d, int h, int mi, int s) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s), chicago);
    };
    // Minute boundaries crossed are counted, not seconds: two seconds across 8:00 count once, and
    // a span inside one minute counts zero.
    EXPECT_EQ(DateText::minuteBoundaries(at(2024, 1, 1, 7, 59, 59), at(2024, 1, 1, 8, 0, 1)), 1);
    EXPECT_EQ(DateText::minuteBoundaries(at(2024, 1, 1, 8, 0, 0), at(2024, 1, 1, 8, 0, 59)), 0);
    // An end before the start gives a negative count, here minus nine hours.
    EXPECT_EQ(DateText::minuteBoundaries(at(2024, 1, 1, 17, 0, 0), at(2024, 1, 1, 8, 0, 0)), -540);
    // 10 PM to 6 AM over the spring change is 7 hours worked; over the autumn change, 9.
    EXPECT_EQ(DateText::minuteBoundaries(at(2024, 3, 9, 22, 0, 0), at(2024, 3, 10, 6, 0, 0)), 7 * 60);
    EXPECT_EQ(DateText::minuteBoundaries(at(2024, 11, 2, 22, 0, 0), at(2024, 11, 3, 6, 0, 0)), 9 * 60);
}

// The list writer gives general()'s very texts, around both clock changes (where it hands over to general()
// itself) and far from them, in any order of instants, and the same short dates.
TEST(DateText, ListTextsAreTheGeneralFormsAcrossBothClockChanges)
{
    DateTexts texts;
    QList<qint64> instants;
    for (const QDate day : {QDate(2024, 3, 9), QDate(2024, 11, 2), QDate(2025, 7, 1), QDate(1999, 12, 31)}) {
        const qint64 start = QDateTime(day, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
        // A 433-second step over three days from each day's UTC midnight lands on varied seconds,
        // hours and minutes.
        for (qint64 s = 0; s < 3 * 86400; s += 7 * 60 + 13)
            instants << start + s;
    }
    // Reversing the second half feeds the writer instants that go backwards as well as forwards.
    std::reverse(instants.begin() + instants.size() / 2, instants.end());
    for (const qint64 at : instants) {
        const QDateTime when = QDateTime::fromSecsSinceEpoch(at);
        ASSERT_EQ(texts.general(at), DateText::general(when)) << at;
        ASSERT_EQ(texts.shortDate(when.date()), DateText::shortDate(when.date()));
    }
    // The 2024 autumn change repeats 1:30 AM, so both passes must carry their zone names.
    EXPECT_EQ(texts.general(QDateTime(QDate(2024, 11, 3), QTime(6, 30), QTimeZone::utc()).toSecsSinceEpoch()),
              "11/3/2024 1:30:00 AM CDT");
    EXPECT_EQ(texts.general(QDateTime(QDate(2024, 11, 3), QTime(7, 30), QTimeZone::utc()).toSecsSinceEpoch()),
              "11/3/2024 1:30:00 AM CST");
    EXPECT_EQ(texts.general(QDateTime(QDate(2024, 7, 3), QTime(17, 0), QTimeZone::utc()).toSecsSinceEpoch()),
              "7/3/2024 12:00:00 PM");
}
