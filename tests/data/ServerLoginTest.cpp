/*
 * Opens a PostgreSQL server as a role that needs a password, set by environment variables. A
 * refused login goes through DatabaseStartup::open, which asks a ScriptedLogin once and retries
 * with its answer. Other cases check that a password is passed whole, that an unreachable address
 * and a database without table rights fail in their own ways, and how a connection started by
 * openInBackground is taken by a later open, or dropped when the settings differ or its owner is
 * destroyed. Every test is skipped by SetUp when the server has no password role.
 */
#include "DatabaseTest.h"
#include "ScriptedLogin.h"
#include "data/DatabaseStartup.h"

namespace {
// The test server has a role that must give its password (CHRONIVO_TEST_PG_AUTH_USER / _PASSWORD).
ConnectionConfig passwordServer(const QString& password)
{
    // The password is taken as given, so tests can start from a wrong one and let the asker supply
    // the right one.
    ConnectionConfig config;
    config.engine = Engine::Postgres;
    config.server.address = qEnvironmentVariable("CHRONIVO_TEST_PG");
    config.server.database = QStringLiteral("postgres");
    config.server.user = qEnvironmentVariable("CHRONIVO_TEST_PG_AUTH_USER");
    config.server.password = password;
    return config;
}
}  // namespace

class ServerLoginTest : public FreshDirsTest {
protected:
    void SetUp() override
    {
        // Skips the test when no password role is named in the environment.
        CHRONIVO_NEED_SERVER(qEnvironmentVariableIsEmpty("CHRONIVO_TEST_PG_AUTH_USER"), "no password role on the test server");
    }
    // Read when the fixture is built, so it may be empty in a test that SetUp skips.
    const QString rightPassword = qEnvironmentVariable("CHRONIVO_TEST_PG_AUTH_PASSWORD");
};

TEST_F(ServerLoginTest, ARefusedLoginAsksOnceAndTriesTheTypedOne)
{
    Database db;
    ConnectionConfig config = passwordServer("wrong");
    ScriptedLogin asker;
    // Scripted before open, so the one prompt after the refusal answers with the right password.
    asker.answer = ServerLoginAsker::Login{config.server.user, rightPassword};
    ASSERT_EQ(DatabaseStartup::open(db, config, &asker), OpenStatus::Ok) << db.lastError().toStdString();
    // askedFor lists the user named at each prompt; exactly one entry means one ask, for the
    // configured role.
    EXPECT_EQ(asker.askedFor, QStringList{config.server.user});
    EXPECT_EQ(config.server.password, rightPassword) << "kept for the rest of the run";
}

TEST_F(ServerLoginTest, ACancelledOrWrongSecondLoginFailsWithoutAThirdTry)
{
    Database db;
    ConnectionConfig config = passwordServer("wrong");
    ScriptedLogin asker;
    // No answer is scripted yet, standing for a cancelled prompt, so the first open fails.
    EXPECT_EQ(DatabaseStartup::open(db, config, &asker), OpenStatus::AuthenticationFailed);
    asker.answer = ServerLoginAsker::Login{config.server.user, "still wrong"};
    EXPECT_EQ(DatabaseStartup::open(db, config, &asker), OpenStatus::AuthenticationFailed);
    // Two opens, one prompt each: a wrong second login does not lead to a third.
    EXPECT_EQ(asker.askedFor.size(), 2);
    EXPECT_FALSE(db.lastError().contains("still wrong")) << "the password is never shown";
}

TEST_F(ServerLoginTest, APasswordWithSeparatorsCannotChangeTheConnection)
{
    // The role's password holds ";", quotes and spaces; it is passed whole, never spliced.
    Database db;
    ConnectionConfig config = passwordServer(rightPassword);
    ASSERT_EQ(db.open(config), OpenStatus::Ok) << db.lastError().toStdString();
    // Spliced into a key='value' connection string, this tail would switch the database to
    // template1; passed whole, it is just a wrong password.
    config.server.password = rightPassword + "' dbname='template1";
    EXPECT_EQ(db.open(config), OpenStatus::AuthenticationFailed);
}

TEST_F(ServerLoginTest, AnUnreachableServerFails)
{
    Database db;
    ConnectionConfig config = passwordServer(rightPassword);
    // Port 1 on loopback takes no connections, so this is Failed rather than AuthenticationFailed,
    // and the error names the address.
    config.server.address = QStringLiteral("127.0.0.1:1");
    EXPECT_EQ(db.open(config), OpenStatus::Failed);
    EXPECT_TRUE(db.lastError().contains("127.0.0.1:1")) << db.lastError().toStdString();
}

TEST_F(ServerLoginTest, TablesThatCannotBeCreatedMakeTheServerUnusable)
{
    // A fresh database where the password role may not create tables.
    ScratchServerDatabase scratch;
    ASSERT_TRUE(scratch.ok());
    ConnectionConfig config = passwordServer(rightPassword);
    // The open itself succeeds; only countAdministrators finds that the role cannot create its
    // tables.
    config.server.database = scratch.settings().database;
    Database db;
    ASSERT_EQ(db.open(config), OpenStatus::Ok) << db.lastError().toStdString();
    const auto counted = DatabaseStartup::countAdministrators(db);
    EXPECT_EQ(counted.status, DatabaseStartup::CountStatus::ServerUnusable);
}

// The program opens its server on another thread while it builds its windows; the menu's open takes it.
TEST_F(ServerLoginTest, AServerOpenedInTheBackgroundIsTakenByTheNextOpenOfIt)
{
    ScratchServerDatabase scratch;
    ASSERT_TRUE(scratch.ok());
    ConnectionConfig config;
    config.engine = Engine::Postgres;
    config.server = scratch.settings();
    // The background connection takes this name plus "-background", which is what the check below
    // relies on.
    Database db(QStringLiteral("early"));
    db.openInBackground(config);
    // Same settings as the background open, so this open takes that connection instead of making a
    // new one.
    ASSERT_EQ(db.open(config), OpenStatus::Ok) << db.lastError().toStdString();
    EXPECT_EQ(db.connection().connectionName(), QStringLiteral("early-background")) << "not opened a second time";
    const auto answer = db.scalar(QStringLiteral("SELECT 41 + 1"));
    ASSERT_TRUE(answer.has_value()) << "usable from the thread that asked: " << db.lastError().toStdString();
    EXPECT_EQ(answer->toInt(), 42);
    EXPECT_TRUE(db.keepsOneOpen(QStringLiteral("clocktable"))) << "what the open made and found comes along";
}

TEST_F(ServerLoginTest, ARefusedLoginInTheBackgroundIsAskedForAsAtAnyOpen)
{
    Database db;
    ConnectionConfig config = passwordServer("wrong");
    // Started with a wrong password; the refusal must still reach the asker just as at a
    // foreground open.
    db.openInBackground(config);
    ScriptedLogin asker;
    asker.answer = ServerLoginAsker::Login{config.server.user, rightPassword};
    ASSERT_EQ(DatabaseStartup::open(db, config, &asker), OpenStatus::Ok) << db.lastError().toStdString();
    EXPECT_EQ(asker.askedFor, QStringList{config.server.user});
}

TEST_F(ServerLoginTest, ABackgroundOpenOfOtherSettingsIsDroppedAndLeavesNothingOpen)
{
    Database db(QStringLiteral("other"));
    // Opened as the password role, while the open below uses another user, so the background
    // connection is not taken.
    db.openInBackground(passwordServer(rightPassword));
    ConnectionConfig elsewhere = passwordServer(QString());
    elsewhere.server.user = qEnvironmentVariable("CHRONIVO_TEST_PG_USER");
    ASSERT_EQ(db.open(elsewhere), OpenStatus::Ok) << db.lastError().toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT current_user"))->toString(), elsewhere.server.user);
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("other-background")));
    {
        // Leaving this scope destroys gone while its background open may still run; its connection
        // must not outlive it.
        Database gone(QStringLiteral("gone"));
        gone.openInBackground(passwordServer(rightPassword));
    }
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("gone-background"))) << "waited for and closed with its owner";
}
