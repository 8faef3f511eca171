/*
 * Drives the payroll window as a user would: choosing a period, reading the table and the notices,
 * closing, exporting, reopening, and editing the pay rules through `PayRulesDialog`.
 * `TestServices` pins the current time to Wednesday 11/18/2026 and supplies the recording notifier
 * and prompter. `FixedChooser` stands in for the file dialog, and the time entry opener only
 * collects employee IDs. `SetUp` seeds two employees (bob's rate is not a number and his record is
 * still open) and opens the window. `TearDown` destroys the window before the database fixture is
 * torn down.
 */
#include "DatabaseTest.h"
#include "JournalPunches.h"
#include "TestServices.h"
#include "payroll/PayrollWindow.h"
#include "payroll/PayRulesDialog.h"
#include "payroll/PeriodClose.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <tuple>

namespace {
// Returns a preset path without showing a dialog, and keeps the request so tests can check the
// suggested name and the filters.
struct FixedChooser final : FileChooserLink {
    QString chooseFile(QWidget*, const FileRequest& asked) override
    {
        request = asked;
        return path;
    }
    QString path;
    FileRequest request;
};

class PayrollWindowTest : public DatabaseTest, protected TestServices {
protected:
    // Wednesday 11/18/2026: the current period of the default rules is 11/8 - 11/21.
    PayrollWindowTest() : TestServices(db, QDateTime(QDate(2026, 11, 18), QTime(10, 0))) {}
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Stops when the base fixture skipped the engine or failed, so no rows are inserted into a
        // database that is not there.
        if (IsSkipped() || HasFatalFailure())
            return;
        connection = config();
        session.userId = "boss";
        exec("INSERT INTO usertable (UserIDLogin, FirstName, LastName, HourlyRate, OverTimeRate, Disabled) "
             "VALUES ('ann', 'Ana', 'Diaz', '20', '', 0), ('bob', 'Bo', 'Eng', 'x', '', 0)");
        record("ann", QDateTime(QDate(2026, 10, 26), QTime(8, 0)), QDateTime(QDate(2026, 10, 26), QTime(16, 0)));
        // bob's record in the previous period is left open; an invalid QDateTime stores no
        // clock-out.
        record("bob", QDateTime(QDate(2026, 10, 27), QTime(8, 0)), QDateTime());
        form = std::make_unique<PayrollWindow>(services, notifier);
        form->setFileChooser(&chooser);
        // Collects the IDs the Edit Records button asks to open, instead of opening the time entry
        // editor.
        form->setTimeEntryOpener([this](const QString& id) { opened << id; });
        form->open();
    }
    void TearDown() override
    {
        // The window holds database services, so it is destroyed before the database fixture shuts
        // down.
        form.reset();
        DatabaseTest::TearDown();
    }
    void record(const QString& id, const QDateTime& in, const QDateTime& out)
    {
        exec("INSERT INTO clocktable (UserIDLogin, ClockedIn, ClockedOut, RowDate) VALUES (?, ?, ?, ?)",
             {id, db.instant(in), db.instant(out), db.day(in.date())});
    }
    QString cell(int row, int column) const
    {
        const QTableWidgetItem* item = form->TableEmployees->item(row, column);
        // A cell with no item reads as an empty string, so the checks compare text in every case.
        return item ? item->text() : QString();
    }

    RecordingNotifier notifier;
    FixedChooser chooser;
    QStringList opened;
    std::unique_ptr<PayrollWindow> form;
};
CHRONIVO_ON_BOTH_ENGINES(PayrollWindowTest);

TEST_P(PayrollWindowTest, ThePreviousPeriodShowsItsPayNoticesAndClosesOnlyWithoutOpenRecords)
{
    ASSERT_GE(form->m_period->count(), 2);
    EXPECT_EQ(form->m_period->itemText(0), "11/8/2026 - 11/21/2026 (current)");
    EXPECT_EQ(form->m_period->itemText(1), "10/25/2026 - 11/7/2026");
    // Index 0 is the current period and index 1 the one before it. The slot is called directly to
    // load the chosen period.
    form->m_period->setCurrentIndex(1);
    form->onPeriodChosen();
    // ann, bob, then a Totals row.
    ASSERT_EQ(form->TableEmployees->rowCount(), 3);
    EXPECT_EQ(cell(0, 0), "ann");
    EXPECT_EQ(cell(0, 3), "8.00 (8:00)");
    EXPECT_EQ(cell(0, 10), "160.00");
    // bob's only record is still open and counts nothing, so his rate is not needed and brings no
    // warning.
    EXPECT_EQ(cell(1, 10), "0.00") << "nothing worked yet: the rate that is no number is not needed";
    EXPECT_EQ(cell(2, 0), "Totals");
    EXPECT_EQ(cell(2, 10), "160.00");
    ASSERT_EQ(form->m_notices->count(), 1);
    EXPECT_EQ(form->m_notices->item(0)->text(), "Eng, Bo (bob) is still clocked in on 10/27/2026.");
    form->m_notices->setCurrentRow(0);
    // Edit Records opens the employee of the selected notice.
    form->m_editRecords->click();
    EXPECT_EQ(opened, QStringList{"bob"});

    form->m_closePeriod->click();
    EXPECT_EQ(notifier.last(), PeriodClose::openRecordsMessage());
    exec("UPDATE clocktable SET ClockedOut = ? WHERE ClockedOut IS NULL",
         {db.instant(QDateTime(QDate(2026, 10, 27), QTime(12, 0)))});
    form->m_closePeriod->click();
    EXPECT_EQ(notifier.last(), "The pay period 10/25/2026 - 11/7/2026 is closed.");
    // With the record closed at noon, bob has 4 hours, and his rate "x" leaves the gross unknown.
    EXPECT_EQ(cell(1, 10), "?") << "Bob's four hours now need his rate";
    EXPECT_EQ(form->m_notices->item(0)->text(), "Eng, Bo: the hourly rate \"x\" is not a number.");
    EXPECT_EQ(form->m_state->text(), "Closed");
    EXPECT_FALSE(form->m_closePeriod->isEnabled());
    EXPECT_TRUE(form->m_reopen->isEnabled());
    // Column 11 shows the hours and gross stored when the period was closed.
    EXPECT_EQ(cell(0, 11), "8.00 (8:00), 160.00") << "what was paid at the close";

    chooser.path = tempPath("pay.csv");
    form->m_export->click();
    // The suggested name is built from the first and last days of the period.
    EXPECT_EQ(chooser.request.suggestedName, "payroll-2026-10-25-to-2026-11-07.csv");
    EXPECT_EQ(chooser.request.filters, QStringList{"CSV (*.csv)"});
    EXPECT_TRUE(QFile::exists(tempPath("pay.csv")));
    // The detail file is written next to the summary, with "-detail" added to the name.
    EXPECT_TRUE(QFile::exists(tempPath("pay-detail.csv")));
    // A file already there (a saved report, say) is replaced only after a Yes; a hasty Enter answers No.
    QFile saved(tempPath("pay.csv"));
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly | QIODevice::Truncate));
    saved.write("a saved report\n");
    saved.close();
    // The prompter answers No to the next question.
    prompter.answers = {false};
    form->m_export->click();
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text, "pay.csv and pay-detail.csv already exist in "
                                          + QFileInfo(tempPath("pay.csv")).absolutePath() + ". Replace them?");
    // No is the default button, so pressing Enter does not replace the files.
    EXPECT_TRUE(prompter.boxes[0].defaultNo);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "a saved report\n");
    saved.close();
    prompter.answers = {true};
    form->m_export->click();
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_NE(saved.readAll(), "a saved report\n");
    form->m_reopen->click();
    EXPECT_EQ(form->m_state->text(), "Open");
}

// Closing is refused while today, 11/18, is inside the period. Rule changes are saved to the
// database, not to this station.
TEST_P(PayrollWindowTest, TheCurrentPeriodCannotBeClosedAndPayRulesAreStoredForEveryStation)
{
    form->m_closePeriod->click();
    EXPECT_EQ(notifier.last(),
              "The pay period 11/8/2026 - 11/21/2026 has not ended yet: it can be closed from the day after its last day.");
    PayRulesDialog& rules = form->rulesDialog();
    ASSERT_TRUE(rules.load());
    EXPECT_EQ(rules.m_weeklyHours->text(), "40");
    rules.m_weeklyHours->setText("lots");
    rules.save();
    // Text that is not a number is refused with the limits message.
    EXPECT_TRUE(notifier.last().startsWith("Overtime limits are hours"));
    // The combo's index is the enum value, so the item order must match `PayRules::Period`.
    rules.m_periodKind->setCurrentIndex(static_cast<int>(PayRules::Period::Monthly));
    rules.m_weeklyHours->setText("37.5");
    rules.m_daily->setChecked(true);
    rules.save();
    const auto stored = PayRulesStore(db).load();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->period, PayRules::Period::Monthly);
    // 37.5 hours is stored as 2250 minutes.
    EXPECT_EQ(stored->weeklyOvertime, 37 * 60 + 30);
    // Turning on daily overtime stores 8 hours, 480 minutes.
    EXPECT_EQ(stored->dailyOvertime, 8 * 60);
}

// Rules written by hand or another program are checked as the dialog checks them: nothing is computed from
// rules it would refuse, and the dialog shows them to be corrected.
TEST_P(PayrollWindowTest, StoredRulesThatWouldBeRefusedComputeNothingUntilCorrected)
{
    ASSERT_TRUE(PayRulesStore(db).save(PayRules{}));
    for (const auto& [column, value, reason] :
         {std::tuple{"Rounding", QVariant(7), "Punches can be rounded to 5, 6, 10 or 15 minutes"},
          std::tuple{"WeeklyOvertime", QVariant(-60), "Overtime limits are hours between 0 (off) and 168."},
          std::tuple{"PeriodKind", QVariant("fortnightly"), "The pay period kind \"fortnightly\" is unknown."}}) {
        SCOPED_TRACE(column);
        // Valid rules are saved again before each case, so only the one column changed below is
        // wrong.
        ASSERT_TRUE(PayRulesStore(db).save(PayRules{}));
        exec(QString("UPDATE payrules SET %1 = ?").arg(column), {value});
        form->open();
        EXPECT_TRUE(notifier.last().startsWith("The pay rules stored in the database cannot be used: " + QString(reason)))
            << notifier.last().toStdString();
        // With rules it would refuse, the window lists no periods and no employees, and disables
        // close and export.
        EXPECT_EQ(form->TableEmployees->rowCount(), 0);
        EXPECT_EQ(form->m_period->count(), 0);
        EXPECT_FALSE(form->m_closePeriod->isEnabled());
        EXPECT_FALSE(form->m_export->isEnabled());
    }
    // Corrected in Pay Rules, payroll computes again.
    PayRulesDialog& rules = form->rulesDialog();
    ASSERT_TRUE(rules.load());
    rules.m_periodKind->setCurrentIndex(static_cast<int>(PayRules::Period::TwoWeeks));
    rules.save();
    form->open();
    // Two-week periods from the stored start give 11/8 - 11/21 as current again.
    EXPECT_EQ(form->m_period->itemText(0), "11/8/2026 - 11/21/2026 (current)");
}

// A period closed under earlier rules stays listed as it was closed, and can be reopened.
TEST_P(PayrollWindowTest, APeriodClosedUnderOtherRulesStaysListedAndCanBeReopened)
{
    // Closing bob's open record lets the previous period close.
    exec("UPDATE clocktable SET ClockedOut = ? WHERE ClockedOut IS NULL",
         {db.instant(QDateTime(QDate(2026, 10, 27), QTime(12, 0)))});
    form->m_period->setCurrentIndex(1);
    form->onPeriodChosen();
    form->m_closePeriod->click();
    ASSERT_EQ(form->m_state->text(), "Closed");

    PayRulesDialog& rules = form->rulesDialog();
    ASSERT_TRUE(rules.load());
    rules.m_periodKind->setCurrentIndex(static_cast<int>(PayRules::Period::TwiceAMonth));
    rules.save();
    // The new twice-a-month periods do not match 10/25 - 11/7, so the save names that closed
    // period.
    EXPECT_EQ(notifier.last(), "These closed pay periods do not fit the new rules and stay as they were closed: "
                               "10/25/2026 - 11/7/2026. Payroll still lists them, and they can be reopened there.");
    form->open();
    QStringList listed;
    for (int i = 0; i < form->m_period->count(); ++i)
        listed << form->m_period->itemText(i);
    // The closed period is still listed among the twice-a-month periods.
    const int closed = int(listed.indexOf("10/25/2026 - 11/7/2026"));
    ASSERT_GE(closed, 0) << listed.join(" | ").toStdString();
    // Under twice a month, 11/18 falls in 11/16 - 11/30.
    EXPECT_EQ(listed.first(), "11/16/2026 - 11/30/2026 (current)");
    form->m_period->setCurrentIndex(closed);
    form->onPeriodChosen();
    EXPECT_EQ(form->m_state->text(), "Closed");
    form->m_reopen->click();
    EXPECT_EQ(form->m_state->text(), "Open");
}
TEST_P(PayrollWindowTest, UnresolvedJournalPunchesOfThePeriodAreNoticedWithWhatHappened)
{
    const auto at = [](int d, int h) { return QDateTime(QDate(2026, 11, d), QTime(h, 0)); };
    JournalPunches::addReview(db, {"kiosk-2", 0, "ann", at(2, 8), at(2, 9), 2, true, ""});
    JournalPunches::addReview(db, {"kiosk-2", 1, "ann", at(3, 17), at(3, 18), 0, true, ""});
    JournalPunches::addReview(db, {"kiosk-1", 1, "bob", at(6, 17), at(9, 8), 0, false, ""});
    JournalPunches::addReview(db, {"kiosk-1", 0, "bob", at(9, 8), at(9, 9), 1, true, ""});  // the next period's
    // Marks ann's kind-1 review as resolved, so it is not expected among the notices.
    exec("UPDATE punchreview SET ResolvedAt = ?, ResolvedBy = 'boss' WHERE Kind = 1 AND UserIDLogin = 'ann'",
         {db.instant(at(4, 8))});
    form->m_period->setCurrentIndex(1);
    form->onPeriodChosen();
    QStringList texts;
    for (int i = 0; i < form->m_notices->count(); ++i)
        texts << form->m_notices->item(i)->text();
    EXPECT_EQ(texts, (QStringList{
                         "Eng, Bo (bob) is still clocked in on 10/27/2026.",
                         "Punch from a station journal to review: Clock Out of bob at kiosk-1, 11/6/2026 5:00:00 PM: "
                         "Stored, but the employee's password was not checked: the station was offline and did not "
                         "know it.",
                         "Punch from a station journal to review: Clock In of ann at kiosk-2, 11/2/2026 8:00:00 AM: Not "
                         "stored: the employee already had a record open (clocked in at another station meanwhile)."}));
    // Edit Records opens Time Edit on the punch's employee.
    form->m_notices->setCurrentRow(2);
    // Row 2 is ann's journal punch, so Edit Records opens ann.
    form->m_editRecords->click();
    EXPECT_EQ(opened, QStringList{"ann"});
}

}  // namespace
