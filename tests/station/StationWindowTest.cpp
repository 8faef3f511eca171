#include "StationFakes.h"
#include "station/Form1.h"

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
    void SetUp() override
    {
        StationTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        options.setOn(Opt::Check97, false);
    }
    Form1& station()
    {
        if (!m_form)
            m_form = std::make_unique<Form1>(services, notifier, mainMenu, &kiosk);
        return *m_form;
    }
    void enterUser(const QString& id) { station().Text1->setText(id); }
    void typePassword(const QString& text)
    {
        station().TextPassword->setFocus();
        for (QChar c : text)
            station().TextPassword->setText(station().TextPassword->text() + c);
    }
    QPushButton* key(const QString& caption)
    {
        for (QPushButton* k : station().Command12 + station().Command4)
            if (k->text() == caption)
                return k;
        return nullptr;
    }

    RecordingNotifier notifier;
    FakeMainMenu mainMenu;
    FakeKiosk kiosk;
    std::unique_ptr<Form1> m_form;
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
    EXPECT_EQ(station().findChildren<QPushButton*>(QStringLiteral("Command12")).size(), 26);
    EXPECT_EQ(station().Command12.at(10)->text(), QStringLiteral("A"));
    EXPECT_EQ(station().Command12.at(19)->text(), QStringLiteral("Z"));
    EXPECT_EQ(station().Command4.at(12)->text(), QStringLiteral("&Clear"));
    EXPECT_FALSE(station().loadFailed());
}

TEST_P(StationWindowTest, LayoutFollowsTheOptionsAtOnce)
{
    Form1& f = station();
    f.show();
    // The ID box has its label in every layout; the password row comes with its option.
    EXPECT_FALSE(f.TextPassword->isVisibleTo(&f));
    EXPECT_TRUE(f.LabelEnterUser->isVisibleTo(&f));
    EXPECT_LT(f.LabelEnterUser->x(), f.Text1->x());
    options.setOn(Opt::Check27, true);
    EXPECT_TRUE(f.TextPassword->isVisibleTo(&f));
    EXPECT_TRUE(f.OptPassword->isVisibleTo(&f));
    EXPECT_GT(f.TextPassword->y(), f.Text1->y());
    EXPECT_EQ(f.TextPassword->x(), f.Text1->x());
    EXPECT_LT(f.OptUser->x(), f.LabelEnterUser->x());
    options.setOn(Opt::Check22, true);
    options.setOn(Opt::Check3, true);
    EXPECT_TRUE(f.Command10->isVisibleTo(&f));
    EXPECT_FALSE(f.Command1->isVisibleTo(&f));
    EXPECT_EQ(f.Command10->text(), QStringLiteral("Clock In / Clock Out\r\n  Entrada / Salida"));
    const int tall = f.Command10->height();
    options.setOn(Opt::Check9727, true);
    EXPECT_TRUE(f.Command11->isVisibleTo(&f));
    // The break buttons take room from the clock buttons, under them.
    EXPECT_LT(f.Command10->height(), tall);
    EXPECT_GT(f.Command11->y(), f.Command10->y() + f.Command10->height());
    options.setOn(Opt::Check9727, false);
    EXPECT_FALSE(f.Command7->isVisibleTo(&f));
    EXPECT_EQ(f.Command10->height(), tall);
    options.setOn(Opt::Check19, true);
    options.setText(Opt::Text8, QStringLiteral("Acme Tools"));
    EXPECT_EQ(f.LabelCompany->text(), QStringLiteral("Acme Tools"));
    options.setOn(Opt::Check2, true);
    EXPECT_GT(kiosk.lockDowns, 0);
}

TEST_P(StationWindowTest, ClosingIsRefusedAndCloseAndMainMenuCallOut)
{
    Form1& f = station();
    f.show();
    // Closing the window (Alt+F4) is the "Close" button: never silent, and the window stays.
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(mainMenu.shutDowns, 0);
    EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("This option is not currently enabled")));
    notifier.messages.clear();
    f.Command14->click();
    EXPECT_EQ(mainMenu.shutDowns, 0);
    EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("This option is not currently enabled")));
    options.setOn(Opt::Check10, true);
    f.Command14->click();
    EXPECT_EQ(mainMenu.shutDowns, 1);
    EXPECT_FALSE(f.close());
    EXPECT_EQ(mainMenu.shutDowns, 2);
    EXPECT_TRUE(f.isVisible());
    f.Command5->click();
    EXPECT_EQ(mainMenu.opened, 1);
    EXPECT_TRUE(f.Command5->isEnabled());
}

TEST_P(StationWindowTest, KeepMaximizedMaximizesARestoredWindow)
{
    options.setOn(Opt::Check1577, true);
    Form1& f = station();
    f.show();
    EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
    f.setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
}

TEST_P(StationWindowTest, NotesAreCutAt250AndStoredWithThePunch)
{
    addEmployee(QStringLiteral("7"));
    Form1& f = station();
    f.Command17->click();
    EXPECT_EQ(notifier.last(), QStringLiteral("This option is not enabled, it can be enabled on the main menu by the Administrator"));
    options.setOn(Opt::CheckData, true);
    f.Command17->click();
    EXPECT_TRUE(f.FrameQuick->isVisibleTo(&f));
    f.TextQuick->setText(QString(251, QLatin1Char('n')));
    EXPECT_EQ(f.TextQuick->text().size(), 250);
    EXPECT_EQ(f.FrameQuick->title(), QStringLiteral("MAX LENGTH OF NOTES IS 250 CHARACTERS"));
    enterUser(QStringLiteral("7"));
    f.Command1->click();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM clocktable WHERE NoteData = ?"), {QString(250, QLatin1Char('n'))}), 1);
    EXPECT_EQ(f.TextQuick->text().size(), 250) << "the note stays for the next punch";
    f.Command19->click();
    EXPECT_TRUE(f.TextQuick->text().isEmpty());
    EXPECT_EQ(f.FrameQuick->title(), QStringLiteral("Add a Note"));
}

TEST_P(StationWindowTest, ButtonsClockInAndOutWithMessages)
{
    addEmployee(QStringLiteral("7"), QStringLiteral("Pat"));
    Form1& f = station();
    enterUser(QStringLiteral("7"));
    f.Command1->click();
    EXPECT_EQ(notifier.last(), QStringLiteral("Pat, You have been Clocked in at 12/4/2026 1:05:09 PM"));
    EXPECT_TRUE(f.Text1->text().isEmpty());
    enterUser(QStringLiteral("7"));
    f.Command1->click();
    EXPECT_EQ(notifier.last(), QStringLiteral("You are already logged in, You can not login twice"));
    EXPECT_TRUE(f.Text1->text().isEmpty()) << "a refusal empties the entry like a punch";
    enterUser(QStringLiteral("7"));
    options.setOn(Opt::Check22, true);
    clock.advance(60);
    f.Command2->click();
    EXPECT_EQ(notifier.last(), QStringLiteral("Pat, You have been Clocked Out at 12/4/2026 1:06:09 PM\r\n\r\n"
                                              "Pat, Salida Confirmada 12/4/2026 1:06:09 PM"));
    enterUser(QStringLiteral("nobody"));
    f.Command2->click();
    EXPECT_EQ(notifier.last(), QStringLiteral("UserID was not found.\r\n\r\nNo existe este numero de empleado, favor de verificarlo"));
    EXPECT_TRUE(f.Text1->text().isEmpty()) << "the next person's digits start a new ID";
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("7"), QStringLiteral("TotalClock = 1")), 1);
}

TEST_P(StationWindowTest, OneButtonClocksInThenOut)
{
    addEmployee(QStringLiteral("7"));
    options.setOn(Opt::Check3, true);
    Form1& f = station();
    enterUser(QStringLiteral("7"));
    f.Command10->click();
    EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("You have been Clocked in at")));
    enterUser(QStringLiteral("7"));
    f.Command10->click();
    EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("You have been Clocked Out at")));
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("7"), QStringLiteral("ClockedOut IS NOT NULL")), 1);
}

TEST_P(StationWindowTest, BreakButtons)
{
    addEmployee(QStringLiteral("7"));
    options.setOn(Opt::Check9727, true);
    Form1& f = station();
    enterUser(QStringLiteral("7"));
    f.Command11->click();
    EXPECT_EQ(notifier.last(), QStringLiteral("You are not Clocked in and can not be Clocked out for a Break"));
    enterUser(QStringLiteral("7"));
    f.Command1->click();
    enterUser(QStringLiteral("7"));
    f.Command11->click();
    EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("You have been Clocked out for a Break at")));
    enterUser(QStringLiteral("7"));
    f.Command7->click();
    EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("You have been Clocked in from a Break at")));
    EXPECT_EQ(rows(QStringLiteral("BreakTable"), QStringLiteral("7"), QStringLiteral("TotalClock = 0")), 1);
}

TEST_P(StationWindowTest, PasswordIsMaskedAndChecked)
{
    addEmployee(QStringLiteral("7"), QString(), 0, QStringLiteral("QQ"));
    options.setOn(Opt::Check27, true);
    Form1& f = station();
    f.show();
    enterUser(QStringLiteral("7"));
    f.Command1->click();
    EXPECT_EQ(notifier.last(), QStringLiteral("Could you please enter a Password and Try Again"));
    EXPECT_TRUE(f.Text1->text().isEmpty());
    enterUser(QStringLiteral("7"));
    typePassword(QStringLiteral("QX"));
    EXPECT_EQ(f.TextPassword->text(), QStringLiteral("**"));
    f.Command1->click();
    EXPECT_EQ(notifier.last(), QStringLiteral("User ID or Password is Incorrect"));
    EXPECT_TRUE(f.Text1->text().isEmpty() && f.TextPassword->text().isEmpty() && f.TextHold->text().isEmpty());
    enterUser(QStringLiteral("7"));
    typePassword(QStringLiteral("QX"));
    // Back space once and type Q on the on-screen keyboard.
    f.Command8->click();
    EXPECT_EQ(f.Command8->text(), QStringLiteral("Hide Keyboard"));
    f.OptPassword->setChecked(true);
    f.findChild<QPushButton*>(QStringLiteral("BackSpaceCMD"))->click();
    key(QStringLiteral("Q"))->click();
    EXPECT_EQ(f.TextPassword->text(), QStringLiteral("**"));
    EXPECT_EQ(f.TextHold->text(), QStringLiteral("QQ"));
    f.Command1->click();
    EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("You have been Clocked in at")));
    EXPECT_TRUE(f.TextPassword->text().isEmpty());
    EXPECT_TRUE(f.TextHold->text().isEmpty());
    f.Command8->click();
    EXPECT_EQ(f.Command8->text(), QStringLiteral("Show Keyboard"));
    EXPECT_FALSE(f.keyboardMovedWindow());
}

TEST_P(StationWindowTest, KeyboardTypesClearsAndRefusesUserIdsInBarcodeMode)
{
    Form1& f = station();
    f.OptUser->setChecked(true);
    key(QStringLiteral("A"))->click();
    key(QStringLiteral("7"))->click();
    key(QStringLiteral("-"))->click();
    EXPECT_EQ(f.Text1->text(), QStringLiteral("A7-"));
    f.TextQuick->setText(QStringLiteral("note"));
    key(QStringLiteral("&Clear"))->click();
    EXPECT_TRUE(f.Text1->text().isEmpty());
    options.setOn(Opt::Check127, true);
    key(QStringLiteral("B"))->click();
    EXPECT_TRUE(f.Text1->text().isEmpty());
    EXPECT_EQ(notifier.last(), QStringLiteral("You can only login with a Barcode Scanner"));
}

TEST_P(StationWindowTest, PastedPasswordIsRefused)
{
    options.setOn(Opt::Check27, true);
    Form1& f = station();
    f.TextPassword->setText(QStringLiteral("abc"));
    EXPECT_TRUE(f.TextPassword->text().isEmpty());
    EXPECT_TRUE(f.TextHold->text().isEmpty());
    EXPECT_EQ(notifier.last(), QStringLiteral("You should not paste passwords into the password box"));
}

TEST_P(StationWindowTest, ClockOutFailureIsReportedAndTheStationGoesOn)
{
    addEmployee(QStringLiteral("7"));
    Form1& f = station();
    ASSERT_TRUE(db.direct(QStringLiteral("DROP TABLE clocktable")));
    enterUser(QStringLiteral("7"));
    f.Command2->click();
    ASSERT_FALSE(prompter.boxes.isEmpty());
    EXPECT_TRUE(prompter.boxes.first().question);
    EXPECT_TRUE(prompter.boxes.first().text.contains(QStringLiteral("\r\n1\r\n"))) << prompter.boxes.first().text.toStdString();
    EXPECT_TRUE(notifier.messages.isEmpty());
    EXPECT_TRUE(f.Text1->text().isEmpty()) << "finished before the report shows";
}

TEST_P(StationWindowTest, TheWindowNeverGetsSmallerThanWhatItShows)
{
    Form1& f = station();
    f.show();
    for (bool keyboard : {false, true}) {
        SCOPED_TRACE(keyboard);
        if (keyboard)
            f.Command8->click();
        f.resize(100, 100);
        EXPECT_GE(f.width(), f.FrameMain->minimumSizeHint().width());
        EXPECT_GE(f.height(), f.FrameMain->minimumSizeHint().height());
        EXPECT_TRUE(f.rect().contains(f.FrameMain->geometry()));
    }
}

TEST_P(StationWindowTest, FocusPicksTheKeyboardTarget)
{
    options.setOn(Opt::Check27, true);
    Form1& f = station();
    f.show();
    f.activateWindow();
    f.TextPassword->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.OptPassword->isChecked());
    f.Text1->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.OptUser->isChecked());
}

TEST_P(StationWindowTest, HoldersUnchangedForAWholeTickAreEmptied)
{
    Form1& f = station();
    f.Text4->setText(QStringLiteral("7"));
    f.Timer55_Timer();
    EXPECT_EQ(f.Text4->text(), QStringLiteral("7"));
    f.Timer55_Timer();
    EXPECT_TRUE(f.Text4->text().isEmpty());
    // The next person's typing is not emptied at the first tick, nor while it changes.
    f.TextUserLogin->setText(QStringLiteral("8"));
    f.Timer55_Timer();
    EXPECT_EQ(f.TextUserLogin->text(), QStringLiteral("8"));
    f.TextUserLogin->setText(QStringLiteral("89"));
    f.Timer55_Timer();
    EXPECT_EQ(f.TextUserLogin->text(), QStringLiteral("89"));
    f.Timer55_Timer();
    EXPECT_TRUE(f.TextUserLogin->text().isEmpty());
}

CHRONIVO_ON_BOTH_ENGINES(StationWindowTest);
}  // namespace
