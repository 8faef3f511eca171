/*
 * Drives a real StationWindow through its widgets on the StationTest fixture, which supplies
 * options, settings, a database, a controllable clock, a prompter and other fakes; this fixture
 * adds a recording notifier, a fake main menu and a fake kiosk. The window is built lazily on the
 * first station() call, so a test sets options needed at construction before that call, while
 * options changed afterwards are checked to take effect at once. Tests reach the window's members
 * directly, click buttons, and judge results by the last notifier message, database row counts and
 * counters on the fakes. The fixture is value-parameterized and instantiated by the macro at the
 * end.
 */
#include "StationFakes.h"
#include "station/StationWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {
class StationWindowTest : public StationTest {
protected:
    // The base setup may skip the test or fail fatally; options are touched only when it did
    // neither.
    void SetUp() override
    {
        StationTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Every test starts with BlockMoving off; a test that needs it must turn it on itself.
        options.setOn(Opt::BlockMoving, false);
    }
    // Creates the window on first use and returns the same one afterwards, passing the fixture's
    // notifier, main menu and kiosk.
    StationWindow& station()
    {
        if (!m_form)
            m_form = std::make_unique<StationWindow>(services, notifier, mainMenu, &kiosk);
        return *m_form;
    }
    // Sets the ID text directly, with no key events and no on-screen keyboard.
    void enterUser(const QString& id) { station().m_userId->setText(id); }
    // Focuses the password box first, so the window picks it as keyboard target, then adds one
    // character per setText so the mask sees typing; the whole text in one setText counts as a
    // paste, as PastedPasswordIsRefused shows. Each step appends to the shown asterisks, not to
    // the held text.
    void typePassword(const QString& text)
    {
        station().m_password->setFocus();
        for (QChar c : text)
            station().m_password->setText(station().m_password->text() + c);
    }
    // Looks among the letter and digit keys by exact caption, mnemonic ampersand included as in
    // "&Clear"; returns nullptr when no key matches.
    QPushButton* key(const QString& caption)
    {
        for (QPushButton* k : station().m_letterKeys + station().m_digitKeys)
            if (k->text() == caption)
                return k;
        return nullptr;
    }

    RecordingNotifier notifier;
    FakeMainMenu mainMenu;
    FakeKiosk kiosk;
    // Declared after the fakes, so it is destroyed before them and the window never outlives the
    // objects it was given.
    std::unique_ptr<StationWindow> m_form;
};

TEST_P(StationWindowTest, EveryControlIsFoundByItsName)
{
    for (const char* name :
         {"Text1", "TextPassword", "LabelEnterUser", "LabelPassword", "OptUser", "OptPassword", "LabelWhen",
          "LabelCompany", "Command1", "Command2", "Command10", "Command11", "Command7", "Command17", "Command14",
          "Command5", "Command8", "CommandCheckTotal", "CommandCheckPrint", "FrameKeyboard", "Command12", "Command4",
          "BackSpaceCMD", "Canceling", "FrameTotal", "FramePrint", "CHourMin", "FrameQuick", "TextQuick", "Command19",
          "FrameMessage", "LabelMessage", "CommandMessage", "TimerClear", "Timer55", "Timer77", "FrameMain",
          "TextUserLogin", "Text2", "Text4", "Text5", "Text8", "Text9", "TextHold", "Text110", "Text111"})
        EXPECT_NE(station().findChild<QObject*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(station().objectName(), QStringLiteral("Form1"));
    // All 26 letter keys share the object name Command12, so a lookup by that name finds every one
    // of them.
    EXPECT_EQ(station().findChildren<QPushButton*>(QStringLiteral("Command12")).size(), 26);
    // A at index 10 and Z at index 19 fit the letters in keyboard-row order rather than
    // alphabetical order.
    EXPECT_EQ(station().m_letterKeys.at(10)->text(), QStringLiteral("A"));
    EXPECT_EQ(station().m_letterKeys.at(19)->text(), QStringLiteral("Z"));
    EXPECT_EQ(station().m_digitKeys.at(12)->text(), QStringLiteral("&Clear"));
    EXPECT_FALSE(station().loadFailed());
}

// No refresh call follows any setOn: each option change has to relayout the shown window by
// itself.
TEST_P(StationWindowTest, LayoutFollowsTheOptionsAtOnce)
{
    StationWindow& f = station();
    f.show();
    // The ID box has its label in every layout; the password row comes with its option.
    EXPECT_FALSE(f.m_password->isVisibleTo(&f));
    EXPECT_TRUE(f.m_userIdCaption->isVisibleTo(&f));
    EXPECT_LT(f.m_userIdCaption->x(), f.m_userId->x());
    options.setOn(Opt::PasswordToClock, true);
    EXPECT_TRUE(f.m_password->isVisibleTo(&f));
    EXPECT_TRUE(f.m_typeIntoPassword->isVisibleTo(&f));
    EXPECT_GT(f.m_password->y(), f.m_userId->y());
    EXPECT_EQ(f.m_password->x(), f.m_userId->x());
    // With the password row shown, the type-into-ID choice sits left of the ID label.
    EXPECT_LT(f.m_typeIntoUserId->x(), f.m_userIdCaption->x());
    options.setOn(Opt::SpanishText, true);
    options.setOn(Opt::OneClockButton, true);
    EXPECT_TRUE(f.m_clockInOut->isVisibleTo(&f));
    EXPECT_FALSE(f.m_clockIn->isVisibleTo(&f));
    // With SpanishText on, the single clock button shows both languages, split by CR LF.
    EXPECT_EQ(f.m_clockInOut->text(), QStringLiteral("Clock In / Clock Out\r\n  Entrada / Salida"));
    // Height of the single clock button before breaks, to check that the break buttons shrink it
    // and that turning breaks off gives the exact height back.
    const int tall = f.m_clockInOut->height();
    options.setOn(Opt::BreakTracking, true);
    EXPECT_TRUE(f.m_breakOut->isVisibleTo(&f));
    // The break buttons take room from the clock buttons, under them.
    EXPECT_LT(f.m_clockInOut->height(), tall);
    EXPECT_GT(f.m_breakOut->y(), f.m_clockInOut->y() + f.m_clockInOut->height());
    options.setOn(Opt::BreakTracking, false);
    EXPECT_FALSE(f.m_breakIn->isVisibleTo(&f));
    EXPECT_EQ(f.m_clockInOut->height(), tall);
    options.setOn(Opt::ShowCompanyText, true);
    options.setText(Opt::CompanyText, QStringLiteral("Acme Tools"));
    EXPECT_EQ(f.m_companyText->text(), QStringLiteral("Acme Tools"));
    options.setOn(Opt::DisableCtrlAltDelete, true);
    // Turning DisableCtrlAltDelete on calls the kiosk lock-down at least once straight away.
    EXPECT_GT(kiosk.lockDowns, 0);
}

TEST_P(StationWindowTest, ClosingIsRefusedAndCloseAndMainMenuCallOut)
{
    StationWindow& f = station();
    f.show();
    // Closing the window (Alt+F4) is the "Close" button: never silent, and the window stays.
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    // With AllUsersMayExit off, neither close() nor the Close button asks the main menu to shut
    // down; both show the same notice.
    EXPECT_EQ(mainMenu.shutDowns, 0);
    EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("This option is not currently enabled")));
    notifier.messages.clear();
    f.m_close->click();
    EXPECT_EQ(mainMenu.shutDowns, 0);
    EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("This option is not currently enabled")));
    // With AllUsersMayExit on, the Close button and close() each ask the main menu to shut down
    // once, yet the window itself stays open.
    options.setOn(Opt::AllUsersMayExit, true);
    f.m_close->click();
    EXPECT_EQ(mainMenu.shutDowns, 1);
    EXPECT_FALSE(f.close());
    EXPECT_EQ(mainMenu.shutDowns, 2);
    EXPECT_TRUE(f.isVisible());
    // Opening the main menu leaves its button enabled for the next use.
    f.m_mainMenu->click();
    EXPECT_EQ(mainMenu.opened, 1);
    EXPECT_TRUE(f.m_mainMenu->isEnabled());
}

TEST_P(StationWindowTest, KeepMaximizedMaximizesARestoredWindow)
{
    // Set before station() so the window is built with it; a later restore through setWindowState
    // is turned back to maximized without running the event loop.
    options.setOn(Opt::KeepMaximized, true);
    StationWindow& f = station();
    f.show();
    EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
    f.setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
}

TEST_P(StationWindowTest, NotesAreCutAt250AndStoredWithThePunch)
{
    addEmployee(QStringLiteral("7"));
    StationWindow& f = station();
    // With EnableNotes off the Notes button only shows the notice.
    f.m_notes->click();
    EXPECT_EQ(notifier.last(), QStringLiteral("This option is not enabled, it can be enabled on the main menu by the Administrator"));
    options.setOn(Opt::EnableNotes, true);
    f.m_notes->click();
    EXPECT_TRUE(f.m_notePanel->isVisibleTo(&f));
    // 251 characters go in, 250 stay, and the panel title changes to the length warning.
    f.m_note->setText(QString(251, QLatin1Char('n')));
    EXPECT_EQ(f.m_note->text().size(), 250);
    EXPECT_EQ(f.m_notePanel->title(), QStringLiteral("MAX LENGTH OF NOTES IS 250 CHARACTERS"));
    enterUser(QStringLiteral("7"));
    f.m_clockIn->click();
    // The punch stores the note with it, in clocktable's NoteData.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM clocktable WHERE NoteData = ?"), {QString(250, QLatin1Char('n'))}), 1);
    EXPECT_EQ(f.m_note->text().size(), 250) << "the note stays for the next punch";
    // Closing the notes panel empties the note and puts the title back.
    f.m_closeNotes->click();
    EXPECT_TRUE(f.m_note->text().isEmpty());
    EXPECT_EQ(f.m_notePanel->title(), QStringLiteral("Add a Note"));
}

TEST_P(StationWindowTest, ButtonsClockInAndOutWithMessages)
{
    addEmployee(QStringLiteral("7"), QStringLiteral("Pat"));
    StationWindow& f = station();
    enterUser(QStringLiteral("7"));
    // A punch shows its confirmation and empties the ID box for the next person.
    f.m_clockIn->click();
    EXPECT_EQ(notifier.last(), QStringLiteral("Pat, You have been Clocked in at 12/4/2026 1:05:09 PM"));
    EXPECT_TRUE(f.m_userId->text().isEmpty());
    enterUser(QStringLiteral("7"));
    f.m_clockIn->click();
    EXPECT_EQ(notifier.last(), QStringLiteral("User ID 7 is already clocked in. Use Clock Out at the end of the shift."));
    EXPECT_TRUE(f.m_userId->text().isEmpty()) << "a refusal empties the entry like a punch";
    enterUser(QStringLiteral("7"));
    options.setOn(Opt::SpanishText, true);
    // The fake clock moves one minute, so the clock-out reads 1:06:09 where the clock-in read
    // 1:05:09; SpanishText, turned on mid-test, already applies.
    clock.advance(60);
    f.m_clockOut->click();
    EXPECT_EQ(notifier.last(), QStringLiteral("Pat, You have been Clocked Out at 12/4/2026 1:06:09 PM\r\n\r\n"
                                              "Pat, Salida Confirmada 12/4/2026 1:06:09 PM"));
    // An unknown ID is echoed as typed, letters included.
    enterUser(QStringLiteral("nobody"));
    f.m_clockOut->click();
    EXPECT_EQ(notifier.last(), QStringLiteral("User ID nobody was not found. Check the number and try again.\r\n\r\n"
                                              "No se encontró el número de empleado nobody. Verifique el número e intente de nuevo."));
    EXPECT_TRUE(f.m_userId->text().isEmpty()) << "the next person's digits start a new ID";
    // After the clock-in and clock-out, employee 7 has one clocktable row with TotalClock = 1.
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("7"), QStringLiteral("TotalClock = 1")), 1);
}

TEST_P(StationWindowTest, OneButtonClocksInThenOut)
{
    addEmployee(QStringLiteral("7"));
    options.setOn(Opt::OneClockButton, true);
    StationWindow& f = station();
    enterUser(QStringLiteral("7"));
    // The single button picks clock-in or clock-out from the employee's state, so the same click
    // twice gives one of each and leaves one row with ClockedOut set.
    f.m_clockInOut->click();
    EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("You have been Clocked in at")));
    enterUser(QStringLiteral("7"));
    f.m_clockInOut->click();
    EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("You have been Clocked Out at")));
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("7"), QStringLiteral("ClockedOut IS NOT NULL")), 1);
}

TEST_P(StationWindowTest, BreakButtons)
{
    addEmployee(QStringLiteral("7"));
    options.setOn(Opt::BreakTracking, true);
    StationWindow& f = station();
    enterUser(QStringLiteral("7"));
    // A break cannot start before clock-in.
    f.m_breakOut->click();
    EXPECT_EQ(notifier.last(), QStringLiteral("User ID 7 is not clocked in, so a break cannot start. Clock in first."));
    enterUser(QStringLiteral("7"));
    f.m_clockIn->click();
    enterUser(QStringLiteral("7"));
    f.m_breakOut->click();
    EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("You have been Clocked out for a Break at")));
    enterUser(QStringLiteral("7"));
    f.m_breakIn->click();
    EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("You have been Clocked in from a Break at")));
    // The break out and break in leave one BreakTable row for 7, with TotalClock = 0.
    EXPECT_EQ(rows(QStringLiteral("BreakTable"), QStringLiteral("7"), QStringLiteral("TotalClock = 0")), 1);
}

TEST_P(StationWindowTest, PasswordIsMaskedAndChecked)
{
    // Employee 7 gets the password "QQ"; the password check is turned on next.
    addEmployee(QStringLiteral("7"), QString(), 0, QStringLiteral("QQ"));
    options.setOn(Opt::PasswordToClock, true);
    StationWindow& f = station();
    f.show();
    enterUser(QStringLiteral("7"));
    // A missing password gets its own text, and the ID is emptied as with any refusal.
    f.m_clockIn->click();
    EXPECT_EQ(notifier.last(), QStringLiteral("Enter your password and try again."));
    EXPECT_TRUE(f.m_userId->text().isEmpty());
    enterUser(QStringLiteral("7"));
    typePassword(QStringLiteral("QX"));
    // Two typed characters show as two asterisks.
    EXPECT_EQ(f.m_password->text(), QStringLiteral("**"));
    f.m_clockIn->click();
    EXPECT_EQ(notifier.last(), QStringLiteral("User ID 7 or the password is not correct. Check both and try again."));
    EXPECT_FALSE(notifier.last().contains(QStringLiteral("QX"))) << "the typed password is never shown";
    // A wrong password empties the ID, the shown password and the held password.
    EXPECT_TRUE(f.m_userId->text().isEmpty() && f.m_password->text().isEmpty() && f.m_passwordHold->text().isEmpty());
    enterUser(QStringLiteral("7"));
    typePassword(QStringLiteral("QX"));
    // Back space once and type Q on the on-screen keyboard.
    f.m_showKeyboard->click();
    EXPECT_EQ(f.m_showKeyboard->text(), QStringLiteral("Hide Keyboard"));
    // Checking the password target sends the on-screen keys to the password box: backspace drops
    // the X and the Q key adds a Q, so the hold becomes "QQ" while the box still shows two
    // asterisks.
    f.m_typeIntoPassword->setChecked(true);
    f.findChild<QPushButton*>(QStringLiteral("BackSpaceCMD"))->click();
    key(QStringLiteral("Q"))->click();
    EXPECT_EQ(f.m_password->text(), QStringLiteral("**"));
    EXPECT_EQ(f.m_passwordHold->text(), QStringLiteral("QQ"));
    f.m_clockIn->click();
    EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("You have been Clocked in at")));
    // A good punch empties both the shown and the held password.
    EXPECT_TRUE(f.m_password->text().isEmpty());
    EXPECT_TRUE(f.m_passwordHold->text().isEmpty());
    f.m_showKeyboard->click();
    EXPECT_EQ(f.m_showKeyboard->text(), QStringLiteral("Show Keyboard"));
    // Showing and hiding the keyboard here did not move the window.
    EXPECT_FALSE(f.keyboardMovedWindow());
}

TEST_P(StationWindowTest, FiveWrongPasswordsMakeThatIdWaitAMinute)
{
    addEmployee(QStringLiteral("7"), QString(), 0, QStringLiteral("QQ"));
    addEmployee(QStringLiteral("8"), QString(), 0, QStringLiteral("RR"));
    options.setOn(Opt::PasswordToClock, true);
    StationWindow& f = station();
    f.show();
    // One attempt: enter the ID, type the password, click Clock In, and return the message shown.
    const auto punch = [&](const QString& id, const QString& password) {
        enterUser(id);
        typePassword(password);
        f.m_clockIn->click();
        return notifier.last();
    };
    // kFree wrong tries in a row for ID 7 each get the plain wrong-password text.
    for (int i = 0; i < PasswordTries::kFree; ++i)
        EXPECT_EQ(punch(QStringLiteral("7"), QStringLiteral("QX")),
                  QStringLiteral("User ID 7 or the password is not correct. Check both and try again."));
    // Even the right password waits now, in any letter case; another ID does not.
    EXPECT_EQ(punch(QStringLiteral("7"), QStringLiteral("QQ")), PasswordTries::waitText(false));
    // The held-back try left no clocktable row for 7.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM clocktable WHERE UserIDLogin = '7'")), 0);
    EXPECT_TRUE(f.m_userId->text().isEmpty() && f.m_passwordHold->text().isEmpty());
    // ID 8 is not held back by 7's wrong tries.
    EXPECT_TRUE(punch(QStringLiteral("8"), QStringLiteral("RR")).startsWith(QStringLiteral("You have been Clocked in at")));
    // 59 seconds after the last wrong try, 7 still waits; one second more and the right password
    // clocks in, so the wait is a full 60 seconds.
    clock.advance(59);
    EXPECT_EQ(punch(QStringLiteral("7"), QStringLiteral("QQ")), PasswordTries::waitText(false));
    clock.advance(1);
    EXPECT_TRUE(punch(QStringLiteral("7"), QStringLiteral("QQ")).startsWith(QStringLiteral("You have been Clocked in at")));
}

TEST_P(StationWindowTest, KeyboardTypesClearsAndRefusesUserIdsInBarcodeMode)
{
    StationWindow& f = station();
    // The ID target takes letters, digits and "-" from the on-screen keys.
    f.m_typeIntoUserId->setChecked(true);
    key(QStringLiteral("A"))->click();
    key(QStringLiteral("7"))->click();
    key(QStringLiteral("-"))->click();
    EXPECT_EQ(f.m_userId->text(), QStringLiteral("A7-"));
    f.m_note->setText(QStringLiteral("note"));
    // "&Clear" empties the ID box.
    key(QStringLiteral("&Clear"))->click();
    EXPECT_TRUE(f.m_userId->text().isEmpty());
    // With RequireBarcode on, an on-screen key is refused with a notice and adds nothing.
    options.setOn(Opt::RequireBarcode, true);
    key(QStringLiteral("B"))->click();
    EXPECT_TRUE(f.m_userId->text().isEmpty());
    EXPECT_EQ(notifier.last(), QStringLiteral("You can only login with a Barcode Scanner"));
}

TEST_P(StationWindowTest, PastedPasswordIsRefused)
{
    options.setOn(Opt::PasswordToClock, true);
    StationWindow& f = station();
    // Three characters arriving in one change count as a paste: box and hold are emptied and a
    // notice says why.
    f.m_password->setText(QStringLiteral("abc"));
    EXPECT_TRUE(f.m_password->text().isEmpty());
    EXPECT_TRUE(f.m_passwordHold->text().isEmpty());
    EXPECT_EQ(notifier.last(), QStringLiteral("You should not paste passwords into the password box"));
}

TEST_P(StationWindowTest, ClockOutFailureIsReportedAndTheStationGoesOn)
{
    addEmployee(QStringLiteral("7"));
    // A station setting and every maindata row are set to known values first, so the end of the
    // test can show the failure changed neither.
    settings.write(QStringLiteral("Main"), QStringLiteral("checkbox2"), QStringLiteral("1"));
    exec(QStringLiteral("UPDATE maindata SET Enabled = 1"));
    const int enabled = count(QStringLiteral("SELECT count(*) FROM maindata WHERE Enabled = 1"));
    StationWindow& f = station();
    // Dropping clocktable makes the clock-out fail in the database.
    ASSERT_TRUE(db.direct(QStringLiteral("DROP TABLE clocktable")));
    // Any question box would be answered yes; the test then checks that only one box came and that
    // it was a plain report, not a question.
    prompter.answers = {true, true, true, true};  // whoever stands there presses Enter on every box
    enterUser(QStringLiteral("7"));
    f.m_clockOut->click();
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_FALSE(prompter.boxes.first().question);
    // The report carries "1" on a line of its own.
    EXPECT_TRUE(prompter.boxes.first().text.contains(QStringLiteral("\r\n1\r\n"))) << prompter.boxes.first().text.toStdString();
    // The failure goes to the prompter box, not to the notifier.
    EXPECT_TRUE(notifier.messages.isEmpty());
    EXPECT_TRUE(f.m_userId->text().isEmpty()) << "finished before the report shows";
    // Nothing of the station or of every station's options was reset, and nothing was started.
    EXPECT_FALSE(programEnd.ended());
    EXPECT_EQ(settings.read(QStringLiteral("Main"), QStringLiteral("checkbox2")), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM maindata WHERE Enabled = 1")), enabled);
    EXPECT_TRUE(launcher.urls.isEmpty());
}

TEST_P(StationWindowTest, TheWindowNeverGetsSmallerThanWhatItShows)
{
    StationWindow& f = station();
    f.show();
    for (bool keyboard : {false, true}) {
        SCOPED_TRACE(keyboard);
        if (keyboard)
            f.m_showKeyboard->click();
        // Asking for 100 by 100 must not shrink the window below the main frame's minimum size
        // hint, with the keyboard hidden and shown, and the frame stays fully inside.
        f.resize(100, 100);
        EXPECT_GE(f.width(), f.m_mainFrame->minimumSizeHint().width());
        EXPECT_GE(f.height(), f.m_mainFrame->minimumSizeHint().height());
        EXPECT_TRUE(f.rect().contains(f.m_mainFrame->geometry()));
    }
}

TEST_P(StationWindowTest, FocusPicksTheKeyboardTarget)
{
    options.setOn(Opt::PasswordToClock, true);
    StationWindow& f = station();
    f.show();
    // Activating the window and processing events lets the focus changes arrive, which is how the
    // window picks the on-screen keyboard target.
    f.activateWindow();
    f.m_password->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.m_typeIntoPassword->isChecked());
    f.m_userId->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.m_typeIntoUserId->isChecked());
}

TEST_P(StationWindowTest, HoldersUnchangedForAWholeTickAreEmptied)
{
    StationWindow& f = station();
    f.m_totalUser->setText(QStringLiteral("7"));
    // The first tick after a change keeps the holder; only a second tick with the same text
    // empties it.
    f.onHolderTick();
    EXPECT_EQ(f.m_totalUser->text(), QStringLiteral("7"));
    f.onHolderTick();
    EXPECT_TRUE(f.m_totalUser->text().isEmpty());
    // The next person's typing is not emptied at the first tick, nor while it changes.
    f.m_cardUser->setText(QStringLiteral("8"));
    f.onHolderTick();
    EXPECT_EQ(f.m_cardUser->text(), QStringLiteral("8"));
    // A change between ticks restarts the count, so "89" survives one tick and goes at the next.
    f.m_cardUser->setText(QStringLiteral("89"));
    f.onHolderTick();
    EXPECT_EQ(f.m_cardUser->text(), QStringLiteral("89"));
    f.onHolderTick();
    EXPECT_TRUE(f.m_cardUser->text().isEmpty());
}

// Instantiates the parameterized fixture, so each TEST_P above runs once for every parameter it
// supplies.
CHRONIVO_ON_BOTH_ENGINES(StationWindowTest);
}  // namespace
