/*
 * Checks that ClockWatch reports a jump only when the wall time moves away from real elapsed time,
 * and how the station window reacts to one. A ManualClock moves a wall clock and a monotonic clock
 * separately. Each test ticks once to set a baseline, moves the clocks, then ticks again. The
 * parameterized moves show that three-minute departures count as jumps, while two-minute ones and
 * plain stalls do not. The station tests show that a jump hides the main frame, calls the main
 * menu's lock and, with ClockAudit on, writes one holddata row; a last test covers pulling the
 * window back when BlockMoving is on.
 */
#include "StationFakes.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "station/ClockWatch.h"
#include "station/StationWindow.h"

#include <QFrame>
#include <QLabel>
#include <QTimeZone>

namespace {
// How the clocks move between two ticks.
struct Move {
    // Becomes the generated test name, so each entry needs a distinct one.
    const char* name;
    qint64 passed;     // real seconds, both clocks
    qint64 wallJump;   // the system time set forward (+) or back (-)
    qint64 heldBack;   // real seconds while the system time stood still
    bool jump;
};

// The 180-second cases count as jumps and the 120-second ones do not. A 180-second stall moves
// both clocks together, so it is no jump, but holding the wall still for 180 real seconds is one.
const Move kMoves[] = {
    {"OneSecond", 1, 0, 0, false},
    {"ForwardThreeMinutes", 1, 180, 0, true},
    {"BackThreeMinutes", 1, -180, 0, true},
    {"ForwardTwoMinutes", 1, 120, 0, false},
    {"BackTwoMinutes", 1, -120, 0, false},
    {"StallOfThreeMinutes", 180, 0, 0, false},
    {"ClockHeldForThreeMinutes", 0, 0, 180, true},
};

// Both clocks move first, then the wall alone, then the monotonic clock alone. So
// ClockHeldForThreeMinutes leaves the wall unchanged while real time gains 180 seconds.
void apply(ManualClock& clock, const Move& m)
{
    clock.advance(m.passed);
    clock.jumpWall(m.wallJump);
    clock.advanceMonotonic(m.heldBack);
}

class ClockWatchMoves : public testing::TestWithParam<Move> {};

TEST_P(ClockWatchMoves, AJumpIsTheWallTimeLeavingRealTime)
{
    ManualClock clock(QDateTime(QDate(2026, 12, 4), QTime(13, 5, 9)));
    ClockWatch watch(clock);
    EXPECT_FALSE(watch.tick()) << "the first tick has nothing to compare with";
    apply(clock, GetParam());
    EXPECT_EQ(watch.tick(), GetParam().jump);
    clock.advance(1);
    EXPECT_FALSE(watch.tick()) << "a jump is seen once";
}

INSTANTIATE_TEST_SUITE_P(Moves, ClockWatchMoves, testing::ValuesIn(kMoves),
                         [](const testing::TestParamInfo<Move>& info) { return std::string(info.param.name); });

TEST(ClockWatch, ADaylightSavingChangeIsNoJump)
{
    // 6:59:30 UTC reads 1:59:30 CDT (UTC-5), and 60 seconds later 7:00:30 UTC reads 1:00:30 CST
    // (UTC-6). The local reading drops 59 minutes while the instant moves one minute, so the watch
    // must compare instants, not local readings.
    const QTimeZone chicago("America/Chicago");
    // 1:59:30 CDT; a minute later the local time reads 1:00:30 CST.
    ManualClock clock(QDateTime(QDate(2026, 11, 1), QTime(6, 59, 30), QTimeZone::utc()).toTimeZone(chicago));
    ClockWatch watch(clock);
    watch.tick();
    clock.advance(60);
    EXPECT_EQ(clock.now().toTimeZone(chicago).time(), QTime(1, 0, 30));
    EXPECT_FALSE(watch.tick());
    // Spring forward: 1:59:30 CST to 3:00:30 CDT.
    clock.set(QDateTime(QDate(2026, 3, 8), QTime(1, 59, 30), chicago));
    // The tick right after set is not checked, because set moves the wall time to an arbitrary
    // point. Only the tick after the one-minute advance across the gap to 3:00:30 CDT must stay
    // quiet.
    watch.tick();
    clock.advance(60);
    EXPECT_FALSE(watch.tick());
}

class StationClockWatchTest : public DispatchedStationTest {
protected:
    // Counts the audit rows the station writes for jumps.
    int timeChanged() { return count(QStringLiteral("SELECT count(*) FROM holddata WHERE DataText = 'Time Changed'")); }
};

TEST_P(StationClockWatchTest, AJumpEitherWayLocksTheStationAndIsAuditedOnce)
{
    options.setOn(Opt::ClockAudit, true);
    station->show();
    // Baseline tick; nothing to compare with yet.
    station->onWatchTick();
    int jumps = 0;
    for (const qint64 jump : {180, -180}) {
        ++jumps;
        clock.advance(1);
        clock.jumpWall(jump);
        station->onWatchTick();
        EXPECT_EQ(station->m_dateTime->text(), DateText::general(clock.now()));
        EXPECT_FALSE(station->m_mainFrame->isVisibleTo(station.get())) << jump;
        EXPECT_EQ(mainMenu.locks, jumps);
        EXPECT_EQ(timeChanged(), jumps);
        // Later ticks keep the lock without writing again; only the main menu's login lifts it.
        for (int i = 0; i < 3; ++i) {
            clock.advance(1);
            station->onWatchTick();
        }
        EXPECT_FALSE(station->m_mainFrame->isVisibleTo(station.get()));
        EXPECT_EQ(mainMenu.locks, jumps);
        EXPECT_EQ(timeChanged(), jumps);
        // Stands in for the main menu's login lifting the lock, so the next loop pass starts
        // unlocked.
        station->setMainFrameVisible(true);
    }
    // The label follows every tick, even locked ones. The net move is 1+180+3+1-180+3 = 8 seconds,
    // so a start of 1:05:09 PM reads 1:05:17 PM.
    EXPECT_EQ(station->m_dateTime->text(), QStringLiteral("12/4/2026 1:05:17 PM"));
}

TEST_P(StationClockWatchTest, WithoutClockAuditTheLockWritesNothing)
{
    options.setOn(Opt::ClockAudit, false);
    station->onWatchTick();
    // There is no advance first: the wall goes back 180 seconds while real time stands still,
    // which still counts as a jump and locks once.
    clock.jumpWall(-180);
    station->onWatchTick();
    EXPECT_EQ(mainMenu.locks, 1);
    EXPECT_EQ(timeChanged(), 0);
}

TEST_P(StationClockWatchTest, SmallChangesAndStallsLeaveTheStationAlone)
{
    options.setOn(Opt::ClockAudit, true);
    station->onWatchTick();
    // Entries 3, 4 and 5 are the two-minute forward and back moves and the three-minute stall,
    // none of which is a jump.
    for (const Move& m : {kMoves[3], kMoves[4], kMoves[5]}) {
        apply(clock, m);
        station->onWatchTick();
    }
    EXPECT_TRUE(station->m_mainFrame->isVisibleTo(station.get()));
    EXPECT_EQ(mainMenu.locks, 0);
    EXPECT_EQ(timeChanged(), 0);
}

TEST_P(StationClockWatchTest, BlockedFromMovingTheWindowComesBack)
{
    options.setOn(Opt::BlockMoving, true);
    station->show();  // held where it first shows
    station->move(100, 60);
    station->onWatchTick();
    // Read after the tick rather than assumed to be 100,60, so it holds whatever point the watch
    // keeps the window at.
    const QPoint placed = station->pos();
    station->move(placed + QPoint(200, 120));
    station->onWatchTick();
    EXPECT_EQ(station->pos(), placed);
    // Without the option the window stays where it was dragged.
    options.setOn(Opt::BlockMoving, false);
    station->move(placed + QPoint(200, 120));
    station->onWatchTick();
    EXPECT_EQ(station->pos(), placed + QPoint(200, 120));
}

CHRONIVO_ON_BOTH_ENGINES(StationClockWatchTest);
}  // namespace
