/*
 * Exercises changes the time entry editor makes to stored records on both engines: update, delete,
 * help, the Remove Old Records purge and its batches, and the corrections log that each change
 * writes. Every test starts with ann's one eight-hour record of 12/1/2009 and ann selected.
 * Changes go through the form's buttons, and confirmation boxes take their answers in turn from
 * the prompter's queued answers. Results are read back from clocktable and from the corrections
 * log, whose entries list the newest first.
 */
#include "TimeEntryEditorFixture.h"
#include "core/Product.h"
#include "data/CorrectionsLog.h"
#include "timerecords/TimeEntry.h"
#include "ui/HelpWindow.h"

#include <QTextBrowser>

#include <QDateEdit>
#include <QSet>

class TimeEntryEditorChangeTest : public TimeEntryEditorTest {
protected:
    void SetUp() override
    {
        TimeEntryEditorTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // TotalClock 480 is the minutes from 8:00 to 16:00, in step with the stored instants, so a
        // test can see whether a change keeps the total in step.
        exec("INSERT INTO clocktable (RowDate, ClockedIn, ClockedOut, TotalClock, UserIDLogin) VALUES (?, ?, ?, 480, ?)",
             {db.day(QDate(2009, 12, 1)), db.instant(local(2009, 12, 1, 8, 0)), db.instant(local(2009, 12, 1, 16, 0)), "ann"});
        selectUser("ann");
    }
    QList<CorrectionsLog::Entry> corrections()
    {
        // Two empty bounds ask for the whole log; if the query fails the test reports the database
        // error and goes on with an empty list.
        const auto entries = CorrectionsLog(db).list(std::nullopt, std::nullopt);
        EXPECT_TRUE(entries.has_value()) << db.lastError().toStdString();
        return entries.value_or(QList<CorrectionsLog::Entry>{});
    }
};
CHRONIVO_ON_BOTH_ENGINES(TimeEntryEditorChangeTest);

TEST_P(TimeEntryEditorChangeTest, UpdateWritesTheBoxesAndKeepsTheTotalInStep)
{
    struct Case {
        QString in, out;
        QDateTime storedOut;
        int total;
    };
    // The cases run in order on the same record. The first moves it to 9:00 AM–5:30 PM, 510
    // minutes, so the second keeps that 5:30 PM clock-out and counts 10:00 to 17:30, 450 minutes.
    const Case cases[] = {
        {"12/1/2009 9:00:00 AM", "12/1/2009 5:30:00 PM", local(2009, 12, 1, 17, 30), 510},
        // An empty clock-out keeps the stored one and the total follows the new clock-in.
        {"12/1/2009 10:00:00 AM", "", local(2009, 12, 1, 17, 30), 450},
    };
    for (const Case& c : cases) {
        // Selecting row 0 again loads the boxes from the stored record before the test types over
        // them.
        selectRecord(0);
        type("12/1/2009", c.in, c.out);
        form->m_update->click();
        EXPECT_EQ(notifier.messages, QStringList()) << "no completion message";
        const QSqlRecord r = lastRecord();
        // The last record's fields are read by position: 1 is the clock-in, 2 the clock-out and 3
        // the total in minutes.
        EXPECT_EQ(Database::toInstant(r.value(1)), *DateText::parseDateTime(c.in));
        EXPECT_EQ(Database::toInstant(r.value(2)), c.storedOut);
        EXPECT_EQ(r.value(3).toInt(), c.total);
    }
    // An update changes the row in place and adds no second row.
    EXPECT_EQ(clockRows(), 1);
    EXPECT_EQ(form->m_records->indexOfTopLevelItem(form->m_records->currentItem()), 0) << "the updated record stays selected";
}

// Payroll opens the editor on a deleted employee whose open record keeps the period from closing: the
// employee is listed by the stored ID and the record can be closed.
TEST_P(TimeEntryEditorChangeTest, ADeletedEmployeesRecordsOpenFromPayrollAndCanBeClosed)
{
    // An open record whose ID has no employee row.
    exec("INSERT INTO clocktable (RowDate, ClockedIn, UserIDLogin) VALUES (?, ?, ?)",
         {db.day(QDate(2009, 12, 2)), db.instant(local(2009, 12, 2, 8, 0)), "Zed"});
    // openOn selects the stored ID as a deleted employee and lists its open record, so that record
    // can be selected and closed.
    form->openOn("Zed");
    ASSERT_NE(form->m_employees->currentItem(), nullptr);
    EXPECT_EQ(form->m_employees->currentItem()->text(), "Deleted employee (Zed)");
    ASSERT_EQ(form->m_records->topLevelItemCount(), 1);
    selectRecord(0);
    type("12/2/2009", "12/2/2009 8:00:00 AM", "12/2/2009 4:00:00 PM");
    form->m_update->click();
    // After the update no record anywhere is open; if one is, the notifier's messages are printed
    // to tell why.
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE ClockedOut IS NULL"), 0) << notifier.messages.join("|").toStdString();
    form->openOn("ann");
    EXPECT_EQ(form->m_employees->currentItem()->text(), "Smith, Ann  -  ann");
}

TEST_P(TimeEntryEditorChangeTest, DeleteAsksWithNoAsDefaultAndDeletesOnlyOnYes)
{
    selectRecord(0);
    // The first question is answered No: nothing is deleted and the selection is cleared, so the
    // second attempt must select the row again before Yes deletes it.
    prompter.answers = {false};
    form->m_delete->click();
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text, "Are you sure you would like to Delete this Entry?");
    EXPECT_TRUE(prompter.boxes[0].defaultNo);
    EXPECT_EQ(clockRows(), 1);
    EXPECT_FALSE(form->selectedRecord()) << "the row must be selected again";
    selectRecord(0);
    prompter.answers = {true};
    form->m_delete->click();
    EXPECT_EQ(clockRows(), 0);
    EXPECT_EQ(form->m_records->topLevelItemCount(), 0);
    EXPECT_EQ(notifier.messages, QStringList());
}

// Help opens the manual's page and leaves the boxes alone (it used to offer sample times that overwrote them).
TEST_P(TimeEntryEditorChangeTest, HelpOpensTheManualsPageAndLeavesTheBoxesAlone)
{
    selectRecord(0);
    form->m_help->click();
    EXPECT_TRUE(prompter.boxes.isEmpty());
    // The help window is a child of the form, found by its type; its browser's source names the
    // page it shows.
    auto* help = form->findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->HelpText->source().fileName(), "time-edit.html");
    // The boxes still hold the selected record's values, exactly as selecting it loaded them.
    EXPECT_EQ(boxes(), (QStringList{"12/1/2009", "12/1/2009 8:00:00 AM", "12/1/2009 4:00:00 PM"}));
}

// Records are kept three years unless the main menu says otherwise: on New Year's Eve 2009 Remove Old Records
// offers 12/31/2006 and takes nothing later.
TEST_P(TimeEntryEditorChangeTest, RemoveOldRecordsOffersTheDayTheKeptYearsGoBackToAndNothingLater)
{
    // Starts from an empty table: ann and bob on each of four days around the cut-off, eight rows.
    exec("DELETE FROM clocktable");
    for (const QDate day : {QDate(2006, 12, 29), QDate(2006, 12, 30), QDate(2006, 12, 31), QDate(2007, 1, 1)})
        for (const char* user : {"ann", "bob"})
            exec("INSERT INTO clocktable (RowDate, ClockedIn, ClockedOut, UserIDLogin) VALUES (?, ?, ?, ?)",
                 {db.day(day), db.instant(day.startOfDay().addSecs(8 * 3600)),
                  db.instant(day.startOfDay().addSecs(16 * 3600)), QString::fromLatin1(user)});
    // A break record dated long before the cut-off shows that the purge leaves the break table
    // alone.
    exec("INSERT INTO BreakTable (RowDate, UserIDLogin) VALUES (?, 'ann')", {db.day(QDate(2006, 1, 1))});
    // With the clock at 12/31/2009 and three kept years, the offered cut-off is 12/31/2006;
    // records of that day or later stay.
    EXPECT_EQ(form->m_removeBefore->date(), QDate(2006, 12, 31));
    // A later date typed into the box is capped at the cut-off.
    form->m_removeBefore->setDate(QDate(2007, 6, 1));
    EXPECT_EQ(form->m_removeBefore->date(), QDate(2006, 12, 31)) << "a later day is not taken";
    // Hasty Enters answer No.
    for (const QList<bool>& refusal : {QList<bool>{false}, QList<bool>{true, false}}) {
        prompter.answers = refusal;
        form->m_removeOld->click();
        EXPECT_EQ(clockRows(), 8);
    }
    EXPECT_TRUE(prompter.boxes.last().defaultNo);
    prompter.boxes.clear();
    // Two Yes answers get past both questions.
    prompter.answers = {true, true};
    form->m_removeOld->click();
    ASSERT_EQ(prompter.boxes.size(), 2);
    EXPECT_EQ(prompter.boxes[0].text,
              "This removes every employee's clock records, vacation and sick days dated before 12/31/2006 from the "
              "database. Records are kept for 3 years.\r\nWould you like to delete the old records now?");
    EXPECT_EQ(prompter.boxes[1].text, "Deleting the old records can not be undone!\r\n\r\nAre you sure that you want to "
                                      "delete the records dated before 12/31/2006?");
    EXPECT_EQ(notifier.messages, QStringList{"The old records were deleted."});
    // Only the 12/29 and 12/30 rows go, four of the eight.
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE RowDate < ?", {db.day(QDate(2006, 12, 31))}), 0);
    EXPECT_EQ(clockRows(), 4);
    EXPECT_EQ(count("SELECT count(*) FROM BreakTable"), 1) << "break records stay";
    // The same date in the question and the log; each removed record logged with its values, then the count.
    const auto log = corrections();
    // Five entries: the count entry first, being the newest, and before it one entry for each
    // removed record, carrying that record's values.
    ASSERT_EQ(log.size(), 5);
    EXPECT_EQ(log[0].action, CorrectionsLog::Action::Purge);
    EXPECT_EQ(log[0].cutOff, QDate(2006, 12, 31));
    EXPECT_EQ(log[0].rowsRemoved, 4);
    EXPECT_EQ(log[0].admin, "boss");
    EXPECT_TRUE(CorrectionsLog::describe(log[0]).endsWith(": 4 records dated before 12/31/2006 removed by boss"));
    QStringList removed;
    for (qsizetype i = 1; i < log.size(); ++i) {
        ASSERT_TRUE(log[i].before && log[i].recordId);
        EXPECT_EQ(log[i].action, CorrectionsLog::Action::Purge);
        removed << log[i].userId + " " + DateText::general(log[i].before->clockedIn);
    }
    // Sorted because the order of the per-record entries is not part of what is checked.
    removed.sort();
    EXPECT_EQ(removed, (QStringList{"ann 12/29/2006 8:00:00 AM", "ann 12/30/2006 8:00:00 AM", "bob 12/29/2006 8:00:00 AM",
                                    "bob 12/30/2006 8:00:00 AM"}));

    // A date the window offered while the setting was lower is refused once it is raised again.
    options.setText(Opt::KeepRecordsYears, "1");
    form->open();
    EXPECT_EQ(form->m_removeBefore->date(), QDate(2008, 12, 31));
    options.setText(Opt::KeepRecordsYears, "3");
    prompter.boxes.clear();
    form->m_removeOld->click();
    EXPECT_TRUE(prompter.boxes.isEmpty());
    EXPECT_EQ(notifier.messages.last(), ClockRecords::keptRefusal(QDate(2006, 12, 31), 3));
    EXPECT_EQ(clockRows(), 4);
}

// Batches of one record: each day of two records goes in a batch of its own, and the result is the same.
TEST_P(TimeEntryEditorChangeTest, APurgeInBatchesRemovesAndLogsEachRecordOnceAndCountsThemAll)
{
    // Six records on three days; with 10/1 as the cut-off, the four on 9/28 and 9/30 go.
    for (const QDate day : {QDate(2009, 9, 28), QDate(2009, 9, 30), QDate(2009, 10, 1)})
        for (const char* user : {"ann", "bob"})
            exec("INSERT INTO clocktable (RowDate, ClockedIn, ClockedOut, UserIDLogin) VALUES (?, ?, ?, ?)",
                 {db.day(day), db.instant(day.startOfDay().addSecs(8 * 3600)),
                  db.instant(day.startOfDay().addSecs(16 * 3600)), QString::fromLatin1(user)});
    // purge takes the cut-off, the time now and the batch size, and returns the number of records
    // removed. With no value the assertion prints the database error.
    const auto removed = ClockRecords(db, "boss").purge(QDate(2009, 10, 1), clock.now(), 1);
    ASSERT_EQ(removed, 4) << db.lastError().toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE RowDate < ?", {db.day(QDate(2009, 10, 1))}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM clocktable"), 3);
    const auto log = corrections();
    ASSERT_EQ(log.size(), 5);
    EXPECT_EQ(log[0].rowsRemoved, 4);
    // A set of the record IDs proves that each removed record is logged once: four entries, four
    // distinct IDs.
    QSet<qint64> ids;
    for (qsizetype i = 1; i < log.size(); ++i) {
        // Each per-record entry counts one removal and carries the same cut-off as the purge.
        EXPECT_EQ(log[i].rowsRemoved, 1);
        EXPECT_EQ(log[i].cutOff, QDate(2009, 10, 1));
        EXPECT_EQ(log[i].before->clockedOut.time(), QTime(16, 0));
        ids << log[i].recordId.value_or(0);
    }
    EXPECT_EQ(ids.size(), 4);
}

// A station commits a record with an old date (a late delivery, a tool) while a purge runs. The server's
// statements each see what was committed before they began, so a record that lands between logging and
// removing would be removed without a trace. A trigger adds it at that moment, once.
TEST_P(TimeEntryEditorChangeTest, ARecordAddedDuringAPurgeIsEitherLoggedAndRemovedOrKept)
{
    // On the embedded file no other writer can commit during the purge, so there is no race to
    // test.
    if (sqlite())
        GTEST_SKIP() << "the embedded file's write lock keeps every other writer out of a purge";
    // The table holds one flag, so the trigger's body adds the late record only on its first run.
    ASSERT_TRUE(db.direct("CREATE TABLE purge_race (done boolean NOT NULL)")) << db.lastError().toStdString();
    exec("INSERT INTO purge_race VALUES (false)");
    ASSERT_TRUE(db.direct("CREATE FUNCTION purge_race_insert() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
         "IF (SELECT NOT done FROM purge_race) THEN UPDATE purge_race SET done = true; "
         "INSERT INTO clocktable (RowDate, ClockedIn, ClockedOut, UserIDLogin) VALUES "
         "('2009-09-01', '2009-09-01 13:00:00+00', '2009-09-01 21:00:00+00', 'late'); END IF; RETURN NULL; END $$"))
        << db.lastError().toStdString();
    // The trigger fires after each statement that inserts into clockcorrections, so during the
    // purge's logging it commits a record dated 9/1/2009, before the cut-off.
    ASSERT_TRUE(db.direct("CREATE TRIGGER purge_race AFTER INSERT ON clockcorrections FOR EACH STATEMENT EXECUTE "
                          "FUNCTION purge_race_insert()"))
        << db.lastError().toStdString();
    // Two records of bob's before the cut-off give the purge something to log and remove.
    for (const QDate day : {QDate(2009, 9, 28), QDate(2009, 9, 30)})
        exec("INSERT INTO clocktable (RowDate, ClockedIn, ClockedOut, UserIDLogin) VALUES (?, ?, ?, 'bob')",
             {db.day(day), db.instant(day.startOfDay().addSecs(8 * 3600)), db.instant(day.startOfDay().addSecs(16 * 3600))});
    // A batch size of 100 takes every record to remove in one batch.
    const auto removed = ClockRecords(db, "boss").purge(QDate(2009, 10, 1), clock.now(), 100);
    ASSERT_TRUE(removed.has_value()) << db.lastError().toStdString();
    ASSERT_EQ(count("SELECT count(*) FROM purge_race WHERE done"), 1) << "the trigger ran";
    // The late record either survives or is logged as it is removed; never both, and never
    // neither.
    const int lateKept = count("SELECT count(*) FROM clocktable WHERE UserIDLogin = 'late'");
    const auto log = corrections();
    int lateLogged = 0;
    for (const auto& e : log)
        lateLogged += e.recordId && e.userId == "late";
    EXPECT_EQ(lateKept + lateLogged, 1) << "the late record is kept, or logged as it is removed";
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log[0].rowsRemoved, log.size() - 1) << "the count is the records logged";
    EXPECT_EQ(*removed, log.size() - 1);
}

// The kept clock-out is 4 PM. A 5 PM clock-in comes after it and a 4 PM one equals it, so both are
// refused with the order message, and the row keeps 8:00 and 480.
TEST_P(TimeEntryEditorChangeTest, AKeptClockOutIsCheckedAgainstTheNewClockIn)
{
    for (const QString& in : {QString("12/1/2009 5:00:00 PM"), QString("12/1/2009 4:00:00 PM")}) {
        selectRecord(0);
        type("12/1/2009", in, "");
        form->m_update->click();
    }
    EXPECT_EQ(notifier.messages, (QStringList{TimeEntry::orderMessage(), TimeEntry::orderMessage()}));
    const QSqlRecord r = lastRecord();
    EXPECT_EQ(Database::toInstant(r.value(1)), local(2009, 12, 1, 8, 0)) << "nothing written";
    EXPECT_EQ(r.value(3).toInt(), 480);
}

TEST_P(TimeEntryEditorChangeTest, EveryChangeWritesOneCorrectionWithTheValuesBeforeAndAfter)
{
    // Column 0's UserRole holds ann's record ID, kept so the log entries can be checked against
    // it.
    const qint64 first = form->m_records->topLevelItem(0)->data(0, Qt::UserRole).toLongLong();
    type("12/2/2009", "12/2/2009 8:00:00 AM", "");
    form->m_addVacation->click();  // refused: no row for a refusal
    // The inserted open record of 12/2 becomes row 0 of the list, so ann's original record is row
    // 1 for the update and the delete.
    form->m_insertHours->click();
    selectRecord(1);
    type("12/1/2009", "12/1/2009 7:00:00 AM", "12/1/2009 3:00:00 PM");
    form->m_update->click();
    selectRecord(1);
    prompter.answers = {true};
    form->m_delete->click();
    const auto log = corrections();
    // Three entries, newest first: the delete, the update, the insert; the refused vacation added
    // none.
    ASSERT_EQ(log.size(), 3);
    using A = CorrectionsLog::Action;
    EXPECT_EQ(log[2].action, A::Insert);
    EXPECT_FALSE(log[2].before);
    ASSERT_TRUE(log[2].after);
    EXPECT_EQ(log[2].after->clockedIn, local(2009, 12, 2, 8, 0));
    EXPECT_FALSE(log[2].after->clockedOut.isValid());
    EXPECT_EQ(log[1].action, A::Update);
    EXPECT_EQ(log[1].recordId, first);
    ASSERT_TRUE(log[1].before && log[1].after);
    EXPECT_EQ(log[1].before->clockedIn, local(2009, 12, 1, 8, 0));
    EXPECT_EQ(log[1].after->clockedIn, local(2009, 12, 1, 7, 0));
    EXPECT_EQ(log[1].after->clockedOut, local(2009, 12, 1, 15, 0));
    EXPECT_EQ(log[0].action, A::Delete);
    EXPECT_EQ(log[0].recordId, first);
    ASSERT_TRUE(log[0].before);
    EXPECT_FALSE(log[0].after);
    EXPECT_EQ(log[0].before->clockedOut, local(2009, 12, 1, 15, 0));
    // Each entry names the admin, the employee, and the clock's time of the change.
    for (const auto& e : log) {
        EXPECT_EQ(e.admin, "boss");
        EXPECT_EQ(e.userId, "ann");
        EXPECT_EQ(e.when, local(2009, 12, 31, 10, 0));
    }
}

TEST_P(TimeEntryEditorChangeTest, AFailedWriteLeavesNeitherTheChangeNorItsCorrection)
{
    // Without the log table the correction cannot be written, so the update made with it must be
    // rolled back as well.
    ASSERT_TRUE(db.direct("DROP TABLE clockcorrections"));
    selectRecord(0);
    type("12/1/2009", "12/1/2009 9:00:00 AM", "12/1/2009 5:00:00 PM");
    form->m_update->click();
    EXPECT_EQ(notifier.messages.size(), 1) << "the failure is reported";
    EXPECT_EQ(Database::toInstant(lastRecord().value(1)), local(2009, 12, 1, 8, 0)) << "the update was rolled back";
}
