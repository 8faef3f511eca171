/*
 * Checks TimelineScale, which maps instants of one day onto x positions. The shown span runs in
 * whole hours up to the hour after now, is at least four hours long, and stays inside the day. The
 * checks also cover where work bars, break marks and hour labels land. The helpers turn local wall
 * times into epoch seconds in the system time zone.
 */
#include "TestEnvironment.h"
#include "timerecords/TimelineScale.h"

#include <QTimeZone>

namespace {
qint64 local(const QDate& day, int h, int m = 0)
{
    return QDateTime(day, QTime(h, m), QTimeZone::systemTimeZone()).toSecsSinceEpoch();
}

qint64 dayStart(const QDate& day)
{
    return day.startOfDay().toSecsSinceEpoch();
}

// Day bounds come from the system zone's start of day and of the next day. The drawing starts at x
// = 10 and is 600 pixels wide unless a width is given.
TimelineScale scaleOn(const QDate& day, qint64 now, std::optional<qint64> earliest, int width = 600)
{
    return TimelineScale(dayStart(day), dayStart(day.addDays(1)), now, earliest, 10, width);
}

TEST(TimelineScaleTest, ShowsWholeHoursFromTheEarliestStartToTheHourAfterNow)
{
    const QDate day(2026, 12, 4);
    const QDate fallBack(2026, 11, 1);  // 25 hours long in this zone
    const struct {
        const char* name;
        QDate day;
        qint64 now;
        std::optional<qint64> earliest;
        qint64 first;
        qint64 last;
    } cases[] = {
        {"from the first clock-in", day, local(day, 13, 5), local(day, 7, 40), local(day, 7), local(day, 14)},
        {"nobody in: four hours", day, local(day, 13, 5), std::nullopt, local(day, 10), local(day, 14)},
        {"a late start still shows four hours", day, local(day, 13, 5), local(day, 13, 0), local(day, 10), local(day, 14)},
        {"just after midnight", day, local(day, 0, 20), local(day, 0, 0), local(day, 0), local(day, 4)},
        {"late evening ends at midnight", day, local(day, 23, 30), local(day, 21, 0), local(day, 20), dayStart(day.addDays(1))},
        {"the repeated hour counts", fallBack, local(fallBack, 3, 30), local(fallBack, 0, 0), dayStart(fallBack),
         local(fallBack, 4)},
    };
    for (const auto& c : cases) {
        const TimelineScale s = scaleOn(c.day, c.now, c.earliest);
        EXPECT_EQ(s.first(), c.first) << c.name;
        EXPECT_EQ(s.last(), c.last) << c.name;
    }
}

TEST(TimelineScaleTest, BarsAndBreakMarksFallWhereTheirTimesAre)
{
    const QDate day(2026, 12, 4);
    const qint64 now = local(day, 14);
    DayWork work;
    work.work = {{local(day, 8), local(day, 12)}, {local(day, 12, 30), now}};
    work.breaks = {{local(day, 10), local(day, 10, 15)}, {local(day, 13), local(day, 13) + 20}};
    // 8:00 to 15:00 in 700 pixels from x = 10.
    const TimelineScale wide(dayStart(day), dayStart(day.addDays(1)), now, TimelineScale::earliestStart({&work}), 10, 700);
    EXPECT_EQ(wide.first(), local(day, 8));
    const QList<TimelineScale::Segment> segments = wide.segments(work);
    // The two work bars come first in the list, then the two breaks.
    ASSERT_EQ(segments.size(), 4);
    const int hour = 100;
    EXPECT_EQ(segments[0].from, 10);
    EXPECT_EQ(segments[0].to, 10 + 4 * hour);
    // 12:30 is 4.5 hours after 8:00: 10 + 450 = 460.
    EXPECT_EQ(segments[1].from, 10 + 4 * hour + hour / 2);
    EXPECT_EQ(segments[1].to, 10 + 6 * hour) << "an open record runs to now";
    EXPECT_TRUE(segments[2].isBreak);
    EXPECT_EQ(segments[2].from, 10 + 2 * hour);
    EXPECT_EQ(segments[2].to, 10 + 2 * hour + hour / 4);
    // A 20-second break is only about half a pixel at 100 pixels an hour, yet it is drawn 2 pixels
    // wide.
    EXPECT_EQ(segments[3].to - segments[3].from, 2) << "a short break still shows";

    // With one hour every 100 pixels and labels needing 80, each hour from 8:00 through 15:00 gets
    // a mark: 8 marks.
    EXPECT_EQ(wide.hourMarks(80).size(), 8) << "every hour when the labels fit";
    const QList<TimelineScale::Mark> sparse = wide.hourMarks(250);
    // Labels needing 250 pixels rule out 2-hour steps (200 px), so marks fall every 3 hours (300
    // px): 8:00, 11:00 and 14:00.
    ASSERT_EQ(sparse.size(), 3);
    EXPECT_EQ(sparse[1].at - sparse[0].at, 3 * 3600);
    EXPECT_EQ(sparse[1].x, 10 + 3 * hour);
}
}  // namespace
