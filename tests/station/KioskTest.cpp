// The station as a touch kiosk: a maximized window, the number pad, the confirmation banner and the buttons of
// features that are off.
#include "LayoutFaults.h"
#include "StationFakes.h"
#include "station/StationWindow.h"
#include "station/TouchControls.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {
// Shared helpers for the layout and punch tests: adding an employee with a first and last name,
// finding and pressing number pad keys by caption, firing the banner timer, and collecting what
// would be wrong at a touch kiosk.
class KioskTest : public DispatchedStationTest {
protected:
    void addNamedEmployee(const QString& login, const QString& first, const QString& last, const QString& password = {})
    {
        // The names are set with a separate UPDATE after the employee is added. The banner text,
        // for example "Ana Diaz - clocked in", is built from FirstName and LastName.
        addEmployee(login, QString(), 0, password);
        exec(QStringLiteral("UPDATE usertable SET FirstName = ?, LastName = ? WHERE UserIDLogin = ?"), {first, last, login});
    }
    QPushButton* padKey(const QString& caption)
    {
        // Captions are matched exactly, mnemonic ampersand included, so the clear key is found as
        // "&Clear".
        for (QPushButton* k : station->m_keyboard->findChildren<QPushButton*>())
            if (k->text() == caption)
                return k;
        // A missing key is recorded as a non-fatal failure and nullptr is returned.
        ADD_FAILURE() << "no key " << caption.toStdString();
        return nullptr;
    }
    void tap(const QString& digits)
    {
        // Each character is pressed as its own key, so "1001" clicks 1, 0, 0 and 1 in that order.
        for (QChar c : digits)
            padKey(QString(c))->click();
    }
    // Fires the banner's timer as three seconds would.
    void bannerTimeIsUp() { QMetaObject::invokeMethod(station->m_bannerTimer, "timeout"); }

    // What a person at the kiosk would find wrong: the window not filling the screen, a control they cannot
    // hit with a finger, anything cut or covered.
    QStringList kioskFaults()
    {
        // Pending layout and show events are handled first so the geometry read below is the
        // settled one.
        QCoreApplication::processEvents();
        QStringList faults = layoutFaults(station.get());
        // A scaled screen rounds the maximized size by a pixel or three.
        const QRect screen = station->screen()->availableGeometry();
        const QRect window = station->geometry();
        // Up to 4 px of difference on either side is allowed. At 800x600, a window 797 px wide
        // passes and one 795 px wide fails.
        if (std::abs(window.width() - screen.width()) > 4 || std::abs(window.height() - screen.height()) > 4)
            faults << QStringLiteral("the window does not fill the screen: %1x%2").arg(window.width()).arg(window.height());
        for (QWidget* w : station->findChildren<QWidget*>()) {
            // Only buttons and line edits count as touch targets; labels and frames are not held
            // to the least height.
            const bool target = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w);
            // isVisibleTo skips controls of switched-off features, which are hidden and so take no
            // room.
            if (target && w->isVisibleTo(station.get()) && w->height() < Touch::kLeastHeight)
                faults << QStringLiteral("%1 is %2 px high").arg(w->objectName()).arg(w->height());
        }
        // The main frame and what stands beside it take the room down to the window's bottom.
        if (station->m_mainFrame->isVisible() && station->m_mainFrame->geometry().bottom() < station->height() - 30)
            faults << QStringLiteral("the station's controls do not grow with the window");
        return faults;
    }
};

using KioskLayoutTest = KioskTest;

// On the screen the test is given: run with QT_QPA_PLATFORM=offscreen:configfile=build-test/tests/screens/800x600.json
// for the kiosk's 800x600 (the window geometry test also shows the kiosk at each of its screens).
TEST_P(KioskLayoutTest, MaximizedItFillsTheScreenWithFingerSizedControls)
{
    // Set before show, so the window comes up maximized from its first layout.
    options.setOn(Opt::KeepMaximized, true);
    StationWindow& f = *station;
    f.show();
    EXPECT_EQ(kioskFaults(), QStringList()) << "plain";
    // Kept to check, at the end, that the clock buttons grow back to this height within 2 px.
    const int plainButton = f.m_clockIn->height();
    EXPECT_GT(plainButton, 2 * Touch::kLeastHeight) << "the clock buttons take the room";
    EXPECT_GT(f.m_dateTime->font().pointSize(), f.m_clockIn->font().pointSize()) << "the time reads from afar";

    // Every option is switched on while the window is showing, so the layout must refit without
    // being shown again.
    for (Opt key : {Opt::SpanishText, Opt::PasswordToClock, Opt::BreakTracking, Opt::EmployeesCheckHours, Opt::PrintTimeCard,
                    Opt::ShowCompanyText, Opt::EnableNotes, Opt::AllUsersMayExit})
        options.setOn(key, true);
    // A long company name puts the width of the header under strain.
    options.setText(Opt::CompanyText, QStringLiteral("Acme Tools and Hardware of Springfield"));
    options.select(Opt::OnScreenMessagesOnly);
    options.select(Opt::HideMessageFrame);
    EXPECT_EQ(kioskFaults(), QStringList()) << "every option";

    f.m_showKeyboard->click();
    ASSERT_TRUE(f.m_keyboard->isVisible());
    // The pad's left edge lies at or past the main frame's right edge, so the pad stands beside
    // the punch buttons instead of covering them.
    EXPECT_GE(f.m_keyboard->mapTo(&f, QPoint()).x(), f.m_mainFrame->geometry().right()) << "beside the buttons";
    EXPECT_EQ(kioskFaults(), QStringList()) << "number pad";
    // The letters button switches the pad to letter keys, and the second click below switches it
    // back to digits.
    f.m_letters->click();
    EXPECT_TRUE(f.m_letterKeys.first()->isVisible());
    EXPECT_EQ(kioskFaults(), QStringList()) << "letters";
    f.m_letters->click();
    f.m_notes->click();
    EXPECT_EQ(kioskFaults(), QStringList()) << "note and keyboard";
    f.m_hoursWorked->click();
    EXPECT_EQ(kioskFaults(), QStringList()) << "total hours panel";
    f.m_timeCard->click();
    EXPECT_EQ(kioskFaults(), QStringList()) << "time card panel";
    // The card panel is closed so the banner and message below are checked over the plain buttons.
    f.m_cancelCard->click();

    addNamedEmployee(QStringLiteral("1001"), QStringLiteral("Ana"), QStringLiteral("Diaz"), QStringLiteral("pw"));
    f.showMessageLine(QStringLiteral("The camera's plug-in was not found."));
    // A two-line banner, the second line being the Spanish confirmation, is shown together with
    // the message line.
    f.showBanner(PunchKind::ClockIn, QStringLiteral("Ana Diaz - clocked in at 1:05 PM\nEntrada Confirmada"));
    EXPECT_EQ(kioskFaults(), QStringList()) << "banner and message";

    // Back to the plain station: everything grows again.
    for (Opt key : {Opt::SpanishText, Opt::PasswordToClock, Opt::BreakTracking, Opt::EmployeesCheckHours, Opt::PrintTimeCard,
                    Opt::ShowCompanyText, Opt::EnableNotes, Opt::AllUsersMayExit})
        options.setOn(key, false);
    // Leaving the on-screen mode lets the message frame give its room back.
    options.select(Opt::StandardMessageBox);
    f.clearBanner();
    // A second click on the keyboard button takes the pad away again, so the clock buttons can
    // regain their first height.
    f.m_showKeyboard->click();
    EXPECT_EQ(kioskFaults(), QStringList()) << "plain again";
    EXPECT_NEAR(f.m_clockIn->height(), plainButton, 2);
}

TEST_P(KioskLayoutTest, FeaturesThatAreOffHaveNoButtonUntilTheyAreSwitchedOn)
{
    StationWindow& f = *station;
    f.show();
    // With the options at their defaults, neither the note button nor the close button shows.
    EXPECT_FALSE(f.m_notes->isVisible());
    EXPECT_FALSE(f.m_close->isVisible());
    options.setOn(Opt::EnableNotes, true);
    options.setOn(Opt::AllUsersMayExit, true);
    EXPECT_TRUE(f.m_notes->isVisible());
    EXPECT_TRUE(f.m_close->isVisible());
    f.m_notes->click();
    // A note is left in the box to check that switching the feature off discards it.
    f.m_note->setText(QStringLiteral("left early"));
    options.setOn(Opt::EnableNotes, false);
    options.setOn(Opt::AllUsersMayExit, false);
    EXPECT_FALSE(f.m_notes->isVisible());
    EXPECT_FALSE(f.m_close->isVisible());
    EXPECT_FALSE(f.m_notePanel->isVisible()) << "a note cannot be kept for a switched-off feature";
    // The text is cleared as well as hidden, so a later switch back on does not bring back the old
    // note.
    EXPECT_TRUE(f.m_note->text().isEmpty());
    EXPECT_EQ(layoutFaults(station.get()), QStringList());
}

TEST_P(KioskLayoutTest, TheNumberPadIsATelephonePad)
{
    station->show();
    station->m_showKeyboard->click();
    // Looks up a key's geometry by caption. A missing key fails inside padKey.
    const auto at = [&](const char* caption) { return padKey(QLatin1String(caption))->geometry(); };
    // 1 2 3 / 4 5 6 / 7 8 9 / Clear 0 Enter
    const char* const rows[4][3] = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {"&Clear", "0", "Enter"}};
    // For each key, the key to its left must sit on the same row and end before it, and the key
    // above must end before its top. Together these give the 3 by 4 telephone order.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(rows[r][c]);
            if (c > 0) {
                EXPECT_EQ(at(rows[r][c]).y(), at(rows[r][c - 1]).y());
                EXPECT_GT(at(rows[r][c]).x(), at(rows[r][c - 1]).right());
            }
            if (r > 0)
                EXPECT_GT(at(rows[r][c]).y(), at(rows[r - 1][c]).bottom());
        }
    // The letter keys stay hidden until asked for; the pad opens with digits only.
    EXPECT_FALSE(station->m_letterKeys.first()->isVisible());
    EXPECT_EQ(layoutFaults(station.get()), QStringList());
}

using KioskPunchTest = KioskTest;

TEST_P(KioskPunchTest, TheNumberPadTypesClearsAndEnterPunches)
{
    addNamedEmployee(QStringLiteral("1001"), QStringLiteral("Ana"), QStringLiteral("Diaz"));
    StationWindow& f = *station;
    f.show();
    f.m_showKeyboard->click();
    // Keys type into the user ID box by default, so "99" lands there and Clear empties it.
    tap(QStringLiteral("99"));
    EXPECT_EQ(f.m_userId->text(), QStringLiteral("99"));
    padKey(QStringLiteral("&Clear"))->click();
    EXPECT_TRUE(f.m_userId->text().isEmpty());
    tap(QStringLiteral("1001"));
    // The pad's Enter punches the typed ID, here a clock in at the fake clock's time, and empties
    // the box.
    f.m_enter->click();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("You have been Clocked in at 12/4/2026 1:05:09 PM"));
    EXPECT_TRUE(f.m_userId->text().isEmpty());
    // Enter in the box, as a barcode reader ends its code, does the same: now it clocks out.
    clock.advance(60);
    f.m_userId->setText(QStringLiteral("1001"));
    QTest::keyClick(f.m_userId, Qt::Key_Return);
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("You have been Clocked Out at 12/4/2026 1:06:09 PM"));
    // A single row for 1001, so the Return key closed the open row rather than starting a second
    // one.
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("1001"), QStringLiteral("TotalClock = 1")), 1);
}

TEST_P(KioskPunchTest, EnterGoesOnToThePasswordAndEndsABreak)
{
    addNamedEmployee(QStringLiteral("1001"), QStringLiteral("Ana"), QStringLiteral("Diaz"), QStringLiteral("QQ"));
    options.setOn(Opt::PasswordToClock, true);
    options.setOn(Opt::BreakTracking, true);
    StationWindow& f = *station;
    f.show();
    f.m_showKeyboard->click();
    // Enter after the ID moves the typing target to the password. Q is typed twice in letter mode
    // before switching back to digits, and a second Enter punches. The returned text is the last
    // message the prompter got.
    const auto login = [&] {
        f.m_typeIntoUserId->setChecked(true);
        tap(QStringLiteral("1001"));
        f.m_enter->click();
        EXPECT_TRUE(f.m_typeIntoPassword->isChecked()) << "Enter after the ID goes on to the password";
        f.m_letters->click();
        padKey(QStringLiteral("Q"))->click();
        padKey(QStringLiteral("Q"))->click();
        f.m_letters->click();
        EXPECT_EQ(f.m_passwordHold->text(), QStringLiteral("QQ"));
        f.m_enter->click();
        return prompter.texts().last();
    };
    EXPECT_TRUE(login().startsWith(QStringLiteral("You have been Clocked in at")));
    f.m_userId->setText(QStringLiteral("1001"));
    f.m_password->setFocus();
    // The password is put in one character at a time, as typing fills the masked box.
    for (int i = 0; i < 2; ++i)
        f.m_password->setText(f.m_password->text() + QLatin1Char('Q'));
    f.m_breakOut->click();
    EXPECT_TRUE(prompter.texts().last().startsWith(QStringLiteral("You have been Clocked out for a Break at")));
    // With a break open, the same Enter sequence ends the break rather than clocking in. The next
    // one clocks out.
    EXPECT_TRUE(login().startsWith(QStringLiteral("You have been Clocked in from a Break at"))) << "Enter ends the break";
    EXPECT_TRUE(login().startsWith(QStringLiteral("You have been Clocked Out at")));
}

TEST_P(KioskPunchTest, TheBannerNamesTheEmployeeAndTheTimeAndClearsItselfUnlessATapIsAsked)
{
    addNamedEmployee(QStringLiteral("1001"), QStringLiteral("Ana"), QStringLiteral("Diaz"));
    options.setOn(Opt::BreakTracking, true);
    options.select(Opt::OnScreenMessagesOnly);
    options.select(Opt::HideMessageFrame);
    StationWindow& f = *station;
    f.show();
    // The banner joins its parts with non-breaking spaces so it does not wrap. They are turned
    // back into plain spaces to compare, and "(no banner)" stands for a hidden banner.
    const auto punch = [&](QPushButton* button) {
        f.m_userId->setText(QStringLiteral("1001"));
        button->click();
        // What was done and when does not wrap.
        return f.m_banner->isVisible() ? f.m_banner->text().replace(QChar::Nbsp, QLatin1Char(' ')) : QStringLiteral("(no banner)");
    };
    EXPECT_EQ(punch(f.m_clockIn), QStringLiteral("Ana Diaz - clocked in at 1:05 PM"));
    // In this mode the banner alone confirms the punch; the message line stays empty.
    EXPECT_TRUE(f.messageLine().isEmpty()) << "the banner is the confirmation";
    EXPECT_TRUE(f.m_bannerTimer->isActive());
    // The banner clears itself after 3000 ms, and firing the timeout hides it at once.
    EXPECT_EQ(f.m_bannerTimer->interval(), 3000);
    bannerTimeIsUp();
    EXPECT_FALSE(f.m_banner->isVisible());
    EXPECT_EQ(layoutFaults(station.get()), QStringList());

    // Twenty minutes after the 1:05 clock in, so the break starts at 1:25; fifteen more minutes
    // give 1:40 for its end.
    clock.advance(20 * 60);
    EXPECT_EQ(punch(f.m_breakOut), QStringLiteral("Ana Diaz - break started at 1:25 PM"));
    clock.advance(15 * 60);
    // With Spanish on, the confirmation is added as a second banner line.
    options.setOn(Opt::SpanishText, true);
    EXPECT_EQ(punch(f.m_breakIn), QStringLiteral("Ana Diaz - break ended at 1:40 PM\nSalida Confirmada"));

    // A mode that asks for a tap keeps its confirmation as it was, until the tap.
    options.select(Opt::KeepMessageFrame);
    options.setOn(Opt::SpanishText, false);
    // Clears the earlier banner so it cannot be mistaken for the clock out's.
    f.clearBanner();
    EXPECT_EQ(punch(f.m_clockOut), QStringLiteral("(no banner)"));
    EXPECT_EQ(f.messageLine(), QStringLiteral("You have been Clocked Out at 12/4/2026 1:40:09 PM"));
    // No countdown is started in this mode, so a stray timeout leaves the message in place; only
    // the clear button removes it.
    EXPECT_FALSE(f.m_bannerTimer->isActive());
    bannerTimeIsUp();
    EXPECT_EQ(f.messageLine(), QStringLiteral("You have been Clocked Out at 12/4/2026 1:40:09 PM"));
    f.m_clearMessage->click();
    EXPECT_TRUE(f.messageLine().isEmpty());
}

// The layout tests run on SQLite only; the punch tests run on both engines.
CHRONIVO_ON_SQLITE(KioskLayoutTest);
CHRONIVO_ON_BOTH_ENGINES(KioskPunchTest);
}  // namespace
