/*
 * Checks the main menu's option controls, and the frames and viewer reached from it, on both
 * engines. The first test walks Options::table(): for each entry it finds the widget by control
 * name, changes it, reads the value back through the options store and the settings, then changes
 * the store to see the widget follow. Later tests cover the questions and side effects some clicks
 * raise, the database location and server frames with their TLS choices, the audit viewer's date
 * range, deletion and verification, and the logging of a lowered record-keeping period.
 */
#include "MainMenuFixture.h"
#include "admin/DatabaseFrames.h"
#include "data/AuditViewer.h"
#include "data/CorrectionsLog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

namespace {
// Compares by content with qstrcmp, because the table's control names and these literals need not
// share pointers.
bool isOneOf(const char* control, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return qstrcmp(control, n) == 0; });
}
}  // namespace

TEST_P(MainMenuTest, EveryOptionIsOnScreenWithItsCaptionAndWritesThroughWhenClicked)
{
    addAdmin();
    settings.write("Main", "checkboxstart", "0");
    ASSERT_EQ(form->load(), MainMenu::LoadResult::StayInMenu);
    login();
    // Ten Yes answers are queued so that any click below that asks a question is accepted.
    prompter.answers = QList<bool>(10, true);

    for (const OptionDef& def : Options::table()) {
        const QString name = QString::fromLatin1(def.control);
        SCOPED_TRACE(name.toStdString());
        if (name == "CHourMin")  // the station's own switch
            continue;
        QWidget* w = form->control(name);
        ASSERT_NE(w, nullptr);
        if (def.kind == OptionKind::Text) {
            auto* edit = qobject_cast<QLineEdit*>(w);
            ASSERT_NE(edit, nullptr);
            if (isOneOf(def.control, {"Text9", "TextLocation", "Textq10", "Textq14", "Textq15", "Text3"}))
                continue;  // kept by their frame's OK
            // Typing writes at once to both the options store and the settings, under the entry's
            // section and key. Setting the store afterwards updates the box, so the binding runs
            // both ways.
            edit->setText("v-" + name);
            EXPECT_EQ(options.text(def.key), "v-" + name);
            EXPECT_EQ(settings.read(def.section, def.settingsKey), "v-" + name);
            options.setText(def.key, "back");
            EXPECT_EQ(edit->text(), "back");
            continue;
        }
        auto* button = qobject_cast<QAbstractButton*>(w);
        ASSERT_NE(button, nullptr);
        // Every button's caption must equal the table's caption.
        EXPECT_EQ(button->text(), QString::fromLatin1(def.caption));
        if (isOneOf(def.control, {"Option1", "Option2", "OptMessages8"}))
            continue;  // kept by "OK"; help only
        const bool before = options.isOn(def.key);
        if (def.kind == OptionKind::Choice && before)
            continue;  // an option button is chosen, not cleared
        button->click();
        EXPECT_EQ(options.isOn(def.key), !before);
        EXPECT_EQ(button->isChecked(), !before);
        // Shared options with a maindata ID above 1 are stored as that row's Enabled. Others with
        // a section store True/False for option buttons and 1/0 for the rest. An entry with
        // neither is checked only through the store.
        if (def.kind == OptionKind::Shared && def.mainDataId > 1) {
            EXPECT_EQ(count("SELECT Enabled FROM maindata WHERE ID = ?", {def.mainDataId}), before ? 0 : 1);
        } else if (def.section) {
            EXPECT_EQ(settings.read(def.section, def.settingsKey),
                      def.kind == OptionKind::Choice ? QString(before ? "False" : "True") : QString(before ? "0" : "1"));
        }
        // A change made elsewhere shows at once.
        if (def.kind != OptionKind::Choice) {
            // Restoring each value leaves the options as they were for the entries that follow.
            options.setOn(def.key, before);
            EXPECT_EQ(button->isChecked(), before);
        }
    }
}

TEST_P(MainMenuTest, ClickActionsAskTheirQuestionsButNotWhileLoading)
{
    addAdmin();
    settings.write("Main", "checkboxstart", "0");
    settings.write("Main", "checkbox127", "1");
    settings.write("Main", "Check9727", "1");
    // Check127 and Check9727 start on in the settings, and load() checks their boxes without
    // raising any question.
    ASSERT_EQ(form->load(), MainMenu::LoadResult::StayInMenu);
    EXPECT_TRUE(prompter.boxes.isEmpty());
    EXPECT_TRUE(widget<QCheckBox>("Check127")->isChecked());
    EXPECT_TRUE(widget<QCheckBox>("Check9727")->isChecked());
    login();

    auto* barcode = widget<QCheckBox>("Check127");
    barcode->click();  // off: no question
    prompter.answers = {false};
    // Turning it on asks; No leaves the box unchecked and stores 0.
    barcode->click();
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(prompter.boxes[0].text.endsWith("Would you like to enable this feature now?"));
    EXPECT_FALSE(barcode->isChecked());
    EXPECT_EQ(settings.read("Main", "checkbox127"), "0");

    auto* breaks = widget<QCheckBox>("Check9727");
    // Breaks are switched off, then on again; Yes enables break tracking and adds a note about the
    // report option.
    breaks->click();
    prompter.answers = {true};
    breaks->click();
    EXPECT_TRUE(prompter.boxes.last().text.startsWith("Would you like to enable the break buttons?\r\n\r\n"));
    EXPECT_EQ(notifier.messages.last(),
              "Note: To see the break times in the reports you need to select the break option records");
    EXPECT_TRUE(options.isOn(Opt::BreakTracking));

    auto* autoLogin = widget<QAbstractButton>("Check32");
    // After the click the box is unchecked, and a message ends with the note about auto login.
    autoLogin->click();
    EXPECT_FALSE(autoLogin->isChecked());
    EXPECT_TRUE(notifier.messages.last().endsWith(
        "** You do not need an auto login to use Chronivo 2.1, an auto login is only to auto login to your machine "
        "after the machine is restarted. **"));

    widget<QRadioButton>("OptMessages8")->click();
    EXPECT_TRUE(notifier.messages.last().startsWith("* A Standard Message box will not let you use the program"));

    // Check19 shows the Text8 box and hides the contact-support button; CheckHelp hides the login
    // frame's help.
    widget<QCheckBox>("Check19")->click();
    EXPECT_TRUE(shown(widget("Text8")));
    EXPECT_FALSE(shown(form->menuFrame().m_contactSupport));
    widget<QCheckBox>("CheckHelp")->click();
    EXPECT_FALSE(shown(form->login().m_help));

    // Check2 switches the policies on and, clicked again, off.
    widget<QCheckBox>("Check2")->click();
    EXPECT_TRUE(policies.areOn());
    widget<QCheckBox>("Check2")->click();
    EXPECT_FALSE(policies.areOn());

    // Stay on top applies to both the menu and the station window.
    widget<QCheckBox>("CheckOnTop")->click();
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(station.window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // A missing scanner program unchecks the box on screen but stores nothing.
    options.setText(Opt::ScannerLocation, tempPath("missing-scanner"));
    widget<QCheckBox>("CheckPrint")->click();
    EXPECT_TRUE(shown(form->optionFrames().m_scannerBox));
    form->optionFrames().onScannerClose();
    EXPECT_FALSE(widget<QCheckBox>("CheckPrint")->isChecked());
    // The stored value stays 1 even though the box on screen is cleared.
    EXPECT_EQ(settings.read("Main", "CheckboxPrint"), "1");
    EXPECT_FALSE(shown(form->optionFrames().m_scannerBox));
}

TEST_P(MainMenuTest, DatabaseFramesStoreTheLocationAndServerSettings)
{
    // No administrator is added: the database frames are reached straight after load(), without a
    // login.
    settings.write("Main", "checkboxstart", "0");
    ASSERT_EQ(form->load(), MainMenu::LoadResult::StayInMenu);
    form->menuFrame().m_databaseLocation->click();
    EXPECT_TRUE(shown(form->databaseFrames().m_locationBox));
    // A path ending in the file name the message warns about, written in a different case, is
    // still refused, and the stored folder keeps the configured directory.
    form->databaseFrames().m_location->setText("/srv/clock/kronvalezkrv.QZD");
    form->databaseFrames().onLocationOk();
    EXPECT_TRUE(notifier.messages.last().startsWith("You should not enter the KronvaleZKRV.qzd"));
    EXPECT_EQ(settings.read("Main", "db"), config().databaseDirectory);
    const QString folder = tempPath("srv") + "/";
    ASSERT_TRUE(QDir().mkpath(folder));
    form->databaseFrames().m_location->setText(folder);
    // An existing folder with a trailing slash is stored as typed, the toggle is unchecked and the
    // box closes.
    form->databaseFrames().onLocationOk();
    EXPECT_EQ(notifier.messages.last(), "You May have to restart chronivo for the settings to take effect.");
    EXPECT_EQ(settings.read("Main", "db"), folder);
    EXPECT_FALSE(form->menuFrame().m_databaseLocation->isChecked());
    EXPECT_FALSE(shown(form->databaseFrames().m_locationBox));
    // The stored folder and the connection are set back so that the rest of the test uses the
    // configured database.
    settings.write("Main", "db", config().databaseDirectory);
    connection.databaseDirectory = config().databaseDirectory;

    // "Save SQL Password" answered No forgets the password.
    settings.write("Sys", "WMemory", "XYZ");
    prompter.answers = {false};
    form->databaseFrames().m_savePassword->click();
    EXPECT_EQ(prompter.boxes.last().title, "Security Warning");
    EXPECT_FALSE(form->databaseFrames().m_savePassword->isChecked());
    // The stored password is emptied, not removed: reading with a default of unset still gives an
    // empty string.
    EXPECT_EQ(settings.read("Sys", "WMemory", "unset"), "");

    // The server frame needs a server, so SQLite stops here.
    if (sqlite())
        return;
    // "OK" stores the server settings and runs the creation script on that server.
    widget<QLineEdit>("Textq10")->setText(config().server.user);
    widget<QLineEdit>("Textq14")->setText(config().server.database);
    widget<QLineEdit>("Textq15")->setText(config().server.address);
    const int questions = prompter.boxes.size();
    // When the server accepts, OK asks nothing. It stores the database name under L3, empties the
    // saved password, pauses once for 1 and says a restart is needed.
    form->databaseFrames().onServerOk();
    EXPECT_EQ(prompter.boxes.size(), questions) << prompter.texts().join("|").toStdString();
    EXPECT_EQ(settings.read("Data", "L3"), config().server.database);
    EXPECT_EQ(settings.read("Sys", "WMemory"), "");
    EXPECT_EQ(pauses, QList<int>{1});
    EXPECT_EQ(notifier.messages.last(),
              "The settings are saved. Chronivo keeps running: close it and start it again for them to take effect.");

    // A server verified against a CA file chosen in the same frame; a CA that did not sign its certificate
    // refuses it, named with the reason, and the settings stay as typed for the next try.
    if (!qEnvironmentVariableIsEmpty("CHRONIVO_TEST_PG_CA")) {
        DatabaseFrames& frames = form->databaseFrames();
        // Choosing verify-full enables the CA box, and the stored result is read back through
        // ConnectionConfig::fromSettings.
        frames.m_tlsMode->setCurrentIndex(frames.m_tlsMode->findData("verify-full"));
        ASSERT_TRUE(frames.m_caFile->isEnabled());
        frames.m_caFile->setText(qEnvironmentVariable("CHRONIVO_TEST_PG_CA"));
        frames.onServerOk();
        EXPECT_EQ(prompter.boxes.size(), questions) << prompter.texts().join("|").toStdString();
        const ConnectionConfig stored = ConnectionConfig::fromSettings(settings, QString());
        EXPECT_EQ(stored.server.tls, TlsMode::VerifyFull);
        EXPECT_EQ(stored.server.caFile, qEnvironmentVariable("CHRONIVO_TEST_PG_CA"));

        frames.m_caFile->setText(qEnvironmentVariable("CHRONIVO_TEST_PG_OTHER_CA"));
        frames.onServerOk();
        ASSERT_EQ(prompter.boxes.size(), questions + 1);
        EXPECT_TRUE(prompter.boxes.last().text.contains("The server " + config().server.address + " was refused"))
            << prompter.boxes.last().text.toStdString();
    }
    // A mode stored by hand that is none of ours shows as stored, and "OK" refuses it rather than store
    // "prefer" in its place.
    {
        DatabaseFrames& frames = form->databaseFrames();
        settings.write("Data", "TlsMode", "verify_ful");
        frames.load();
        // load() shows the unknown stored mode as an extra entry instead of mapping it to a known
        // mode.
        EXPECT_EQ(frames.m_tlsMode->currentText(), "\"verify_ful\" is not a mode Chronivo knows: choose one");
        frames.onServerOk();
        EXPECT_EQ(notifier.messages.last(), "Choose how the connection uses TLS: \"verify_ful\" is not a mode Chronivo knows.");
        // The refusal leaves the stored text untouched.
        EXPECT_EQ(settings.read("Data", "TlsMode"), "verify_ful");
        frames.m_tlsMode->setCurrentIndex(frames.m_tlsMode->findData("require"));
        frames.load();
        // The unknown mode is still stored, because the new choice was never confirmed with OK,
        // yet loading again keeps a single entry for it: 4 in all.
        EXPECT_EQ(frames.m_tlsMode->count(), 4) << "the stored mode is offered once";
    }
    form->databaseFrames().onServerClear();
    // Reading with an unset default tells an emptied address apart from a missing one.
    EXPECT_EQ(settings.read("Data", "L4", "unset"), "");
    // Cleared, the settings are a new station's: TLS is required unless the administrator chooses otherwise.
    EXPECT_EQ(ServerSettings::storedTlsMode(settings), TlsMode::Require);
    EXPECT_EQ(form->databaseFrames().m_tlsMode->currentData().toString(), "require");
    // With require chosen, the CA box is disabled.
    EXPECT_FALSE(form->databaseFrames().m_caFile->isEnabled());
}

TEST_P(MainMenuTest, TheAuditViewerListsAndDeletesTheRecords)
{
    addAdmin();
    setRow(2, 1);
    settings.write("Main", "checkboxstart", "0");
    ASSERT_EQ(form->load(), MainMenu::LoadResult::StayInMenu);
    clock.advance(60);
    login();
    form->menuFrame().m_viewAudit->click();
    AuditViewer* viewer = form->auditViewer();
    ASSERT_TRUE(viewer->isVisible());
    // A first opening shows every record; the date boxes offer the last 30 days, with a calendar.
    EXPECT_TRUE(viewer->m_allDates->isChecked());
    EXPECT_FALSE(viewer->m_from->isEnabled());
    EXPECT_EQ(viewer->m_from->date(), clock.now().date().addDays(-30));
    EXPECT_TRUE(viewer->m_from->calendarPopup());
    EXPECT_EQ(viewer->m_run->text(), "Show");
    viewer->m_run->click();
    // The two records are the start and the login. The start is item 1, so the newer record is
    // listed first.
    ASSERT_EQ(viewer->m_entries->count(), 2);
    EXPECT_EQ(viewer->m_entries->item(1)->text(), "Time Clock Started at 12/25/2007 7:15:27 PM");
    EXPECT_TRUE(viewer->m_chains->text().startsWith("Audit Log: 2 entries, unchanged since they were written."))
        << viewer->m_chains->text().toStdString();

    viewer->m_allDates->setChecked(false);
    viewer->m_from->setDate(QDate(2007, 12, 26));
    viewer->m_to->setDate(QDate(2007, 12, 31));
    QTest::keyClick(viewer->m_to, Qt::Key_Return);  // Enter in a date box shows the range
    ASSERT_EQ(viewer->m_entries->count(), 1);
    // A range with no records shows one line saying so, and the From day is stored as text in the
    // settings.
    EXPECT_EQ(viewer->m_entries->item(0)->text(), "No audit records in this date range.");
    EXPECT_EQ(settings.read("OptionsCheck", "Text1"), "12/26/2007");
    viewer->m_from->setDate(QDate(2008, 1, 1));
    viewer->m_run->click();
    // A From day after the To day is refused with a message, and nothing is listed.
    EXPECT_EQ(notifier.messages.last(), "The range starts after it ends. Pick a From day on or before the To day.");
    viewer->close();
    viewer->open();
    EXPECT_FALSE(viewer->m_allDates->isChecked()) << "the range shown last comes back";
    EXPECT_EQ(viewer->m_to->date(), QDate(2007, 12, 31));

    prompter.answers = {false};
    // The question names the count and defaults to No; answered No, both records stay.
    viewer->m_deleteAll->click();
    EXPECT_EQ(prompter.boxes.last().text, "Are you sure that you want to delete all 2 Audit Records? An entry saying "
                                          "who deleted them takes their place.");
    EXPECT_TRUE(prompter.boxes.last().defaultNo);
    EXPECT_EQ(audit().size(), 2);
    prompter.answers = {true};
    viewer->m_deleteAll->click();
    // The clearing leaves its own entry, which the chain tells apart from entries removed silently.
    EXPECT_EQ(audit(), QStringList{"Audit cleared: 2 by boss"});
    EXPECT_TRUE(viewer->m_chains->text().startsWith("Audit Log: 1 entry, unchanged since they were written, after "
                                                    "the program's own clearing (Audit cleared: 2 by boss"))
        << viewer->m_chains->text().toStdString();
    // Verify switches to the verification tab, whose first line sums up the check.
    viewer->m_verify->click();
    EXPECT_EQ(viewer->TabPages->currentWidget(), viewer->m_verification);
    ASSERT_GT(viewer->m_verification->count(), 4);
    EXPECT_EQ(viewer->m_verification->item(0)->text(), "Every record and log entry is as the program wrote it.");
    EXPECT_TRUE(viewer->m_verify->isEnabled());
    // The clearing's entry changed: it is no longer the same, nor a clearing, so what it cut shows too.
    exec("UPDATE holddata SET DataText = 'Time Clock Started'");
    viewer->m_verify->click();
    // Two problems are found: the changed entry, and the clearing it no longer accounts for.
    EXPECT_EQ(viewer->m_verification->item(0)->text(),
              "2 problems found: the records or logs were changed outside the program.");

    // Closing the viewer while the menu is hidden brings the menu back.
    form->hide();
    viewer->close();
    EXPECT_FALSE(viewer->isVisible());
    EXPECT_TRUE(form->isVisible());
}

TEST_P(MainMenuTest, LoweringTheYearsRecordsAreKeptIsLogged)
{
    addAdmin();
    settings.write("Main", "checkboxstart", "0");
    ASSERT_EQ(form->load(), MainMenu::LoadResult::StayInMenu);
    login();
    auto* years = form->findChild<QLineEdit*>("TextKeepYears");
    ASSERT_TRUE(years);
    // 3 is the starting number of years.
    EXPECT_EQ(years->text(), "3");
    years->setText("2");
    emit years->editingFinished();
    // A second editingFinished with the same value logs nothing, so this step records one change.
    emit years->editingFinished();
    years->setText("two");  // no number: the default holds, and that is a change back
    emit years->editingFinished();
    const auto changes = CorrectionsLog(db).list(std::nullopt, std::nullopt).value();
    // The list is newest first: item 1 holds the change from 3 to 2, and item 0 the change back to
    // 3.
    ASSERT_EQ(changes.size(), 2);
    EXPECT_TRUE(CorrectionsLog::describe(changes[1]).endsWith(": Keep records for changed from 3 to 2 years by boss"));
    EXPECT_TRUE(CorrectionsLog::describe(changes[0]).endsWith(": Keep records for changed from 2 to 3 years by boss"));
    // Text that is not a number leaves the setting at 3.
    EXPECT_EQ(options.keptYears(), 3);
}
