/*
 * Checks the panel inside the time entry editor that lists journal punches awaiting review: how it
 * lists and filters them, how Resolve asks before marking one, and how it copes with taps that
 * come again. The fixture adds three unresolved punches and reopens the editor so the panel loads
 * them. TappingPrompter calls onResolve again from inside the yes/no question, which reproduces a
 * second press arriving while the first is still waiting. Results are read from the punchreview,
 * clockcorrections and corrections log tables.
 */
#include "JournalPunches.h"
#include "TimeEntryEditorFixture.h"
#include "data/CorrectionsLog.h"
#include "timerecords/PunchReviewPanel.h"

#include <QCheckBox>
#include <functional>

// Asks the question, and taps again while it shows, as an impatient administrator would.
class TappingPrompter final : public Prompter {
public:
    void ok(const QString&, const QString& text) override { texts << text; }
    // Records the question, runs whileAsking at most once (std::exchange clears it first, so the
    // nested call cannot start it again), and always answers yes.
    bool yesNo(const QString&, const QString& text) override
    {
        texts << text;
        if (whileAsking)
            std::exchange(whileAsking, nullptr)();
        return true;
    }
    // Goes through yesNo, so a question that defaults to No is also answered yes here.
    bool yesNoDefaultNo(const QString& title, const QString& text) override { return yesNo(title, text); }
    std::function<void()> whileAsking;
    QStringList texts;
};

// Two journal punches of Ann's and one of Bob's to review, delivered on 12/30/2009.
class TimeEntryEditorReviewTest : public TimeEntryEditorTest {
protected:
    void SetUp() override
    {
        TimeEntryEditorTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        using JournalPunches::Review;
        // Each Review is added unresolved. The 0 or 1 after the station shows in the list as Clock
        // In or Clock Out respectively, as the first test's rows show.
        JournalPunches::addReview(db, Review{"kiosk-2", 0, "ann", local(2009, 12, 29, 8, 0), local(2009, 12, 30, 9, 0), 2,
                                             true, "<b>early</b>"});
        JournalPunches::addReview(db, Review{"kiosk-1", 1, "bob", local(2009, 12, 29, 17, 0), local(2009, 12, 30, 9, 5), 0,
                                             false, ""});
        JournalPunches::addReview(db, Review{"kiosk-2", 1, "ann", local(2009, 12, 29, 16, 0), local(2009, 12, 30, 9, 10), 3,
                                             true, ""});
        // Opens the editor a second time so the panel picks up the punches added after the base
        // fixture first opened it.
        form->open();
    }
    PunchReviewPanel& panel() { return *form->m_review; }
    QStringList rows()
    {
        // Joins every column with " | ", so an empty column shows as two separators with nothing
        // between them.
        QStringList out;
        for (int i = 0; i < panel().m_list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = panel().m_list->topLevelItem(i);
            QStringList columns;
            for (int c = 0; c < panel().m_list->columnCount(); ++c)
                columns << item->text(c);
            out << columns.join(" | ");
        }
        return out;
    }
    void selectPunch(PunchReviewPanel& p, int row)
    {
        // Makes the row both current and selected before Resolve reads the choice.
        p.m_list->setCurrentItem(p.m_list->topLevelItem(row));
        p.m_list->topLevelItem(row)->setSelected(true);
    }
    int unresolved() { return count("SELECT count(*) FROM punchreview WHERE ResolvedAt IS NULL"); }
};
CHRONIVO_ON_BOTH_ENGINES(TimeEntryEditorReviewTest);

TEST_P(TimeEntryEditorReviewTest, ListsEveryPunchToReviewOrTheSelectedEmployeesWithWhatHappened)
{
    EXPECT_FALSE(panel().isHidden());
    ASSERT_EQ(rows().size(), 3);
    // Rows come newest delivery first: delivered at 9:10 (ann), then 9:05 (bob), then 9:00 (ann's
    // Clock In).
    EXPECT_EQ(rows().at(0), "ann | kiosk-2 | 12/29/2009 4:00:00 PM | 12/30/2009 9:10:00 AM | Clock Out |  | "
                            "Not stored: the employee was not clocked in.");
    EXPECT_TRUE(rows().at(1).startsWith("bob | kiosk-1 | 12/29/2009 5:00:00 PM | 12/30/2009 9:05:00 AM | Clock Out |  | "
                                        "Stored, but the employee's password was not checked"));
    EXPECT_TRUE(rows().at(2).contains("| Clock In | <b>early</b> | Not stored: the employee already had a record open"));

    // Choosing an employee keeps the whole list until the administrator asks for that employee's alone.
    selectUser("ann");
    EXPECT_EQ(rows().size(), 3);
    panel().m_onlySelected->setChecked(true);
    ASSERT_EQ(rows().size(), 2);
    EXPECT_TRUE(rows().at(0).startsWith("ann") && rows().at(1).startsWith("ann"));
    selectUser("bob");
    EXPECT_EQ(rows().size(), 1);

    // Nothing to review: the panel gives its room back to the records.
    exec("UPDATE punchreview SET ResolvedAt = ?, ResolvedBy = 'boss'", {db.instant(local(2009, 12, 31, 9, 0))});
    form->open();
    EXPECT_TRUE(panel().isHidden());
}

TEST_P(TimeEntryEditorReviewTest, ResolveMarksTheSelectedPunchAfterTheAdministratorAgrees)
{
    // With nothing selected, Resolve only shows a hint: no question is asked and no row changes.
    panel().onResolve();
    EXPECT_EQ(notifier.last(), "Select the punch you have looked at in the list, then press Resolve.");
    EXPECT_EQ(unresolved(), 3);

    selectPunch(panel(), 1);
    // The prompter's queued answer is No, so the punch stays unresolved and the list still shows
    // all three.
    prompter.answers = {false};
    panel().onResolve();
    EXPECT_EQ(unresolved(), 3);
    EXPECT_EQ(rows().size(), 3);  // a "No" puts it back
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(prompter.boxes[0].text.startsWith("Mark the Clock Out of bob as resolved?"));

    selectPunch(panel(), 1);
    prompter.answers = {true};
    panel().onResolve();
    EXPECT_EQ(count("SELECT count(*) FROM punchreview WHERE UserIDLogin = 'bob' AND ResolvedBy = 'boss' AND ResolvedAt "
                    "IS NOT NULL"),
              1);
    EXPECT_EQ(rows().size(), 2);
    EXPECT_FALSE(rows().join("\n").contains("bob"));
    // Both bounds are empty, so every entry in the log is listed. The single resolve left exactly
    // one entry, of the Review action.
    const auto log = CorrectionsLog(db).list(std::nullopt, std::nullopt);
    ASSERT_TRUE(log && log->size() == 1);
    EXPECT_EQ(log->first().action, CorrectionsLog::Action::Review);
}

TEST_P(TimeEntryEditorReviewTest, ASecondTapWhileTheQuestionShowsResolvesNothingMore)
{
    TappingPrompter tapping;
    // The same services as the fixture, except that questions go to the tapping prompter. The
    // second panel then shares the database but not the editor's list.
    Services tapped{settings, options, db, connection, clock, tapping, kioskLauncher, keyring, help, programEnd, session,
                    services.applicationDirectory};
    PunchReviewPanel other(tapped, notifier);
    // An empty employee id loads every unresolved punch, as the editor does before anyone is
    // chosen.
    other.load(QString());
    selectPunch(other, 0);
    tapping.whileAsking = [&other] { other.onResolve(); };
    other.onResolve();
    // Only the first press resolved a punch: two remain unresolved, and clockcorrections has a
    // single row.
    EXPECT_EQ(unresolved(), 2);
    EXPECT_EQ(count("SELECT count(*) FROM clockcorrections"), 1);
    // The second tap found no punch selected: it asked nothing and resolved nothing.
    EXPECT_EQ(tapping.texts.size(), 1);
    EXPECT_EQ(notifier.messages, QStringList({"Select the punch you have looked at in the list, then press Resolve."}));
    EXPECT_EQ(other.m_list->topLevelItemCount(), 2);

    // The editor's list, loaded before, still shows that punch: resolving it there says it was done meanwhile.
    selectPunch(panel(), 0);
    prompter.answers = {true};
    panel().onResolve();
    EXPECT_TRUE(notifier.last().contains("resolved meanwhile")) << notifier.last().toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM clockcorrections"), 1);
    EXPECT_EQ(rows().size(), 2);
}
