/*
 * Runs the reports window against a live database and reads its results back through the
 * ReportModel by header caption. Each test seeds employees and clock or break rows through the
 * fixture's helpers, sets the From and To boxes and clicks Run. It then checks the list, the
 * notifier's messages, the message panel beside the list and what was written to the "Reports"
 * settings. The later tests start work from a zero-delay timer while a long report is being read.
 * They check that cancelling, rerunning or switching a column never mixes two reports, and that
 * another connection's write is not held off.
 */
#include "DatabaseTest.h"
#include "TestServices.h"
#include "core/DateText.h"
#include "core/WindowLinks.h"
#include "reports/ReportsWindow.h"
#include "reports/ReportColumns.h"
#include "reports/ReportModel.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimeZone>
#include <QTimer>

namespace {
class ReportsWindowRunTest : public DatabaseTest, protected TestServices {
protected:
    // The clock is fixed at 10:00 on 1/15/2026, so the clocked-in view's suggested file name ends
    // in 2026-01-15.
    ReportsWindowRunTest() : TestServices(db, QDateTime(QDate(2026, 1, 15), QTime(10, 0))) {}
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Nothing is built when the database fixture skipped the test or failed while setting up.
        if (IsSkipped() || HasFatalFailure())
            return;
        connection = config();
        // The connection settings are stored first, so open() and every later run read from this
        // test's database.
        form = std::make_unique<ReportsWindow>(services, notifier);
        form->open();
    }
    void employee(const QString& id, const QString& first)
    {
        // Every employee gets the last name 'Lee', so a test varies only the login and the first
        // name; the "Ana Lee" message relies on this.
        exec("INSERT INTO usertable (UserIDLogin, FirstName, LastName, Disabled) VALUES (?, ?, 'Lee', 0)", {id, first});
    }
    // The out time is on the same day as the in time. A negative toHour leaves ClockedOut NULL, an
    // open record, and a toHour below fromHour gives a record that ends before it begins.
    void record(const QString& id, int day, int fromHour, int toHour, const char* table = "clocktable")
    {
        const QDateTime in(QDate(2026, 1, day), QTime(fromHour, 0));
        exec(QStringLiteral("INSERT INTO %1 (UserIDLogin, ClockedIn, ClockedOut, RowDate) VALUES (?, ?, ?, ?)").arg(table),
             {id, db.instant(in), db.instant(toHour < 0 ? QDateTime() : QDateTime(in.date(), QTime(toHour, 0))),
              db.day(in.date())});
    }
    // Takes month, day and year in that order, as strings parsed with atoi; for example ("1", "7",
    // "2026") is 7 January 2026.
    void range(const char* m1, const char* d1, const char* y1, const char* m2, const char* d2, const char* y2)
    {
        form->m_from->setDate(QDate(atoi(y1), atoi(m1), atoi(d1)));
        form->m_to->setDate(QDate(atoi(y2), atoi(m2), atoi(d2)));
    }
    QStringList column(const QString& header) const
    {
        const ReportModel& m = form->model();
        QStringList out;
        // ColumnIndex counts from one and returns 0 for a column that is not shown, hence the
        // guard and the at - 1; an absent header gives an empty list.
        const int at = m.ColumnIndex(header);
        for (int r = 0; at > 0 && r < m.rowCount(); ++r)
            out << m.cellText(r, at - 1);
        return out;
    }
    int width(const QString& header) const
    {
        // Returns -1 when the column is not shown, so an unexpected absence fails the width
        // comparison.
        const int at = form->model().ColumnIndex(header);
        return at > 0 ? form->model().columns()[at - 1].width : -1;
    }
    // Doubles the clock records `times` times.
    void doubleRecords(int times)
    {
        // Each pass copies every row, so one record becomes 2^times records; 15 passes give
        // 32,768.
        for (int i = 0; i < times; ++i)
            exec("INSERT INTO clocktable (UserIDLogin, ClockedIn, ClockedOut, RowDate) "
                 "SELECT UserIDLogin, ClockedIn, ClockedOut, RowDate FROM clocktable");
    }
    RecordingNotifier notifier;
    std::unique_ptr<ReportsWindow> form;
};
CHRONIVO_ON_BOTH_ENGINES(ReportsWindowRunTest);

TEST_P(ReportsWindowRunTest, RunReportFillsTheListOrSaysWhyNot)
{
    employee("ann", "Pat");
    employee("bob", "Pat");
    record("ann", 5, 8, 16);
    record("ann", 6, 8, -1);  // still open
    record("bob", 6, 9, 10);

    // From 7 January, To 6 January.
    range("1", "7", "2026", "1", "6", "2026");  // ends before it starts
    form->m_runReport->click();
    EXPECT_EQ(notifier.last(), "The range starts after it ends. Pick a From day on or before the To day.");
    EXPECT_FALSE(form->m_onlyTotals->isEnabled());

    range("1", "5", "2026", "1", "6", "2026");
    form->m_showWorked->setChecked(false);
    form->m_runReport->click();
    EXPECT_EQ(notifier.last(), "You should check at least one of the following check boxes\r\n"
                               "Show Hours Worked or Show Vacation or Show Sick Days");
    EXPECT_TRUE(form->m_onlyTotals->isEnabled());
    // A run refused by the check boxes does not store its dates; they are written only once a run
    // goes ahead.
    EXPECT_EQ(settings.read("Reports", "date1"), "");

    form->m_showWorked->setChecked(true);
    form->m_runReportAction->trigger();
    // ann's open record on the 6th counts 0:00 in its own row, but Total-Hour:Minute keeps a
    // running total per employee: 8:00 and then 8:00 again for ann, and 1:00 for bob.
    EXPECT_EQ(column("UserID Login"), (QStringList{"ann", "ann", "bob"}));
    EXPECT_EQ(column("Hours-Minutes Worked"),
              (QStringList{"H:8 M:0 or Fractional H:8", "H:0 M:0 or Fractional H:0", "H:1 M:0 or Fractional H:1"}));
    EXPECT_EQ(column("Total-Hour:Minute"), (QStringList{"8:00", "8:00", "1:00"}));
    EXPECT_EQ(column("Clocked Out")[1], "None");
    EXPECT_EQ(column("Clocked In")[0], DateText::general(QDateTime(QDate(2026, 1, 5), QTime(8, 0))));
    EXPECT_EQ(settings.read("Reports", "date1"), "1/5/2026");
    EXPECT_EQ(settings.read("Reports", "date2"), "1/6/2026");
    EXPECT_TRUE(form->m_messagePanel->isHidden());
    // Save Report offers a name that says what the file holds.
    struct Asked final : FileChooserLink {
        QString chooseFile(QWidget*, const FileRequest& request) override
        {
            names << request.suggestedName;
            return {};
        }
        QStringList names;
    } chooser;
    form->setFileChooser(&chooser);
    form->m_saveReport->click();
    // Switching to the clocked-in view changes the suggested name from the date range to the
    // clock's today.
    form->onShowClockedIn();
    form->m_saveReport->click();
    EXPECT_EQ(chooser.names, (QStringList{"hours-2026-01-05-to-2026-01-06.csv", "clocked-in-2026-01-15.csv"}));

    // Nothing is recorded on 7 to 9 January, so the list empties and the panel shows its message.
    range("1", "7", "2026", "1", "9", "2026");
    form->m_runReport->click();
    EXPECT_EQ(form->model().rowCount(), 0);
    EXPECT_FALSE(form->m_messagePanel->isHidden());
    EXPECT_EQ(form->m_message->text(), "No Records Found\r\n\r\nMake sure you have the correct date range set.");
    form->m_closeMessage->click();
    EXPECT_TRUE(form->m_messagePanel->isHidden());

    // Every employee: one without records is listed once, and every kind is shown.
    employee("cy", "Lou");
    // Vacation is unchecked before the all-employees run, yet the last check finds it checked
    // again.
    form->m_showVacation->setChecked(false);
    form->m_allEmployees->setChecked(true);
    range("1", "5", "2026", "1", "6", "2026");
    form->m_runReport->click();
    EXPECT_EQ(column("UserID Login"), (QStringList{"ann", "ann", "bob", "cy"}));
    // cy has no records in the range and gets a single row with an empty Clocked In.
    EXPECT_EQ(column("Clocked In")[3], "");
    EXPECT_TRUE(form->m_showVacation->isChecked());
}

// Shown beside the list, in the panel that says when nothing was found, without a box to click away.
TEST_P(ReportsWindowRunTest, ARecordEndingBeforeItBeginsIsNamedBesideTheList)
{
    employee("ann", "Ana");
    record("ann", 5, 8, 16);
    record("ann", 6, 10, 8);
    range("1", "5", "2026", "1", "6", "2026");
    form->m_runReport->click();
    // The record that runs from 10:00 back to 8:00 adds nothing, so the running total stays at
    // ann's 8:00.
    EXPECT_EQ(column("Total-Hour:Minute"), (QStringList{"8:00", "8:00"}));
    EXPECT_FALSE(form->m_messagePanel->isHidden());
    EXPECT_TRUE(form->m_message->text().startsWith("Ana Lee has a record on 1/6/2026 that ends before it begins\r\n"))
        << form->m_message->text().toStdString();
    EXPECT_TRUE(notifier.messages.isEmpty());
    // Once the bad day is outside the range, a run hides the panel again.
    range("1", "5", "2026", "1", "5", "2026");
    form->m_runReport->click();
    EXPECT_TRUE(form->m_messagePanel->isHidden());
}

TEST_P(ReportsWindowRunTest, BreakReportsRenameAndWidenTheTimeColumnsOnce)
{
    employee("ann", "Pat");
    record("ann", 5, 8, 16);
    record("ann", 5, 12, 13, "BreakTable");
    range("1", "5", "2026", "1", "5", "2026");
    const int normal = ReportColumns::kDefaultWidth;
    // Two runs in a row: the widths staying at +1000 shows the widening is not added a second
    // time.
    for (int run = 0; run < 2; ++run) {
        form->m_breakRecords->setChecked(true);
        form->m_runReport->click();
        // On a break report Clocked In is renamed Break Started, so its old caption is not found.
        EXPECT_EQ(form->model().ColumnIndex("Clocked In"), 0);
        EXPECT_EQ(column("Break Started"), QStringList{DateText::general(QDateTime(QDate(2026, 1, 5), QTime(12, 0)))});
        EXPECT_EQ(width("Break Started"), normal + 1000);
        EXPECT_EQ(width("Break Finished"), normal + 1000);
        EXPECT_EQ(width("Hours-Minutes Worked"), normal + 1000);
    }
    form->m_clockRecords->setChecked(true);
    form->m_runReport->click();
    EXPECT_EQ(form->model().ColumnIndex("Break Started"), 0);
    EXPECT_EQ(column("Hours-Minutes Worked"), QStringList{"H:8 M:0 or Fractional H:8"});
    // A clock report widens its time columns by 500 rather than the break report's 1000.
    EXPECT_EQ(width("Clocked In"), normal + 500);
    EXPECT_EQ(width("Clocked Out"), normal + 500);

    // A renamed column is still switched off by its entry.
    form->m_breakRecords->setChecked(true);
    form->m_runReport->click();
    // The Columns entry keeps its field name "ClockedIn" even while its column is captioned Break
    // Started.
    form->findChild<QAction*>("ClockedIn")->trigger();
    EXPECT_EQ(form->model().ColumnIndex("Break Started"), 0);
    EXPECT_EQ(settings.read("Reports", "ClockedIn"), "False");
}

TEST_P(ReportsWindowRunTest, TheClockedInViewReplacesTheReportWithEveryOpenRecord)
{
    employee("ann", "Ann");
    employee("bob", "Bob");
    record("ann", 2, 8, 16);
    // An open record from an earlier day still counts as clocked in, while ann's closed record
    // drops out.
    record("bob", 3, 8, -1);  // an earlier day, never clocked out
    range("1", "1", "2026", "1", "31", "2026");
    form->m_runReport->click();
    ASSERT_EQ(column("UserID Login"), (QStringList{"ann", "bob"}));
    form->m_showClockedIn->click();
    EXPECT_EQ(column("UserID Login"), QStringList{"bob"});
    EXPECT_EQ(column("Hours-Minutes Worked"), QStringList{"H:0 M:0"});
    EXPECT_EQ(column("Clocked Out"), QStringList{"None"});
    EXPECT_EQ(column("Total-Fraction"), QStringList{""});
    EXPECT_TRUE(form->m_onlyTotals->isEnabled());
}

TEST_P(ReportsWindowRunTest, OnlyShowTotalsNeedsTheUserIdColumn)
{
    employee("ann", "Pat");
    employee("bob", "Pat");
    record("ann", 5, 8, 16);
    record("ann", 6, 8, 9);
    record("bob", 6, 9, 10);
    range("1", "5", "2026", "1", "6", "2026");
    form->m_runReport->click();
    // Only Totals folds the rows into one per employee: ann's 8:00 and 1:00 make 9:00.
    form->m_onlyTotals->click();
    EXPECT_EQ(column("UserID Login"), (QStringList{"ann", "bob"}));
    EXPECT_EQ(column("Total-Hour:Minute"), (QStringList{"9:00", "1:00"}));

    // With UserID Login switched off the rows are no longer folded, and the running totals show as
    // 8:00, 9:00 and 1:00.
    form->findChild<QAction*>("UserIDLogin")->trigger();
    form->m_runReport->click();
    form->m_onlyTotals->click();
    EXPECT_EQ(column("Total-Hour:Minute"), (QStringList{"8:00", "9:00", "1:00"}));
}

TEST_P(ReportsWindowRunTest, WhatHappensWhileAReportRunsNeverMixesTwoReports)
{
    employee("ann", "Pat");
    record("ann", 5, 8, 16);
    doubleRecords(15);  // 32,768 records: long enough to be cancelled on the way
    employee("bob", "Sam");
    record("bob", 9, 8, 9);
    // All of ann's copies plus bob's one record on the 9th.
    const int all = (1 << 15) + 1;

    // Each case acts from a zero-delay timer while the month's report is being read. A rows value
    // of -1 stands for a partial list, checked by bounds instead of a count.
    const struct {
        const char* name;
        std::function<void()> meanwhile;
        int rows;
        const char* message;
    } cases[] = {
        {"run again on other dates",
         [&] {
             // Reruns on the 9th alone, so only bob's single row may be left.
             range("1", "9", "2026", "1", "9", "2026");
             form->m_runReport->click();
         },
         1, nullptr},
        {"switch a column", [&] { form->findChild<QAction*>("City")->trigger(); }, 0, nullptr},
        {"the station shows again", [&] { form->discard(); }, 0, nullptr},
        // Whole blocks of records are read between two looks at the cancel; the rest is not shown.
        {"cancel", [&] { form->m_cancel->click(); }, -1,
         "The report was cancelled. The list shows the records read so far."},
    };
    for (const auto& c : cases) {
        notifier.messages.clear();
        range("1", "1", "2026", "1", "31", "2026");
        // The timer fires while the click below is still reading, because the run lets the event
        // loop turn.
        QTimer::singleShot(0, form.get(), c.meanwhile);
        form->m_runReport->click();
        // The click returns only once no run is left in progress, whatever the action did.
        EXPECT_FALSE(form->reportRunning());
        if (c.rows >= 0) {
            EXPECT_EQ(form->model().rowCount(), c.rows) << c.name;
        } else {
            EXPECT_GT(form->model().rowCount(), 0) << c.name;
            EXPECT_LT(form->model().rowCount(), all) << c.name;
            // A cancelled list holds whole blocks of 4096 rows.
            EXPECT_EQ(form->model().rowCount() % 4096, 0) << c.name;
        }
        EXPECT_EQ(notifier.messages, c.message ? QStringList{c.message} : QStringList()) << c.name;
    }
    // Run to its end, the same report lists every record.
    form->m_runReport->click();
    EXPECT_EQ(form->model().rowCount(), all);
}

// Another station punches while a report is being read and a modal box is open in the reports window: on
// the shared embedded file an open read would hold the lock the punch needs to commit.
TEST_P(ReportsWindowRunTest, AReportInProgressNeverHoldsOffAnotherStationsPunch)
{
    employee("ann", "Pat");
    record("ann", 5, 8, 16);
    // 2^13 gives 8,192 copies of ann's one record.
    doubleRecords(13);  // 8,192 records: more than the report reads between two looks at the window
    // A second connection with its own name stands for the other station on the same database.
    Database station(QStringLiteral("other-station"));
    ASSERT_EQ(station.open(config()), OpenStatus::Ok) << station.lastError().toStdString();

    bool running = false;
    bool punched = false;
    qint64 waited = -1;
    // The outer timer runs inside the report read and opens a modal box. The box's own timer makes
    // the punch and then accepts the box, so exec returns and the read goes on.
    QTimer::singleShot(0, form.get(), [&] {
        running = form->reportRunning();
        // The box is owned by the reports window, as a modal box would be.
        QDialog box(form.get());
        QTimer::singleShot(0, &box, [&] {
            QElapsedTimer clock;
            clock.start();
            const QDateTime now(QDate(2026, 1, 15), QTime(10, 0));
            punched = station.beginWrite()
                      && station.run("INSERT INTO clocktable (UserIDLogin, ClockedIn, RowDate) VALUES (?, ?, ?)",
                                     {"bob", station.instant(now), station.day(now.date())})
                      && station.commit();
            waited = clock.elapsed();
            box.accept();
        });
        box.exec();
    });
    range("1", "1", "2026", "1", "31", "2026");
    form->m_runReport->click();
    EXPECT_TRUE(running) << "the box opened while the report was read";
    EXPECT_TRUE(punched) << station.lastError().toStdString();
    // Held off by the report, the punch would wait out the whole busy timeout; a loaded machine may slow
    // it, never by that much.
    EXPECT_LT(waited, Database::kBusyTimeoutMs / 3);
    // The punch lands in the range, before or after the reader passed it: only ann's rows are certain.
    EXPECT_EQ(column("UserID Login").count("ann"), 8192);
    // bob's punch was committed exactly once.
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE UserIDLogin = 'bob'"), 1);
}
}  // namespace
