/*
 * Runs ServerSetup::createTables, the creation script behind "SQL DB Settings", against a scratch
 * PostgreSQL database. Results are read over a plain QPSQL driver connection rather than through
 * Database, because opening a Database would create the tables itself. One test checks that a
 * first run creates every table and option row and a second run adds nothing; the other checks
 * that unreachable servers come back as errors.
 */
#include "DatabaseTest.h"
#include "admin/ServerSetup.h"
#include "data/Schema.h"

#include <QSqlQuery>

// The creation script of "SQL DB Settings" against the real test server.
class ServerSetupTest : public FreshDirsTest {
protected:
    void SetUp() override
    {
        FreshDirsTest::SetUp();
        // Without a test server the test is skipped before a scratch database is made.
        CHRONIVO_NEED_SERVER(!ScratchServerDatabase::available(), "no PostgreSQL test server");
        scratch = std::make_unique<ScratchServerDatabase>();
        ASSERT_TRUE(scratch->ok());
    }
    void TearDown() override
    {
        // Removes the named driver connection so the next test adds it afresh with its own scratch
        // database.
        QSqlDatabase::removeDatabase(kConnection);
    }
    // Read on a plain driver connection: opening a Database would create the tables itself.
    int countOnServer(const QString& sql)
    {
        int result = -1;
        {
            QSqlDatabase db = QSqlDatabase::contains(kConnection)
                                  ? QSqlDatabase::database(kConnection)
                                  : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), kConnection);
            const ServerSettings& s = scratch->settings();
            db.setHostName(s.host());
            db.setPort(s.port());
            db.setDatabaseName(s.database);
            db.setUserName(s.user);
            // An already open connection is reused; -1 is returned when it cannot be opened, and
            // result stays -1 when the query fails or returns no row.
            if (!db.isOpen() && !db.open())
                return -1;
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                result = q.value(0).toInt();
        }
        return result;
    }
    // Our tables, besides the one that records the schema's version.
    int tables()
    {
        // Counts the public tables except schemaversion, the figure the test compares with
        // Schema::tableNames().size().
        return countOnServer(QStringLiteral(
            "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = 'public' AND table_name <> 'schemaversion'"));
    }
    static inline const QString kConnection = QStringLiteral("server-setup-check");
    std::unique_ptr<ScratchServerDatabase> scratch;
};

TEST_F(ServerSetupTest, CreatesEveryTableAndOptionRowOnceAndCanRunAgain)
{
    ASSERT_EQ(tables(), 0);
    // An empty string means the script succeeded.
    ASSERT_EQ(ServerSetup::createTables(scratch->settings()), QString());
    EXPECT_EQ(tables(), Schema::tableNames().size());
    // The option row count is kept so the second run can be shown to add none.
    const int rows = countOnServer(QStringLiteral("SELECT COUNT(*) FROM maindata"));
    EXPECT_GT(rows, 0);
    EXPECT_EQ(countOnServer(QStringLiteral("SELECT Version FROM schemaversion")), Schema::version());
    // A second "OK" (or a second station) finds the tables there and adds nothing.
    EXPECT_EQ(ServerSetup::createTables(scratch->settings()), QString());
    EXPECT_EQ(tables(), Schema::tableNames().size());
    EXPECT_EQ(countOnServer(QStringLiteral("SELECT COUNT(*) FROM maindata")), rows);
}

TEST_F(ServerSetupTest, AServerThatCannotBeReachedIsReportedNotTakenForSuccess)
{
    struct Case {
        const char* what;
        ServerSettings server;
    };
    // One case names a database that does not exist, the other a server address where nothing
    // listens.
    ServerSettings noDatabase = scratch->settings();
    noDatabase.database += QStringLiteral("_none");
    ServerSettings closedPort = scratch->settings();
    closedPort.address = QStringLiteral("127.0.0.1:1");
    const Case cases[] = {{"unknown database", noDatabase}, {"nothing listening", closedPort}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString error = ServerSetup::createTables(c.server);
        EXPECT_FALSE(error.isEmpty());
        // Each error names the address it tried, so a user can see which setting is wrong.
        EXPECT_TRUE(error.contains(c.server.address)) << error.toStdString();
    }
    EXPECT_EQ(tables(), 0) << "nothing created anywhere else";
}
