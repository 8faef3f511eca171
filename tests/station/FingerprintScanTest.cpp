/*
 * Tests FingerprintScan, which starts a scanner program with the user ID and then waits, through
 * Waiting and the station's clock, for the scanner to write its answer into the Scan/Data setting.
 * The fixtures write small shell scripts as scanners that edit that same settings file. A timer
 * advances the ManualClock, so waits measured in station seconds end quickly. Answers of 2 and 0
 * give Matched and NoMatch, and no answer gives NoMatch after the wait. A program that cannot
 * start gives NotStarted, and a pending mark that cannot be stored gives HandOverFailed before any
 * launch.
 */
#include "StationFakes.h"
#include "core/Launcher.h"
#include "station/FingerprintScan.h"
#include "station/StationWindow.h"

#include <QFile>
#include <QLineEdit>
#include <QLockFile>
#include <QTimer>
#include <QPushButton>

namespace {
// A scanner stand-in: the shell script body runs with the user ID as $1.
QString writeScanner(const QString& path, const QString& body)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    // The script edits the settings file the test's SettingsStore uses, found under
    // XDG_CONFIG_HOME.
    f.write("#!/bin/sh\nini=\"$XDG_CONFIG_HOME/Chronivo/Chronivo.ini\"\n");
    f.write(body.toUtf8());
    f.close();
    // Owner execute permission lets the launcher start the script directly.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// The sed only rewrites a Data line reading 1, so a scripted scanner answers only after the scan
// has stored 1 as its pending mark. The sleeps keep the process running on both sides of the
// write.
const QString kAnswer = QStringLiteral("sleep 0.2\nsed -i \"s/^Data=1\\$/Data=%1/\" \"$ini\"\nsleep 0.2\n");

class FingerprintScanTest : public FreshDirsTest {
protected:
    void SetUp() override
    {
        FreshDirsTest::SetUp();
        // A second of the station's clock passes every few milliseconds while the scan waits.
        QObject::connect(&ticks, &QTimer::timeout, &ticks, [this] { clock.advance(1); });
        ticks.start(5);
    }

    // These are declared above scanner, which is built from settings, launcher and waiting;
    // members initialize in declaration order, so they must stay above it.
    SettingsStore settings;
    ManualClock clock{QDateTime::currentDateTime()};
    Waiting waiting{clock, 5};
    SystemLauncher launcher;
    FingerprintScan scanner{settings, launcher, waiting};
    QTimer ticks;
};

TEST_F(FingerprintScanTest, TheScannersAnswerDecides)
{
    const struct {
        const char* answer;
        ScanResult expected;
    } cases[] = {{"2", ScanResult::Matched}, {"0", ScanResult::NoMatch}};
    for (const auto& c : cases) {
        const QString path = writeScanner(tempPath(QStringLiteral("scan%1").arg(QLatin1String(c.answer))),
                                          kAnswer.arg(QLatin1String(c.answer)));
        // The quote and space in the user ID reach the script unchanged, and afterwards the
        // setting holds the script's answer.
        EXPECT_EQ(scanner.scan(path, QStringLiteral("o'brien 7")), c.expected) << c.answer;
        EXPECT_EQ(settings.read(QStringLiteral("Scan"), QStringLiteral("Data")), QLatin1String(c.answer));
    }
}

TEST_F(FingerprintScanTest, ScannerThatExitsWithoutAnsweringIsAFailure)
{
    const QString path = writeScanner(tempPath(QStringLiteral("silent")), QStringLiteral("exit 0\n"));
    // The script exits with the pending mark still stored, which counts as no match. A path with
    // no program gives NotStarted instead.
    EXPECT_EQ(scanner.scan(path, QStringLiteral("7")), ScanResult::NoMatch);
    EXPECT_EQ(scanner.scan(tempPath(QStringLiteral("no-such-scanner")), QStringLiteral("7")), ScanResult::NotStarted);
}

TEST_F(FingerprintScanTest, UserIdIsTheOneArgument)
{
    RecordingLauncher recording;
    FingerprintScan recorded{settings, recording, waiting};
    *recording.exited = true;
    // The ID with a space and a semicolon arrives as a single argument, without shell splitting.
    recorded.scan(QStringLiteral("/opt/scan"), QStringLiteral("a b;c"));
    ASSERT_EQ(recording.calls.size(), 1);
    EXPECT_EQ(recording.calls.first().program, QStringLiteral("/opt/scan"));
    EXPECT_EQ(recording.calls.first().arguments, QStringList{QStringLiteral("a b;c")});
}

TEST_F(FingerprintScanTest, AnAnswerAfterTheScannerExitedStillCountsForTenSeconds)
{
    RecordingLauncher recording;
    *recording.exited = true;  // the scanner handed its work on and exited at once
    FingerprintScan handedOn{settings, recording, waiting};
    const QDateTime start = clock.now();
    // The answer arrives about 40 ms in, roughly eight station seconds at the fixture's rate,
    // inside the ten-second window.
    QTimer::singleShot(40, [&] { settings.write(QStringLiteral("Scan"), QStringLiteral("Data"), QStringLiteral("2")); });
    EXPECT_EQ(handedOn.scan(QStringLiteral("/opt/scan"), QStringLiteral("7")), ScanResult::Matched);

    const QDateTime second = clock.now();
    // The second scan does not see the earlier 2, because the stored answer is replaced before
    // waiting. With no new answer it gives NoMatch only after at least ten station seconds.
    EXPECT_EQ(handedOn.scan(QStringLiteral("/opt/scan"), QStringLiteral("7")), ScanResult::NoMatch);
    EXPECT_GE(second.secsTo(clock.now()), 10) << "the wait ends ten seconds after the exit";
    EXPECT_LT(start.secsTo(second), 10);
}

TEST_F(FingerprintScanTest, APendingMarkThatCannotBeWrittenEndsTheScanBeforeItStarts)
{
    // The previous scan's match is still stored, and another holder keeps the settings locked.
    ASSERT_TRUE(settings.write(QStringLiteral("Scan"), QStringLiteral("Data"), QStringLiteral("2")));
    // Holding the settings path plus .lock makes the store's write of the pending mark fail.
    QLockFile holder(settings.filePath() + QStringLiteral(".lock"));
    ASSERT_TRUE(holder.lock());
    RecordingLauncher recording;
    FingerprintScan blocked{settings, recording, waiting};
    EXPECT_EQ(blocked.scan(QStringLiteral("/opt/scan"), QStringLiteral("7")), ScanResult::HandOverFailed);
    EXPECT_TRUE(recording.calls.isEmpty());
}

class StationScanTest : public StationTest {};

TEST_P(StationScanTest, ClockInWaitsForTheScanner)
{
    addEmployee(QStringLiteral("7"));
    SystemLauncher real;
    // A window built on a SystemLauncher, so the scanner script really runs.
    Services withScanner{settings, options, db, connection, clock, prompter, real, keyring, help, programEnd, session, dataDir()};
    RecordingNotifier notifier;
    FakeMainMenu mainMenu;
    StationWindow f(withScanner, notifier, mainMenu);
    // Short wait steps keep the scan's polling quick in the test.
    f.waiting().setStepMs(5);
    options.setOn(Opt::RequireFingerprint, true);
    options.setText(Opt::ScannerLocation, writeScanner(tempPath(QStringLiteral("no")), kAnswer.arg(0)));
    f.m_userId->setText(QStringLiteral("7"));
    f.m_cardFrom->setText(QStringLiteral("x"));
    // A scan answering 0 rejects the punch: the message names the ID, both fields are cleared, the
    // button is enabled again and no clock row is written.
    f.m_clockIn->click();
    EXPECT_EQ(notifier.last(), QStringLiteral("The fingerprint scan did not confirm User ID 7. Place your finger on the scanner and try again."));
    EXPECT_TRUE(f.m_userId->text().isEmpty());
    EXPECT_TRUE(f.m_cardFrom->text().isEmpty());
    EXPECT_TRUE(f.m_clockIn->isEnabled());
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("7")), 0);

    // The same punch with a script answering 2 clocks in and writes one row.
    options.setText(Opt::ScannerLocation, writeScanner(tempPath(QStringLiteral("yes")), kAnswer.arg(2)));
    f.m_userId->setText(QStringLiteral("7"));
    f.m_clockIn->click();
    EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("You have been Clocked in at")));
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("7")), 1);
}

CHRONIVO_ON_BOTH_ENGINES(StationScanTest);
}  // namespace
