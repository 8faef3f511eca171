#pragma once
#include "TestEnvironment.h"
#include "data/Database.h"

#include <gtest/gtest.h>

// A throwaway PostgreSQL database on the test server (CHRONIVO_TEST_PG="host:port", CHRONIVO_TEST_PG_USER).
class ScratchServerDatabase {
public:
    // Null settings when no test server is configured.
    static bool available();
    // Whether a missing server is a failure (the test command sets CHRONIVO_REQUIRE_PG=1) or a skip.
    static bool required();
    ScratchServerDatabase();
    ~ScratchServerDatabase();
    const ServerSettings& settings() const { return m_settings; }
    bool ok() const { return m_ok; }
    // An outage as the server's clients see it: every session ends (as at a restart) and new ones are
    // refused until connections are accepted again.
    bool endSessions();
    bool acceptConnections(bool accept);
    // The role then owns the database and may create its tables.
    bool setOwner(const QString& role);

private:
    ServerSettings m_settings;
    bool m_ok = false;
};

// A test that runs once on each engine, with an open Database on a fresh file or fresh server database.
class DatabaseTest : public FreshDirsTest, public testing::WithParamInterface<Engine> {
protected:
    void SetUp() override;
    void TearDown() override;
    // A configuration for the engine under test (the same database the fixture opened).
    ConnectionConfig config() const { return m_config; }
    bool sqlite() const { return GetParam() == Engine::Sqlite; }
    // Runs a statement and fails the test when it fails.
    void exec(const QString& sql, const QVariantList& values = {});
    int count(const QString& sql, const QVariantList& values = {});
    // Every row of a query; the test fails when the query does.
    QList<QSqlRecord> select(const QString& sql, const QVariantList& values = {});
    ScratchServerDatabase* server() const { return m_server.get(); }
    // The schema version the database records.
    int storedVersion();
    void storeVersion(int version);
    // As a database stood before the database gave a row written without its key its key.
    void dropKeyTriggers();

    Database db;

private:
    std::unique_ptr<ScratchServerDatabase> m_server;
    ConnectionConfig m_config;
};

std::string engineName(const testing::TestParamInfo<Engine>& info);

// In a SetUp or a test: when the test server lacks what it needs, a failure where the test command asks
// for a server (CHRONIVO_REQUIRE_PG=1), else a skip.
#define CHRONIVO_NEED_SERVER(missing, why)                     \
    do {                                                       \
        if (missing) {                                         \
            if (ScratchServerDatabase::required())             \
                FAIL() << why;                                 \
            GTEST_SKIP() << why;                               \
        }                                                      \
    } while (false)

// For its lifetime, records on a server carry the server's clock, as in the program, not the test's.
struct ServerClockStamps {
    ServerClockStamps() { Database::stampWithStationClockForTests(false); }
    ~ServerClockStamps() { Database::stampWithStationClockForTests(true); }
    ServerClockStamps(const ServerClockStamps&) = delete;
    ServerClockStamps& operator=(const ServerClockStamps&) = delete;
};

#define CHRONIVO_ON_BOTH_ENGINES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, testing::Values(Engine::Sqlite, Engine::Postgres), engineName)
// A behaviour of one engine only: the other never runs it, so a skip always means trouble.
#define CHRONIVO_ON_SQLITE(Suite) INSTANTIATE_TEST_SUITE_P(File, Suite, testing::Values(Engine::Sqlite), engineName)
#define CHRONIVO_ON_SERVER(Suite) INSTANTIATE_TEST_SUITE_P(Server, Suite, testing::Values(Engine::Postgres), engineName)

// Readable parameter names in test output.
inline void PrintTo(Engine engine, std::ostream* os)
{
    *os << (engine == Engine::Sqlite ? "Sqlite" : "Postgres");
}
