#include "timerecords/WorkToday.h"

#include "core/DateText.h"
#include "data/Database.h"
#include "data/TextRows.h"

#include <algorithm>

namespace {
enum Column { UserKey, Kind, RecordId, In, Out, Misc };

// Reached per employee through the indexes by employee and clock-in: the records begun since the last one
// begun before midnight, and the open one (its clock-in tested as an expression, as in the status query, so
// that the engine takes the index of open records rather than walking every record by clock-in).
QString branches(const char* table, int kind)
{
    const QString t = QLatin1String(table);
    const QString columns = QStringLiteral("SELECT u.UserKey, %1, c.ID, c.ClockedIn, c.ClockedOut, c.MiscData FROM "
                                           "usertable u JOIN %2 c ON c.UserKey = u.UserKey AND ")
                                .arg(kind)
                                .arg(t);
    return columns
        + QStringLiteral("c.ClockedIn >= COALESCE((SELECT max(x.ClockedIn) FROM %1 x WHERE x.UserKey = u.UserKey AND "
                         "x.ClockedIn < ?), ?) AND c.ClockedIn < ? UNION ")
              .arg(t)
        + columns + QStringLiteral("c.ClockedOut IS NULL AND COALESCE(c.ClockedIn, c.ClockedIn) < ?");
}

bool notWorked(const TextRow& r)
{
    return !r.isNull(Misc) && (r.text(Misc) == "VACATION" || r.text(Misc) == "SICK");
}
}  // namespace

QString WorkToday::query()
{
    // UNION, not UNION ALL: an open record begun before midnight is found by both of its table's branches.
    return branches("clocktable", 0) + QStringLiteral(" UNION ") + branches("BreakTable", 1);
}

void WorkToday::add(DayWork& day, bool isBreak, qint64 in, std::optional<qint64> out, qint64 dayStart, qint64 now)
{
    const qint64 from = std::max(in, dayStart);
    const qint64 to = std::min(out.value_or(now), now);
    if (to <= from)
        return;
    if (isBreak) {
        day.breaks.append({from, to});
        return;
    }
    day.work.append({from, to});
    day.minutes += DateText::minuteBoundaries(from, to);
}

std::optional<QHash<QString, DayWork>> WorkToday::read(const QDateTime& now)
{
    const QDateTime start = now.toLocalTime().date().startOfDay();
    const qint64 dayStart = start.toSecsSinceEpoch();
    const qint64 at = now.toSecsSinceEpoch();
    const QVariant s = m_db.instant(start), n = m_db.instant(now);
    QHash<QString, DayWork> days;
    const bool ok = m_db.forEachText(query(), {s, s, n, s, s, s, n, s}, [&](const TextRow& r) {
        const auto in = r.isNull(In) ? std::nullopt : TextRows::epochSeconds(r.text(In));
        if (!in || (r.text(Kind) == "0" && notWorked(r)))
            return;
        const auto out = r.isNull(Out) ? std::nullopt : TextRows::epochSeconds(r.text(Out));
        add(days[QString::fromUtf8(r.text(UserKey))], r.text(Kind) == "1", *in, out, dayStart, at);
    });
    if (!ok)
        return std::nullopt;
    for (DayWork& day : days) {
        const auto earlier = [](const DaySpan& a, const DaySpan& b) { return a.from < b.from; };
        std::sort(day.work.begin(), day.work.end(), earlier);
        std::sort(day.breaks.begin(), day.breaks.end(), earlier);
    }
    return days;
}
