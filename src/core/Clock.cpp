/*
 * Supplies the real time: Qt's local wall time, and milliseconds since boot that keep counting
 * through sleep wherever CLOCK_BOOTTIME is defined.
 */
#include "core/Clock.h"

#include <QElapsedTimer>
#include <ctime>

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::monotonicMs() const
{
#ifdef CLOCK_BOOTTIME
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) == 0)
        return static_cast<qint64>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
#endif
    // Used when boot time is unavailable; counts from the first call that reaches it.
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}
