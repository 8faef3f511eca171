// How each engine keeps instants and days, and how they are read back.
#include "data/Database.h"

#include <QTimeZone>

namespace {
constexpr const char* kInstantFormat = "yyyy-MM-dd HH:mm:ss";
constexpr const char* kDayFormat = "yyyy-MM-dd";
}  // namespace

QVariant Database::instant(const QDateTime& when) const
{
    if (!when.isValid())
        return QVariant(m_config.engine == Engine::Sqlite ? QMetaType(QMetaType::QString)
                                                          : QMetaType(QMetaType::QDateTime));
    if (m_config.engine == Engine::Sqlite)
        return when.toUTC().toString(QLatin1String(kInstantFormat));
    return when.toUTC();
}

QVariant Database::day(const QDate& date) const
{
    if (m_config.engine == Engine::Sqlite)
        return date.isValid() ? QVariant(date.toString(QLatin1String(kDayFormat))) : QVariant(QMetaType(QMetaType::QString));
    return date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate));
}

QDateTime Database::toInstant(const QVariant& stored)
{
    if (stored.isNull())
        return {};
    if (stored.typeId() == QMetaType::QDateTime)
        return stored.toDateTime().toLocalTime();
    QDateTime utc = QDateTime::fromString(stored.toString(), QLatin1String(kInstantFormat));
    utc.setTimeZone(QTimeZone::utc());
    return utc.toLocalTime();
}

std::optional<qint64> Database::toEpochSeconds(const QVariant& stored)
{
    if (stored.isNull())
        return std::nullopt;
    if (stored.typeId() == QMetaType::QDateTime)
        return stored.toDateTime().toSecsSinceEpoch();
    // "yyyy-MM-dd HH:mm:ss" in UTC, read by hand: a report reads it for every record.
    const QString text = stored.toString();
    if (text.size() < 19)
        return std::nullopt;
    auto number = [&](int at, int length) { return QStringView(text).mid(at, length).toInt(); };
    const QDate day(number(0, 4), number(5, 2), number(8, 2));
    if (!day.isValid())
        return std::nullopt;
    return (day.toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * 86400 + number(11, 2) * 3600 + number(14, 2) * 60
           + number(17, 2);
}

QDate Database::toDay(const QVariant& stored)
{
    if (stored.isNull())
        return {};
    if (stored.typeId() == QMetaType::QDate)
        return stored.toDate();
    if (stored.typeId() == QMetaType::QDateTime)
        return stored.toDateTime().date();
    // "yyyy-MM-dd", read by hand for the same reason as the instants.
    const QString text = stored.toString();
    if (text.size() < 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
        return {};
    return QDate(QStringView(text).left(4).toInt(), QStringView(text).mid(5, 2).toInt(), QStringView(text).mid(8, 2).toInt());
}
