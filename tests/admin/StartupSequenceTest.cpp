/*
 * Tests StartupSequence::run, which finds and opens the station's database at program start and
 * answers Ready, Offline or EndProgram. Each test sets up the location file, settings entries,
 * files and the fake prompter's answers, then checks the result, the boxes shown and what was
 * created. The fixture gives fresh directories, a database not yet opened and TestServices set to
 * a fixed time. Server tests also pass a ScriptedLogin, which stands in for the box that asks for
 * a login.
 */
#include "TestEnvironment.h"
#include "DatabaseTest.h"
#include "ScriptedLogin.h"
#include "TestServices.h"
#include "admin/StartupSequence.h"

#include <QDir>
#include <QFile>

class StartupSequenceTest : public FreshDirsTest, protected UnopenedDatabase, protected TestServices {
protected:
    StartupSequenceTest() : TestServices(db, QDateTime(QDate(2024, 1, 1), QTime(8, 0))) {}
    // Replaces the location file in the application directory with the given bytes.
    void writeLocation(const QByteArray& line)
    {
        QFile f(services.applicationDirectory + "/KronvaleDT.DAT");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(line);
    }
};

TEST_F(StartupSequenceTest, AFreshStationCreatesItsDatabaseInTheApplicationDirectory)
{
    // No login asker is passed; the server login test below passes a ScriptedLogin instead.
    StartupSequence startup(services, nullptr);
    ASSERT_EQ(startup.run(), StartupSequence::Result::Ready) << prompter.texts().join("|").toStdString();
    EXPECT_TRUE(QFile::exists(services.applicationDirectory + "/KronvaleZKRV.qzd"));
    // The application directory lies under the test's data directory, so the new database never
    // lands outside the test.
    EXPECT_TRUE(services.applicationDirectory.startsWith(dataDir()));
    EXPECT_EQ(startup.administratorCount(), 0);
    EXPECT_TRUE(options.isOn(Opt::LaunchAtStart));
    EXPECT_FALSE(options.isOn(Opt::ClockAudit));
    // A fresh station opens without showing a single box.
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(StartupSequenceTest, AMissingDatabaseDirectoryIsReportedAndNothingIsResetBeforeALogin)
{
    writeLocation("DBLocation:/nonexistent/clock\r\n");
    settings.write("Main", "checkbox2", "1");
    // Yes is the answer to every box, so a reset or launch offered before a login would be
    // accepted and show up in the checks below.
    prompter.answers = {true, true, true};  // Enter on every box
    StartupSequence startup(services, nullptr);
    EXPECT_EQ(startup.run(), StartupSequence::Result::EndProgram);
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(prompter.boxes[0].text.contains("/nonexistent/clock")) << prompter.boxes[0].text.toStdString();
    EXPECT_EQ(settings.read("Main", "checkbox2"), "1");
    EXPECT_TRUE(launcher.urls.isEmpty());
    // A second start fails the same way, because startup does not rewrite the location file.
    StartupSequence next(services, nullptr);
    EXPECT_EQ(next.run(), StartupSequence::Result::EndProgram) << "the location stays as the administrator set it";
}

TEST_F(StartupSequenceTest, AnUnreachableServerEndsTheProgramAfterTheReport)
{
    // Server mode with a database name and an address where nothing listens.
    settings.write("Main", "checkbox20", "1");
    settings.write("Data", "L4", "127.0.0.1:1");
    settings.write("Data", "L3", "clock");
    StartupSequence startup(services, nullptr);
    EXPECT_EQ(startup.run(), StartupSequence::Result::EndProgram);
    ASSERT_FALSE(prompter.boxes.isEmpty());
    EXPECT_TRUE(prompter.boxes[0].text.contains("127.0.0.1:1"));
    EXPECT_EQ(settings.read("Main", "checkbox20"), "1") << "answered No to the restore";
}

TEST_F(StartupSequenceTest, AStationThatHasPunchedOnTheServerStartsOfflineWithTheOptionsItLastRead)
{
    settings.write("Main", "checkbox20", "1");
    settings.write("Data", "L4", "127.0.0.1:1");
    settings.write("Data", "L3", "clock");
    // An empty punch journal marks this station as one that has punched on the server.
    QFile journal(services.applicationDirectory + "/punch-journal.sqlite");
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.close();
    // Never read from the server: nothing to punch by.
    EXPECT_EQ(StartupSequence(services, nullptr).run(), StartupSequence::Result::EndProgram);
    // The copy lists enabled options by their labels separated by "|"; with it present the station
    // starts offline with those options on.
    settings.write("SharedOptionsCopy", "Enabled", "Password Clock In / Out|Enable Audit");
    prompter.boxes.clear();
    EXPECT_EQ(StartupSequence(services, nullptr).run(), StartupSequence::Result::Offline);
    EXPECT_TRUE(prompter.boxes.isEmpty()) << "an unattended station is not held by a box";
    EXPECT_TRUE(options.isOn(Opt::PasswordToClock));
    EXPECT_TRUE(options.isOn(Opt::ClockAudit));
}

TEST_F(StartupSequenceTest, AMainMenuReloadNeverRecreatesAVanishedDatabase)
{
    const QString path = services.applicationDirectory + "/KronvaleZKRV.qzd";
    ASSERT_EQ(StartupSequence(services, nullptr).run(), StartupSequence::Result::Ready);
    // The database made by the first run is deleted, so the second run must report it rather than
    // recreate it.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(StartupSequence(services, nullptr).run(), StartupSequence::Result::EndProgram);
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_FALSE(prompter.boxes.isEmpty());
    EXPECT_TRUE(prompter.boxes[0].text.startsWith("The database file " + path + " was not found."))
        << prompter.boxes[0].text.toStdString();
}

// A directory named by the location file or the settings that holds no database yet.
struct ConfiguredCase {
    const char* name;
    bool fromLocationFile;
    bool answerYes;
};
// Lets gtest print a case by its name in failure messages.
void PrintTo(const ConfiguredCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConfiguredDirectoryTest : public StartupSequenceTest, public testing::WithParamInterface<ConfiguredCase> {};

INSTANTIATE_TEST_SUITE_P(Answers, ConfiguredDirectoryTest,
                         testing::Values(ConfiguredCase{"file_yes", true, true}, ConfiguredCase{"file_no", true, false},
                                         ConfiguredCase{"settings_yes", false, true},
                                         ConfiguredCase{"settings_no", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ConfiguredDirectoryTest, AsksBeforeCreatingADatabaseThere)
{
    const QString dir = tempPath("share");
    ASSERT_TRUE(QDir().mkpath(dir));
    // The empty folder is named either by the location file or by the settings, the two places
    // startup takes a location from.
    if (GetParam().fromLocationFile)
        writeLocation("DBLocation:" + dir.toUtf8() + "\r\n");
    else
        settings.write("Main", "db", dir);
    prompter.answers = {GetParam().answerYes};
    const auto result = StartupSequence(services, nullptr).run();

    ASSERT_FALSE(prompter.boxes.isEmpty());
    EXPECT_EQ(prompter.boxes[0].text, "No Chronivo database was found in " + dir + ". Create a new empty database there?");
    // The box is a question whose default is No, so pressing Enter never creates a database.
    EXPECT_TRUE(prompter.boxes[0].question && prompter.boxes[0].defaultNo);
    EXPECT_EQ(QFile::exists(dir + "/KronvaleZKRV.qzd"), GetParam().answerYes);
    // The database is never created in the application directory instead.
    EXPECT_FALSE(QFile::exists(services.applicationDirectory + "/KronvaleZKRV.qzd"));
    if (GetParam().answerYes) {
        EXPECT_EQ(result, StartupSequence::Result::Ready) << prompter.texts().join("|").toStdString();
        EXPECT_EQ(prompter.boxes.size(), 1);
        return;
    }
    EXPECT_EQ(result, StartupSequence::Result::EndProgram);
    // Answering No ends the program after a second box saying the database file was not found.
    ASSERT_GE(prompter.boxes.size(), 2);
    EXPECT_TRUE(prompter.boxes[1].text.startsWith("The database file " + dir + "/KronvaleZKRV.qzd was not found."))
        << prompter.boxes[1].text.toStdString();
}

TEST_F(StartupSequenceTest, AConfiguredDirectoryWithADatabaseOpensWithoutAsking)
{
    const QString dir = tempPath("share");
    ASSERT_TRUE(QDir().mkpath(dir));
    {
        Database other(QStringLiteral("other"));
        ASSERT_EQ(other.open(ConnectionConfig::embedded(dir), FileCreation::Allow), OpenStatus::Ok);
    }
    settings.write("Main", "db", dir);
    EXPECT_EQ(StartupSequence(services, nullptr).run(), StartupSequence::Result::Ready);
    EXPECT_TRUE(prompter.boxes.isEmpty()) << prompter.texts().join("|").toStdString();
}

TEST_F(StartupSequenceTest, ADatabaseWithTwoOpenRecordsOfAnEmployeeStartsAndSaysWhose)
{
    ASSERT_EQ(StartupSequence(services, nullptr).run(), StartupSequence::Result::Ready);
    // Dropping this index lets the next loop store two open records for one employee.
    ASSERT_TRUE(db.direct("DROP INDEX clocktable_one_open"));
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(db.run("INSERT INTO clocktable (UserIDLogin, UserKey, ClockedIn) VALUES ('o''hara', 'o''hara', ?)",
                           {db.instant(QDateTime(QDate(2024, 1, 1), QTime(7, 0)))}));
    prompter.boxes.clear();
    EXPECT_EQ(StartupSequence(services, nullptr).run(), StartupSequence::Result::Ready);
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(prompter.boxes[0].text.contains("more than one open clock record (clocked in, not out): o'hara."))
        << prompter.boxes[0].text.toStdString();
}

TEST_F(StartupSequenceTest, AServerLoginTypedAtStartIsKeptWhileTheSettingsNameTheSameServer)
{
    // The role and its password come from the environment; without them the test is skipped.
    const QString user = qEnvironmentVariable("CHRONIVO_TEST_PG_AUTH_USER");
    CHRONIVO_NEED_SERVER(user.isEmpty(), "no password role on the test server");
    ScratchServerDatabase scratch;
    ASSERT_TRUE(scratch.ok() && scratch.setOwner(user));
    settings.write("Main", "checkbox20", "1");
    settings.write("Data", "L1", user);
    settings.write("Data", "L3", scratch.settings().database);
    // No password is stored, so startup has to ask the ScriptedLogin for one.
    settings.write("Data", "L4", scratch.settings().address);  // no stored password
    ScriptedLogin login;
    login.answer = ServerLoginAsker::Login{user, qEnvironmentVariable("CHRONIVO_TEST_PG_AUTH_PASSWORD")};

    ASSERT_EQ(StartupSequence(services, &login).run(), StartupSequence::Result::Ready)
        << prompter.texts().join("|").toStdString();
    EXPECT_EQ(login.askedFor.size(), 1);
    // With no answer the asker behaves as Cancel, so a second question would end the program.
    login.answer.reset();  // Cancel, should it ask again
    ASSERT_EQ(StartupSequence(services, &login).run(), StartupSequence::Result::Ready)
        << prompter.texts().join("|").toStdString();
    EXPECT_EQ(login.askedFor.size(), 1) << "the main menu reloads without asking";

    // Another database on the settings is not given the login typed for this one.
    settings.write("Data", "L3", "postgres");
    EXPECT_EQ(StartupSequence(services, &login).run(), StartupSequence::Result::EndProgram);
    EXPECT_EQ(login.askedFor.size(), 2);
}
