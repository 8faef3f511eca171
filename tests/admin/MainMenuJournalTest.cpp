#include "JournalPunches.h"
#include "MainMenuFixture.h"

#include <QLabel>

// What the stations' journals left for an administrator, said above the tasks once logged in.
class MainMenuJournalTest : public MainMenuTest {
protected:
    void SetUp() override
    {
        MainMenuTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addAdmin();
        form->setWindowOpener(AdminWindow::TimeEntryEditor, [this] { ++timeEditOpened; });
        ASSERT_EQ(form->load(), MainMenu::LoadResult::ShowStation);
    }
    static QDateTime at(int h, int m) { return QDateTime(QDate(2007, 12, 25), QTime(h, m)); }
    MenuFrame& menu() { return form->menuFrame(); }
    int timeEditOpened = 0;
};
CHRONIVO_ON_BOTH_ENGINES(MainMenuJournalTest);

TEST_P(MainMenuJournalTest, NothingLeftSaysNothing)
{
    JournalPunches::addContact(db, "kiosk-1", at(14, 0), 0);
    JournalPunches::addReview(db, {"kiosk-1", 0, "ann", at(8, 0), at(9, 0), 2, true, ""});
    exec("UPDATE punchreview SET ResolvedAt = ?, ResolvedBy = 'boss'", {db.instant(at(10, 0))});
    login();
    ASSERT_TRUE(shown(menu().m_box));
    EXPECT_FALSE(shown(menu().m_journalBox));
}

TEST_P(MainMenuJournalTest, PunchesToReviewAndWaitingStationsShowAtLoginWithTheWayToTimeEdit)
{
    for (int i = 0; i < 3; ++i)
        JournalPunches::addReview(db, {"kiosk-2", 0, "ann", at(8, i), at(9, i), 2, true, ""});
    JournalPunches::addContact(db, "kiosk-2", at(14, 14), 12);
    // Read when the menu opens, not before: the load alone shows nothing.
    EXPECT_FALSE(shown(menu().m_journalBox));
    login();
    ASSERT_TRUE(shown(menu().m_journalBox));
    EXPECT_EQ(menu().m_journalNotice->text(),
              "3 punches from station journals to review: open Time Edit.\n"
              "Station kiosk-2 had 12 punches waiting at its last contact, 12/25/2007 2:14 PM.");
    EXPECT_EQ(menu().m_journalNotice->textFormat(), Qt::PlainText);
    ASSERT_TRUE(shown(menu().m_journalOpen));
    menu().m_journalOpen->click();
    EXPECT_EQ(timeEditOpened, 1);

    // A station that only still holds punches: no way to Time Edit, nothing there to review.
    exec("DELETE FROM punchreview");
    menu().m_hideMenu->click();
    login();
    EXPECT_TRUE(shown(menu().m_journalBox));
    EXPECT_FALSE(shown(menu().m_journalOpen));
    EXPECT_TRUE(menu().m_journalNotice->text().startsWith("Station kiosk-2 had 12 punches"));
}
