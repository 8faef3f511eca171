/*
 * Tests ServerPreparation on a PostgreSQL test server: it converts a database whose tables belong
 * to the login every station shares into one with an owner role, a station login and a login for
 * each administrator. ServerPreparationTest builds such an older database in SetUp and checks the
 * rights each login holds afterwards. PreparedMainMenuTest prepares the server and then loads the
 * main menu under the station login, checking how a menu login switches the connection.
 * PrepareServerWindowTest drives the same preparation through the "Prepare Server" dialog. Every
 * suite is skipped when no test server is available.
 */
#include "MainMenuFixture.h"
#include "admin/PrepareServerDialog.h"
#include "admin/ServerPreparation.h"
#include "data/SavedServerPassword.h"
#include "data/ServerRoles.h"
#include "employees/Employee.h"
#include "employees/EmployeeStore.h"

#include <QFile>

namespace {
// A database made by a station that logged in as the tables' owner, the way every server database was
// made before it could be prepared.
class ServerPreparationTest : public FreshDirsTest {
protected:
    void SetUp() override
    {
        FreshDirsTest::SetUp();
        // Without a test server the test is skipped before anything is created.
        CHRONIVO_NEED_SERVER(!ScratchServerDatabase::available(), "no PostgreSQL test server");
        scratch = std::make_unique<ScratchServerDatabase>();
        ASSERT_TRUE(scratch->ok());
        superuser = config(scratch->settings());
        // Only reads: the tables are the old login's to make.
        cluster.setOnlyReads(true);
        ASSERT_EQ(cluster.open(superuser), OpenStatus::Ok) << cluster.lastError().toStdString();
        legacy = superuser;
        // The old login is named after the scratch database, as are the _owner and _admin_ roles
        // checked below.
        legacy.server.user = scratch->settings().database + QStringLiteral("_legacy");
        legacy.server.password = QStringLiteral("old secret");
        // CREATEROLE is given because preparation creates logins; the refusal test below shows
        // that a login without it is turned away.
        ASSERT_TRUE(cluster.direct(QStringLiteral("CREATE ROLE %1 LOGIN CREATEROLE PASSWORD 'old secret'").arg(legacy.server.user)));
        ASSERT_TRUE(scratch->setOwner(legacy.server.user));
        // The legacy login opens the database as its owner, so the tables it makes belong to it.
        ASSERT_EQ(old.open(legacy), OpenStatus::Ok) << old.lastError().toStdString();
        // "boss" is an administrator created before preparation; his password "pw" is what
        // preparation and his later login use.
        ASSERT_TRUE(AdminAccounts(old).create({"boss", "pw", "pw", "B", "Oss"})) << old.lastError().toStdString();
        // A plain employee row with a value in SSNumber, used below to see which logins may read
        // or change it.
        ASSERT_TRUE(old.run(QStringLiteral("INSERT INTO usertable (UserIDLogin, SSNumber) VALUES ('ann', '123-45-6789')")));
    }
    static ConnectionConfig config(const ServerSettings& server)
    {
        ConnectionConfig c;
        c.engine = Engine::Postgres;
        c.server = server;
        return c;
    }
    // Copies the legacy configuration and replaces only the credentials, so the host and database
    // stay the same.
    ConnectionConfig as(const QString& user, const QString& password) const
    {
        ConnectionConfig c = legacy;
        c.server.user = user;
        c.server.password = password;
        return c;
    }
    QVariant rowOf(const QString& userId)
    {
        // Read by the superuser connection, so it works whatever rights the tested logins have; a
        // missing row gives an invalid QVariant.
        return cluster.scalar(QStringLiteral("SELECT ID FROM usertable WHERE UserIDLogin = ?"), {userId}).value_or(QVariant());
    }
    // Whether a login opens, checked by the server with SCRAM.
    OpenStatus opens(const QString& user, const QString& password)
    {
        // A fresh named connection for each probe, so no earlier session affects the outcome.
        Database probe(QStringLiteral("probe"));
        return probe.open(as(user, password));
    }
    // The administrator's login name comes from the database name and the row ID, so it can only
    // be computed once the row exists.
    QString adminLogin(const QString& userId) { return ServerRoles::adminLogin(legacy.server.database, rowOf(userId)); }

    std::unique_ptr<ScratchServerDatabase> scratch;
    ConnectionConfig superuser, legacy;
    Database cluster{QStringLiteral("cluster")};  // the suite's superuser, in the same database
    Database old{QStringLiteral("old")};
};

TEST_F(ServerPreparationTest, ConvertsTheDatabaseAndEachAdministratorGetsALoginOfTheirOwn)
{
    // Boss's user ID and password must match an existing administrator before anything is changed.
    const auto result = ServerPreparation::run(legacy.server, {"boss", "pw", "pw", "", ""}, false);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(QStringLiteral("belonged to the login ") + legacy.server.user))
        << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(QStringLiteral("has no rights on them any more")));
    // The new station password appears in the message, which is the one place it is shown.
    EXPECT_TRUE(result.message.contains(result.stationPassword));
    // The old login, which every station had, reads nothing and holds no owner rights.
    EXPECT_FALSE(old.run(QStringLiteral("SELECT SSNumber FROM usertable")));
    // The native error code is checked, so a refusal for any other reason than rights fails the
    // test.
    EXPECT_EQ(old.lastNativeCode(), QStringLiteral("42501"));
    // The old login is no longer a member of the owner role.
    EXPECT_FALSE(cluster.scalar(QStringLiteral("SELECT pg_has_role(?, ?, 'MEMBER')"),
                                {legacy.server.user, legacy.server.database + QStringLiteral("_owner")})
                     ->toBool());
    EXPECT_EQ(opens(result.stationLogin, result.stationPassword), OpenStatus::Ok);

    // The administrator's own login: their password, checked by the server; rights on the records, the
    // logs only added to.
    Database boss(QStringLiteral("boss"));
    // Boss's own login opens with his application password.
    ASSERT_EQ(boss.open(as(adminLogin("boss"), "pw")), OpenStatus::Ok) << boss.lastError().toStdString();
    EXPECT_TRUE(boss.preparedServer());
    EXPECT_FALSE(boss.stationLogin());
    // The server checks the password exactly; the same letters in capitals fail.
    EXPECT_EQ(opens(adminLogin("boss"), "PW"), OpenStatus::AuthenticationFailed);
    EXPECT_TRUE(boss.run(QStringLiteral("UPDATE usertable SET SSNumber = '987-65-4321' WHERE UserIDLogin = 'ann'")));
    EXPECT_TRUE(boss.run(QStringLiteral("INSERT INTO holddata (DataText, WhenCheck) VALUES ('x', now())")));
    const QString becomeOwner = QStringLiteral("SET ROLE %1_owner").arg(legacy.server.database);
    // Each of these statements must be refused with the same native code: changing or deleting log
    // rows, writing the journal directly, changing corrections, dropping a table, or taking the
    // owner role.
    for (const QString& sql : {QStringLiteral("UPDATE holddata SET DataText = 'y'"),
                               QStringLiteral("DELETE FROM holddata"),
                               QStringLiteral("DELETE FROM clockcorrections"),
                               QStringLiteral("INSERT INTO recordjournal (Action) VALUES ('Insert')"),
                               QStringLiteral("UPDATE recordjournal SET Action = 'Delete'"),
                               QStringLiteral("UPDATE clockcorrections SET AdminUser = 'z'"),
                               QStringLiteral("DROP TABLE payrules"), becomeOwner}) {
        EXPECT_FALSE(boss.direct(sql)) << sql.toStdString();
        EXPECT_EQ(boss.lastNativeCode(), QStringLiteral("42501")) << sql.toStdString() << ": " << boss.lastError().toStdString();
    }
    // The audit log is cleared through the owner's function alone, which leaves its chained entry.
    ASSERT_TRUE(boss.run(QStringLiteral("SELECT chronivo_clear_audit(CAST(? AS varchar))"), {QStringLiteral("boss")}))
        << boss.lastError().toStdString();
    const auto left = boss.rows(QStringLiteral("SELECT DataText, ChainPrev FROM holddata"));
    ASSERT_TRUE(left && left->size() == 1);
    EXPECT_TRUE(left->first().value(0).toString().startsWith(QStringLiteral("Audit cleared: "))) << left->first().value(0).toString().toStdString();
    // The one entry left keeps a chain value of 64 characters linking it to what came before.
    EXPECT_EQ(left->first().value(1).toString().size(), 64);

    // The employee editor makes, changes and drops administrators' logins with their rows.
    EmployeeStore store(boss);
    Employee second;
    second.setText("UserIDLogin", "second");
    second.adminLevel = Employee::administratorLevel();
    // Saving a new administrator with a password also creates the matching server login.
    ASSERT_EQ(store.save(second, QStringLiteral("pw2")), EmployeeStore::Saved::Ok) << boss.lastError().toStdString();
    EXPECT_EQ(opens(adminLogin("second"), "pw2"), OpenStatus::Ok);
    auto loaded = store.load(rowOf("second").toInt()).value();
    // Saving again with another password replaces the login's password: the old one fails and the
    // new one opens.
    ASSERT_EQ(store.save(loaded, QStringLiteral("pw3")), EmployeeStore::Saved::Ok);
    EXPECT_EQ(opens(adminLogin("second"), "pw2"), OpenStatus::AuthenticationFailed);
    EXPECT_EQ(opens(adminLogin("second"), "pw3"), OpenStatus::Ok);
    // Captured before the demotion; the login name depends only on the row, so it also names the
    // login after the row is deleted.
    const QString formerLogin = adminLogin("second");
    loaded.adminLevel = Employee::standardLevel();
    // Demoting with no password drops the login.
    ASSERT_EQ(store.save(loaded, std::nullopt), EmployeeStore::Saved::Ok) << boss.lastError().toStdString();
    EXPECT_NE(opens(formerLogin, "pw3"), OpenStatus::Ok) << "a former administrator keeps no login";
    loaded.adminLevel = Employee::administratorLevel();
    // Promoting again creates a login, and removing the row must drop it as well.
    ASSERT_EQ(store.save(loaded, QStringLiteral("pw4")), EmployeeStore::Saved::Ok);
    ASSERT_TRUE(store.remove(loaded.id)) << boss.lastError().toStdString();
    EXPECT_NE(opens(formerLogin, "pw4"), OpenStatus::Ok) << "nor does a deleted one";

    // Preparing again keeps the station login's password, unless asked.
    const auto again = ServerPreparation::run(legacy.server, {"boss", "pw", "pw", "", ""}, false);
    ASSERT_TRUE(again.ok) << again.message.toStdString();
    // An empty stationPassword means a second run left the station login's password as it was, and
    // the first one still opens.
    EXPECT_TRUE(again.stationPassword.isEmpty());
    EXPECT_EQ(opens(result.stationLogin, result.stationPassword), OpenStatus::Ok);
}

TEST_F(ServerPreparationTest, RefusesALoginThatCannotMakeLoginsAndAWrongAdministrator)
{
    // A login without CREATEROLE, so preparation cannot create the new logins.
    const QString plain = legacy.server.database + QStringLiteral("_plain");
    ASSERT_TRUE(cluster.direct(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'p'").arg(plain)));
    ServerSettings weak = legacy.server;
    weak.user = plain;
    weak.password = QStringLiteral("p");
    const auto refused = ServerPreparation::run(weak, {"boss", "pw", "pw", "", ""}, false);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.message.contains(QStringLiteral("may not create logins"))) << refused.message.toStdString();

    // The right owner login but a wrong administrator password must be refused as well.
    const auto wrong = ServerPreparation::run(legacy.server, {"boss", "nope", "nope", "", ""}, false);
    EXPECT_FALSE(wrong.ok);
    EXPECT_TRUE(wrong.message.contains(QStringLiteral("not those of an administrator"))) << wrong.message.toStdString();
    // Even this failure, reached part way through, must leave the old login outside the owner
    // role.
    EXPECT_FALSE(cluster.scalar(QStringLiteral("SELECT pg_has_role(?, ?, 'MEMBER')"),
                                {legacy.server.user, legacy.server.database + QStringLiteral("_owner")})
                     ->toBool())
        << "a prepare that failed half way leaves no owner rights behind";
}

// The main menu of a station on a prepared server.
class PreparedMainMenuTest : public MainMenuTest {
protected:
    void SetUp() override
    {
        MainMenuTest::SetUp();
        // If the base SetUp skipped the test or failed, nothing below may run.
        if (IsSkipped() || HasFatalFailure())
            return;
        addAdmin();
        // "other" is added before preparation, which makes a login only for the administrator
        // named in the run, boss.
        addAdmin("other", "pw");  // an administrator from before the server was prepared
        const auto result = ServerPreparation::run(config().server, {"boss", "pw", "pw", "", ""}, false);
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        stationLogin = result.stationLogin;
        // L1 holds the station login's name, and its password is saved through the keyring, so
        // load connects as the station.
        settings.write("Data", "L1", stationLogin);
        ASSERT_TRUE(SavedServerPassword(settings, services.applicationDirectory, keyring).save(result.stationPassword));
        ASSERT_NE(form->load(), MainMenu::LoadResult::EndProgram) << prompter.texts().join("|").toStdString();
        ASSERT_TRUE(db.stationLogin());
    }
    QString stationLogin;
};
CHRONIVO_ON_SERVER(PreparedMainMenuTest);

TEST_P(PreparedMainMenuTest, TheAdministratorWorksUnderTheirOwnLoginUntilShowClock)
{
    login();
    ASSERT_EQ(session.userId, QStringLiteral("boss")) << notifier.last().toStdString();
    // session_user on the server equals the configured user, so the connection truly changed
    // logins.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT session_user")).value().toString(), db.config().server.user);
    EXPECT_TRUE(db.config().server.user.startsWith(config().server.database + QStringLiteral("_admin_")));
    EXPECT_FALSE(db.stationLogin());
    EXPECT_TRUE(db.run(QStringLiteral("SELECT SSNumber FROM usertable")));
    // Show Clock clears the session and returns the connection to the station login, which may not
    // read SSNumber.
    form->login().m_showClock->click();
    EXPECT_TRUE(session.userId.isEmpty());
    EXPECT_EQ(db.config().server.user, stationLogin);
    EXPECT_TRUE(db.stationLogin());
    EXPECT_FALSE(db.run(QStringLiteral("SELECT SSNumber FROM usertable")));
}

TEST_P(PreparedMainMenuTest, AnAdministratorWithoutALoginOfTheirOwnIsToldAndStaysOut)
{
    // An administrator with no login of his own is told so, and the connection stays on the
    // station login.
    login("other", "pw");
    EXPECT_TRUE(notifier.last().contains(QStringLiteral("could not be used"))) << notifier.last().toStdString();
    EXPECT_TRUE(session.userId.isEmpty());
    EXPECT_EQ(db.config().server.user, stationLogin);
    EXPECT_TRUE(db.stationLogin());
}
}  // namespace

namespace {
// "Prepare Server" in SQL DB Settings of a station that still logs in as the tables' owner.
class PrepareServerWindowTest : public MainMenuTest {};
CHRONIVO_ON_SERVER(PrepareServerWindowTest);

TEST_P(PrepareServerWindowTest, ThisComputerKeepsTheStationLoginAndNeverTheOwners)
{
    addAdmin();
    ASSERT_NE(form->load(), MainMenu::LoadResult::EndProgram);
    login();
    DatabaseFrames& frames = form->databaseFrames();
    frames.m_prepareServer->click();
    PrepareServerDialog* dialog = frames.prepareDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // The owner's credentials are typed into the dialog; the test then checks that they are kept
    // nowhere.
    dialog->m_ownerUser->setText(config().server.user);
    dialog->m_ownerPassword->setText(QStringLiteral("owner secret"));
    dialog->m_adminUser->setText(QStringLiteral("boss"));
    dialog->m_adminPassword->setText(QStringLiteral("pw"));
    dialog->m_prepare->click();
    EXPECT_FALSE(dialog->isVisible());
    // The password boxes are emptied when the dialog closes.
    EXPECT_TRUE(dialog->m_ownerPassword->text().isEmpty()) << "nothing typed stays in the window";
    ASSERT_TRUE(notifier.last().startsWith(QStringLiteral("The server is prepared."))) << notifier.last().toStdString();
    const QString station = config().server.database + QStringLiteral("_station");
    // The settings now name the station login, made from the database name.
    EXPECT_EQ(settings.read("Data", "L1"), station);
    const QString password = SavedServerPassword(settings, services.applicationDirectory, keyring).read();
    EXPECT_FALSE(password.isEmpty());
    EXPECT_TRUE(notifier.last().contains(password)) << "shown once, for the other stations";
    // The raw settings file is searched so that the owner's password in no form is missed.
    QFile file(settings.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("owner secret"));
    ConnectionConfig stationLogin = config();
    stationLogin.server.user = station;
    stationLogin.server.password = password;
    // A separate connection with the saved station password must open and identify itself as a
    // station login.
    Database joined(QStringLiteral("joined"));
    ASSERT_EQ(joined.open(stationLogin), OpenStatus::Ok) << joined.lastError().toStdString();
    EXPECT_TRUE(joined.stationLogin());
}
}  // namespace
