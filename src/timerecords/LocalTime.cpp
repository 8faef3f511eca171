#include "timerecords/LocalTime.h"

#include "core/DateText.h"

#include <QList>
#include <QTimeZone>
#include <algorithm>

namespace {
// Every instant whose local form is this date and time, earliest first.
QList<QDateTime> candidates(const QDate& date, const QTime& time)
{
    const QDateTime wall(date, time, QTimeZone::utc());
    QList<QDateTime> found;
    for (const qint64 probe : {-14 * 3600LL, 0LL, 14 * 3600LL}) {
        const int offset = wall.addSecs(probe).toLocalTime().offsetFromUtc();
        const QDateTime instant = wall.addSecs(-offset);
        const QDateTime local = instant.toLocalTime();
        if (local.date() == date && local.time() == time && !found.contains(instant))
            found.append(instant);
    }
    std::sort(found.begin(), found.end());
    return found;
}
}  // namespace

namespace LocalTime {

std::optional<QDateTime> resolve(const QDate& date, const QTime& time)
{
    const QList<QDateTime> found = candidates(date, time);
    if (found.isEmpty())
        return std::nullopt;
    return found.first().toLocalTime();
}

std::optional<QDateTime> parse(const QString& text)
{
    QString body = text.simplified();
    QString zone;
    auto typed = DateText::parseDateTime(body);
    const qsizetype blank = body.lastIndexOf(QLatin1Char(' '));
    if (!typed && blank > 0) {
        // Not a date as it stands: perhaps a date and time followed by a zone abbreviation.
        const QString last = body.mid(blank + 1);
        if (std::all_of(last.begin(), last.end(), [](QChar c) { return c.isLetter(); })) {
            zone = last;
            typed = DateText::parseDateTime(body.left(blank));
        }
    }
    if (!typed)
        return std::nullopt;
    const QList<QDateTime> found = candidates(typed->date(), typed->time());
    if (found.isEmpty())
        return std::nullopt;
    if (zone.isEmpty())
        return found.first().toLocalTime();
    for (const QDateTime& instant : found)
        if (instant.toLocalTime().timeZoneAbbreviation().compare(zone, Qt::CaseInsensitive) == 0)
            return instant.toLocalTime();
    return std::nullopt;  // a zone this local time never has
}

QString show(const QDateTime& when, bool alwaysTime)
{
    if (!when.isValid())
        return {};
    const QDateTime local = when.toLocalTime();
    QString text = alwaysTime ? DateText::shortDate(local.date()) + QLatin1Char(' ') + DateText::timeWithSeconds(local.time())
                              : DateText::general(local);
    if (candidates(local.date(), local.time()).size() > 1)
        text += QLatin1Char(' ') + local.timeZoneAbbreviation();
    return text;
}

}  // namespace LocalTime
