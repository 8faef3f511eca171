/*
 * Tests the main menu's guards on the database location, the scanner frame, on-screen options,
 * settings that fail to save, first-administrator input, options reloading, the autostart entry,
 * outside launches before a login, and network folder detection. Each parameterized test loads the
 * menu through the MainMenuTest fixture, drives widgets or frame slots directly, and checks the
 * outcome through the fixture's settings, options, notifier, prompter, launcher and database.
 * Widgets and frames exist only after form->load(), so every test calls it first. The last test
 * needs no form and checks DatabaseFolder alone.
 */
#include "MainMenuFixture.h"
#include "admin/AdminAccounts.h"
#include "admin/DatabaseFolder.h"
#include "core/Product.h"
#include "data/DatabaseLocation.h"
#include "data/DefaultsRestorer.h"
#include "data/ErrorReport.h"
#include "ui/HelpWindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {
// Creates or truncates the file at path and writes content to it; the tests use it to put a plain
// file where a folder or a database is expected.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}
}  // namespace

TEST_P(MainMenuTest, DbLocationRefusesUnusableFoldersAndTakesEffectOverTheLocationFile)
{
    // With this setting at "0", the assertion that follows expects load to stay in the menu rather
    // than hand over to the station; the other tests use the same pair.
    settings.write("Main", "checkboxstart", "0");
    ASSERT_EQ(form->load(), MainMenu::LoadResult::StayInMenu);
    // Captured before any attempt so that each refused folder can be shown to leave the stored
    // location untouched.
    const QString stored = settings.read("Main", "db");
    // "plain" is a file, so the second refused case names a path below a file, which can never
    // exist as a folder.
    writeFile(tempPath("plain"), "x");
    const QString foreign = tempPath("foreign");
    ASSERT_TRUE(QDir().mkpath(foreign));
    // The folder exists and holds a file at the database's own file name, but its content is not a
    // database, so only the database check can refuse it.
    writeFile(DatabaseLocation::databaseFile(foreign), "not a database at all");
    const struct {
        QString folder;
        const char* message;
    } refused[] = {{tempPath("missing"), "does not exist"},
                   {tempPath("plain") + "/below", "does not exist"},
                   {foreign, "is not a Chronivo database"}};
    // Each folder goes through the same text box and OK slot as a typed entry; the notifier's last
    // message must name the reason, and the setting must keep its earlier value.
    for (const auto& c : refused) {
        form->databaseFrames().m_location->setText(c.folder);
        form->databaseFrames().onLocationOk();
        EXPECT_TRUE(notifier.last().contains(c.message)) << notifier.last().toStdString();
        EXPECT_EQ(settings.read("Main", "db"), stored) << c.folder.toStdString();
    }

    // A location file naming a directory would win over the setting: it is rewritten too.
    writeFile(services.applicationDirectory + "/KronvaleDT.DAT", "other:line\r\nDBLocation:" + foreign.toUtf8() + "\r\n");
    const QString chosen = tempPath("chosen");
    ASSERT_TRUE(QDir().mkpath(chosen));
    form->databaseFrames().m_location->setText(chosen);
    form->databaseFrames().onLocationOk();
    EXPECT_EQ(settings.read("Main", "db"), chosen);
    // resolve reads both the location file and the setting, so getting chosen back proves the file
    // no longer points at the foreign folder.
    EXPECT_EQ(DatabaseLocation::resolve(services.applicationDirectory, settings), chosen);
    QFile location(services.applicationDirectory + "/KronvaleDT.DAT");
    ASSERT_TRUE(location.open(QIODevice::ReadOnly));
    EXPECT_EQ(location.readAll(), "other:line\r\nDBLocation:" + chosen.toUtf8() + "\r\n");
    // Beyond the stored values, the fixture's live connection must also have moved to the new
    // folder.
    EXPECT_EQ(connection.databaseDirectory, chosen);
}

TEST_P(MainMenuTest, ClosingTheScannerFrameWithoutItsProgramSwitchesScansOffForTheRun)
{
    addAdmin();
    settings.write("Main", "checkboxstart", "0");
    ASSERT_EQ(form->load(), MainMenu::LoadResult::StayInMenu);
    login();
    // The scanner location names a path that does not exist, so no scanner program can be found
    // there.
    options.setText(Opt::ScannerLocation, tempPath("no-scanner"));
    widget<QCheckBox>("CheckPrint")->click();
    ASSERT_TRUE(options.isOn(Opt::RequireFingerprint));
    // Closing the scanner frame turns the fingerprint option off and unchecks its box, yet the
    // stored value stays "1", so the switch lasts only for this run.
    form->optionFrames().onScannerClose();
    EXPECT_FALSE(options.isOn(Opt::RequireFingerprint));
    EXPECT_FALSE(widget<QCheckBox>("CheckPrint")->isChecked());
    EXPECT_EQ(settings.read("Main", "CheckboxPrint"), "1") << "not stored";
    // A reload of the menu must not bring the option back from the stored "1".
    ASSERT_EQ(form->load(), MainMenu::LoadResult::StayInMenu);
    EXPECT_FALSE(options.isOn(Opt::RequireFingerprint)) << "for the rest of the run";
    widget<QCheckBox>("CheckPrint")->click();
    EXPECT_TRUE(options.isOn(Opt::RequireFingerprint)) << "until the administrator turns it on again";
}

TEST_P(MainMenuTest, OnScreenSettingsAreEnabledOnlyInTheOnScreenMode)
{
    ASSERT_NE(form->load(), MainMenu::LoadResult::EndProgram);
    // These four widgets depend on the on-screen mode: disabled after load, enabled by
    // OptMessages4, and CheckHide disabled again by OptMessages2.
    const char* const dependent[] = {"OptMessages5", "OptMessages7", "CheckHide", "TextDisplayCount"};
    for (const char* name : dependent)
        EXPECT_FALSE(widget(name)->isEnabled()) << name;
    widget<QAbstractButton>("OptMessages4")->click();
    for (const char* name : dependent)
        EXPECT_TRUE(widget(name)->isEnabled()) << name;
    widget<QAbstractButton>("OptMessages2")->click();
    EXPECT_FALSE(widget("CheckHide")->isEnabled());
}

TEST_P(MainMenuTest, SettingsThatCannotBeSavedAreReportedOncePerRunOfFailures)
{
    addAdmin();
    settings.write("Main", "checkboxstart", "0");
    ASSERT_EQ(form->load(), MainMenu::LoadResult::StayInMenu);
    login();
    // The settings folder becomes a file: every write fails, also for root.
    const QString folder = configDir() + "/Chronivo";
    ASSERT_TRUE(QDir(folder).removeRecursively());
    writeFile(folder, "");
    // Three failing writes in a row; the assertion below expects them to produce one report, not
    // three.
    widget<QCheckBox>("Check22")->click();
    QTest::keyClicks(widget<QLineEdit>("TextFontName"), "Arial");
    widget<QCheckBox>("Check3")->click();
    EXPECT_TRUE(options.isOn(Opt::SpanishText)) << "the change still holds for this run";
    const auto reports = notifier.messages.filter("could not be saved");
    ASSERT_EQ(reports.size(), 1) << notifier.messages.join("|").toStdString();
    EXPECT_TRUE(reports.first().contains(folder)) << reports.first().toStdString();

    // Writes work again; the next failure is a new run of failures.
    ASSERT_TRUE(QFile::remove(folder));
    widget<QCheckBox>("Check3")->click();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    writeFile(folder, "");
    widget<QCheckBox>("Check3")->click();
    EXPECT_EQ(notifier.messages.filter("could not be saved").size(), 2);
}

TEST_P(MainMenuTest, FirstAdministratorBoxesHoldNoMoreThanTheirColumnsAndBlanksAreNoName)
{
    ASSERT_NE(form->load(), MainMenu::LoadResult::EndProgram);
    prompter.answers = {false};
    // Sixty characters typed; the query below finds the user stored under exactly fifty, so the
    // box keeps no more than its column holds.
    form->firstAdmin().m_userId->setText(QString(60, 'i'));
    form->firstAdmin().m_password->setText("pw-12345");
    form->firstAdmin().m_passwordAgain->setText("pw-12345");
    // The ten-thousand-character first name is also stored as fifty characters, shown by the
    // length query below.
    form->firstAdmin().m_firstName->setText(QString(10000, 'f'));
    // Spaces alone count as no last name, so the first OK is refused with the last-name message.
    form->firstAdmin().m_lastName->setText("   ");
    form->firstAdmin().onOk();
    EXPECT_EQ(notifier.last(), "Enter a Last Name and try again.");
    form->firstAdmin().m_lastName->setText("Lee");
    form->firstAdmin().onOk();
    EXPECT_TRUE(notifier.last().startsWith("Congratulations!")) << notifier.last().toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM usertable WHERE UserIDLogin = ?", {QString(50, 'i')}), 1);
    EXPECT_EQ(count("SELECT count(*) FROM usertable WHERE length(FirstName) = 50"), 1);

    // validate itself rejects a 51-character ID, so the limit also holds for callers that bypass
    // the form's boxes.
    AdminAccounts::NewAdmin tooLong{QString(51, 'x'), "pw", "pw", "A", "B"};
    EXPECT_FALSE(AdminAccounts::validate(tooLong).isEmpty());
    AdminAccounts::NewAdmin blank{"  ", "pw", "pw", "A", "B"};
    EXPECT_EQ(AdminAccounts::validate(blank), "Enter an Admin User ID and try again.");
}

TEST_P(MainMenuTest, ALoadChangesTheOptionsAsOneBurstAndAFailedReloadKeepsTheStationRunning)
{
    // The spy counts settled signals; a single load must produce exactly one, however many options
    // it changes.
    QSignalSpy settled(&options, &Options::settled);
    settings.write("Main", "checkboxstart", "0");
    ASSERT_EQ(form->load(), MainMenu::LoadResult::StayInMenu);
    EXPECT_EQ(settled.count(), 1);

    // The failed reload below runs only on the SQLite parameter.
    if (!sqlite())
        return;
    // The stored location names a folder that does not exist, so reopening the menu cannot load
    // the database.
    settings.write("Main", "db", tempPath("gone"));
    prompter.answers = {false, false};  // no mail, no restore
    // After the failed reload the program must not end; the station stays shown once and the menu
    // stays hidden.
    form->openMainMenu();
    EXPECT_EQ(programEnd.requests(), 0);
    EXPECT_EQ(station.shown, 1);
    EXPECT_FALSE(form->isVisible());
}

TEST_P(MainMenuTest, StartAtLoginWritesAndRemovesTheUsersAutostartEntry)
{
    addAdmin();
    settings.write("Main", "checkboxstart", "0");
    ASSERT_EQ(form->load(), MainMenu::LoadResult::StayInMenu);
    login();
    // The entry lives under the user's configuration folder in its autostart folder, so a click
    // can be checked by the file appearing or disappearing.
    const QString entry = configDir() + "/autostart/chronivo.desktop";
    auto* box = widget<QCheckBox>("CheckAutostart");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Start Chronivo when this user logs in");
    box->click();
    ASSERT_TRUE(QFile::exists(entry));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Exec="));
    EXPECT_EQ(settings.read("Main", "CheckAutostart"), "1");
    box->click();
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_EQ(settings.read("Main", "CheckAutostart"), "0");

    // A folder that cannot be made: reported, and the option stays off.
    ASSERT_TRUE(QDir(configDir() + "/autostart").removeRecursively());
    // The autostart folder is replaced by a file, so the entry's folder cannot be made; the click
    // must report this and leave both the option and the box off.
    writeFile(configDir() + "/autostart", "");
    box->click();
    EXPECT_TRUE(notifier.last().startsWith("The start at login could not be changed")) << notifier.last().toStdString();
    EXPECT_FALSE(options.isOn(Opt::Autostart));
    EXPECT_FALSE(box->isChecked());
}

// Before an administrator logs in, the kiosk starts no browser or mail program, whatever is pressed.
TEST_P(MainMenuTest, NothingOutsideStartsBeforeALogin)
{
    ASSERT_NE(form->load(), MainMenu::LoadResult::EndProgram);
    // Every question is answered Yes, so any offer to open a browser or a mail program would be
    // accepted if one were made.
    prompter.answers = {true, true, true, true};
    struct Launch {
        const char* what;
        std::function<void()> press;
    };
    const Launch launches[] = {
        {"the login's help, then its web link",
         [&] {
             form->login().m_help->click();
             auto* help = form->findChild<HelpWindow*>();
             ASSERT_NE(help, nullptr);
             // Emitting linkActivated stands in for a click on the link; the window must show the
             // address in its status text instead of opening it.
             emit help->m_webLink->linkActivated(Product::helpPage());
             EXPECT_TRUE(help->m_status->text().contains(Product::helpPage())) << "the address stays readable";
         }},
        {"a report's mail offer",
         [&] {
             DefaultsRestorer restorer(settings, services.applicationDirectory);
             ErrorReport(prompter, services.launcher, restorer, session).reportInline(5, QStringLiteral("Failed"));
         }},
        {"the first administrator frame's Exit", [&] { form->firstAdmin().m_exit->click(); }},
    };
    // The fakes are checked after each press, so the first entry that launches anything is named
    // in the failure.
    for (const Launch& l : launches) {
        l.press();
        EXPECT_TRUE(launcher.urls.isEmpty()) << l.what;
        EXPECT_TRUE(launcher.calls.isEmpty()) << l.what;
    }
}

TEST(DatabaseFolderKind, NetworkFileSystemsAreNamedAndLocalOnesAreNot)
{
    // Each file-system type is paired with the name the function must return; an empty name means
    // the type counts as local.
    const std::pair<unsigned long, const char*> types[] = {
        {0x6969UL, "NFS"}, {0x517BUL, "SMB/CIFS"}, {0xFF534D42UL, "SMB/CIFS"}, {0xFE534D42UL, "SMB/CIFS"},
        {0xEF53UL, ""},  // ext4
        {0x01021994UL, ""},  // tmpfs
    };
    for (const auto& [type, name] : types)
        EXPECT_EQ(DatabaseFolder::networkFileSystemOfType(type), QString::fromLatin1(name)) << type;
    // networkAdvice returns empty advice for a local folder; the test's temporary folder is
    // expected to be local.
    EXPECT_TRUE(DatabaseFolder::networkAdvice(QDir::tempPath()).isEmpty()) << "the test's own folder is local";
}
