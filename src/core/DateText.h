#pragma once
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <optional>

// Every conversion between dates and text, in the user's locale (QLocale()).
namespace DateText {
// Short date with a four-digit year: "12/25/2007" in en_US.
QString shortDate(const QDate& date);
// Its format, for date boxes: "M/d/yyyy" in en_US.
QString shortDateFormat();
// Time with seconds: "7:15:27 PM" in en_US.
QString timeWithSeconds(const QTime& time);
// Short date and time with seconds in local time, midnight included; the zone abbreviation follows when
// that local time occurs twice that day ("11/1/2026 1:30:00 AM CST"). Empty for an invalid time.
QString general(const QDateTime& when);
// Every instant whose local form is this date and time, earliest first: none in the hour skipped in
// spring, two in the hour repeated in autumn.
QList<QDateTime> localInstants(const QDate& date, const QTime& time);
// True when the local time of this instant occurs twice that day.
bool repeatedLocalTime(const QDateTime& when);
// A date as a user types it in the locale's short form ("12/25/2007", "12/25/07").
std::optional<QDate> parseDate(const QString& text);
// A time of day as a user types it ("7:15 PM", "19:15:27").
std::optional<QTime> parseTime(const QString& text);
// A date with or without a time ("12/25/2007 7:15 PM", "12/25/2007 19:15:27", "12/25/2007").
std::optional<QDateTime> parseDateTime(const QString& text);
// Minute boundaries crossed between two instants, counted on the UTC time line: 7:59:59 to 8:00:01 is 1.
qint64 minuteBoundaries(const QDateTime& from, const QDateTime& to);
// The same on seconds since the epoch (long reports count millions of records).
qint64 minuteBoundaries(qint64 fromSecs, qint64 toSecs);
}  // namespace DateText

// The general() and shortDate() texts of many stored instants and days (the lists of the editor and the
// status window), the same texts at a fraction of the cost: the local zone's offset is found once per span
// between two of its transitions and the locale's formats are read once. An instant close to a
// transition, where a local time may occur twice, takes general()'s own way.
class DateTexts {
public:
    DateTexts();
    QString general(qint64 epochSeconds);
    QString shortDate(const QDate& date) const;

private:
    struct Span {
        qint64 from;  // seconds since the epoch; the offset holds from `from` up to, not including, `to`
        qint64 to;
        int offset;
    };
    std::optional<Span> spanOf(qint64 secs);
    const QString& dayText(qint64 julianDay) const;
    const QString& timeText(int secondOfDay);

    QLocale m_locale;
    QString m_dateFormat;
    QString m_timeFormat;
    QTimeZone m_zone;
    QList<Span> m_spans;
    qsizetype m_last = -1;
    // Each day's and each second's text once: a long report shows the same few hundred days and the same
    // times of day again and again, and the locale's formatting costs more than the rest of a cell.
    mutable QHash<qint64, QString> m_days;
    QList<QString> m_times;
};
