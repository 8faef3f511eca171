/*
 * Counts wrong passwords for each user ID and for the whole station, and turns each count into a
 * wait measured from its latest failure. waitFor applies the longer of the two waits.
 */
#include "admin/LoginThrottle.h"

#include "core/Clock.h"

#include <algorithm>

namespace {
constexpr int kFreePerId = 3;
constexpr int kFreePerStation = 10;
}  // namespace

// With free 3: 2 failures wait 0, 3 wait 2 s, 4 wait 4 s. At 11 the doubled value passes 300, so
// the cap holds from then on.
qint64 LoginThrottle::delayAfter(int failures, int free)
{
    if (failures < free)
        return 0;
    // 2 s after the last free one, doubling; the shift stops well before the cap could overflow.
    return std::min<qint64>(kLongestWait, qint64(1) << std::min(failures - free + 1, 20));
}

qint64 LoginThrottle::remaining(const Count& count, int free) const
{
    if (count.failures == 0)
        return 0;
    // Once more time has passed than the delay, the difference goes negative and is clamped to 0.
    const qint64 since = count.last.secsTo(m_clock.now());
    return std::max<qint64>(0, delayAfter(count.failures, free) - since);
}

qint64 LoginThrottle::waitFor(const QString& key) const
{
    // An ID never refused reads as a default Count with no failures, so only the station's count
    // can make it wait.
    return std::max(remaining(m_ids.value(key), kFreePerId), remaining(m_station, kFreePerStation));
}

int LoginThrottle::refused(const QString& key)
{
    const QDateTime now = m_clock.now();
    Count& id = m_ids[key];
    ++id.failures;
    id.last = now;
    ++m_station.failures;
    m_station.last = now;
    return id.failures;
}

void LoginThrottle::accepted(const QString& key)
{
    m_ids.remove(key);
    // A right password also resets the station's count, not only the ID's.
    m_station = {};
}
