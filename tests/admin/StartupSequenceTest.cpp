#include "TestEnvironment.h"
#include "TestServices.h"
#include "admin/StartupSequence.h"

#include <QDir>
#include <QFile>

class StartupSequenceTest : public FreshDirsTest, protected UnopenedDatabase, protected TestServices {
protected:
    StartupSequenceTest() : TestServices(db, QDateTime(QDate(2024, 1, 1), QTime(8, 0))) {}
    void writeLocation(const QByteArray& line)
    {
        QFile f(services.applicationDirectory + "/KronvaleDT.DAT");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(line);
    }
};

TEST_F(StartupSequenceTest, AFreshStationCreatesItsDatabaseInTheApplicationDirectory)
{
    StartupSequence startup(services, nullptr);
    ASSERT_EQ(startup.run(), StartupSequence::Result::Ready) << prompter.texts().join("|").toStdString();
    EXPECT_TRUE(QFile::exists(services.applicationDirectory + "/KronvaleZKRV.qzd"));
    EXPECT_TRUE(services.applicationDirectory.startsWith(dataDir()));
    EXPECT_EQ(startup.administratorCount(), 0);
    EXPECT_TRUE(options.isOn(Opt::CheckStart));
    EXPECT_FALSE(options.isOn(Opt::Check30));
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_F(StartupSequenceTest, AMissingDatabaseDirectoryIsReportedAndTheRestoreOfferEndsTheProgram)
{
    writeLocation("DBLocation:/nonexistent/clock\r\n");
    settings.write("Main", "checkbox2", "1");
    prompter.answers = {false, true};  // no mail; yes, restore
    StartupSequence startup(services, nullptr);
    EXPECT_EQ(startup.run(), StartupSequence::Result::EndProgram);
    ASSERT_EQ(prompter.boxes.size(), 2);
    EXPECT_TRUE(prompter.boxes[0].text.contains("/nonexistent/clock")) << prompter.boxes[0].text.toStdString();
    EXPECT_EQ(prompter.boxes[1].text, "Do you want to restore the Default Settings?");
    EXPECT_FALSE(settings.contains("Main", "checkbox2"));
    // The next start falls back to the application directory.
    StartupSequence next(services, nullptr);
    EXPECT_EQ(next.run(), StartupSequence::Result::Ready);
}

TEST_F(StartupSequenceTest, AnUnreachableServerEndsTheProgramAfterTheReport)
{
    settings.write("Main", "checkbox20", "1");
    settings.write("Data", "L4", "127.0.0.1:1");
    settings.write("Data", "L3", "clock");
    StartupSequence startup(services, nullptr);
    EXPECT_EQ(startup.run(), StartupSequence::Result::EndProgram);
    ASSERT_FALSE(prompter.boxes.isEmpty());
    EXPECT_TRUE(prompter.boxes[0].text.contains("127.0.0.1:1"));
    EXPECT_EQ(settings.read("Main", "checkbox20"), "1") << "answered No to the restore";
}
