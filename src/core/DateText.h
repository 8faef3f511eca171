#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// Every conversion between dates and text, in the user's locale (QLocale()).
namespace DateText {
// Short date with a four-digit year: "12/25/2007" in en_US.
QString shortDate(const QDate& date);
// Time with seconds: "7:15:27 PM" in en_US.
QString timeWithSeconds(const QTime& time);
// Short date and time with seconds; the date alone when the time is exactly midnight.
QString general(const QDateTime& when);
// A date as a user types it in the locale's short form ("12/25/2007", "12/25/07").
std::optional<QDate> parseDate(const QString& text);
// A date with or without a time ("12/25/2007 7:15 PM", "12/25/2007 19:15:27", "12/25/2007").
std::optional<QDateTime> parseDateTime(const QString& text);
// Minute boundaries crossed between two instants, counted on the UTC time line: 7:59:59 to 8:00:01 is 1.
qint64 minuteBoundaries(const QDateTime& from, const QDateTime& to);
// The same on seconds since the epoch (long reports count millions of records).
qint64 minuteBoundaries(qint64 fromSecs, qint64 toSecs);
}  // namespace DateText
