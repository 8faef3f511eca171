#include "HostileText.h"
#include "StationFakes.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
class HostileStationInputTest : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        options.setOn(Opt::Check97, false);
        options.setOn(Opt::CheckData, true);
        options.setOn(Opt::Check9727, true);
        addEmployee(QStringLiteral("ann"));
        station = std::make_unique<Form1>(services, notifier, mainMenu, &kiosk);
    }
    void TearDown() override
    {
        station.reset();
        StationTest::TearDown();
    }
    RecordingNotifier notifier;
    FakeMainMenu mainMenu;
    FakeKiosk kiosk;
    std::unique_ptr<Form1> station;
};

TEST_P(HostileStationInputTest, AnyTextRefusesWithTheStationsOwnWordsOrIsStoredExactly)
{
    Form1& f = *station;
    const QList<QPushButton*> punches{f.Command1, f.Command2, f.Command10, f.Command11, f.Command7};
    int notes = 0;
    for (const QString& text : hostileTexts()) {
        SCOPED_TRACE(text.left(30).toStdString());
        // As a user ID and a password: nobody of that name, nothing written.
        for (QPushButton* punch : punches) {
            typeInto(f.Text1, text);
            typeInto(f.TextPassword, text);
            punch->click();
        }
        // As a note with a real punch: stored as the box holds it, or the punch refused whole.
        f.Command17->click();
        typeInto(f.TextQuick, text);
        const QString note = f.TextQuick->text();
        typeInto(f.Text1, QStringLiteral("ann"));
        f.Command1->click();
        if (!note.contains(QChar(u'\0'))) {
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM clocktable WHERE NoteData = ?"), {note}), 1);
            ++notes;
        }
        typeInto(f.Text1, QStringLiteral("ann"));
        f.Command2->click();
        f.Command19->click();
        // Into both self-service panels, then their buttons.
        for (QPushButton* open : {f.CommandCheckTotal, f.CommandCheckPrint}) {
            open->click();
            for (QLineEdit* box : {f.TextUserLogin, f.Text2, f.Text4, f.Text5, f.Text8, f.Text9, f.TextHold, f.Text110,
                                   f.Text111})
                typeInto(box, text);
            f.CheckTotalTime->click();
            f.Command20->click();
            f.Canceling->click();
            f.Command21->click();
        }
    }
    // Only ann's punches were written, every note but the NUL one exactly as typed; nothing was printed.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM clocktable WHERE UserIDLogin <> 'ann'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM clocktable WHERE ClockedOut IS NULL")), 0);
    EXPECT_EQ(notes, hostileTexts().size() - 1);
    EXPECT_TRUE(launcher.calls.isEmpty());
    expectOwnMessages(notifier.messages + prompter.texts());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM usertable")), 1);
}

CHRONIVO_ON_BOTH_ENGINES(HostileStationInputTest);
}  // namespace
