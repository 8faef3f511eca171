/*
 * Compares how far wall time and monotonic time each moved since the previous tick; the first tick
 * only records a baseline.
 */
#include "station/ClockWatch.h"

#include "core/Clock.h"

ClockWatch::Reading ClockWatch::read() const
{
    return {m_clock.now().toMSecsSinceEpoch(), m_clock.monotonicMs()};
}

bool ClockWatch::tick()
{
    const Reading now = read();
    const std::optional<Reading> last = m_last;
    m_last = now;
    if (!last)
        return false;
    // Example: wall time moves 400000 ms while monotonic time moves 60000 ms, so drift is 340000,
    // beyond kLimitMs (120000): a jump.
    const qint64 drift = (now.wallMs - last->wallMs) - (now.monotonicMs - last->monotonicMs);
    return drift > kLimitMs || drift < -kLimitMs;
}
