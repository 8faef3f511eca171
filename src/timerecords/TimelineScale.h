#pragma once
#include "timerecords/WorkToday.h"

#include <QList>
#include <optional>

// Where today's spans fall on a timeline some pixels wide: the whole hours it shows (from the hour of the
// earliest start to the hour after now), the hour marks, and each span's stretch.
class TimelineScale {
public:
    struct Mark {
        int x;
        qint64 at;  // seconds since the epoch: the label is its local time
    };
    struct Segment {
        int from;
        int to;
        bool isBreak;
    };

    // `earliest`: the first start among the shown employees; without one, the hours before now.
    TimelineScale(qint64 dayStart, qint64 dayEnd, qint64 now, std::optional<qint64> earliest, int left, int width);

    static std::optional<qint64> earliestStart(const QList<const DayWork*>& days);

    int x(qint64 secs) const;
    qint64 first() const { return m_first; }
    qint64 last() const { return m_last; }
    // A mark at every `step` hours, the step the least of 1, 2, 3, 4 or 6 that keeps marks `minSpacing` apart.
    QList<Mark> hourMarks(int minSpacing) const;
    // The work bars, then the breaks on them; each at least 2 pixels wide, so a short break still shows.
    QList<Segment> segments(const DayWork& day) const;

private:
    qint64 m_first;
    qint64 m_last;
    int m_left;
    int m_width;
};
