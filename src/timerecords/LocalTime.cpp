/*
 * Turns a local date and time, either as values or as typed text, into a real instant. Both
 * functions rely on DateText::localInstants: no instants means the time was skipped, and more than
 * one means the hour repeats. A zone abbreviation typed after the time picks between repeated
 * instants; otherwise the first one is taken.
 */
#include "timerecords/LocalTime.h"

#include "core/DateText.h"

#include <algorithm>


namespace LocalTime {

std::optional<QDateTime> resolve(const QDate& date, const QTime& time)
{
    const QList<QDateTime> found = DateText::localInstants(date, time);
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
    // A trailing word is treated as a zone only when it is all letters and the whole text failed
    // to parse, so text that already parses keeps its last word.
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
    const QList<QDateTime> found = DateText::localInstants(typed->date(), typed->time());
    if (found.isEmpty())
        return std::nullopt;
    if (zone.isEmpty())
        return found.first().toLocalTime();
    for (const QDateTime& instant : found)
        if (instant.toLocalTime().timeZoneAbbreviation().compare(zone, Qt::CaseInsensitive) == 0)
            return instant.toLocalTime();
    // Also reached when the zone is valid but belongs to another time of year.
    return std::nullopt;  // a zone this local time never has
}

}  // namespace LocalTime
