/*
 * Makes the databases the benchmarks read, each with the schema made: an embedded file in a
 * temporary directory, or a scratch database created on a PostgreSQL server. filledOnce and
 * cachedOnce keep one filled database per engine and name for the whole run, so every benchmark
 * asking for the same pair shares it. cachedOnce also copies a filled embedded file to a cache,
 * which seeds later runs. bulkFill loads with the record tables' indexes dropped and remakes them
 * afterwards. runBenchmarks sets up the environment and an application, runs the benchmarks, and
 * destroys the kept databases before the application goes.
 */
#include "BenchDatabase.h"

#include <algorithm>

#include "core/HeapReuse.h"

#include "data/DatabaseLocation.h"
#include "data/Schema.h"
#include "data/UserIds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <ctime>
#include <map>

namespace {
// Server address and user come from the environment; only the database name changes between calls.
ServerSettings serverFromEnvironment(const QString& database)
{
    ServerSettings s;
    s.address = qEnvironmentVariable("CHRONIVO_TEST_PG");
    s.user = qEnvironmentVariable("CHRONIVO_TEST_PG_USER");
    s.database = database;
    return s;
}

// Runs one statement on the server's "postgres" database through a connection of its own. Returns
// true only when both the open and the statement succeed.
bool adminExec(const QString& sql)
{
    const QString name = QStringLiteral("bench_admin");
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        const ServerSettings s = serverFromEnvironment(QStringLiteral("postgres"));
        admin.setHostName(s.host());
        admin.setPort(s.port());
        admin.setUserName(s.user);
        admin.setDatabaseName(s.database);
        bool ok = admin.open();
        if (ok) {
            QSqlQuery q(admin);
            // Lowers the level of server messages sent back to the client. Its own result is not
            // checked.
            q.exec(QStringLiteral("SET client_min_messages = warning"));
            ok = q.exec(sql);
        }
        admin.close();
        if (!ok)
            return false;
    }
    // Placed after the block so the admin handle is destroyed before its connection name is
    // removed.
    QSqlDatabase::removeDatabase(name);
    return true;
}

// The filled databases of the run. runBenchmarks() empties it while the application (and with it Qt SQL's
// own globals) still exists: a database left to be destroyed at exit would close its connection after
// them and crash.
std::map<std::pair<Engine, QString>, std::unique_ptr<BenchDatabase>>& filledDatabases()
{
    // Made on first use. It is keyed by (engine, name), and the empty name is the slot filledOnce
    // uses when given no name.
    static std::map<std::pair<Engine, QString>, std::unique_ptr<BenchDatabase>> databases;
    return databases;
}

// Scratch databases on the server: one name per database of the run.
QString scratchName()
{
    // Process id plus a counter starting at 1: the second scratch database in process 4242 ends in
    // _4242_2.
    static int made = 0;
    return QStringLiteral("chronivo_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
}

QString cacheFile(const QString& name)
{
    // The directory comes from a build-time macro, and each fill has its own file, such as
    // year-of-records-1.qzd.
    return QStringLiteral(CHRONIVO_BENCH_CACHE "/%1.qzd").arg(name);
}
}  // namespace

bool BenchDatabase::serverAvailable()
{
    // True whenever the server variable is set at all; no connection is tried here.
    return !qEnvironmentVariableIsEmpty("CHRONIVO_TEST_PG");
}

// The object's address goes into the connection name, so two databases open at once never share a
// Qt connection.
BenchDatabase::BenchDatabase(Engine engine, const QString& seedFile)
    : m_db(engine == Engine::Sqlite ? QStringLiteral("bench-sqlite-%1").arg(quintptr(this))
                                    : QStringLiteral("bench-server-%1").arg(quintptr(this)))
{
    if (engine == Engine::Sqlite) {
        m_config = ConnectionConfig::embedded(m_dir.path());
        // A seed file is copied in as the database file before the open, so the open finds its
        // rows. An empty seed starts from a new file.
        if (!seedFile.isEmpty() && !QFile::copy(seedFile, DatabaseLocation::databaseFile(m_dir.path()))) {
            m_error = QStringLiteral("cannot copy %1").arg(seedFile);
            return;
        }
    } else {
        if (!serverAvailable()) {
            m_error = QStringLiteral("no PostgreSQL server (CHRONIVO_TEST_PG)");
            return;
        }
        m_scratch = scratchName();
        // Removes any database already under this name before creating it. The drop's own result
        // is ignored.
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_scratch));
        if (!adminExec(QStringLiteral("CREATE DATABASE %1").arg(m_scratch))) {
            m_error = QStringLiteral("cannot create a scratch database");
            // Cleared so the destructor drops nothing.
            m_scratch.clear();
            return;
        }
        m_config.engine = Engine::Postgres;
        m_config.server = serverFromEnvironment(m_scratch);
    }
    // m_ok needs both the open and the schema. Otherwise the database's last error is kept.
    m_ok = m_db.open(m_config, FileCreation::Allow) == OpenStatus::Ok && Schema::create(m_db);
    if (!m_ok)
        m_error = m_db.lastError();
}

BenchDatabase::~BenchDatabase()
{
    // Closed first, so this object's own connection is gone before the server database is dropped.
    m_db.close();
    if (!m_scratch.isEmpty())
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_scratch));
}

BenchDatabase* BenchDatabase::filledOnce(Engine engine, const QStringList& fill, QString& error)
{
    return filledOnce(engine, QString(), fill, error);
}

BenchDatabase* BenchDatabase::filledOnce(Engine engine, const QString& name, const QStringList& fill, QString& error)
{
    // operator[] makes an empty slot on first lookup. A failed slot stays failed: every later call
    // returns null with the same error, with no retry.
    auto& slot = filledDatabases()[{engine, name}];
    if (slot) {
        error = slot->error();
        return slot->ok() ? slot.get() : nullptr;
    }
    slot = std::make_unique<BenchDatabase>(engine);
    // Runs each statement only while all before it succeeded. The first failure keeps its message
    // and the rest are skipped.
    for (const QString& sql : fill)
        if (slot->ok() && !slot->db().direct(sql)) {
            slot->m_ok = false;
            slot->m_error = slot->db().lastError();
        }
    // Runs after the fill, over the rows the statements made.
    if (slot->ok() && !UserIds::fillMissingKeys(slot->db())) {
        slot->m_ok = false;
        slot->m_error = slot->db().lastError();
    }
    // The server gathers its statistics itself; no station runs ANALYZE on the embedded file.
    if (slot->ok() && slot->db().engine() == Engine::Postgres)
        slot->db().direct(QStringLiteral("ANALYZE"));
    error = slot->error();
    return slot->ok() ? slot.get() : nullptr;
}

BenchDatabase* BenchDatabase::cachedOnce(Engine engine, const QString& name, const QStringList& fill, QString& error)
{
    // The same map as filledOnce, so a name used by both shares one slot.
    auto& slot = filledDatabases()[{engine, name}];
    if (!slot) {
        const QString cached = cacheFile(name);
        // Only an embedded file is reused. The server database is filled anew on every run.
        const bool reuse = engine == Engine::Sqlite && QFile::exists(cached);
        slot = std::make_unique<BenchDatabase>(engine, reuse ? cached : QString());
        // When the cache is reused there is no fill and no copy, because the seed file already
        // holds the rows.
        if (slot->ok() && !reuse && slot->bulkFill(fill) && engine == Engine::Sqlite) {
            // Kept for later runs: written whole under a temporary name first.
            QDir().mkpath(QFileInfo(cached).path());
            // Removes a leftover .part so the copy can write it. The rename puts the cache in
            // place only once the copy is complete.
            QFile::remove(cached + QStringLiteral(".part"));
            if (QFile::copy(slot->db().databaseFilePath(), cached + QStringLiteral(".part")))
                QFile::rename(cached + QStringLiteral(".part"), cached);
        }
    }
    error = slot->error();
    return slot->ok() ? slot.get() : nullptr;
}

bool BenchDatabase::bulkFill(const QStringList& statements)
{
    Database& db = m_db;
    const bool lite = db.engine() == Engine::Sqlite;
    // Reads only the two record tables' indexes, leaving out those without sql and the server's
    // names ending in pkey. Each row holds the name in column 0 and the CREATE text in column 1.
    const auto indexes = db.rows(
        lite ? QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND "
                              "lower(tbl_name) IN ('clocktable', 'breaktable')")
             : QStringLiteral("SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = current_schema() AND "
                              "tablename IN ('clocktable', 'breaktable') AND indexname NOT LIKE '%pkey'"));
    // A failed lookup leaves ok false, so neither loop touches the empty optional.
    bool ok = indexes.has_value();
    for (qsizetype i = 0; ok && i < indexes->size(); ++i)
        ok = db.direct(QStringLiteral("DROP INDEX ") + indexes->at(i).value(0).toString());
    // A large page cache while loading and indexing; a station has the default one.
    ok = ok && (!lite || db.direct(QStringLiteral("PRAGMA cache_size = -400000")));
    // All statements run in one transaction. A failure skips the commit and every later step.
    ok = ok && db.beginWrite();
    for (qsizetype i = 0; ok && i < statements.size(); ++i)
        ok = db.direct(statements[i]);
    ok = ok && db.commit();
    // Remade from their stored definitions once the rows are in.
    for (qsizetype i = 0; ok && i < indexes->size(); ++i)
        ok = db.direct(indexes->at(i).value(1).toString());
    ok = ok && (!lite || db.direct(QStringLiteral("PRAGMA cache_size = -2000")));
    if (ok && !lite)
        ok = db.direct(QStringLiteral("ANALYZE"));
    // Any failing step marks the database failed with the last error, which cachedOnce then
    // reports.
    if (!ok) {
        m_ok = false;
        m_error = db.lastError();
    }
    return ok;
}

void prepareBenchEnvironment()
{
    // The heap as the program sets it up.
    HeapReuse::keepLargeBlocks();
    // Printing to PDF needs fonts, and fonts a GUI application; benchmarks run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Local times as a business sees them, with daylight saving (the programs started inherit it).
    if (qEnvironmentVariableIsEmpty("TZ")) {
        // tzset makes this process's C library read the new TZ as well.
        qputenv("TZ", "America/Chicago");
        tzset();
    }
}

int runBenchmarksInApplication(int argc, char** argv)
{
    // Initialize removes the arguments it recognises. Anything left over is reported and the run
    // returns 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Destroys every kept database here, which also drops each scratch server database.
    filledDatabases().clear();
    return 0;
}

int runBenchmarks(int argc, char** argv)
{
    prepareBenchEnvironment();
    // The environment is set first, so the platform and time zone are in place when the
    // application starts.
    QGuiApplication app(argc, argv);
    return runBenchmarksInApplication(argc, argv);
}

bool addBenchEmployees(Database& db, int count)
{
    // One insert per employee, from emp0 to emp(count − 1), with UserKey equal to the login. The
    // first failure returns false and leaves the earlier rows in place.
    for (int i = 0; i < count; ++i) {
        const QString login = QStringLiteral("emp%1").arg(i);
        if (!db.run(QStringLiteral("INSERT INTO usertable (UserIDLogin, UserKey, Disabled, DisplayText) VALUES (?, ?, 0, ?)"),
                    {login, login, QStringLiteral("Employee %1").arg(i)}))
            return false;
    }
    return true;
}

double percentileMs(QList<qint64> micros, double p)
{
    if (micros.isEmpty())
        return 0;
    // micros is a copy, so sorting it leaves the caller's list alone.
    std::sort(micros.begin(), micros.end());
    // The index is p × size rounded down and capped at the last element. With 10 samples, p = 0.5
    // picks the sixth smallest and p = 1 the largest. Dividing microseconds by 1000 gives ms.
    return micros[std::min<qsizetype>(micros.size() - 1, static_cast<qsizetype>(p * micros.size()))] / 1000.0;
}
