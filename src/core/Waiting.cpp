/*
 * Waits by running a nested event loop whose timer checks a condition at each step; pauseSeconds
 * builds that condition from the injected clock.
 */
#include "core/Waiting.h"

#include "core/Clock.h"

#include <QEventLoop>
#include <cstdlib>
#include <QTimer>

void Waiting::until(const std::function<bool()>& done)
{
    if (done())
        return;
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(m_stepMs);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    timer.start();
    loop.exec();
}

void Waiting::pauseSeconds(int seconds)
{
    const QDateTime start = m_clock.now();
    until([&] { return std::abs(start.secsTo(m_clock.now())) >= seconds; });
}
