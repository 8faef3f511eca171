/*
 * Runs each test either on SQLite in the fixture's data directory or on a fresh PostgreSQL
 * database on the test server. Scratch databases are created and dropped through one shared admin
 * connection to the server's postgres database, kept under its own connection name. SetUp opens
 * the Database on the chosen engine and creates the schema itself only for PostgreSQL. TearDown
 * closes the Database before the scratch database is dropped. The remaining helpers wrap Database
 * calls in test assertions.
 */
#include "DatabaseTest.h"

#include "data/UserIds.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

#include "data/Schema.h"

namespace {
const QString kAdminConnection = QStringLiteral("test_server_admin");

// An unset variable gives an empty address or user.
ServerSettings adminSettings()
{
    ServerSettings s;
    s.address = qEnvironmentVariable("CHRONIVO_TEST_PG");
    s.user = qEnvironmentVariable("CHRONIVO_TEST_PG_USER");
    s.database = QStringLiteral("postgres");
    return s;
}

// Registers the connection once and opens it on first use; it then stays open for later calls. A
// failing statement is logged with the driver's error and returns false.
bool adminExec(const QString& sql)
{
    if (!QSqlDatabase::contains(kAdminConnection)) {
        const ServerSettings s = adminSettings();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), kAdminConnection);
        db.setHostName(s.host());
        db.setPort(s.port());
        db.setUserName(s.user);
        db.setDatabaseName(s.database);
    }
    QSqlDatabase db = QSqlDatabase::database(kAdminConnection);
    if (!db.isOpen() && !db.open())
        return false;
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}
}  // namespace

bool ScratchServerDatabase::available()
{
    return !qEnvironmentVariableIsEmpty("CHRONIVO_TEST_PG");
}

bool ScratchServerDatabase::required()
{
    return qEnvironmentVariable("CHRONIVO_REQUIRE_PG") == QLatin1String("1");
}

ScratchServerDatabase::ScratchServerDatabase()
{
    // Static, so successive scratch databases of one process get the next number, for example
    // chronivo_t4242_0 and then chronivo_t4242_1. The atomic keeps the numbers distinct across
    // threads.
    static QAtomicInt counter;
    m_settings = adminSettings();
    // Names are ours alone: process id and a counter.
    m_settings.database = QStringLiteral("chronivo_t%1_%2")
                              .arg(QCoreApplication::applicationPid())
                              .arg(counter.fetchAndAddRelaxed(1));
    // The name goes into the statement unquoted. It holds only lowercase letters, digits and
    // underscores, so it is a plain identifier.
    m_ok = adminExec(QStringLiteral("CREATE DATABASE %1").arg(m_settings.database));
}

ScratchServerDatabase::~ScratchServerDatabase()
{
    // A database that was never created is not dropped, and its role cleanup is skipped too.
    if (!m_ok)
        return;
    // FORCE ends any sessions still connected so the drop does not fail on them. Roles whose names
    // start with the database name plus an underscore are then dropped. The ORDER BY puts false
    // before true, so names ending in _owner go last.
    adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_settings.database));
    // The logins a prepared database had are the cluster's: they go with it.
    adminExec(QStringLiteral("DO $$DECLARE r text; BEGIN FOR r IN SELECT rolname FROM pg_roles WHERE starts_with(rolname, "
                             "'%1_') ORDER BY rolname LIKE '%\\_owner' LOOP EXECUTE format('DROP ROLE %I', r); END LOOP; "
                             "END $$")
                  .arg(m_settings.database));
}

// Leaves out the admin connection's own backend, which is on the postgres database anyway.
bool ScratchServerDatabase::endSessions()
{
    return adminExec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '%1' "
                                    "AND pid <> pg_backend_pid()")
                         .arg(m_settings.database));
}

// With false, new connections are refused but open ones stay; endSessions is the call that ends
// those.
bool ScratchServerDatabase::acceptConnections(bool accept)
{
    return adminExec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS %2")
                         .arg(m_settings.database, accept ? QStringLiteral("true") : QStringLiteral("false")));
}

bool ScratchServerDatabase::setOwner(const QString& role)
{
    // The role name is inserted unquoted, so it has to be a plain identifier.
    return adminExec(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(m_settings.database, role));
}

std::string engineName(const testing::TestParamInfo<Engine>& info)
{
    return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
}

void DatabaseTest::SetUp()
{
    if (GetParam() == Engine::Postgres) {
        // On a skip or a failure the macro returns from SetUp, so no scratch database is created
        // without a server.
        CHRONIVO_NEED_SERVER(!ScratchServerDatabase::available(), "no PostgreSQL test server (set CHRONIVO_TEST_PG)");
        m_server = std::make_unique<ScratchServerDatabase>();
        ASSERT_TRUE(m_server->ok()) << "cannot create a scratch database";
        m_config.engine = Engine::Postgres;
        m_config.server = m_server->settings();
    } else {
        const QString dir = dataDir() + QStringLiteral("/db");
        QDir().mkpath(dir);
        m_config = ConnectionConfig::embedded(dir);
    }
    ASSERT_EQ(db.open(m_config, FileCreation::Allow), OpenStatus::Ok) << db.lastError().toStdString();
    // Only the server database gets its schema here; the SQLite file is left as open made it.
    if (GetParam() == Engine::Postgres) {
        ASSERT_TRUE(Schema::create(db)) << db.lastError().toStdString();
    }
}

void DatabaseTest::TearDown()
{
    // Closed before m_server's destructor drops the database it is connected to.
    db.close();
    m_server.reset();
}

void DatabaseTest::exec(const QString& sql, const QVariantList& values)
{
    ASSERT_TRUE(db.run(sql, values)) << sql.toStdString() << ": " << db.lastError().toStdString();
    // Rows written here stand for rows of an older station or a script, which carry no key: they get
    // theirs as the next open would give it.
    if (sql.contains(QLatin1String("UserIDLogin"), Qt::CaseInsensitive)) {
        // The check is a plain text match, so any statement naming UserIDLogin, selects included,
        // runs the fill.
        ASSERT_TRUE(UserIds::fillMissingKeys(db)) << db.lastError().toStdString();
    }
}

QList<QSqlRecord> DatabaseTest::select(const QString& sql, const QVariantList& values)
{
    // A failed query records a non-fatal failure and yields an empty list, so the test goes on.
    const auto rows = db.rows(sql, values);
    EXPECT_TRUE(rows.has_value()) << sql.toStdString() << ": " << db.lastError().toStdString();
    return rows.value_or(QList<QSqlRecord>());
}

int DatabaseTest::count(const QString& sql, const QVariantList& values)
{
    const auto value = db.scalar(sql, values);
    EXPECT_TRUE(value.has_value()) << sql.toStdString() << ": " << db.lastError().toStdString();
    // Returns -1 when the query fails.
    return value ? value->toInt() : -1;
}

int DatabaseTest::storedVersion()
{
    return count(sqlite() ? "PRAGMA user_version" : "SELECT Version FROM schemaversion");
}

void DatabaseTest::storeVersion(int version)
{
    ASSERT_TRUE(sqlite() ? db.direct(QStringLiteral("PRAGMA user_version = %1").arg(version))
                         : db.run("UPDATE schemaversion SET Version = ?", {version}))
        << db.lastError().toStdString();
}

void DatabaseTest::dropKeyTriggers()
{
    // Trigger names are the lowercased table name plus _key_fill, for example breaktable_key_fill.
    // PostgreSQL also needs "ON BreakTable", because its triggers belong to a table, while SQLite
    // drops a trigger by name alone.
    for (const char* table : {"usertable", "clocktable", "BreakTable"})
        ASSERT_TRUE(db.direct(QStringLiteral("DROP TRIGGER %1_key_fill%2")
                                  .arg(QString::fromLatin1(table).toLower(),
                                       sqlite() ? QString() : QStringLiteral(" ON ") + QLatin1String(table))))
            << db.lastError().toStdString();
}
