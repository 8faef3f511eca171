/*
 * Checks two station helpers, FileExists on temporary paths and Waiting::pauseSeconds on a manual
 * clock. The wait ends by how far the clock it was given has moved, and it keeps handling events
 * so that a Qt timer can tick during the pause.
 */
#include "TestEnvironment.h"
#include "core/Clock.h"
#include "station/FileExists.h"
#include "core/Waiting.h"

#include <QDir>
#include <QFile>
#include <QTimer>

namespace {
class SharedProceduresTest : public FreshDirsTest {};

TEST_F(SharedProceduresTest, FileExistsOnlyForReadableFiles)
{
    QFile f(tempPath(QStringLiteral("photo.jpg")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QDir().mkpath(tempPath(QStringLiteral("folder")));
    EXPECT_TRUE(FileExists(tempPath(QStringLiteral("photo.jpg"))));
    // A directory at an existing path does not count as a file.
    EXPECT_FALSE(FileExists(tempPath(QStringLiteral("folder"))));
    EXPECT_FALSE(FileExists(tempPath(QStringLiteral("missing.wav"))));
    EXPECT_FALSE(FileExists(QString()));
}

TEST_F(SharedProceduresTest, PauseSecondsFollowsTheClockAndKeepsEventsRunning)
{
    ManualClock clock(QDateTime(QDate(2026, 12, 4), QTime(13, 5, 9)));
    // Waiting reads this ManualClock, which moves only when the timer below advances it, so only
    // those ticks can end the wait.
    Waiting waiting(clock, 1);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        ++ticks;
        clock.advance(1);
    });
    // The ticks run only if pauseSeconds processes events while it waits.
    timer.start(1);
    const QDateTime start = clock.now();
    waiting.pauseSeconds(3);
    EXPECT_GE(start.secsTo(clock.now()), 3);
    // The upper bound allows one extra tick between two looks of the wait, so a 3-second pause may
    // end at 4.
    EXPECT_LE(start.secsTo(clock.now()), 4);
    EXPECT_GE(ticks, 3);
    // A clock set back counts as much as one set forward.
    clock.set(start);
    const QDateTime back = clock.now();
    // Removes the forward lambda so that only the backward one moves the clock.
    QObject::disconnect(&timer, nullptr, nullptr, nullptr);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] { clock.advance(-1); });
    // Each tick now moves the clock back one second, and the wait must still end after two
    // seconds' distance from its start.
    waiting.pauseSeconds(2);
    // The ticker may fire twice between two looks of the wait, as above.
    EXPECT_GE(clock.now().secsTo(back), 2);
    EXPECT_LE(clock.now().secsTo(back), 3);
}
}  // namespace
