/*
 * Tests PunchReview on both database engines: listing journal punches that await review, marking
 * them resolved, and summing up stations that still hold punches. SetUp adds four review rows
 * through JournalPunches and marks cy's row resolved in plain SQL. The tests reduce result lists
 * to user IDs in their returned order through who(). They check ordering, filtering by user and by
 * day, resolving with its corrections-log entry, and the notice texts.
 */
#include "DatabaseTest.h"
#include "JournalPunches.h"
#include "data/CorrectionsLog.h"
#include "data/PunchReview.h"

#include <QSqlRecord>

// Three refused or unchecked journal punches and one already resolved, on 11/3/2026.
class PunchReviewTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        using JournalPunches::Review;
        JournalPunches::addReview(db, Review{"kiosk-2", 0, "ann", at(3, 8, 0), at(3, 9, 30), 2, true, "early"});
        JournalPunches::addReview(db, Review{"kiosk-1", 1, "Bob", at(2, 17, 0), at(3, 9, 40), 0, false, ""});
        JournalPunches::addReview(db, Review{"kiosk-2", 3, "ANN", at(1, 12, 0), at(3, 9, 50), 5, true, ""});
        JournalPunches::addReview(db, Review{"kiosk-3", 0, "cy", at(3, 7, 0), at(3, 9, 55), 1, true, ""});
        // Marking cy's row resolved directly in SQL, outside PunchReview, gives every unresolved
        // query a resolved row it must skip.
        exec("UPDATE punchreview SET ResolvedAt = ?, ResolvedBy = 'boss' WHERE UserIDLogin = 'cy'",
             {db.instant(at(3, 10, 0))});
    }
    // Builds local times in November 2026, so at(3, 8, 0) is 3 November at 08:00.
    static QDateTime at(int day, int h, int m) { return QDateTime(QDate(2026, 11, day), QTime(h, m)); }
    static QStringList who(const QList<PunchReview::Item>& items)
    {
        QStringList names;
        for (const auto& i : items)
            names << i.userId;
        return names;
    }
};
CHRONIVO_ON_BOTH_ENGINES(PunchReviewTest);

TEST_P(PunchReviewTest, ListsTheUnresolvedNewestFirstByEmployeeAndByDay)
{
    PunchReview review(db);
    const auto all = review.unresolved();
    ASSERT_TRUE(all) << review.lastError().toStdString();
    // The expected order ANN, Bob, ann matches the rows' receivedAt times from latest to earliest
    // (9:50, 9:40, 9:30); cy's row, received at 9:55, is absent because it is resolved.
    EXPECT_EQ(who(*all), QStringList({"ANN", "Bob", "ann"}));
    // Index 2 is the last item, which is ann's kiosk-2 row added first in SetUp.
    const PunchReview::Item& first = all->at(2);
    EXPECT_EQ(first.station, "kiosk-2");
    EXPECT_EQ(first.kindText(), "Clock In");
    EXPECT_EQ(first.stationTime, at(3, 8, 0));
    EXPECT_EQ(first.receivedAt, at(3, 9, 30));
    EXPECT_EQ(first.note, "early");
    EXPECT_TRUE(first.what().contains("already had a record open"));
    EXPECT_TRUE(all->at(1).what().contains("password was not checked"));

    // Any letter case of the ID, as the records match it.
    EXPECT_EQ(who(*review.unresolved("Ann")), QStringList({"ANN", "ann"}));
    // An ID that matches no row gives an empty list rather than a failure; the dereference relies
    // on the result being set.
    EXPECT_EQ(who(*review.unresolved("nobody")), QStringList());
    // The days a pay period covers, by the local day punched for.
    EXPECT_EQ(who(*review.unresolvedBetween(QDate(2026, 11, 2), QDate(2026, 11, 3))), QStringList({"Bob", "ann"}));
    EXPECT_EQ(who(*review.unresolvedBetween(QDate(2026, 11, 4), QDate(2026, 11, 10))), QStringList());
}

TEST_P(PunchReviewTest, ResolvingMarksItOnceWithItsLineInTheCorrectionsLog)
{
    PunchReview review(db);
    // Asking for 'bob' finds the row stored as 'Bob', because the user filter ignores letter case.
    const qint64 id = review.unresolved("bob")->first().id;
    ASSERT_TRUE(review.resolve(id, "boss", at(4, 9, 0))) << review.lastError().toStdString();
    const QSqlRecord row = select("SELECT ResolvedAt, ResolvedBy FROM punchreview WHERE ID = ?", {id}).value(0);
    // toInstant reads the stored value back as a QDateTime, so the comparison holds on both
    // engines.
    EXPECT_EQ(Database::toInstant(row.value(0)), at(4, 9, 0));
    EXPECT_EQ(row.value(1).toString(), "boss");
    EXPECT_EQ(who(*review.unresolved()), QStringList({"ANN", "ann"}));

    // With both bounds nullopt the whole log is listed; a size of exactly one shows that resolve
    // wrote a single entry.
    const auto log = CorrectionsLog(db).list(std::nullopt, std::nullopt);
    ASSERT_TRUE(log && log->size() == 1);
    EXPECT_EQ(log->first().action, CorrectionsLog::Action::Review);
    EXPECT_EQ(log->first().userId, "Bob");
    const QString line = CorrectionsLog::describe(log->first());
    EXPECT_TRUE(line.contains("Clock Out of Bob at kiosk-1")) << line.toStdString();
    EXPECT_TRUE(line.endsWith(" by boss")) << line.toStdString();

    // A second resolve (another window, another administrator) is refused and logs nothing.
    EXPECT_FALSE(review.resolve(id, "other", at(4, 9, 5)));
    EXPECT_TRUE(review.lastError().contains("resolved meanwhile"));
    EXPECT_EQ(count("SELECT count(*) FROM clockcorrections"), 1);
    EXPECT_EQ(select("SELECT ResolvedBy FROM punchreview WHERE ID = ?", {id}).value(0).value(0).toString(), "boss");
}

TEST_P(PunchReviewTest, StationsStillHoldingPunchesAndTheMenuLines)
{
    JournalPunches::addContact(db, "kiosk-1", at(3, 9, 0), 0);
    JournalPunches::addContact(db, "kiosk-2", at(3, 14, 14), 12);
    JournalPunches::addContact(db, "front desk", at(3, 8, 0), 1);
    PunchReview review(db);
    const auto stations = review.waitingStations();
    ASSERT_TRUE(stations) << review.lastError().toStdString();
    // Only two of the three contacts count: kiosk-1 reported 0 waiting punches and is left out,
    // and kiosk-2 is listed first.
    ASSERT_EQ(stations->size(), 2);
    EXPECT_EQ(stations->at(0).name, "kiosk-2");
    EXPECT_EQ(stations->at(0).lastContact, at(3, 14, 14));
    // The first argument is the number of punches to review. 3 gives the plural summary line
    // followed by one line per station, 1 with no stations gives the singular line, and 0 with no
    // stations gives no lines at all.
    EXPECT_EQ(PunchReview::notices(3, *stations),
              QStringList({"3 punches from station journals to review: open Time Edit.",
                           "Station kiosk-2 had 12 punches waiting at its last contact, 11/3/2026 2:14 PM.",
                           "Station front desk had 1 punch waiting at its last contact, 11/3/2026 8:00 AM."}));
    EXPECT_EQ(PunchReview::notices(1, {}), QStringList({"1 punch from a station journal to review: open Time Edit."}));
    EXPECT_TRUE(PunchReview::notices(0, {}).isEmpty());
}
