#include "DatabaseTest.h"
#include "RecordingLauncher.h"
#include "ScriptedPrompter.h"
#include "data/DefaultsRestorer.h"
#include "data/ErrorReport.h"
#include "core/Product.h"
#include "core/SettingsStore.h"
#include "data/MainDataRows.h"

#include <QDir>
#include <QFile>
#include <QUrlQuery>

class ErrorReportTest : public DatabaseTest {
protected:
    QString appDir() const { return dataDir() + "/app"; }
    void SetUp() override
    {
        DatabaseTest::SetUp();
        QDir().mkpath(appDir());
        settings.write("Main", "checkbox2", "1");
        settings.write("Data", "L1", "sa");
        QFile f(appDir() + "/KronvaleDT.DAT");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("dblocation:/srv/clock\r\n");
    }
    SettingsStore settings;
    ScriptedPrompter prompter;
    RecordingLauncher launcher;
};
CHRONIVO_ON_BOTH_ENGINES(ErrorReportTest);

TEST_P(ErrorReportTest, NoAndNoReportsAndChangesNothing)
{
    DefaultsRestorer restorer(settings, appDir(), &db);
    ErrorReport report(prompter, launcher, restorer);
    EXPECT_EQ(report.reportError(3021, "1", "Either BOF or EOF is True."), ErrorReport::Outcome::Continue);
    ASSERT_EQ(prompter.boxes.size(), 2);
    EXPECT_EQ(prompter.boxes[0].title, Product::title());
    EXPECT_TRUE(prompter.boxes[0].text.startsWith("3021\r\n1\r\nEither BOF or EOF is True.\r\n\r\nIf you continue"));
    EXPECT_EQ(prompter.boxes[1].text, "Do you want to restore the Default Settings?");
    EXPECT_TRUE(launcher.urls.isEmpty());
    EXPECT_EQ(settings.read("Main", "checkbox2"), "1");
}

TEST_P(ErrorReportTest, YesMailsAnEncodedReportAndRestoresEverything)
{
    exec("UPDATE maindata SET Enabled = 1");
    DefaultsRestorer restorer(settings, appDir(), &db);
    ErrorReport report(prompter, launcher, restorer);
    prompter.answers = {true, true};
    EXPECT_EQ(report.reportError(-2147467259, "1", "Disk & network: 50% lost?"), ErrorReport::Outcome::EndProgram);

    ASSERT_EQ(launcher.urls.size(), 1);
    const QUrl link = launcher.urls[0];
    EXPECT_EQ(link.scheme(), "mailto");
    EXPECT_EQ(link.path(), Product::supportEmail());
    const QUrlQuery query(link);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Chronivo Support");
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded),
              "Error Code:-2147467259\r\nError Data:1\r\nDisk & network: 50% lost?");

    EXPECT_FALSE(settings.contains("Main", "checkbox2"));
    EXPECT_FALSE(settings.contains("q", "u"));
    QFile f(appDir() + "/KronvaleDT.DAT");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "DBLocation:\r\n");
    EXPECT_EQ(count("SELECT count(*) FROM maindata WHERE Enabled <> 0"), 0);
}

TEST_P(ErrorReportTest, RestoringGoesOnWithoutAConnectionOrLocationFile)
{
    QFile::remove(appDir() + "/KronvaleDT.DAT");
    db.close();
    DefaultsRestorer restorer(settings, appDir(), &db);
    restorer.restore();
    EXPECT_FALSE(settings.contains("Data", "L1"));
    EXPECT_TRUE(QFile::exists(appDir() + "/KronvaleDT.DAT"));
}

TEST_P(ErrorReportTest, TheInlineReportMailsCodeAndDescriptionOnOneLine)
{
    DefaultsRestorer restorer(settings, appDir(), &db);
    ErrorReport report(prompter, launcher, restorer);
    prompter.answers = {true};
    report.reportInline(5, "Invalid procedure call");
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(prompter.boxes[0].text.startsWith("Invalid procedure call\r\n\r\nIf you continue to get this error"));
    ASSERT_EQ(launcher.urls.size(), 1);
    EXPECT_EQ(QUrlQuery(launcher.urls[0]).queryItemValue("body", QUrl::FullyDecoded),
              "Error Code: 5 Error Description: Invalid procedure call");
}
