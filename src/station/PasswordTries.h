#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>

class Clock;

// Wrong employee passwords at the station: after 5 in a row for one user ID, that ID waits a minute before
// its password is checked again (then it has 5 more tries). A right password clears the count. Kept for the
// run: the kiosk cannot be restarted by whoever stands at it.
class PasswordTries {
public:
    static constexpr int kFree = 5;
    static constexpr qint64 kWaitSeconds = 60;

    explicit PasswordTries(const Clock& clock) : m_clock(clock) {}

    // Seconds this user ID (in any letter case) still waits; 0 when its password may be tried.
    qint64 waitFor(const QString& userId) const;
    void refused(const QString& userId);
    void accepted(const QString& userId);

    // What the station says while an ID waits.
    static QString waitText(bool spanish);

private:
    struct Count {
        int failures = 0;
        QDateTime lockedUntil;
    };
    const Clock& m_clock;
    QHash<QString, Count> m_ids;
};
