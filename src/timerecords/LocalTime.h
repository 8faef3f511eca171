#pragma once
#include <QDateTime>
#include <QString>
#include <optional>

// Typed wall-clock times of the local zone, and their text, where daylight saving makes a local time
// missing (the hour skipped in spring) or twice there (the hour repeated in autumn).
namespace LocalTime {
// The instant a local date and time names: the first of two when the hour repeats; nullopt when the
// time does not exist that day.
std::optional<QDateTime> resolve(const QDate& date, const QTime& time);
// A date and time typed in the user's locale, optionally followed by the zone abbreviation that the
// record list shows for a repeated hour ("11/3/2024 1:30:00 AM CST"). Nullopt when it is not a date,
// or names a local time that does not exist.
std::optional<QDateTime> parse(const QString& text);
}  // namespace LocalTime
