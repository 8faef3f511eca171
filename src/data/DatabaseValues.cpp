// How each engine keeps instants and days, and how they are read back.
#include "data/Database.h"
#include "data/LogChain.h"
#include "data/TextRows.h"

#include <QTimeZone>

namespace {
constexpr const char* kInstantFormat = "yyyy-MM-dd HH:mm:ss";
constexpr const char* kDayFormat = "yyyy-MM-dd";
// Set only through stampWithStationClockForTests; while on, a server stamps with the station's
// clock just as SQLite does.
bool stationClockStamps = false;
}  // namespace

void Database::stampWithStationClockForTests(bool on)
{
    stationClockStamps = on;
}

QVariant Database::stampValue(const QDateTime& stationNow) const
{
    // On a server, with the test switch off, the stamp is a typed null QDateTime instead of the
    // station's time; otherwise it is the station's time in the engine's own form.
    if (m_config.engine == Engine::Postgres && !stationClockStamps)
        return QVariant(QMetaType(QMetaType::QDateTime));
    return instant(stationNow);
}

std::optional<QDateTime> Database::stampTime(const QDateTime& stationNow)
{
    // SQLite, or the test switch, takes the station's time; a server's clock is read, cut to
    // milliseconds, and a failed query gives nullopt.
    if (m_config.engine == Engine::Sqlite || stationClockStamps)
        return stationNow;
    const auto now = scalar(QStringLiteral("SELECT date_trunc('milliseconds', now())"));
    if (!now)
        return std::nullopt;
    return toInstant(*now);
}

std::optional<qint64> Database::clockOffsetSeconds(const QDateTime& stationNow)
{
    const auto stamp = stampTime(stationNow);
    if (!stamp)
        return std::nullopt;
    // Positive when the server is ahead: station 12:00:00 and server 12:00:05 give 5. With SQLite
    // it is always 0, since stampTime returns stationNow itself.
    return stationNow.secsTo(*stamp);
}

void Database::setActor(const QString& actor)
{
    // An unchanged actor is not applied again; a new one takes effect at once only on an open
    // connection, and openServer applies it after opening.
    if (actor == m_actor)
        return;
    m_actor = actor;
    if (m_opened)
        applyActor();
}

bool Database::applyActor()
{
    // On SQLite the actor goes into functions that LogChain installs on the connection; on a
    // server it is the session setting chronivo.actor (false makes it last past the transaction).
    if (m_config.engine == Engine::Sqlite)
        return LogChain::installFunctions(connection(), m_actor);
    return run(QStringLiteral("SELECT set_config('chronivo.actor', ?, false)"), {m_actor});
}

QVariant Database::instant(const QDateTime& when) const
{
    // An invalid time becomes a typed null: text for SQLite, QDateTime for a server.
    if (!when.isValid())
        return QVariant(m_config.engine == Engine::Sqlite ? QMetaType(QMetaType::QString)
                                                          : QMetaType(QMetaType::QDateTime));
    // SQLite keeps instants as UTC text: 14:30:00 local at UTC+2 is stored as 12:30:00.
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
    // Text is read as UTC and turned to local time: 12:30:00 becomes 14:30:00 at UTC+2. Text that
    // does not parse gives an invalid QDateTime.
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
    // Read by hand, as long reads do: "yyyy-MM-dd HH:mm:ss" in UTC.
    return TextRows::epochSeconds(stored.toString().toUtf8());
}

QDate Database::toDay(const QVariant& stored)
{
    if (stored.isNull())
        return {};
    if (stored.typeId() == QMetaType::QDate)
        return stored.toDate();
    // A QDateTime gives its own date, with no time zone conversion.
    if (stored.typeId() == QMetaType::QDateTime)
        return stored.toDateTime().date();
    const auto julian = TextRows::julianDay(stored.toString().toUtf8());
    // Text that TextRows cannot read gives an invalid QDate.
    return julian ? QDate::fromJulianDay(*julian) : QDate();
}
