#pragma once
#include "data/PunchReceipts.h"
#include "station/KnownPasswords.h"
#include "station/PunchJournal.h"

#include <QString>
#include <optional>

class Clock;
class Database;
enum class PunchResult;
struct PunchOutcome;

// How many journal punches a delivery sends, and forgets, at a time.
constexpr int kDeliveryBatch = 200;
// How often the station's copy of the employees is read anew while nothing else changes it.
constexpr qint64 kCopyRefreshMs = 5 * 60 * 1000;

// What one contact with the server did.
struct DeliveryResult {
    bool reached = false;  // the server answered
    int delivered = 0;     // punches it took (stored or kept for review)
    int reviewed = 0;      // of those, punches kept for an administrator to review
    int waiting = 0;       // punches still on the station
};

// The station's side of an outage: while the server is away, punches are checked against the station's copy
// of the employees and their open records, plus what the journal holds, and kept in the journal; when it
// answers again they are delivered, oldest first, each by its ID.
class OfflinePunches {
public:
    OfflinePunches(Clock& clock, QString journalPath = PunchJournal::defaultPath(),
                   QString passwordsPath = KnownPasswords::defaultPath(),
                   QString station = PunchReceipts::stationName());

    PunchJournal& journal() { return m_journal; }
    const QString& station() const { return m_station; }
    QString lastError() const { return m_journal.lastError(); }

    // The refusal a punch would meet offline; Done when it would be kept. Failed when the file cannot be read.
    PunchResult check(PunchKind kind, const QString& userId);
    // Whether the password matches the hash this station knows; nullopt when it knows none for the employee.
    std::optional<bool> passwordMatches(const QString& userId, const QString& password);
    // Checks the punch against the copy and keeps it in the journal, fsynced, with `punchId`.
    PunchOutcome keep(PunchKind kind, const QString& userId, const QString& note, bool checked, const QString& punchId);

    // After an online punch or password check: what the station now knows.
    void punchedOnline(PunchKind kind, const QString& userId, const QDateTime& serverStamp);
    void passwordChecked(const QString& userId, const QString& hash);
    // The server was found away: the last contact is kept for a restart.
    void lostContact();

    // Delivers what waits, says the station's count to the server and refreshes the copy.
    DeliveryResult contact(Database& db);
    // The instant an offline punch is stamped with: the last contact's server time moved on by the monotonic
    // clock (which a change of the station's time does not move), else the station's time.
    QDateTime stampNow();
    // The monotonic time since the last contact; nullopt when there was none this boot.
    std::optional<qint64> sinceContactMs();

private:
    Clock& m_clock;
    PunchJournal m_journal;
    KnownPasswords m_passwords;
    QString m_station;
    ServerContact m_contact;
    int m_reportedWaiting = -1;  // the count the server last heard
    qint64 m_copiedAtMs = -1;    // monotonic
};

// The current boot's ID, against which a monotonic reading is valid.
QString currentBootId();
