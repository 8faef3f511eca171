#include "DatabaseTest.h"
#include "core/DateText.h"
#include "reports/ClockedInQuery.h"
#include "reports/ReportData.h"
#include "reports/ReportExport.h"
#include "reports/ReportModel.h"
#include "reports/ReportQuery.h"
#include "reports/ReportTotals.h"

#include <QTimeZone>

TEST(ReportTotalsTest, WorkedTimeAndRunningTotalTexts)
{
    const struct {
        qint64 minutes;
        const char* worked;
        const char* fraction;
        const char* hourMinute;
    } cases[] = {
        {0, "H:0 M:0 or Fractional H:0", "0", "0:00"},
        {5, "H:0 M:5 or Fractional H:0.0", "0.08", "0:05"},
        {30, "H:0 M:30 or Fractional H:0.5", "0.5", "0:30"},
        {61, "H:1 M:1 or Fractional H:1.0", "1.01", "1:01"},
        {95, "H:1 M:35 or Fractional H:1.5", "1.5", "1:35"},
        {420, "H:7 M:0 or Fractional H:7", "7", "7:00"},
        {423, "H:7 M:3 or Fractional H:7.0", "7.05", "7:03"},
        {425, "H:7 M:5 or Fractional H:7.0", "7.08", "7:05"},
        {485, "H:8 M:5 or Fractional H:8.0", "8.08", "8:05"},
        {600, "H:10 M:0 or Fractional H:10", "10", "10:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReportTotals::hoursMinutesWorked(c.minutes), QLatin1String(c.worked)) << c.minutes;
        EXPECT_EQ(ReportTotals::totalFraction(c.minutes), QLatin1String(c.fraction)) << c.minutes;
        EXPECT_EQ(ReportTotals::totalHourMinute(c.minutes), QLatin1String(c.hourMinute)) << c.minutes;
    }
}

namespace {
class ReportQueryTest : public DatabaseTest {
protected:
    void employee(const QString& id, const QString& first = "Pat")
    {
        exec("INSERT INTO usertable (UserIDLogin, FirstName, LastName, Disabled, HourlyRate) VALUES (?, ?, 'Lee', 0, '12.5')",
             {id, first});
    }
    // A record on a local day from one local time to another (no clock-out when `out` is invalid).
    void record(const QString& id, const QDateTime& in, const QDateTime& out, const QString& kind = QString(),
                const char* table = "clocktable")
    {
        exec(QStringLiteral("INSERT INTO %1 (UserIDLogin, ClockedIn, ClockedOut, RowDate, MiscData) VALUES (?, ?, ?, ?, ?)")
                 .arg(QLatin1String(table)),
             {id, db.instant(in), db.instant(out), db.day(in.date()),
              kind.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(kind)});
    }
    static QDateTime at(int day, int hour, int minute = 0) { return QDateTime(QDate(2024, 11, day), QTime(hour, minute)); }
    const ReportData& run(const ReportQuery::Request& request)
    {
        EXPECT_TRUE(ReportQuery(db).run(request, data)) << db.lastError().toStdString();
        return data;
    }
    static QStringList column(const ReportData& rows, ReportField field)
    {
        QStringList out;
        for (int i = 0; i < rows.rowCount(); ++i)
            out << rows.text(i, field);
        return out;
    }
    ReportData data;
};
CHRONIVO_ON_BOTH_ENGINES(ReportQueryTest);

TEST_P(ReportQueryTest, RecordsOfTheRangeWithRunningTotalsPerEmployee)
{
    employee("ann");
    employee("bob");  // the same first name: only the user ID starts a new total
    employee("cy");
    record("bob", at(5, 8), at(5, 9, 35));
    record("ann", at(4, 8), at(4, 15, 5));
    record("ann", at(5, 8), at(5, 8, 30));
    record("ann", at(6, 8), QDateTime());  // still open
    record("ann", at(7, 8), at(7, 9));     // after the range
    record("cy", at(1, 8), at(1, 9));      // before it

    const ReportData& rows = run({QDate(2024, 11, 2), QDate(2024, 11, 6)});
    EXPECT_EQ(column(rows, ReportField::UserIDLogin), (QStringList{"ann", "ann", "ann", "bob"}));
    EXPECT_EQ(column(rows, ReportField::WorkedHours),
              (QStringList{"H:7 M:5 or Fractional H:7.0", "H:0 M:30 or Fractional H:0.5", "H:0 M:0 or Fractional H:0",
                           "H:1 M:35 or Fractional H:1.5"}));
    EXPECT_EQ(column(rows, ReportField::TotalFraction), (QStringList{"7.08", "7.5", "7.5", "1.5"}));
    EXPECT_EQ(column(rows, ReportField::TotalHourMinute), (QStringList{"7:05", "7:35", "7:35", "1:35"}));
    EXPECT_EQ(rows.text(2, ReportField::ClockedOut), "None");
    EXPECT_EQ(rows.text(0, ReportField::ClockedIn), DateText::general(at(4, 8)));
    EXPECT_EQ(rows.text(0, ReportField::WorkedDate), DateText::shortDate(QDate(2024, 11, 4)));
    EXPECT_EQ(rows.text(0, ReportField::HourlyRate), "12.5");
    EXPECT_EQ(rows.text(0, ReportField::FirstName), "Pat");

    // The totals-only view keeps each employee's last row, with the employee's totals.
    data.keepTotalsOnly();
    EXPECT_EQ(column(data, ReportField::UserIDLogin), (QStringList{"ann", "bob"}));
    EXPECT_EQ(column(data, ReportField::TotalHourMinute), (QStringList{"7:35", "1:35"}));
}

TEST_P(ReportQueryTest, KindsBreaksAndEveryEmployee)
{
    employee("ann");
    employee("dee");  // no records
    record("ann", at(4, 8), at(4, 16));
    record("ann", at(5, 0), at(5, 8), "VACATION");
    record("ann", at(6, 0), at(6, 8), "SICK");
    record("ann", at(4, 12), at(4, 12, 20), QString(), "BreakTable");

    ReportQuery::Request request{QDate(2024, 11, 4), QDate(2024, 11, 6)};
    const struct {
        bool work, vacation, sick;
        QStringList kinds;
    } filters[] = {{true, false, false, {""}},
                   {false, true, false, {"VACATION"}},
                   {false, true, true, {"VACATION", "SICK"}},
                   {true, true, true, {"", "VACATION", "SICK"}}};
    for (const auto& f : filters) {
        request.work = f.work;
        request.vacation = f.vacation;
        request.sick = f.sick;
        EXPECT_EQ(column(run(request), ReportField::DataType), f.kinds) << f.work << f.vacation << f.sick;
    }

    request.allEmployees = true;
    const ReportData& all = run(request);
    EXPECT_EQ(column(all, ReportField::UserIDLogin), (QStringList{"ann", "ann", "ann", "dee"}));
    EXPECT_EQ(all.text(3, ReportField::ClockedIn), "");
    EXPECT_EQ(all.text(3, ReportField::WorkedHours), "");
    EXPECT_EQ(all.text(3, ReportField::LastName), "Lee");

    request.allEmployees = false;
    request.breaks = true;
    EXPECT_EQ(column(run(request), ReportField::WorkedHours), QStringList{"H:0 M:20 or Fractional H:0.3"});
}

// Records stored out of clock-in order (a late delivery, an edit, a tool): the report puts them in order
// itself, employee by employee, and the running totals follow that order.
TEST_P(ReportQueryTest, RecordsStoredInAnyOrderAreReportedInEmployeeAndClockInOrder)
{
    employee("bob");
    employee("ann");
    record("bob", at(6, 8), at(6, 9));
    record("ann", at(6, 8), at(6, 10));
    record("bob", at(4, 8), at(4, 12));
    record("ann", at(4, 13), at(4, 14));
    record("ann", at(4, 8), at(4, 11));
    record("bob", at(5, 8), QDateTime());  // open, between two closed ones
    const ReportData& rows = run({QDate(2024, 11, 4), QDate(2024, 11, 6)});
    EXPECT_EQ(column(rows, ReportField::UserIDLogin), (QStringList{"ann", "ann", "ann", "bob", "bob", "bob"}));
    EXPECT_EQ(column(rows, ReportField::ClockedIn),
              (QStringList{DateText::general(at(4, 8)), DateText::general(at(4, 13)), DateText::general(at(6, 8)),
                           DateText::general(at(4, 8)), DateText::general(at(5, 8)), DateText::general(at(6, 8))}));
    EXPECT_EQ(column(rows, ReportField::TotalHourMinute), (QStringList{"3:00", "4:00", "6:00", "4:00", "4:00", "5:00"}));
}

// The mark of a record a station's journal delivered stays with its record once the rows are put in order,
// for clock and break records alike; 0 and null are no mark.
TEST_P(ReportQueryTest, RecordsFromAStationJournalAreMarked)
{
    employee("bob");
    employee("ann");
    for (const char* table : {"clocktable", "BreakTable"}) {
        record("bob", at(6, 8), at(6, 9), QString(), table);
        record("ann", at(6, 8), at(6, 10), QString(), table);
        record("bob", at(4, 8), at(4, 12), QString(), table);
        record("ann", at(4, 8), at(4, 11), QString(), table);
        record("ann", at(5, 8), QDateTime(), QString(), table);
        exec(QStringLiteral("UPDATE %1 SET FromJournal = 1 WHERE ClockedIn IN (?, ?)").arg(QLatin1String(table)),
             {db.instant(at(6, 8)), db.instant(at(5, 8))});
        exec(QStringLiteral("UPDATE %1 SET FromJournal = 0 WHERE UserIDLogin = 'bob' AND ClockedIn = ?")
                 .arg(QLatin1String(table)),
             {db.instant(at(6, 8))});
    }
    for (bool breaks : {false, true}) {
        SCOPED_TRACE(breaks ? "breaks" : "work");
        ReportQuery::Request request{QDate(2024, 11, 4), QDate(2024, 11, 6)};
        request.breaks = breaks;
        const ReportData& rows = run(request);
        EXPECT_EQ(column(rows, ReportField::UserIDLogin), (QStringList{"ann", "ann", "ann", "bob", "bob"}));
        EXPECT_EQ(column(rows, ReportField::FromJournal), (QStringList{"", "Yes", "Yes", "", ""}));
    }
    // Everyone clocked in now: Ann's open record, from a journal, and a deleted employee's that is not.
    record("gone", at(5, 9), QDateTime());
    ASSERT_TRUE(ClockedInQuery(db).run(data)) << db.lastError().toStdString();
    EXPECT_EQ(column(data, ReportField::UserIDLogin), (QStringList{"ann", "gone"}));
    EXPECT_EQ(column(data, ReportField::FromJournal), (QStringList{"Yes", ""}));
}

// A record stored with its clock-out before its clock-in counts no time (never the gap turned around), and
// the report names it.
TEST_P(ReportQueryTest, ARecordEndingBeforeItBeginsCountsNothingAndIsNamed)
{
    employee("ann", "Ana");
    employee("bob");
    record("ann", at(4, 8), at(4, 16));
    record("ann", at(5, 10), at(5, 8));  // two hours backwards
    record("ann", at(6, 8), at(6, 16));
    record("bob", at(5, 8), at(5, 9));
    record("bob", at(6, 9), at(6, 9));  // ends where it begins: no time, nothing wrong
    const ReportData& rows = run({QDate(2024, 11, 4), QDate(2024, 11, 6)});
    EXPECT_EQ(column(rows, ReportField::TotalHourMinute), (QStringList{"8:00", "8:00", "16:00", "1:00", "1:00"}));
    EXPECT_EQ(rows.text(1, ReportField::WorkedHours), "H:0 M:0 or Fractional H:0 (ends before it begins)");
    EXPECT_EQ(rows.text(1, ReportField::ClockedOut), DateText::general(at(5, 8))) << "the stored time, as it is";
    EXPECT_EQ(rows.notices(), QStringList{"Ana Lee has a record on 11/5/2024 that ends before it begins"});
}

// An employee deleted with records left behind: the records stay in the report, under a row of their own
// for each deleted user ID after everyone else's, with their own totals.
TEST_P(ReportQueryTest, RecordsOfADeletedEmployeeKeepRowsOfTheirOwn)
{
    employee("ann");
    record("Zed", at(5, 8), at(5, 10));
    record("ann", at(4, 8), at(4, 9));
    record("bea", at(4, 8), at(4, 12));
    record("Zed", at(4, 8), at(4, 9));
    for (const bool everyEmployee : {false, true}) {
        SCOPED_TRACE(everyEmployee);
        ReportQuery::Request request{QDate(2024, 11, 4), QDate(2024, 11, 5)};
        request.allEmployees = everyEmployee;
        const ReportData& rows = run(request);
        EXPECT_EQ(column(rows, ReportField::DisplayText),
                  (QStringList{"", "Deleted employee (bea)", "Deleted employee (Zed)", "Deleted employee (Zed)"}));
        EXPECT_EQ(column(rows, ReportField::FirstName), (QStringList{"Pat", "Deleted employee", "Deleted employee",
                                                                     "Deleted employee"}));
        EXPECT_EQ(column(rows, ReportField::LastName), (QStringList{"Lee", "(bea)", "(Zed)", "(Zed)"}));
        EXPECT_EQ(column(rows, ReportField::HourlyRate), (QStringList{"12.5", "", "", ""}));
        EXPECT_EQ(column(rows, ReportField::TotalHourMinute), (QStringList{"1:00", "4:00", "1:00", "3:00"}));
    }
}

TEST_P(ReportQueryTest, TheClockedInViewListsEveryOpenRecordWithoutTotals)
{
    // A database that still breaks the one-open-record rule: every open record shows.
    ASSERT_TRUE(db.direct("DROP INDEX clocktable_one_open"));
    db.setKeepsOneOpen("clocktable", false);
    employee("ann");
    employee("bob");
    exec("UPDATE usertable SET DisplayText = 'Hi Bob', OverTimeRate = '20' WHERE UserIDLogin = 'bob'");
    record("bob", at(1, 8), QDateTime());  // days ago, never clocked out
    record("ann", at(4, 8), at(4, 9));     // closed: not listed
    record("ann", at(5, 8), QDateTime());
    record("ann", at(5, 9), QDateTime());  // two open records, two rows
    ASSERT_TRUE(ClockedInQuery(db).run(data)) << db.lastError().toStdString();
    EXPECT_EQ(column(data, ReportField::UserIDLogin), (QStringList{"ann", "ann", "bob"}));
    EXPECT_EQ(column(data, ReportField::ClockedIn),
              (QStringList{DateText::general(at(5, 8)), DateText::general(at(5, 9)), DateText::general(at(1, 8))}));
    EXPECT_EQ(column(data, ReportField::ClockedOut), QStringList(3, "None"));
    EXPECT_EQ(column(data, ReportField::WorkedHours), QStringList(3, "H:0 M:0"));
    EXPECT_EQ(data.text(2, ReportField::WorkedDate), DateText::shortDate(QDate(2024, 11, 1)));
    EXPECT_EQ(data.text(2, ReportField::DisplayText), "Hi Bob");
    for (ReportField empty : {ReportField::TotalFraction, ReportField::TotalHourMinute, ReportField::OverTimeRate,
                              ReportField::DataType})
        EXPECT_EQ(data.text(2, empty), "");
    // A report run afterwards shows its own texts again.
    run({QDate(2024, 11, 4), QDate(2024, 11, 4)});
    EXPECT_EQ(column(data, ReportField::WorkedHours), QStringList{"H:1 M:0 or Fractional H:1"});
}

// An open record left by a deleted employee keeps a pay period from closing, so the view shows it, under a
// row of its own after everyone else's.
TEST_P(ReportQueryTest, TheClockedInViewShowsADeletedEmployeesOpenRecord)
{
    employee("bob");
    record("Ann", at(5, 8), QDateTime());
    record("bob", at(5, 9), QDateTime());
    record("Zed", at(4, 7), QDateTime());
    ASSERT_TRUE(ClockedInQuery(db).run(data)) << db.lastError().toStdString();
    EXPECT_EQ(column(data, ReportField::DisplayText), (QStringList{"", "Deleted employee (Ann)", "Deleted employee (Zed)"}));
    EXPECT_EQ(column(data, ReportField::ClockedIn),
              (QStringList{DateText::general(at(5, 9)), DateText::general(at(5, 8)), DateText::general(at(4, 7))}));
}

TEST_P(ReportQueryTest, ANightShiftAcrossTheClockChangeCountsTheRealMinutes)
{
    employee("ann");
    // 10 PM to 6 AM over the autumn change: nine real hours; over the spring change: seven.
    record("ann", at(2, 22), at(3, 6));
    record("ann", QDateTime(QDate(2024, 3, 9), QTime(22, 0)), QDateTime(QDate(2024, 3, 10), QTime(6, 0)));
    const struct {
        QDate day;
        const char* total;
    } nights[] = {{QDate(2024, 11, 2), "9:00"}, {QDate(2024, 3, 9), "7:00"}};
    for (const auto& n : nights) {
        const ReportData& rows = run({n.day, n.day});
        ASSERT_EQ(rows.rowCount(), 1);
        EXPECT_EQ(rows.text(0, ReportField::TotalHourMinute), QLatin1String(n.total));
    }
}
// A clock-in at midnight shows its time, not a bare date; a time in the hour the autumn change repeats shows
// its zone. The list, the saved files and the printed page all read the same cell texts.
TEST_P(ReportQueryTest, MidnightAndTheRepeatedHourShowTheirTimeInTheListAndEveryExport)
{
    employee("ann");
    const QList<QDateTime> in = DateText::localInstants(QDate(2024, 11, 3), QTime(1, 10));
    const QList<QDateTime> out = DateText::localInstants(QDate(2024, 11, 3), QTime(1, 30));
    ASSERT_EQ(in.size(), 2);
    ASSERT_EQ(out.size(), 2);
    record("ann", in[0], out[1]);  // 1:10 daylight time to 1:30 standard time
    record("ann", at(4, 0), at(4, 8));
    const ReportData& rows = run({QDate(2024, 11, 3), QDate(2024, 11, 4)});
    EXPECT_EQ(column(rows, ReportField::ClockedIn), (QStringList{"11/3/2024 1:10:00 AM CDT", "11/4/2024 12:00:00 AM"}));
    EXPECT_EQ(column(rows, ReportField::ClockedOut), (QStringList{"11/3/2024 1:30:00 AM CST", "11/4/2024 8:00:00 AM"}));
    EXPECT_EQ(rows.text(0, ReportField::WorkedHours), "H:1 M:20 or Fractional H:1.3");

    ReportModel model;
    model.appendColumn(" ", std::nullopt, 1);
    model.appendColumn("Clocked In", ReportField::ClockedIn, 100);
    model.appendColumn("Clocked Out", ReportField::ClockedOut, 100);
    model.showRows(data);
    const ModelRows table(model, {1, 2});
    const QString expected = "11/3/2024 1:10:00 AM CDT,11/3/2024 1:30:00 AM CST\r\n"
                             "11/4/2024 12:00:00 AM,11/4/2024 8:00:00 AM\r\n";
    EXPECT_EQ(ReportExport::csvText(table, false), expected);
    EXPECT_EQ(ReportExport::savedText(table, false, ","), QString(expected).replace("\r\n", ",\r\n") + "\r\n");
    EXPECT_TRUE(ReportExport::html(table).contains(
        "<td nowrap>11/4/2024 12:00:00 AM</td><td nowrap>11/4/2024 8:00:00 AM</td>"));
}
}  // namespace
