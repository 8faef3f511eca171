/*
 * Converts between dates, times and text in the default locale. Parsing tries the locale's short
 * formats before fixed 24-hour ones, and moves two-digit years into 1930-2029. A wall time that
 * may occur twice is detected by probing the local offset a few hours either way. DateTexts caches
 * the zone offset for each span between transitions, and the text of each day and second; it hands
 * instants near a transition to DateText::general.
 */
#include "core/DateText.h"

#include <QLocale>
#include <QTimeZone>
#include <algorithm>
#include <limits>

namespace {
QString timeFormatWithSeconds()
{
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    // A locale time format without seconds gets them after the minutes: "h:mm AP" becomes "h:mm:ss
    // AP".
    if (!format.contains(QLatin1Char('s')))
        format.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
    return format;
}

// Two-digit years read as 1930-2029, as desktops do.
QDate fixCentury(QDate date, const QString& format)
{
    // Only formats without a four-digit year are corrected: a year read as 1907 becomes 2007,
    // while one read as 1945 stays.
    if (date.isValid() && !format.contains(QStringLiteral("yyyy")) && date.year() < 1930)
        date = date.addYears(100);
    return date;
}

QStringList dateFormats()
{
    const QString wide = DateText::shortDateFormat();
    const QString narrow = QLocale().dateFormat(QLocale::ShortFormat);
    // The widened four-digit format is tried first, then the locale's own format when it differs.
    QStringList formats{wide};
    if (narrow != wide)
        formats << narrow;
    return formats;
}

QStringList timeFormats()
{
    const QString withSeconds = timeFormatWithSeconds();
    QStringList formats{withSeconds, QLocale().timeFormat(QLocale::ShortFormat), QStringLiteral("H:mm:ss"),
                        QStringLiteral("H:mm")};
    formats.removeDuplicates();
    return formats;
}
}  // namespace

namespace DateText {

QString shortDateFormat()
{
    // Widened to a four-digit year as desktops show it.
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // A format that already has a four-digit year is left alone; otherwise "M/d/yy" becomes
    // "M/d/yyyy".
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

QString shortDate(const QDate& date)
{
    return QLocale().toString(date, shortDateFormat());
}

QString timeWithSeconds(const QTime& time)
{
    return QLocale().toString(time, timeFormatWithSeconds());
}

QString general(const QDateTime& when)
{
    if (!when.isValid())
        return {};
    const QDateTime local = when.toLocalTime();
    QString text = shortDate(local.date()) + QLatin1Char(' ') + timeWithSeconds(local.time());
    if (repeatedLocalTime(local))
        text += QLatin1Char(' ') + local.timeZoneAbbreviation();
    return text;
}

QList<QDateTime> localInstants(const QDate& date, const QTime& time)
{
    // The date and time are first read as if they were UTC, and each probe's local offset gives a
    // candidate instant. Example: at UTC+1, 10:00 gives 09:00 UTC from every probe, and it is kept
    // once.
    const QDateTime wall(date, time, QTimeZone::utc());
    QList<QDateTime> found;
    for (const qint64 probe : {-14 * 3600LL, 0LL, 14 * 3600LL}) {
        const int offset = wall.addSecs(probe).toLocalTime().offsetFromUtc();
        const QDateTime instant = wall.addSecs(-offset);
        const QDateTime local = instant.toLocalTime();
        // A candidate counts only if it maps back to the same local date and time, so every
        // candidate for a skipped hour is dropped.
        if (local.date() == date && local.time() == time && !found.contains(instant))
            found.append(instant);
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool repeatedLocalTime(const QDateTime& when)
{
    const QDateTime local = when.toLocalTime();
    const qint64 t = local.toSecsSinceEpoch();
    const int offset = local.offsetFromUtc();
    // Only an offset change within a few hours can repeat this wall time; most instants have none.
    for (const qint64 probe : {-3 * 3600LL, 3 * 3600LL}) {
        const int other = QDateTime::fromSecsSinceEpoch(t + probe).offsetFromUtc();
        // A different offset `other` gives t + offset - other as the instant with the same wall
        // time; if that instant really has `other`, the wall time occurs twice. Example: +2 drops
        // to +1 at 01:00 UTC, so 02:30 local is 00:30 UTC; the later probe finds +1, and 01:30 UTC
        // is also 02:30 local.
        if (other != offset && QDateTime::fromSecsSinceEpoch(t + offset - other).offsetFromUtc() == other)
            return true;
    }
    return false;
}

std::optional<QDate> parseDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    for (const QString& format : dateFormats()) {
        const QDate date = fixCentury(QLocale().toDate(trimmed, format), format);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

std::optional<QTime> parseTime(const QString& text)
{
    const QString trimmed = text.simplified();
    for (const QString& format : timeFormats()) {
        const QTime time = QLocale().toTime(trimmed, format);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

std::optional<QDateTime> parseDateTime(const QString& text)
{
    const QString trimmed = text.simplified();
    // Date-only text is read first and becomes midnight. Otherwise each date format is joined to
    // each time format by the single space that simplified() leaves.
    if (auto date = parseDate(trimmed))
        return QDateTime(*date, QTime(0, 0));
    for (const QString& dateFormat : dateFormats()) {
        for (const QString& timeFormat : timeFormats()) {
            const QString format = dateFormat + QLatin1Char(' ') + timeFormat;
            QDateTime when = QLocale().toDateTime(trimmed, format);
            if (when.isValid()) {
                when.setDate(fixCentury(when.date(), dateFormat));
                return when;
            }
        }
    }
    return std::nullopt;
}

qint64 minuteBoundaries(qint64 fromSecs, qint64 toSecs)
{
    // Floor division puts negative seconds in the right minute: -1 is minute -1, and -60 gives
    // (-119)/60 = -1.
    auto minuteOf = [](qint64 secs) { return secs >= 0 ? secs / 60 : (secs - 59) / 60; };
    return minuteOf(toSecs) - minuteOf(fromSecs);
}

qint64 minuteBoundaries(const QDateTime& from, const QDateTime& to)
{
    return minuteBoundaries(from.toSecsSinceEpoch(), to.toSecsSinceEpoch());
}

}  // namespace DateText

namespace {
// Offsets change by at most a few hours: an instant this far from every transition has one local time
// that no other instant shares (DateText::repeatedLocalTime probes as far).
constexpr qint64 kNearTransition = 3 * 3600;
}  // namespace

DateTexts::DateTexts()
    : m_dateFormat(DateText::shortDateFormat()), m_timeFormat(timeFormatWithSeconds()), m_zone(QTimeZone::systemTimeZone())
{
}

std::optional<DateTexts::Span> DateTexts::spanOf(qint64 secs)
{
    // The span used last is checked before the others, so a run of nearby instants skips the
    // search.
    if (m_last >= 0 && m_spans[m_last].from <= secs && secs < m_spans[m_last].to)
        return m_spans[m_last];
    for (qsizetype i = 0; i < m_spans.size(); ++i) {
        if (m_spans[i].from <= secs && secs < m_spans[i].to) {
            m_last = i;
            return m_spans[i];
        }
    }
    const QDateTime at = QDateTime::fromSecsSinceEpoch(secs, QTimeZone::utc());
    // Looks one second ahead, so a transition exactly at `secs` counts as the previous one. Each
    // end is pulled 3 hours inside its transition, and an end with no transition is unbounded.
    const QTimeZone::OffsetData before = m_zone.previousTransition(at.addSecs(1));
    const QTimeZone::OffsetData after = m_zone.nextTransition(at);
    Span span{before.atUtc.isValid() ? before.atUtc.toSecsSinceEpoch() + kNearTransition
                                     : std::numeric_limits<qint64>::min(),
              after.atUtc.isValid() ? after.atUtc.toSecsSinceEpoch() - kNearTransition
                                    : std::numeric_limits<qint64>::max(),
              QDateTime::fromSecsSinceEpoch(secs).offsetFromUtc()};
    // Local time has the last word: the span is kept only where it agrees at both ends (half a year away
    // for an end without a transition).
    constexpr qint64 halfYear = 182 * 86400LL;
    const qint64 last = span.to == std::numeric_limits<qint64>::max() ? secs + halfYear : span.to - 1;
    const qint64 first = span.from == std::numeric_limits<qint64>::min() ? secs - halfYear : span.from;
    // Returns nullopt within 3 hours of a transition, or when the offset disagrees at an end; the
    // caller then formats that instant the slow way.
    if (secs < span.from || secs >= span.to || QDateTime::fromSecsSinceEpoch(first).offsetFromUtc() != span.offset
        || QDateTime::fromSecsSinceEpoch(last).offsetFromUtc() != span.offset)
        return std::nullopt;
    m_spans.append(span);
    m_last = m_spans.size() - 1;
    return span;
}

QString DateTexts::general(qint64 epochSeconds)
{
    const auto span = spanOf(epochSeconds);
    if (!span)
        return DateText::general(QDateTime::fromSecsSinceEpoch(epochSeconds));
    constexpr qint64 day = 86400;
    constexpr qint64 epochJulianDay = 2440588;  // 1970-01-01
    // Adding the offset gives local seconds, and floor division gives the day. Example: epoch 0 at
    // offset -3600 is local -3600, which is day -1 (Julian 2440587), second 82800, shown as
    // 23:00:00.
    const qint64 local = epochSeconds + span->offset;
    const qint64 days = local >= 0 ? local / day : (local - day + 1) / day;
    return dayText(epochJulianDay + days) + QLatin1Char(' ') + timeText(static_cast<int>(local - days * day));
}

QString DateTexts::shortDate(const QDate& date) const
{
    return dayText(date.toJulianDay());
}

const QString& DateTexts::dayText(qint64 julianDay) const
{
    auto found = m_days.constFind(julianDay);
    // Each day is formatted once and kept in the mutable hash, which is why this const method can
    // insert.
    if (found == m_days.constEnd())
        found = m_days.insert(julianDay, m_locale.toString(QDate::fromJulianDay(julianDay), m_dateFormat));
    return *found;
}

const QString& DateTexts::timeText(int secondOfDay)
{
    // The 86400 slots are allocated on first use; a null string marks a second that has not been
    // formatted yet.
    if (m_times.isEmpty())
        m_times.resize(86400);
    QString& text = m_times[secondOfDay];
    if (text.isNull())
        text = m_locale.toString(QTime::fromMSecsSinceStartOfDay(secondOfDay * 1000), m_timeFormat);
    return text;
}
