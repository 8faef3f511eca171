/*
 * Tests the payroll window against a database seeded with two employees and one clocked record
 * each, under a clock fixed at 11/18/2026. SetUp wires in a FixedChooser for export paths and an
 * opener that logs which employee's records were requested, then opens the form. The tests pick a
 * period, click the window's buttons and compare table cells, notices, notifier messages and
 * stored pay rules.
 */
#include "DatabaseTest.h"
#include "TestServices.h"
#include "payroll/FormPayroll.h"
#include "payroll/PayRulesDialog.h"
#include "payroll/PeriodClose.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace {
// Hands back a set path without showing a dialog, so the export writes where the test says.
struct FixedChooser final : FileChooserLink {
    FileChoice chooseFile(QWidget*) override { return {path}; }
    QString path;
};

class FormPayrollTest : public DatabaseTest, protected TestServices {
protected:
    // Wednesday 11/18/2026: the current period of the default rules is 11/8 - 11/21.
    FormPayrollTest() : TestServices(db, QDateTime(QDate(2026, 11, 18), QTime(10, 0))) {}
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Skipped or failed database setup leaves form null, and the tests must not touch it.
        if (IsSkipped() || HasFatalFailure())
            return;
        connection = config();
        session.userId = "boss";
        exec("INSERT INTO usertable (UserIDLogin, FirstName, LastName, HourlyRate, OverTimeRate, Disabled) "
             "VALUES ('ann', 'Ana', 'Diaz', '20', '', 0), ('bob', 'Bo', 'Eng', 'x', '', 0)");
        record("ann", QDateTime(QDate(2026, 10, 26), QTime(8, 0)), QDateTime(QDate(2026, 10, 26), QTime(16, 0)));
        // An invalid clock-out is stored as NULL, leaving bob clocked in, which raises a notice
        // and blocks the close.
        record("bob", QDateTime(QDate(2026, 10, 27), QTime(8, 0)), QDateTime());
        form = std::make_unique<FormPayroll>(services, notifier);
        form->setFileChooser(&chooser);
        form->setTimeEntryOpener([this](const QString& id) { opened << id; });
        form->open();
    }
    void TearDown() override
    {
        // The form is destroyed before the database fixture that its services use.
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
        return item ? item->text() : QString();
    }

    RecordingNotifier notifier;
    FixedChooser chooser;
    QStringList opened;
    std::unique_ptr<FormPayroll> form;
};
CHRONIVO_ON_BOTH_ENGINES(FormPayrollTest);

TEST_P(FormPayrollTest, ThePreviousPeriodShowsItsPayNoticesAndClosesOnlyWithoutOpenRecords)
{
    ASSERT_GE(form->ComboPeriod->count(), 2);
    EXPECT_EQ(form->ComboPeriod->itemText(0), "11/8/2026 - 11/21/2026 (current)");
    EXPECT_EQ(form->ComboPeriod->itemText(1), "10/25/2026 - 11/7/2026");
    form->ComboPeriod->setCurrentIndex(1);
    form->ComboPeriod_Click();
    ASSERT_EQ(form->TableEmployees->rowCount(), 3);
    EXPECT_EQ(cell(0, 0), "ann");
    // ann worked 8:00 on 10/26, and at rate 20 that gives 8 × 20 = 160.00 in column 10.
    EXPECT_EQ(cell(0, 3), "8.00 (8:00)");
    EXPECT_EQ(cell(0, 10), "160.00");
    EXPECT_EQ(cell(1, 10), "?");
    EXPECT_EQ(cell(2, 0), "Totals");
    // The totals row adds the known pay and marks bob's unknown pay with "+ ?".
    EXPECT_EQ(cell(2, 10), "160.00 + ?");
    ASSERT_EQ(form->ListNotices->count(), 2);
    EXPECT_EQ(form->ListNotices->item(1)->text(), "Eng, Bo (bob) is still clocked in on 10/27/2026.");
    form->ListNotices->setCurrentRow(1);
    form->CommandEditRecords->click();
    EXPECT_EQ(opened, QStringList{"bob"});

    form->CommandClose->click();
    EXPECT_EQ(notifier.last(), PeriodClose::openRecordsMessage());
    // Clocking bob out at noon clears the only open record, so the second close can succeed.
    exec("UPDATE clocktable SET ClockedOut = ? WHERE ClockedOut IS NULL",
         {db.instant(QDateTime(QDate(2026, 10, 27), QTime(12, 0)))});
    form->CommandClose->click();
    EXPECT_EQ(notifier.last(), "The pay period 10/25/2026 - 11/7/2026 is closed.");
    EXPECT_EQ(form->LabelState->text(), "Closed");
    EXPECT_FALSE(form->CommandClose->isEnabled());
    EXPECT_TRUE(form->CommandReopen->isEnabled());
    // After the close, column 11 shows the hours and pay fixed at that time.
    EXPECT_EQ(cell(0, 11), "8.00 (8:00), 160.00") << "what was paid at the close";

    chooser.path = tempPath("pay.csv");
    form->CommandExport->click();
    EXPECT_TRUE(QFile::exists(tempPath("pay.csv")));
    // One export writes both the chosen file and a -detail file beside it.
    EXPECT_TRUE(QFile::exists(tempPath("pay-detail.csv")));
    form->CommandReopen->click();
    EXPECT_EQ(form->LabelState->text(), "Open");
}

TEST_P(FormPayrollTest, TheCurrentPeriodCannotBeClosedAndPayRulesAreStoredForEveryStation)
{
    // On 11/18 the current period ends on 11/21, so closing it is refused.
    form->CommandClose->click();
    EXPECT_EQ(notifier.last(),
              "The pay period 11/8/2026 - 11/21/2026 has not ended yet: it can be closed from the day after its last day.");
    PayRulesDialog& rules = form->rulesDialog();
    ASSERT_TRUE(rules.load());
    EXPECT_EQ(rules.TextWeekly->text(), "40");
    // Non-numeric weekly hours are rejected with a message, and the later valid save replaces
    // them.
    rules.TextWeekly->setText("lots");
    rules.save();
    EXPECT_TRUE(notifier.last().startsWith("Overtime limits are hours"));
    rules.ComboPeriod->setCurrentIndex(static_cast<int>(PayRules::Period::Monthly));
    rules.TextWeekly->setText("37.5");
    rules.CheckDaily->setChecked(true);
    rules.save();
    const auto stored = PayRulesStore(db).load();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->period, PayRules::Period::Monthly);
    // 37.5 hours is stored as minutes: 37 × 60 + 30 = 2250.
    EXPECT_EQ(stored->weeklyOvertime, 37 * 60 + 30);
    // Ticking the daily check stores 480 minutes, because the test set no daily value of its own.
    EXPECT_EQ(stored->dailyOvertime, 8 * 60);
}
}  // namespace
