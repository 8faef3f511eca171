#pragma once
#include <QtGlobal>
#include <optional>

class Clock;

// Watches the system time between ticks. A jump is the wall time moving more than two minutes further
// (or less far) than real time did, so a long stall of the event loop (a box left open) is no jump.
// Instants are UTC, so a daylight-saving change is no jump either.
class ClockWatch {
public:
    explicit ClockWatch(const Clock& clock) : m_clock(clock) {}

    static constexpr qint64 kLimitMs = 2 * 60 * 1000;

    // Takes the readings of this tick; true when the system time was changed since the previous tick.
    bool tick();

private:
    struct Reading {
        qint64 wallMs;
        qint64 monotonicMs;
    };
    Reading read() const;

    const Clock& m_clock;
    std::optional<Reading> m_last;
};
