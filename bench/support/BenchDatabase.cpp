#include "BenchDatabase.h"

#include "data/Schema.h"
#include "data/UserIds.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <map>

namespace {
ServerSettings serverFromEnvironment(const QString& database)
{
    ServerSettings s;
    s.address = qEnvironmentVariable("CHRONIVO_TEST_PG");
    s.user = qEnvironmentVariable("CHRONIVO_TEST_PG_USER");
    s.database = database;
    return s;
}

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
            q.exec(QStringLiteral("SET client_min_messages = warning"));
            ok = q.exec(sql);
        }
        admin.close();
        if (!ok)
            return false;
    }
    QSqlDatabase::removeDatabase(name);
    return true;
}

// The filled databases of the run. runBenchmarks() empties it while the application (and with it Qt SQL's
// own globals) still exists: a database left to be destroyed at exit would close its connection after
// them and crash.
std::map<Engine, std::unique_ptr<BenchDatabase>>& filledDatabases()
{
    static std::map<Engine, std::unique_ptr<BenchDatabase>> databases;
    return databases;
}
}  // namespace

bool BenchDatabase::serverAvailable()
{
    return !qEnvironmentVariableIsEmpty("CHRONIVO_TEST_PG");
}

BenchDatabase::BenchDatabase(Engine engine)
    : m_db(engine == Engine::Sqlite ? QStringLiteral("bench-sqlite") : QStringLiteral("bench-server"))
{
    if (engine == Engine::Sqlite) {
        m_config = ConnectionConfig::embedded(m_dir.path());
    } else {
        if (!serverAvailable()) {
            m_error = QStringLiteral("no PostgreSQL server (CHRONIVO_TEST_PG)");
            return;
        }
        m_scratch = QStringLiteral("chronivo_bench_%1").arg(QCoreApplication::applicationPid());
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_scratch));
        if (!adminExec(QStringLiteral("CREATE DATABASE %1").arg(m_scratch))) {
            m_error = QStringLiteral("cannot create a scratch database");
            m_scratch.clear();
            return;
        }
        m_config.engine = Engine::Postgres;
        m_config.server = serverFromEnvironment(m_scratch);
    }
    m_ok = m_db.open(m_config, FileCreation::Allow) == OpenStatus::Ok && Schema::create(m_db);
    if (!m_ok)
        m_error = m_db.lastError();
}

BenchDatabase::~BenchDatabase()
{
    m_db.close();
    if (!m_scratch.isEmpty())
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_scratch));
}

BenchDatabase* BenchDatabase::filledOnce(Engine engine, const QStringList& fill, QString& error)
{
    auto& slot = filledDatabases()[engine];
    if (slot) {
        error = slot->error();
        return slot->ok() ? slot.get() : nullptr;
    }
    slot = std::make_unique<BenchDatabase>(engine);
    for (const QString& sql : fill)
        if (slot->ok() && !slot->db().direct(sql)) {
            slot->m_ok = false;
            slot->m_error = slot->db().lastError();
        }
    if (slot->ok() && !UserIds::fillMissingKeys(slot->db())) {
        slot->m_ok = false;
        slot->m_error = slot->db().lastError();
    }
    if (slot->ok())
        slot->db().direct(QStringLiteral("ANALYZE"));
    error = slot->error();
    return slot->ok() ? slot.get() : nullptr;
}

int runBenchmarks(int argc, char** argv)
{
    // Printing to PDF needs fonts, and fonts a GUI application; benchmarks run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    filledDatabases().clear();
    return 0;
}
