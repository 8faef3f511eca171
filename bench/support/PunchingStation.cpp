/*
 * Provides both sides of a station process that runs beside a benchmark. PunchingStation::start
 * relaunches this same executable with a mode, the engine name, the database location and a
 * stop-file path, then waits for the child to print "ready". The child runs station or
 * olderStation; each opens its own connection and loops in punchUntil until the stop file appears.
 * stopInto creates that file, waits for the child to exit and parses its single summary line into
 * benchmark counters.
 */
#include "PunchingStation.h"

#include "core/Clock.h"
#include "data/DatabaseLocation.h"
#include "data/LogChain.h"
#include "station/PunchClock.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {
using Steady = std::chrono::steady_clock;

double msSince(Steady::time_point start)
{
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

const char* engineArgument(Engine engine)
{
    return engine == Engine::Sqlite ? "sqlite" : "postgres";
}

QString location(const BenchDatabase& bench)
{
    // SQLite passes its directory and PostgreSQL its database name; configFor in the child turns
    // either back into a configuration.
    return bench.config().engine == Engine::Sqlite ? bench.config().databaseDirectory : bench.config().server.database;
}

ConnectionConfig configFor(const QString& engine, const QString& where)
{
    if (engine == QLatin1String("sqlite"))
        return ConnectionConfig::embedded(where);
    ConnectionConfig config;
    config.engine = Engine::Postgres;
    // The server address and user come from the environment the child inherits, not from its
    // arguments.
    config.server.address = qEnvironmentVariable("CHRONIVO_TEST_PG");
    config.server.user = qEnvironmentVariable("CHRONIVO_TEST_PG_USER");
    config.server.database = where;
    return config;
}

// A station's side of a bench: says it is ready, then punches in and out every 20 ms until `stop` exists, and
// prints its punches, the failed ones and its longest wait in ms.
int punchUntil(const QString& stop, const std::function<bool(bool in)>& punch)
{
    // Flushed before the first punch because stdout is a pipe to the parent, whose start reads
    // this line.
    std::printf("ready\n");
    std::fflush(stdout);
    long made = 0, failed = 0;
    double longest = 0;
    // The stop file is checked before each punch, and `in` alternates, so punches go in, out, in,
    // out.
    for (bool in = true; !QFile::exists(stop); in = !in) {
        const auto t = Steady::now();
        // A punch that returns false counts as failed and still counts as made; the wait measured
        // covers the punch only, not the 20 ms sleep.
        failed += !punch(in);
        longest = std::max(longest, msSince(t));
        ++made;
        QThread::msleep(20);
    }
    // For example "150 2 37.5": stopInto splits this on spaces and expects exactly three fields.
    std::printf("%ld %ld %.1f\n", made, failed, longest);
    return 0;
}

// Waits for the file's write lock as stations do: a try every 10 ms, up to their time limit.
int tryEvery10Ms(void*, int tries)
{
    // SQLite's busy handler: returning 0 gives up and the statement fails as busy. With a limit of
    // L ms, about L/10 tries sleep 10 ms each before it gives up.
    if (tries * 10 >= Database::kBusyTimeoutMs)
        return 0;
    sqlite3_sleep(10);
    return 1;
}
}  // namespace

namespace PunchingStations {

int station(const QStringList& args)
{
    Database db(QStringLiteral("station"));
    // Argument 0 is the program and 1 the mode; 2, 3 and 4 are the engine, the location and the
    // stop file, in the order start passes them.
    if (db.open(configFor(args.value(2), args.value(3))) != OpenStatus::Ok) {
        std::fprintf(stderr, "station: %s\n", qPrintable(db.lastError()));
        return 2;
    }
    SystemClock clock;
    PunchClock punches(db, clock);
    return punchUntil(args.value(4), [&punches](bool in) {
        // Only PunchResult::Failed counts as a failure; any other result counts as a successful
        // punch.
        return punches.run(in ? PunchKind::ClockIn : PunchKind::ClockOut, QStringLiteral("emp999"), std::nullopt, {})
                   .result
               != PunchResult::Failed;
    });
}

int olderStation(const QStringList& args)
{
    const ConnectionConfig config = configFor(args.value(2), args.value(3));
    const bool lite = config.engine == Engine::Sqlite;
    QSqlDatabase db = QSqlDatabase::addDatabase(lite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"));
    if (lite) {
        db.setDatabaseName(DatabaseLocation::databaseFile(config.databaseDirectory));
    } else {
        db.setHostName(config.server.host());
        db.setPort(config.server.port());
        db.setUserName(config.server.user);
        db.setDatabaseName(config.server.database);
    }
    if (!db.open()) {
        std::fprintf(stderr, "older station: %s\n", qPrintable(db.lastError().text()));
        return 2;
    }
    const QVariant handle = db.driver()->handle();
    // The handler is installed only when the driver's handle reports the sqlite3 pointer type.
    if (lite && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        sqlite3_busy_handler(*static_cast<sqlite3* const*>(handle.constData()), tryEvery10Ms, nullptr);
    // Once this version has upgraded the file, its record journal's triggers call the functions a station
    // adds to its connection; an older station that kept running would fail its punches without them.
    if (lite)
        LogChain::installFunctions(db, QString());
    const int code = punchUntil(args.value(4), [&db, lite](bool in) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QSqlQuery punch(db);
        // The update closes every open row of 'older-station', so a clock-out needs no row ID.
        punch.prepare(in ? QStringLiteral("INSERT INTO clocktable (UserIDLogin, ClockedIn) VALUES ('older-station', ?)")
                         : QStringLiteral("UPDATE clocktable SET ClockedOut = ? WHERE UserIDLogin = 'older-station' AND "
                                          "ClockedOut IS NULL"));
        // SQLite gets ISO text with milliseconds; PostgreSQL gets a QDateTime for the driver to
        // bind.
        punch.addBindValue(lite ? QVariant(now.toString(Qt::ISODateWithMs)) : QVariant(now));
        return punch.exec();
    });
    // Removes the rows this station added; the result is not checked.
    QSqlQuery(db).exec(QStringLiteral("DELETE FROM clocktable WHERE UserIDLogin = 'older-station'"));
    return code;
}

}  // namespace PunchingStations

bool PunchingStation::start(const char* mode, const BenchDatabase& bench)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QCoreApplication::applicationFilePath(),
                    {QLatin1String(mode), QLatin1String(engineArgument(bench.config().engine)), location(bench), stop()});
    // Loops until a whole line is buffered, or until a wait of up to 60 s brings no data because
    // of a timeout or the child ending.
    while (!m_process.canReadLine() && m_process.waitForReadyRead(60000)) {
    }
    // A child that failed to open prints its error on the forwarded stderr instead, so this gives
    // false.
    return m_process.readLine().trimmed() == "ready";
}

bool PunchingStation::stopInto(benchmark::State& state)
{
    // Creating the empty file is the stop signal; the temporary QFile closes at the end of this
    // statement.
    QFile(stop()).open(QIODevice::WriteOnly);
    m_process.waitForFinished(60000);
    // start has already read the "ready" line, so what remains is the summary line.
    const QList<QByteArray> out = m_process.readAllStandardOutput().trimmed().split(' ');
    if (out.size() != 3)
        return false;
    state.counters["station_punches"] = out[0].toDouble();
    state.counters["station_failed"] = out[1].toDouble();
    state.counters["longest_wait_ms"] = out[2].toDouble();
    return true;
}
