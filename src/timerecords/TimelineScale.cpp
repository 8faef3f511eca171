/*
 * Maps seconds since the epoch to pixel columns on a timeline of whole hours. The constructor
 * picks the shown hours once, from the day's bounds, the present and the earliest start, which
 * earliestStart() finds over all shown days. x() is the only conversion; hourMarks() and
 * segments() both go through it, so marks and bars always line up.
 */
#include "timerecords/TimelineScale.h"

#include <algorithm>

namespace {
constexpr qint64 kHour = 3600;
// The fewest hours shown, unless the day itself is shorter.
constexpr qint64 kLeastHours = 4;
}  // namespace

TimelineScale::TimelineScale(qint64 dayStart, qint64 dayEnd, qint64 now, std::optional<qint64> earliest, int left,
                             int width)
    : m_left(left), m_width(std::max(width, 1))
{
    // Hours counted from midnight on the time line, so a day with a daylight saving change keeps its real
    // length; the labels say the local time of each mark.
    const qint64 dayHours = std::max<qint64>((dayEnd - dayStart + kHour - 1) / kHour, 1);
    const qint64 nowHour = std::clamp<qint64>((now - dayStart) / kHour, 0, dayHours - 1);
    qint64 last = nowHour + 1;
    // Example with a 24-hour day: now at 10:30 gives last 11; an earliest start at 08:12 gives
    // first 8, then min(8, 11 - 4) makes it 7, so 07:00 to 11:00 shows.
    qint64 first = earliest ? std::clamp<qint64>((*earliest - dayStart) / kHour, 0, nowHour) : last - kLeastHours;
    first = std::clamp<qint64>(std::min(first, last - kLeastHours), 0, dayHours);
    // At 01:00, first clamps to 0 and last grows from 2 to 4, keeping four hours; near midnight
    // last stops at dayHours.
    last = std::min(std::max(last, first + kLeastHours), dayHours);
    m_first = dayStart + first * kHour;
    m_last = dayStart + last * kHour;
}

std::optional<qint64> TimelineScale::earliestStart(const QList<const DayWork*>& days)
{
    // Stays empty when no day has any span.
    std::optional<qint64> out;
    for (const DayWork* day : days)
        for (const QList<DaySpan>* spans : {&day->work, &day->breaks})
            for (const DaySpan& s : *spans)
                if (!out || s.from < *out)
                    out = s.from;
    return out;
}

int TimelineScale::x(qint64 secs) const
{
    const qint64 clamped = std::clamp(secs, m_first, m_last);
    // Times outside the range pin to the ends. Example: first 0, last 14400, width 400, left 10:
    // 3600 maps to 110.
    return m_left + int((clamped - m_first) * m_width / std::max<qint64>(m_last - m_first, 1));
}

QList<TimelineScale::Mark> TimelineScale::hourMarks(int minSpacing) const
{
    const qint64 hours = std::max<qint64>((m_last - m_first) / kHour, 1);
    int step = 6;
    for (int s : {1, 2, 3, 4, 6}) {
        // Example: 4 hours, width 400, minSpacing 60: step 1 gives 100 pixels, enough; if no step
        // fits, 6 is kept.
        if (qint64(m_width) * s / hours >= minSpacing) {
            step = s;
            break;
        }
    }
    QList<Mark> marks;
    // Both ends are included, so 4 hours with step 1 give 5 marks.
    for (qint64 at = m_first; at <= m_last; at += step * kHour)
        marks.append({x(at), at});
    return marks;
}

QList<TimelineScale::Segment> TimelineScale::segments(const DayWork& day) const
{
    QList<Segment> out;
    const auto add = [&](const DaySpan& s, bool isBreak) {
        // Spans wholly outside the shown hours are dropped; those crossing an end are cut by x().
        if (s.to <= m_first || s.from >= m_last)
            return;
        const int from = x(s.from);
        out.append({from, std::max(x(s.to), from + 2), isBreak});
    };
    for (const DaySpan& s : day.work)
        add(s, false);
    for (const DaySpan& s : day.breaks)
        add(s, true);
    return out;
}
