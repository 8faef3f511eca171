/*
 * Pushes each string from hostileTexts() through every text box and button of the station: as a
 * user ID and password for all five punch buttons, as a note on ann's real clock in, and into both
 * self-service panels. Afterwards the tables must hold only ann's complete punches, each note
 * exactly as the box held it. Nothing may be sent to the launcher, and every message shown must be
 * one of the station's own.
 */
#include "HostileText.h"
#include "StationFakes.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
class HostileStationInputTest : public StationTest {
protected:
    // Notes and break tracking are switched on so the note box and both break buttons take part.
    // The window is built last, after the options and the single employee ann exist.
    void SetUp() override
    {
        StationTest::SetUp();
        // A skipped or failed base setup leaves nothing to build the window on.
        if (IsSkipped() || HasFatalFailure())
            return;
        options.setOn(Opt::BlockMoving, false);
        options.setOn(Opt::EnableNotes, true);
        options.setOn(Opt::BreakTracking, true);
        addEmployee(QStringLiteral("ann"));
        station = std::make_unique<StationWindow>(services, notifier, mainMenu, &kiosk);
    }
    void TearDown() override
    {
        // The window is destroyed before the base teardown runs, so it never outlives the fakes
        // and database the base fixture provides.
        station.reset();
        StationTest::TearDown();
    }
    RecordingNotifier notifier;
    FakeMainMenu mainMenu;
    FakeKiosk kiosk;
    std::unique_ptr<StationWindow> station;
};

TEST_P(HostileStationInputTest, AnyTextRefusesWithTheStationsOwnWordsOrIsStoredExactly)
{
    StationWindow& f = *station;
    // Every punch button, so each one is tried with an unknown name and password.
    const QList<QPushButton*> punches{f.m_clockIn, f.m_clockOut, f.m_clockInOut, f.m_breakOut, f.m_breakIn};
    int notes = 0;
    for (const QString& text : hostileTexts()) {
        SCOPED_TRACE(text.left(30).toStdString());
        // As a user ID and a password: nobody of that name, nothing written.
        for (QPushButton* punch : punches) {
            typeInto(f.m_userId, text);
            typeInto(f.m_password, text);
            punch->click();
        }
        // As a note with a real punch: stored as the box holds it, or the punch refused whole.
        f.m_notes->click();
        typeInto(f.m_note, text);
        // The expected note is read back from the box rather than taken from the raw text, since
        // the line edit may not hold the text as typed.
        const QString note = f.m_note->text();
        typeInto(f.m_userId, QStringLiteral("ann"));
        f.m_clockIn->click();
        // The one hostile text containing NUL is not looked up in the table. The final check
        // (notes equal to the list size minus one) relies on exactly one such text.
        if (!note.contains(QChar(u'\0'))) {
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM clocktable WHERE NoteData = ?"), {note}), 1);
            ++notes;
        }
        // Clocking ann out again keeps the next round's clock in from being refused as already in.
        // It also keeps the end check of no open rows true.
        typeInto(f.m_userId, QStringLiteral("ann"));
        f.m_clockOut->click();
        f.m_closeNotes->click();
        // Into both self-service panels, then their buttons.
        for (QPushButton* open : {f.m_hoursWorked, f.m_timeCard}) {
            open->click();
            // All nine boxes of both panels are filled whichever panel is open, so hidden boxes
            // get the text too.
            for (QLineEdit* box : {f.m_cardUser, f.m_cardFrom, f.m_totalUser, f.m_cardTo, f.m_cardPassword, f.m_totalPassword, f.m_passwordHold, f.m_totalFrom,
                                   f.m_totalTo})
                typeInto(box, text);
            f.m_showTotal->click();
            f.m_printCard->click();
            f.m_cancelTotal->click();
            f.m_cancelCard->click();
        }
    }
    // Only ann's punches were written, every note but the NUL one exactly as typed; nothing was printed.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM clocktable WHERE UserIDLogin <> 'ann'")), 0);
    // Every clock in was matched by its clock out, so no refused punch left a half row.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM clocktable WHERE ClockedOut IS NULL")), 0);
    EXPECT_EQ(notes, hostileTexts().size() - 1);
    // Neither panel's print button launched anything.
    EXPECT_TRUE(launcher.calls.isEmpty());
    expectOwnMessages(notifier.messages + prompter.texts());
    // Typing names into the boxes created no user; only ann exists.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM usertable")), 1);
}

CHRONIVO_ON_BOTH_ENGINES(HostileStationInputTest);
}  // namespace
