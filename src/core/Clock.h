#pragma once
#include <QDateTime>

// The one source of the current time; tests move a ManualClock instead of waiting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Milliseconds on a clock that only moves forward with real time and never follows a change of the
    // system time: how far the wall time should have moved.
    virtual qint64 monotonicMs() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    // Counts the time the machine slept too: a station woken in the morning has not had its clock changed.
    qint64 monotonicMs() const override;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start) : m_now(std::move(start)) {}
    QDateTime now() const override { return m_now; }
    qint64 monotonicMs() const override { return m_monotonicMs; }
    // Time passes: the wall time and the monotonic time move together.
    void advance(qint64 seconds)
    {
        m_now = m_now.addSecs(seconds);
        m_monotonicMs += seconds * 1000;
    }
    // The system time is changed: only the wall time moves.
    void set(const QDateTime& when) { m_now = when; }
    void jumpWall(qint64 seconds) { m_now = m_now.addSecs(seconds); }
    // Time passes while the system time is held back: only the monotonic time moves.
    void advanceMonotonic(qint64 seconds) { m_monotonicMs += seconds * 1000; }

private:
    QDateTime m_now;
    qint64 m_monotonicMs = 0;
};
