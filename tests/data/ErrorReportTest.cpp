/*
 * Tests ErrorReport, which shows its boxes through a ScriptedPrompter, opens mail links through a
 * RecordingLauncher and can reset settings through DefaultsRestorer. The fixture seeds a settings
 * value, a Data L1 value, a location file in appDir and enabled maindata rows, and turns on the
 * clock audit, so each test can see what a report reset or left alone. AdminSession::userId
 * decides the path. With no user there is one plain box ending in the mail address. With a user
 * there is a second box asking to restore defaults, and Yes mails the report, restores this
 * station and writes an audit row. KioskLauncher is checked on its own at the end.
 */
#include "DatabaseTest.h"
#include "RecordingLauncher.h"
#include "ScriptedPrompter.h"
#include "core/AdminSession.h"
#include "core/Clock.h"
#include "core/Launcher.h"
#include "core/Options.h"
#include "core/Product.h"
#include "core/SettingsStore.h"
#include "data/AuditLog.h"
#include "data/DefaultsRestorer.h"
#include "data/ErrorReport.h"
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
        // The location file's lowercase content lets a restore be detected, since restore rewrites
        // it as "DBLocation:\r\n".
        QFile f(appDir() + "/KronvaleDT.DAT");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("dblocation:/srv/clock\r\n");
        f.close();
        exec("UPDATE maindata SET Enabled = 1");
        options.setOn(Opt::ClockAudit, true);
    }
    QByteArray locationFile() const
    {
        QFile f(appDir() + "/KronvaleDT.DAT");
        // A missing file reads as empty, which equals neither the seeded content nor the restored
        // one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int enabledRows() { return count("SELECT count(*) FROM maindata WHERE Enabled <> 0"); }

    SettingsStore settings;
    // Members are built in declaration order, so each comes after what it takes: rows needs db,
    // options needs settings and rows, audit needs db, options and clock, and report needs the
    // rest.
    MainDataRows rows{db};
    Options options{settings, &rows};
    // A fixed time keeps audit entries independent of when the test runs.
    ManualClock clock{QDateTime(QDate(2026, 12, 4), QTime(9, 0))};
    AuditLog audit{db, options, clock};
    ScriptedPrompter prompter;
    RecordingLauncher launcher;
    AdminSession session;
    DefaultsRestorer restorer{settings, appDir()};
    ErrorReport report{prompter, launcher, restorer, session, &audit};
};
CHRONIVO_ON_BOTH_ENGINES(ErrorReportTest);

// Whoever stands at the kiosk, Enter pressed on every box: the address as text, nothing started, nothing
// reset, on each report.
TEST_P(ErrorReportTest, BeforeAnyLoginEveryReportGivesTheAddressAndStartsOrResetsNothing)
{
    const int enabled = enabledRows();
    // The three report entry points; the start-failure report's return value is not checked.
    const std::function<void()> reports[] = {
        [&] { EXPECT_EQ(report.reportError(3021, "1", "Either BOF or EOF is True."), ErrorReport::Outcome::Continue); },
        [&] { EXPECT_EQ(report.reportInline(5, "Invalid procedure call"), ErrorReport::Outcome::Continue); },
        [&] { report.reportStartFailure(6, "The database cannot be opened.", QString()); },
    };
    for (const auto& run : reports) {
        prompter.boxes.clear();
        // Four Yes answers are queued so that any question asked would be answered Yes; still only
        // one box, which is not a question, may appear.
        prompter.answers = {true, true, true, true};
        run();
        ASSERT_EQ(prompter.boxes.size(), 1);
        EXPECT_FALSE(prompter.boxes[0].question);
        EXPECT_TRUE(prompter.boxes[0].text.endsWith(ErrorReport::mailAddress())) << prompter.boxes[0].text.toStdString();
    }
    EXPECT_TRUE(launcher.urls.isEmpty());
    EXPECT_EQ(settings.read("Main", "checkbox2"), "1");
    EXPECT_EQ(locationFile(), "dblocation:/srv/clock\r\n");
    EXPECT_EQ(enabledRows(), enabled);
    // No audit row may be written when nobody is logged in.
    EXPECT_EQ(count("SELECT count(*) FROM holddata"), 0);
}

TEST_P(ErrorReportTest, InASessionNoIsTheDefaultAndNoChangesNothing)
{
    session.userId = "boss";
    EXPECT_EQ(report.reportError(3021, "1", "Either BOF or EOF is True."), ErrorReport::Outcome::Continue);
    ASSERT_EQ(prompter.boxes.size(), 2);
    EXPECT_EQ(prompter.boxes[0].title, Product::title());
    // The first box opens with code, data and description, each on its own CRLF line, followed by
    // a blank line.
    EXPECT_TRUE(prompter.boxes[0].text.startsWith("3021\r\n1\r\nEither BOF or EOF is True.\r\n\r\nIf you continue"));
    EXPECT_EQ(prompter.boxes[1].text, "Do you want to restore the Default Settings?");
    // No answers are scripted in this test, and with the second box defaulting to No, nothing is
    // mailed or reset.
    EXPECT_TRUE(prompter.boxes[1].defaultNo);
    EXPECT_TRUE(launcher.urls.isEmpty());
    EXPECT_EQ(settings.read("Main", "checkbox2"), "1");
}

TEST_P(ErrorReportTest, InASessionYesMailsAnEncodedReportAndRestoresThisStationOnlyWithAnAuditEntry)
{
    session.userId = "boss";
    const int enabled = enabledRows();
    // Yes to both boxes, which ends the program after mailing and restoring.
    prompter.answers = {true, true};
    // A negative code and the characters &, % and ? must be percent-encoded in the mailto query so
    // the body decodes back exactly.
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
    // The restore rewrites the location file with an empty location.
    EXPECT_EQ(locationFile(), "DBLocation:\r\n");
    EXPECT_EQ(enabledRows(), enabled) << "the shared option rows are every station's";
    // One audit row names the logged-in user who restored the defaults.
    EXPECT_EQ(count("SELECT count(*) FROM holddata WHERE DataText = 'Default Settings restored by boss'"), 1);
}

TEST_P(ErrorReportTest, RestoringGoesOnWithoutALocationFile)
{
    // With the location file gone, restore must still clear the settings and write a new file.
    QFile::remove(appDir() + "/KronvaleDT.DAT");
    restorer.restore();
    EXPECT_FALSE(settings.contains("Data", "L1"));
    EXPECT_TRUE(QFile::exists(appDir() + "/KronvaleDT.DAT"));
}

TEST_P(ErrorReportTest, TheInlineReportMailsCodeAndDescriptionOnOneLine)
{
    session.userId = "boss";
    prompter.answers = {true};
    EXPECT_EQ(report.reportInline(5, "Invalid procedure call"), ErrorReport::Outcome::Continue);
    ASSERT_EQ(prompter.boxes.size(), 2);
    EXPECT_TRUE(prompter.boxes[0].text.startsWith("Invalid procedure call\r\n\r\nIf you continue to get this error"));
    ASSERT_EQ(launcher.urls.size(), 1);
    EXPECT_EQ(QUrlQuery(launcher.urls[0]).queryItemValue("body", QUrl::FullyDecoded),
              "Error Code: 5 Error Description: Invalid procedure call");
}

TEST(KioskLauncher, OpensNoLinkBeforeAnAdministratorLogsInButStartsTheStationsPrograms)
{
    RecordingLauncher inner;
    AdminSession session;
    KioskLauncher kiosk(inner, session);
    // Before login every URL is refused, a local file and a mailto alike, and none reaches the
    // inner launcher.
    EXPECT_FALSE(kiosk.openUrl(QUrl("file:///etc/passwd")));
    EXPECT_FALSE(kiosk.openUrl(QUrl("mailto:support@example.com")));
    EXPECT_TRUE(inner.urls.isEmpty());
    // Starting a program goes through even without a session.
    EXPECT_NE(kiosk.start("/usr/bin/true", {}), nullptr);
    session.userId = "boss";
    EXPECT_TRUE(kiosk.openUrl(QUrl("https://example.com/")));
    EXPECT_EQ(inner.urls.size(), 1);
}
