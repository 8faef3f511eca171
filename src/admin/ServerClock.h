#pragma once
#include <QString>

// A station whose clock is far from the server's. Its records carry the server's time all the same, but
// what it shows, its clock watch and the embedded file's records go by its own clock: someone should set it.
namespace ServerClock {
constexpr qint64 kToleranceSeconds = 120;
// What the station says for an offset (the server's clock minus the station's); empty within the tolerance.
QString warning(qint64 offsetSeconds);
// The audit event for it (it fits holddata's 50 characters).
QString auditEvent(qint64 offsetSeconds);
}  // namespace ServerClock
