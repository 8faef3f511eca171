#include "core/DateText.h"

#include <QLocale>

namespace {
// The locale's short date format, widened to a four-digit year as desktops show it.
QString shortDateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

QString timeFormatWithSeconds()
{
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1Char('s')))
        format.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
    return format;
}

// Two-digit years read as 1930-2029, as desktops do.
QDate fixCentury(QDate date, const QString& format)
{
    if (date.isValid() && !format.contains(QStringLiteral("yyyy")) && date.year() < 1930)
        date = date.addYears(100);
    return date;
}

QStringList dateFormats()
{
    const QString wide = shortDateFormat();
    const QString narrow = QLocale().dateFormat(QLocale::ShortFormat);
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
    const QString date = shortDate(when.date());
    if (when.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + timeWithSeconds(when.time());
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

std::optional<QDateTime> parseDateTime(const QString& text)
{
    const QString trimmed = text.simplified();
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
    auto minuteOf = [](qint64 secs) { return secs >= 0 ? secs / 60 : (secs - 59) / 60; };
    return minuteOf(toSecs) - minuteOf(fromSecs);
}

qint64 minuteBoundaries(const QDateTime& from, const QDateTime& to)
{
    return minuteBoundaries(from.toSecsSinceEpoch(), to.toSecsSinceEpoch());
}

}  // namespace DateText
