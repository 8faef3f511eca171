#pragma once
#include "data/PunchStatements.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <optional>

class Clock;
class Database;
class OfflinePunches;

enum class PunchResult {
    Done,
    NotFound,           // no enabled employee with this user ID (or the password does not match)
    AlreadyIn,          // clock in with an open work record
    NotIn,              // clock out, or break out, without an open work record
    AlreadyOnBreak,     // break out with an open break record
    NotOnBreak,         // break in without an open break record
    FingerprintFailed,  // the scanner did not confirm the employee
    Failed,             // the database or the scanner program failed; see PunchClock::lastError()
};

struct PunchOutcome {
    PunchResult result = PunchResult::Failed;
    QString displayText;  // the employee's DisplayText; empty when null
    QDateTime when;       // the instant written
    bool kept = false;    // kept in the station's journal while the server is away
};

// Result of the fingerprint hand-over: only Matched lets the punch go on.
enum class ScanResult { Matched, NoMatch, NotStarted, HandOverFailed };

// Clocking against the shared database. User IDs match without regard to letter case; records carry the
// employee's stored form of the ID. Every check that decides a write is made again together with the
// write: on a server in the one statement that writes (the database's unique index on open records
// settles a race), on the embedded file in a transaction that takes the write lock first. So two stations
// cannot clock one employee in twice, and a clock out closes and totals its records together.
class PunchClock {
public:
    PunchClock(Database& db, Clock& clock);

    // On a server: while it cannot be reached (refused, no answer within seconds, the connection lost during
    // a punch), punches are checked and kept by `offline` and delivered at the next contact. Not owned.
    void keepOffline(OfflinePunches* offline) { m_offline = offline; }
    // Whether the last operation found the server away (the punches go to the journal for a while).
    bool offline() const;
    // After a failed statement: whether the server is away (and so the journal's turn for a while).
    bool serverAway() { return offline() || wentAway(); }
    // Delivers the journal and refreshes the station's copy when the server answers; false when it does not.
    bool contactServer();

    // The whole operation behind a clocking button. With a password, the employee's stored hash must
    // match. With a scanner, the state is checked before the scan (so that nobody scans for a refused
    // punch) and again when writing.
    PunchOutcome run(PunchKind kind, const QString& userId, const std::optional<QString>& password,
                     const QString& note, const std::function<ScanResult()>& scan = {});

    // True when an enabled employee has this user ID and the password matches its stored hash.
    std::optional<bool> passwordMatches(const QString& userId, const QString& password);
    // The one-button choice: clock out when the employee has an open work record, else clock in.
    // Nullopt on a database failure (see lastError()).
    std::optional<PunchKind> oneButtonKind(const QString& userId);
    // The refusal the punch would meet now; Done when it would go through. Writes nothing.
    PunchResult check(PunchKind kind, const QString& userId);
    // Checks and writes together: one statement on a server, one transaction on the embedded file.
    PunchOutcome punch(PunchKind kind, const QString& userId, const QString& note, bool checked = true);

    QString lastError() const { return m_lastError; }
    int lastErrorNumber() const { return m_lastErrorNumber; }

private:
    struct Employee {
        QString userId;  // the stored form, which every record of the employee carries
        QString displayText;
    };
    // The enabled employee with this user ID in any letter case; an empty userId when there is none.
    std::optional<Employee> employee(const QString& typedId, bool lock);
    std::optional<int> openCount(const QString& storedId, bool breaks);
    std::optional<PunchResult> refusal(PunchKind kind, const QString& storedId);
    bool closeAndTotal(const QString& table, const QString& userId, const QString& note, const QDateTime& now);
    PunchOutcome punchInTransaction(PunchKind kind, const QString& userId, const QString& note);
    // Nullopt when the server lacks the index the statement relies on (the transaction does it then).
    std::optional<PunchOutcome> punchInOneStatement(PunchKind kind, const QString& userId, const QString& note);
    // After a lost reply: whether this employee's punch stamped with `stamp` (the server's now() when null,
    // sent when `sent` started) is stored, and then its display text and instant; nullopt when unreadable.
    std::optional<bool> storedMeanwhile(PunchKind kind, const QString& key, const QVariant& stamp,
                                        const QElapsedTimer& sent, PunchOutcome* outcome);
    PunchOutcome failed(bool inTransaction);
    // Sent with an ID through the server's function; nullopt on a server without it (an older version).
    std::optional<PunchOutcome> punchWithId(PunchKind kind, const QString& userId, const QString& note,
                                            const QString& punchId);
    // After a failure: true (and the journal's turn for a while) when it was the server being away.
    bool wentAway();
    // True when the journal decides a punch: the server is away, also after a try to deliver the punches
    // kept while it was (they came first).
    bool journalDecides();
    PunchResult offlineCheck(PunchKind kind, const QString& userId);

    Database& m_db;
    Clock& m_clock;
    QString m_lastError;
    int m_lastErrorNumber = 0;
    OfflinePunches* m_offline = nullptr;
    bool m_noReceipts = false;
    qint64 m_awayUntilMs = -1;  // monotonic
};
