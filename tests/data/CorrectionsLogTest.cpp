/*
 * Tests for CorrectionsLog, which records changes that administrators make to clock records and
 * purges of old rows, and for the sentences those entries read as. SetUp writes three entries: one
 * update of record 7 and two purges that differ only in when they happened. The tests read the
 * entries back through list() with and without a date range, and through the Record Changes page
 * of AuditViewer. The last test runs describe() on its own, one case for each kind of change.
 */
#include "DatabaseTest.h"
#include "TestServices.h"
#include "data/CorrectionsLog.h"
#include "data/AuditViewer.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

class CorrectionsLogTest : public DatabaseTest, protected TestServices {
protected:
    // TestServices gets the same database and a fixed current time for every test.
    CorrectionsLogTest() : TestServices(db, QDateTime(QDate(2007, 12, 31), QTime(9, 0))) {}
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // If the engine is skipped or the base setup failed, there is no usable database, so
        // nothing is written.
        if (IsSkipped() || HasFatalFailure())
            return;
        CorrectionsLog log(db);
        CorrectionsLog::Entry update;
        update.when = QDateTime(QDate(2007, 12, 1), QTime(0, 0, 5));
        update.admin = "boss";
        update.action = CorrectionsLog::Action::Update;
        update.recordId = 7;
        update.userId = "O'Neil";
        // The before state has no clock-out and no kind. The test later reads that back as an
        // invalid clockedOut.
        update.before = CorrectionsLog::RecordState{QDate(2007, 11, 30), QDateTime(QDate(2007, 11, 30), QTime(8, 0)), {}, {}};
        update.after = CorrectionsLog::RecordState{QDate(2007, 11, 30), QDateTime(QDate(2007, 11, 30), QTime(9, 0)),
                                                   QDateTime(QDate(2007, 11, 30), QTime(17, 0)), "SICK"};
        CorrectionsLog::Entry purge;
        purge.when = QDateTime(QDate(2007, 12, 31), QTime(23, 59, 59));
        purge.admin = "boss";
        purge.action = CorrectionsLog::Action::Purge;
        purge.cutOff = QDate(2007, 10, 1);
        purge.rowsRemoved = 12;
        // The early entry is a copy of the purge moved to the last second of the evening before
        // the listed range begins. A list that treats its bounds as whole local days must leave it
        // out.
        CorrectionsLog::Entry early = purge;
        early.when = QDateTime(QDate(2007, 11, 30), QTime(23, 59, 59));
        for (const auto& e : {update, purge, early})
            ASSERT_TRUE(log.write(e)) << db.lastError().toStdString();
    }
    // The notifier collects any messages the viewer raises, and the viewer test expects none.
    RecordingNotifier notifier;
};
CHRONIVO_ON_BOTH_ENGINES(CorrectionsLogTest);

TEST_P(CorrectionsLogTest, RowsComeBackWholeForWholeLocalDaysNewestFirst)
{
    // The range ends on the day of the late purge, which happened at 23:59:59. Finding that purge
    // shows the end day is counted in full. It comes first because the newest entry is listed
    // first.
    const auto december = CorrectionsLog(db).list(QDate(2007, 12, 1), QDate(2007, 12, 31));
    ASSERT_TRUE(december) << db.lastError().toStdString();
    ASSERT_EQ(december->size(), 2);
    const CorrectionsLog::Entry& purge = december->at(0);
    EXPECT_EQ(purge.action, CorrectionsLog::Action::Purge);
    EXPECT_EQ(purge.cutOff, QDate(2007, 10, 1));
    EXPECT_EQ(purge.rowsRemoved, 12);
    // A purge refers to no single record, so its recordId holds no value.
    EXPECT_FALSE(purge.recordId);
    const CorrectionsLog::Entry& update = december->at(1);
    EXPECT_EQ(update.recordId, 7);
    EXPECT_EQ(update.userId, "O'Neil");
    ASSERT_TRUE(update.before && update.after);
    EXPECT_FALSE(update.before->clockedOut.isValid());
    EXPECT_EQ(update.after->clockedOut, QDateTime(QDate(2007, 11, 30), QTime(17, 0)));
    EXPECT_EQ(update.after->kind, "SICK");
    // With no bound at either end, all three entries come back, including the early purge.
    EXPECT_EQ(CorrectionsLog(db).list(std::nullopt, std::nullopt)->size(), 3);
}

TEST_P(CorrectionsLogTest, TheAuditViewerShowsThemOnItsSecondPageForTheSameRangeInWords)
{
    // The user row is stored with a lowercase login, while the log entry holds "O'Neil". A doubled
    // quote is the SQL way to write one apostrophe inside a literal.
    exec("INSERT INTO usertable (UserIDLogin, FirstName, LastName) VALUES ('o''neil', 'Pat', 'O''Neil')");
    AuditViewer viewer(services, notifier);
    viewer.open();
    EXPECT_EQ(viewer.TabPages->tabText(1), "Record Changes");
    // Clearing the all-dates box makes the viewer use the from and to dates set next.
    viewer.m_allDates->setChecked(false);
    viewer.m_from->setDate(QDate(2007, 12, 1));
    viewer.m_to->setDate(QDate(2007, 12, 31));
    viewer.m_run->click();
    ASSERT_EQ(viewer.m_changes->count(), 2);
    // A purge reads as its time, the number of rows, the cut-off date and the administrator.
    EXPECT_EQ(viewer.m_changes->item(0)->text(), "12/31/2007 11:59:59 PM: 12 records dated before 10/1/2007 removed by boss");
    // The employee by name (their User ID matched in any letter case), every changed field in its own words.
    EXPECT_EQ(viewer.m_changes->item(1)->text(),
              "12/1/2007 12:00:05 AM: Clock-in of Pat O'Neil on 11/30/2007 changed from 8:00 AM to 9:00 AM; "
              "Clock-out of Pat O'Neil on 11/30/2007 changed from none to 5:00 PM; "
              "Clock record of Pat O'Neil on 11/30/2007 changed to Sick day by boss");
    ASSERT_EQ(viewer.m_entries->count(), 1) << "the audit page holds no events of the range";
    EXPECT_EQ(viewer.m_entries->item(0)->text(), "No audit records in this date range.");
    EXPECT_TRUE(notifier.messages.isEmpty());
}

TEST(CorrectionsLogWords, EachKindOfChangeReadsAsASentence)
{
    using E = CorrectionsLog::Entry;
    using S = CorrectionsLog::RecordState;
    const QDate day(2026, 11, 3);
    // at() builds a time on the fixed record day, with seconds defaulting to zero.
    const auto at = [&day](int h, int m, int s = 0) { return QDateTime(day, QTime(h, m, s)); };
    const QDateTime when(QDate(2026, 11, 4), QTime(8, 0));
    const S worked{day, at(9, 0), at(17, 0), {}};
    const S later{day, at(9, 0), at(17, 30), {}};
    // The night shift ends on the next day, so its description shows the end with its own date and
    // seconds.
    const S night{day, at(22, 0), QDateTime(day.addDays(1), QTime(6, 15, 30)), {}};
    const S vacation{day, at(8, 0), at(16, 0), "VACATION"};
    // Each case pairs an entry with the display name given to describe(). An empty name makes the
    // sentence use the login instead. The kind "VACATION" reads as Vacation, "SICK" as Sick day
    // and no kind as Clock record. A missing clock-out reads as "still open". An update reports
    // only the fields it changed.
    const struct {
        E entry;
        QString name;
        QString text;
    } cases[] = {
        {E{when, "boss", CorrectionsLog::Action::Update, 5, "ana", worked, later}, "Ana Diaz",
         "11/4/2026 8:00:00 AM: Clock-out of Ana Diaz on 11/3/2026 changed from 5:00 PM to 5:30 PM by boss"},
        {E{when, "boss", CorrectionsLog::Action::Insert, 5, "ana", std::nullopt, vacation}, "Ana Diaz",
         "11/4/2026 8:00:00 AM: Vacation of Ana Diaz on 11/3/2026 added by boss: 8:00 AM to 4:00 PM"},
        {E{when, "boss", CorrectionsLog::Action::Insert, 6, "ana", std::nullopt, S{day, at(9, 0), {}, {}}}, "",
         "11/4/2026 8:00:00 AM: Clock record of ana on 11/3/2026 added by boss: 9:00 AM to still open"},
        {E{when, "boss", CorrectionsLog::Action::Delete, 7, "ana", night, std::nullopt}, "Ana Diaz",
         "11/4/2026 8:00:00 AM: Clock record of Ana Diaz on 11/3/2026 (10:00 PM to 11/4/2026 6:15:30 AM) deleted by boss"},
        {E{when, "boss", CorrectionsLog::Action::Purge, 8, "ana", S{day, at(9, 0), at(17, 0), "SICK"}, std::nullopt}, "Ana Diaz",
         "11/4/2026 8:00:00 AM: Sick day of Ana Diaz on 11/3/2026 (9:00 AM to 5:00 PM) removed in a purge by boss"},
        {E{when, "boss", CorrectionsLog::Action::Update, 5, "ana", worked, S{day.addDays(1), at(9, 0), at(17, 0), {}}}, "Ana Diaz",
         "11/4/2026 8:00:00 AM: Work date of Ana Diaz on 11/3/2026 changed to 11/4/2026 by boss"},
    };
    // Each entry is described on its own, with no database, so the sentences depend only on the
    // entry and the name passed in.
    for (const auto& c : cases)
        EXPECT_EQ(CorrectionsLog::describe(c.entry, c.name), c.text);
}
