/*
 * Turns a clock offset into the station's warning and the audit event text. Both give the offset
 * in whole minutes and say which way it goes.
 */
#include "admin/ServerClock.h"

#include <cstdlib>

namespace {
QString minutesText(qint64 offsetSeconds)
{
    // Rounds to the nearest minute: 150 seconds gives (150 + 30) / 60 = 3, and 89 gives 1, which
    // reads "1 minute".
    const qint64 minutes = (std::llabs(offsetSeconds) + 30) / 60;
    return minutes == 1 ? QStringLiteral("1 minute") : QStringLiteral("%1 minutes").arg(minutes);
}

QString direction(qint64 offsetSeconds)
{
    // The server ahead: this clock is behind.
    return offsetSeconds > 0 ? QStringLiteral("behind") : QStringLiteral("ahead of");
}
}  // namespace

namespace ServerClock {

QString warning(qint64 offsetSeconds)
{
    // At 120 seconds or less either way there is nothing to say.
    if (std::llabs(offsetSeconds) <= kToleranceSeconds)
        return {};
    return QStringLiteral("This computer's clock is %1 %2 the database server's. Punches are stamped with the "
                          "server's time; please have this computer's clock set right.")
        .arg(minutesText(offsetSeconds), direction(offsetSeconds));
}

QString auditEvent(qint64 offsetSeconds)
{
    return QStringLiteral("Clock %1 %2 the server").arg(minutesText(offsetSeconds), direction(offsetSeconds));
}

}  // namespace ServerClock
