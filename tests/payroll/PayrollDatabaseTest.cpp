/*
 * Tests the payroll pieces that work on a real database: the sheet built by `PayrollQuery`,
 * closing and reopening pay periods with `PeriodClose`, the locks that `ClockRecords` edits and
 * closes share, the upgrade that removes duplicate closes and rules rows, and the CSV files
 * `PayrollFiles` writes. Each test starts from the empty database `DatabaseTest` provides and
 * seeds it with the `employee` and `record` helpers. The concurrency tests open their own
 * `Database` connections on extra threads, so the lock really sits between two connections.
 * `parseCsv` reads the written files back, so the checks compare fields rather than raw text.
 */
#include "DatabaseTest.h"
#include "data/ClosedPeriods.h"
#include "data/CorrectionsLog.h"
#include "payroll/PayrollFiles.h"
#include "payroll/PayrollSheet.h"
#include "payroll/PeriodClose.h"
#include "reports/ReportData.h"
#include "reports/ReportQuery.h"
#include "timerecords/ClockRecords.h"

#include <QFile>
#include <QHash>
#include <QThread>
#include <atomic>
#include <thread>

namespace {
class PayrollDatabaseTest : public DatabaseTest {
protected:
    // Inserts an enabled employee with first name "Al". The rates are stored as the given text, so
    // tests can seed rates that are not numbers.
    void employee(const QString& id, const QString& last, const QString& hourly = "20", const QString& overtime = "")
    {
        exec("INSERT INTO usertable (UserIDLogin, FirstName, LastName, Disabled, HourlyRate, OverTimeRate) "
             "VALUES (?, 'Al', ?, 0, ?, ?)",
             {id, last, hourly, overtime});
    }
    void record(const QString& id, const QDateTime& in, const QDateTime& out, const QString& kind = QString())
    {
        // The in and out instants and the row date go through `db.instant` and `db.day`, so the
        // stored form is whatever the engine under test uses.
        exec("INSERT INTO clocktable (UserIDLogin, ClockedIn, ClockedOut, RowDate, MiscData) VALUES (?, ?, ?, ?, ?)",
             {id, db.instant(in), db.instant(out), db.day(in.date()),
              kind.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(kind)});
    }
    static QDateTime at(int mo, int d, int h) { return QDateTime(QDate(2026, mo, d), QTime(h, 0)); }
    PayrollSheet sheet(const PayRules& rules, const PayPeriod& period)
    {
        const auto s = PayrollQuery(db).run(rules, period);
        EXPECT_TRUE(s.has_value()) << db.lastError().toStdString();
        // If the query fails, the test is marked failed and an empty sheet is returned, so later
        // checks fail without dereferencing an empty optional.
        return s.value_or(PayrollSheet{});
    }
    // Night shifts, both daylight-saving nights, vacation, sick and an open record.
    void fixture()
    {
        employee("ann", "Diaz");
        employee("BOB", "Eng", "abc");
        // Thirteen night shifts from 10 PM to 7 AM, 3/1 to 3/13, each dated by its clock-in day.
        for (int d = 1; d <= 13; ++d)
            record("ann", at(3, d, 22), at(3, d + 1, 7));  // the spring night among them
        record("ann", at(10, 31, 22), at(11, 1, 6));       // the autumn night
        record("ann", at(3, 20, 8), at(3, 20, 16), "VACATION");
        // The record uses "bob", but the employee was inserted as "BOB"; the sheet still counts
        // the sick hours under that employee.
        record("bob", at(3, 2, 8), at(3, 2, 12), "SICK");   // the ID in another case: still Bob's
        // An invalid QDateTime leaves ClockedOut empty, which is how a record that is still open
        // is stored.
        record("bob", at(3, 3, 9), QDateTime());            // still clocked in
        record("gone", at(3, 3, 9), at(3, 3, 17));          // a deleted employee's last day is still paid
        record("ann", at(3, 4, 12), at(3, 4, 10));          // stored ending before it begins
    }
};
CHRONIVO_ON_BOTH_ENGINES(PayrollDatabaseTest);

// Payroll and the report have to agree on worked minutes for whole months, for a range cut
// mid-month, and for a range across the autumn daylight-saving night.
TEST_P(PayrollDatabaseTest, WorkedMinutesEqualTheReportTotalsOfTheSameRange)
{
    fixture();
    for (const PayPeriod& range : {PayPeriod{QDate(2026, 3, 1), QDate(2026, 3, 31)},
                                   PayPeriod{QDate(2026, 3, 5), QDate(2026, 3, 9)},
                                   PayPeriod{QDate(2026, 10, 25), QDate(2026, 11, 7)}}) {
        SCOPED_TRACE(range.text().toStdString());
        ReportData report;
        ASSERT_TRUE(ReportQuery(db).run({range.first, range.last}, report)) << db.lastError().toStdString();
        report.keepTotalsOnly();
        QHash<QString, qint64> reported;
        for (int row = 0; row < report.rowCount(); ++row)
            reported[report.text(row, ReportField::UserIDLogin).toLower()] = report.total(row);
        const PayrollSheet pay = sheet(PayRules{}, range);
        for (const EmployeePay& e : pay.employees)
            EXPECT_EQ(e.minutes.worked(), reported.value(e.employee.userId.toLower())) << e.employee.userId.toStdString();
    }
}

TEST_P(PayrollDatabaseTest, TheSheetNamesOpenRecordsAndRatesThatAreNoNumbers)
{
    fixture();
    const PayrollSheet s = sheet(PayRules{}, {QDate(2026, 3, 1), QDate(2026, 3, 14)});
    // Expected row order is ann, BOB, then the deleted employee "gone", who has no usertable row.
    ASSERT_EQ(s.employees.size(), 3);
    EXPECT_EQ(s.employees[0].employee.userId, "ann");
    EXPECT_EQ(s.employees[2].employee.name(), "Deleted employee (gone)");
    // 480 is gone's 9 AM to 5 PM on 3/3.
    EXPECT_EQ(s.employees[2].minutes.regular, 480);
    QStringList notices;
    for (const auto& n : s.notices())
        notices << n.userId + ": " + n.text;
    // Expected order: the rate problems first, then the backward record, then the open record.
    EXPECT_EQ(notices, (QStringList{"BOB: Eng, Al: the hourly rate \"abc\" is not a number.",
                                    "gone: Deleted employee (gone) has no hourly rate.",
                                    "ann: Diaz, Al (ann) has a record on 3/4/2026 that ends before it begins.",
                                    "BOB: Eng, Al (BOB) is still clocked in on 3/3/2026."}));
    EXPECT_TRUE(s.hasRecordsToCorrect());
    // Not complete because BOB's rate is not a number and gone has no rate.
    EXPECT_FALSE(s.grossComplete);
    // 240 is the four sick hours of 3/2 under the lowercase ID.
    EXPECT_EQ(s.employees[1].minutes.sick, 240);
}

TEST_P(PayrollDatabaseTest, AClosedPeriodLocksItsRecordsUntilItIsReopened)
{
    employee("ann", "Diaz");
    record("ann", at(11, 2, 8), at(11, 2, 16));
    const PayPeriod period{QDate(2026, 11, 1), QDate(2026, 11, 15)};
    PeriodClose closer(db, "boss");
    // At 11 PM on the 15th, the period's last day is not over yet.
    EXPECT_EQ(closer.close(PayRules{}, period, at(11, 15, 23)), PeriodClose::Result::NotEnded);
    record("ann", at(11, 3, 8), QDateTime());
    EXPECT_EQ(closer.close(PayRules{}, period, at(11, 16, 0)), PeriodClose::Result::OpenRecords);
    // Closing the open record at noon gives ann 8 + 4 = 12 hours in the period.
    exec("UPDATE clocktable SET ClockedOut = ? WHERE ClockedOut IS NULL", {db.instant(at(11, 3, 12))});
    ASSERT_EQ(closer.close(PayRules{}, period, at(11, 16, 0)), PeriodClose::Result::Closed)
        << db.lastError().toStdString();
    EXPECT_EQ(closer.close(PayRules{}, period, at(11, 16, 1)), PeriodClose::Result::AlreadyClosed);

    // Every change of the time entry editor in the period is refused; one outside it is not.
    const QString refusal = "The pay period 11/1/2026 - 11/15/2026 is closed. Reopen it in Payroll to change its records.";
    ClockRecords records(db, "boss");
    // The ID of the first inserted record, the 11/2 shift inside the closed period.
    const qint64 id = select("SELECT ID FROM clocktable ORDER BY ID").value(0).value(0).toLongLong();
    const TimeEntry inside{QDate(2026, 11, 4), at(11, 4, 8), at(11, 4, 9)};
    const TimeEntry outside{QDate(2026, 11, 20), at(11, 20, 8), at(11, 20, 9)};
    EXPECT_FALSE(records.insert("ann", inside, {}, at(11, 16, 2)));
    EXPECT_EQ(records.lastError(), refusal);
    // The record is refused even though the new times fall outside, because it sits inside the
    // closed period now.
    EXPECT_FALSE(records.update(id, outside, at(11, 16, 2))) << "moving a record out of a closed period";
    EXPECT_EQ(records.lastError(), refusal);
    EXPECT_FALSE(records.remove(id, at(11, 16, 2)));
    EXPECT_EQ(records.lastError(), refusal);
    // Inserting on 11/20, outside the period, is allowed.
    EXPECT_TRUE(records.insert("ann", outside, {}, at(11, 20, 10))) << records.lastError().toStdString();

    // The figures at close stay; after a reopen the records can change again.
    const auto figures = closer.figuresAtClose(period);
    ASSERT_TRUE(figures && figures->contains("ann"));
    EXPECT_EQ(figures->value("ann").minutes.regular, 480 + 240);
    // 12 hours at the rate of 20 is 240.00; the figures at close keep gross as text.
    EXPECT_EQ(figures->value("ann").gross, "240.00");
    ASSERT_TRUE(closer.reopen(period, at(11, 17, 9))) << db.lastError().toStdString();
    // A second reopen of a period that is already open reports failure.
    EXPECT_FALSE(closer.reopen(period, at(11, 17, 9)));
    EXPECT_TRUE(records.remove(id, at(11, 17, 10))) << records.lastError().toStdString();
    EXPECT_EQ(*closer.isClosed(period), false);

    const auto log = CorrectionsLog(db).list(std::nullopt, std::nullopt);
    ASSERT_TRUE(log);
    QStringList lines;
    for (const auto& e : *log)
        if (e.action == CorrectionsLog::Action::Close || e.action == CorrectionsLog::Action::Reopen)
            lines << CorrectionsLog::describe(e);
    // The log lists the newest entry first.
    EXPECT_EQ(lines, (QStringList{"11/17/2026 9:00:00 AM: Pay period 11/1/2026 - 11/15/2026 reopened by boss",
                                  "11/16/2026 12:00:00 AM: Pay period 11/1/2026 - 11/15/2026 closed by boss"}));
}

// An edit of the time entry editor and a close take the same lock: the close's figures are the records as
// they are when it has the lock, never a reading from before an edit that then slips in.
TEST_P(PayrollDatabaseTest, ACloseWaitsForAnEditAndStoresItsRecord)
{
    employee("ann", "Diaz");
    record("ann", at(11, 2, 8), at(11, 2, 16));
    const PayPeriod period{QDate(2026, 11, 1), QDate(2026, 11, 15)};
    const ConnectionConfig cfg = config();
    // `locked` tells the main thread that the editing thread holds the change lock; `committed`
    // records whether its insert went through.
    std::atomic<bool> locked{false};
    std::atomic<bool> committed{false};
    std::thread edit([&] {
        Database other(QStringLiteral("edit"));
        if (other.open(cfg) == OpenStatus::Ok && other.beginWrite() && ClosedPeriods::lockForChange(other)) {
            locked = true;
            // The sleep keeps the lock long enough for the close to start and block on it.
            QThread::msleep(300);  // the close is waiting meanwhile
            const QDateTime in = at(11, 3, 8);
            committed = other.run("INSERT INTO clocktable (UserIDLogin, UserKey, ClockedIn, ClockedOut, RowDate) VALUES "
                                  "('ann', 'ann', ?, ?, ?)",
                                  {other.instant(in), other.instant(in.addSecs(4 * 3600)), other.day(in.date())})
                        && other.commit();
        }
        // This is set again after the if, so the main loop also ends when opening or locking
        // fails; in that case `committed` stays false and the assert below fails.
        locked = true;
    });
    while (!locked)
        QThread::msleep(1);
    // Runs on the main connection while the other connection holds the lock, so it can finish only
    // after the edit commits.
    const auto result = PeriodClose(db, "boss").close(PayRules{}, period, at(11, 16, 0));
    edit.join();
    ASSERT_TRUE(committed);
    ASSERT_EQ(result, PeriodClose::Result::Closed) << db.lastError().toStdString();
    const auto figures = PeriodClose(db, "boss").figuresAtClose(period);
    ASSERT_TRUE(figures);
    // 8 + 4 hours: the figures include the shift the edit inserted while the close waited.
    EXPECT_EQ(figures->value("ann").minutes.regular, 480 + 240);
}

// Two administrators closing one period at once: one close, which one reopen undoes.
TEST_P(PayrollDatabaseTest, TwoClosesAtOnceCloseOnce)
{
    employee("ann", "Diaz");
    record("ann", at(11, 2, 8), at(11, 2, 16));
    const PayPeriod period{QDate(2026, 11, 1), QDate(2026, 11, 15)};
    const ConnectionConfig cfg = config();
    std::atomic<int> closed{0};
    // Each thread opens its own connection under a distinct name, because one Database is not
    // shared between threads here.
    auto admin = [&](int n) {
        Database own(QStringLiteral("closer%1").arg(n));
        if (own.open(cfg) == OpenStatus::Ok
            && PeriodClose(own, "boss").close(PayRules{}, period, at(11, 16, 0)) == PeriodClose::Result::Closed)
            ++closed;
    };
    std::thread a(admin, 1);
    std::thread b(admin, 2);
    a.join();
    b.join();
    EXPECT_EQ(closed, 1);
    // Exactly one payperiods row for the period is still open, so a single reopen leaves it open.
    EXPECT_EQ(count("SELECT count(*) FROM payperiods WHERE ReopenedAt IS NULL"), 1);
    ASSERT_TRUE(PeriodClose(db, "boss").reopen(period, at(11, 17, 0)));
    EXPECT_EQ(*PeriodClose(db, "boss").isClosed(period), false);
}

// A database an earlier version let two closes of one period and two rules rows into: the upgrade keeps one
// of each, and from then on the database itself refuses another.
TEST_P(PayrollDatabaseTest, AnUpgradeLeavesOneCloseOfAPeriodAndOneRulesRow)
{
    // Dropping the unique indexes and storing version 4 lets the duplicates below in, and makes
    // the next open run the upgrade again.
    ASSERT_TRUE(db.direct("DROP INDEX payperiods_one_close"));
    ASSERT_TRUE(db.direct("DROP INDEX payrules_one_row"));
    storeVersion(4);
    for (int i = 0; i < 2; ++i) {
        exec("INSERT INTO payperiods (FirstDay, LastDay, ClosedAt, ClosedBy) VALUES (?, ?, ?, 'boss')",
             {db.day(QDate(2026, 11, 1)), db.day(QDate(2026, 11, 15)), db.instant(at(11, 16, i))});
        // Both rows use ID 1 and differ only in WeeklyOvertime (2400 and 2401).
        exec("INSERT INTO payrules (ID, PeriodKind, PeriodStart, WeekStart, WeeklyOvertime, DailyOvertime, DailyDouble, "
             "Rounding) VALUES (1, 'weekly', ?, 7, ?, 0, 0, 0)",
             {db.day(QDate(2026, 1, 4)), 2400 + i});
    }
    // Opening again runs the upgrade, which has to leave one row of each and recreate the indexes.
    ASSERT_EQ(db.open(config()), OpenStatus::Ok) << db.lastError().toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM payperiods WHERE ReopenedAt IS NULL"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM payrules"), 1);
    EXPECT_FALSE(db.run("INSERT INTO payperiods (FirstDay, LastDay, ClosedAt, ClosedBy) VALUES (?, ?, ?, 'boss')",
                        {db.day(QDate(2026, 11, 1)), db.day(QDate(2026, 11, 15)), db.instant(at(11, 17, 0))}));
    // A duplicate close now fails on the unique constraint and not on some other error.
    EXPECT_TRUE(db.lastErrorWasUniqueViolation()) << db.lastError().toStdString();
    ASSERT_TRUE(PeriodClose(db, "boss").reopen({QDate(2026, 11, 1), QDate(2026, 11, 15)}, at(11, 17, 1)));
    EXPECT_EQ(*PeriodClose(db, "boss").isClosed({QDate(2026, 11, 1), QDate(2026, 11, 15)}), false);
}

// RFC 4180 as a spreadsheet reads it: quoted fields with doubled quotes, CRLF between records.
QList<QStringList> parseCsv(const QString& text)
{
    // Starts with one open row. Fields are appended to the last row, and a CRLF opens a new row.
    QList<QStringList> rows{{}};
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote is one literal quote. The extra ++i skips its second
            // half.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += '"', ++i;
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.last() << field, field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.last() << field, field.clear();
            rows << QStringList{};
            ++i;
        } else {
            field += c;
        }
    }
    // A trailing CRLF leaves an empty row at the end, which is dropped.
    if (rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

TEST_P(PayrollDatabaseTest, ThePayrollFilesReadBackAsWritten)
{
    // The last name holds a comma and quotes, so the field has to be quoted with doubled quotes.
    employee("ann", "Diaz, \"Jr\"");
    // The ID and last name begin with "=" and "-", which a spreadsheet could read as a formula.
    employee("=cmd", "-1+1", "15", "22.5");
    record("ann", at(11, 2, 8), at(11, 2, 16));
    record("=cmd", at(11, 3, 8), at(11, 3, 9), "SICK");
    const PayrollSheet s = sheet(PayRules{}, {QDate(2026, 11, 1), QDate(2026, 11, 14)});
    const QString path = tempPath("payroll.csv");
    QString error;
    const auto ends = PeriodClose(db, {}).chainEnds(s.period);
    ASSERT_TRUE(ends) << db.lastError().toStdString();
    ASSERT_TRUE(PayrollFiles::writeSummary(s, *ends, path, &error)) << error.toStdString();
    ASSERT_TRUE(PayrollFiles::writeDetail(s, PayrollFiles::detailPath(path), &error)) << error.toStdString();
    EXPECT_EQ(PayrollFiles::detailPath(path), tempPath("payroll-detail.csv"));
    QFile summary(path), detail(tempPath("payroll-detail.csv"));
    ASSERT_TRUE(summary.open(QIODevice::ReadOnly) && detail.open(QIODevice::ReadOnly));
    const auto rows = parseCsv(QString::fromUtf8(summary.readAll()));
    // A header row, one row per employee, then the records-check line.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].size(), 11);
    // The last line keeps the ends of the logs' chains outside the database.
    EXPECT_EQ(rows[3], (QStringList{"Records check", "audit " + ends->at(0), "corrections " + ends->at(1),
                                    "records " + ends->at(2)}));
    // The records chain end begins with "2:" here, where the table holds two clock records.
    EXPECT_TRUE(ends->at(2).startsWith("2:")) << ends->at(2).toStdString();
    // The formula-like fields come back with a leading apostrophe. One sick hour at 15 gives
    // 15.00, and the overtime rate 22.5 is kept as written.
    EXPECT_EQ(rows[1], (QStringList{"'=cmd", "'-1+1", "Al", "0.00", "0.00", "0.00", "0.00", "1.00", "15", "22.5", "15.00"}));
    // ann's overtime rate column stays empty, and 8 hours at 20 gives 160.00.
    EXPECT_EQ(rows[2], (QStringList{"ann", "Diaz, \"Jr\"", "Al", "8.00", "0.00", "0.00", "0.00", "0.00", "20", "", "160.00"}));
    const auto days = parseCsv(QString::fromUtf8(detail.readAll()));
    // Header, the sick day of "=cmd", then ann's day.
    ASSERT_EQ(days.size(), 3);
    EXPECT_EQ(days[2], (QStringList{"ann", "Diaz, \"Jr\"", "Al", "2026-11-02", "8.00", "0.00", "0.00", "0.00", "0.00"}));
    // A path whose folder does not exist fails, and the error message says so.
    EXPECT_FALSE(PayrollFiles::writeSummary(s, *ends, tempPath("missing/folder/x.csv"), &error));
    EXPECT_TRUE(error.contains("could not be written")) << error.toStdString();
}
}  // namespace
