#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>

class Clock;

// Wrong administrator passwords make the next try wait: after 3 in a row for one user ID, or 10 at this
// station, each further try waits twice as long as the one before (2 s, 4 s, ... up to 5 minutes). A right
// password clears its ID's count. Kept for the run: nobody at a kiosk can restart the program.
class LoginThrottle {
public:
    explicit LoginThrottle(const Clock& clock) : m_clock(clock) {}

    // Seconds still to wait before this user ID (as UserIds::key folds it) may try; 0 when it may.
    qint64 waitFor(const QString& key) const;
    // A wrong password for this ID; its count of wrong passwords in a row.
    int refused(const QString& key);
    void accepted(const QString& key);

    // The wait after `failures` wrong passwords in a row, of which the first `free` cost nothing.
    static qint64 delayAfter(int failures, int free);
    static constexpr qint64 kLongestWait = 300;

private:
    struct Count {
        int failures = 0;
        QDateTime last;
    };
    qint64 remaining(const Count& count, int free) const;

    const Clock& m_clock;
    QHash<QString, Count> m_ids;
    Count m_station;
};
