#pragma once
#include <functional>

class Clock;

// Waits that keep the window working: a nested event loop woken by a timer, never a busy spin.
// Callers must expect other handlers (timers, clicks) to run meanwhile.
class Waiting {
public:
    explicit Waiting(Clock& clock, int stepMs = 100) : m_clock(clock), m_stepMs(stepMs) {}

    // PauseSeconds: until the clock has moved that many whole seconds.
    void pauseSeconds(int seconds);
    // Processes events until `done` holds, testing it every step.
    void until(const std::function<bool()>& done);

    void setStepMs(int ms) { m_stepMs = ms; }
    Clock& clock() const { return m_clock; }
    int stepMs() const { return m_stepMs; }

private:
    Clock& m_clock;
    int m_stepMs;
};
