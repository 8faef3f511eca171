#include "StatusFixture.h"
#include "timerecords/StatusModel.h"

namespace {
using State = StatusList::State;

CHRONIVO_ON_BOTH_ENGINES(StatusTest);

TEST_P(StatusTest, AnOpenRecordWinsThenTheLatestClockInWhateverOrderRecordsWereTyped)
{
    // Older days typed in through the time entry editor after today's clock-in carry higher IDs.
    employee("gus");
    record("clocktable", "gus", 1, -1);
    record("clocktable", "gus", 48, 8);
    employee("hal");
    record("clocktable", "hal", 5, 2);
    record("clocktable", "HAL", 50, 8);  // the same employee, in another case
    record("BreakTable", "hal", 4, -1);
    record("BreakTable", "hal", 60, 1);
    EXPECT_EQ(lines({}), (QStringList{"gus - F L - In at " + at(1), "hal - F L - Break at " + at(4)}));
    EXPECT_EQ(lines({true, true, false, true}),
              (QStringList{"gus - F L - In at " + at(1), "hal - F L - Out at " + at(3)}));
}

TEST_P(StatusTest, TheLatestRecordsDecideEachEmployeesLine)
{
    employee("ann");  // in, and on a break
    record("clocktable", "ann", 3, -1);
    record("BreakTable", "ann", 1, -1);
    employee("bob");  // out, but a break left open
    record("clocktable", "bob", 5, 2);
    record("BreakTable", "bob", 4, -1);
    employee("cy");  // out
    record("clocktable", "cy", 9, 8);
    employee("dee");  // never
    employee("eve");  // forgot to clock out
    record("clocktable", "eve", 13, -1);
    employee("fay");  // the latest record is the highest ID, not the latest time
    record("clocktable", "fay", 2, 1);
    record("clocktable", "fay", 30, -1);

    const struct {
        const char* name;
        StatusList::Filter filter;
        QStringList expected;
    } cases[] = {
        {"all",
         {},
         {"ann - F L - Break at " + at(1), "bob - F L - Break at " + at(4), "cy - F L - Out at " + at(1),
          "dee - F L - Never Clocked In", "eve - F L - In at " + at(13) + " (open over 12 hours)",
          "fay - F L - In at " + at(30) + " (open over 12 hours)"}},
        {"no breaks",
         {true, true, false, true},
         {"ann - F L - In at " + at(3), "bob - F L - Out at " + at(3), "cy - F L - Out at " + at(1),
          "dee - F L - Never Clocked In", "eve - F L - In at " + at(13) + " (open over 12 hours)",
          "fay - F L - In at " + at(30) + " (open over 12 hours)"}},
        {"never only", {false, false, false, true}, {"dee - F L - Never Clocked In"}},
        {"none", {false, false, false, false}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines(c.filter), c.expected) << c.name;
    EXPECT_EQ(lines({true, false, false, false}, 40),
              (QStringList{"ann - F L - In at " + at(3), "eve - F L - In at " + at(13), "fay - F L - In at " + at(30)}))
        << "under the limit nothing is marked";
}

TEST_P(StatusTest, EachStateWithTheMinutesWorkedTodayBreaksPaid)
{
    // Now is 1:05:09 PM; minutes are minute boundaries crossed, as everywhere in the program.
    employee("ann");  // in since 8:00
    span("clocktable", "ann", today(8, 0));
    employee("bob");  // on a paid break: it counts as worked
    span("clocktable", "bob", today(7, 30));
    span("BreakTable", "bob", today(12, 0));
    employee("cy");  // out, after a closed break
    span("clocktable", "cy", today(6, 0), today(11, 15, 30));
    span("BreakTable", "cy", today(9, 0), today(9, 15));
    employee("dee");  // never
    employee("eve");  // clocked in last night and never out: only today's part counts
    span("clocktable", "eve", today(22, 0, 0, -1));
    employee("fay");  // a night shift into today, then in again
    span("clocktable", "fay", today(21, 0, 0, -1), today(5, 30));
    span("clocktable", "fay", today(12, 0));
    employee("gus");  // a sick day is not worked time
    span("clocktable", "gus", today(6, 0), today(7, 0));
    span("clocktable", "gus", today(7, 0), today(11, 0), "SICK");
    employee("hal");  // only yesterday
    span("clocktable", "hal", today(9, 0, 0, -1), today(17, 0, 0, -1));
    employee("ivy");  // in for 12 hours exactly is not yet too long
    span("clocktable", "ivy", clock.now().addSecs(-12 * 3600));

    const struct {
        const char* id;
        State state;
        QDateTime since;
        qint64 minutes;
        int breaks;
    } cases[] = {
        {"ann", State::In, today(8, 0), 305, 0},
        {"bob", State::OnBreak, today(12, 0), 335, 1},
        {"cy", State::Out, today(11, 15, 30), 315, 1},
        {"dee", State::Never, {}, 0, 0},
        {"eve", State::InTooLong, today(22, 0, 0, -1), 785, 0},
        {"fay", State::In, today(12, 0), 330 + 65, 0},
        {"gus", State::Out, today(11, 0), 60, 0},
        {"hal", State::Out, today(17, 0, 0, -1), 0, 0},
        {"ivy", State::In, clock.now().addSecs(-12 * 3600), 720, 0},
    };
    const auto rows = StatusList(db).rows({}, clock.now(), 12);
    ASSERT_TRUE(rows) << db.lastError().toStdString();
    ASSERT_EQ(rows->size(), std::size(cases));
    for (qsizetype i = 0; i < rows->size(); ++i) {
        const StatusList::Row& r = (*rows)[i];
        const auto& c = cases[i];
        EXPECT_EQ(r.userId, c.id);
        EXPECT_EQ(StatusList::stateText(r.state), StatusList::stateText(c.state)) << c.id;
        EXPECT_EQ(r.since.value_or(-1), c.since.isValid() ? c.since.toSecsSinceEpoch() : -1) << c.id;
        EXPECT_EQ(r.today.minutes, c.minutes) << c.id;
        EXPECT_EQ(r.today.breaks.size(), c.breaks) << c.id;
    }
    // The spans the timeline draws: cut at midnight and at now.
    const DayWork& fay = (*rows)[5].today;
    ASSERT_EQ(fay.work.size(), 2);
    EXPECT_EQ(fay.work[0].from, today(0, 0).toSecsSinceEpoch());
    EXPECT_EQ(fay.work[0].to, today(5, 30).toSecsSinceEpoch());
    EXPECT_EQ(fay.work[1].to, clock.now().toSecsSinceEpoch());
    EXPECT_EQ((*rows)[1].today.breaks[0].to, clock.now().toSecsSinceEpoch()) << "an open break runs to now";
}

// A state told by a record a station's journal delivered is marked, in the list's word and its tooltip; an
// earlier record from a journal, or a 0, marks nothing.
TEST_P(StatusTest, AStateToldByARecordFromAStationJournalIsMarked)
{
    employee("ann");  // in, by a journal punch
    span("clocktable", "ann", today(8, 0));
    employee("bob");  // on a break the journal delivered
    span("clocktable", "bob", today(7, 30));
    span("BreakTable", "bob", today(12, 0));
    employee("cy");  // out now; only yesterday's record came from a journal
    span("clocktable", "cy", today(8, 0, 0, -1), today(16, 0, 0, -1));
    span("clocktable", "cy", today(6, 0), today(11, 0));
    employee("dee");  // stored as 0
    span("clocktable", "dee", today(9, 0));
    exec("UPDATE clocktable SET FromJournal = 1 WHERE UserIDLogin = 'ann' OR (UserIDLogin = 'cy' AND ClockedIn = ?)",
         {db.instant(today(8, 0, 0, -1))});
    exec("UPDATE BreakTable SET FromJournal = 1");
    exec("UPDATE clocktable SET FromJournal = 0 WHERE UserIDLogin = 'dee'");

    const auto rows = StatusList(db).rows({}, clock.now(), 12);
    ASSERT_TRUE(rows) << db.lastError().toStdString();
    StatusModel model;
    model.setRows(*rows, clock.now());
    QStringList states, tips;
    for (int i = 0; i < model.rowCount(); ++i) {
        states << model.data(model.index(i, StatusModel::State)).toString();
        tips << model.data(model.index(i, StatusModel::State), Qt::ToolTipRole).toString().left(24);
    }
    EXPECT_EQ(states, (QStringList{"In (journal)", "On a break (journal)", "Out", "In"}));
    EXPECT_EQ(tips, (QStringList{"From a station journal: ", "From a station journal: ", "", ""}));
}
}  // namespace
