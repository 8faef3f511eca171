#pragma once
#include "data/PunchReceipts.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Database;

// What the administrators see of the stations' journals: the punches the server refused on delivery or
// stored without the password checked (punchreview) until one of them resolves each, and the stations that
// still held punches at their last contact (stationcontacts). Empty on the embedded file.
class PunchReview {
public:
    struct Item {
        qint64 id = 0;
        QString punchId;
        QString station;
        int kind = 0;  // the order of PunchKind
        QString userId;
        QDateTime stationTime;  // local time; the station's own clock at the punch
        QDateTime stamped;      // the instant the punch was taken for
        QDateTime receivedAt;   // when the server had it
        PunchReceipts::Outcome outcome = PunchReceipts::Outcome::Done;
        bool checked = true;
        QString note;

        // "Clock In", "Clock Out", "Break Out", "Break In".
        QString kindText() const;
        // What the server did with it, in words.
        QString what() const { return PunchReceipts::describe(outcome, checked); }
        // The instant it was punched for: the stamp, else the station's clock.
        QDateTime punchedAt() const { return stamped.isValid() ? stamped : stationTime; }
        // "Clock In of ana at kiosk-2, 11/3/2026 8:00:00 AM: Not stored: ..."
        QString summary() const;
    };

    struct Station {
        QString name;
        QDateTime lastContact;  // local time
        int waiting = 0;
    };

    explicit PunchReview(Database& db);

    // The unresolved punches, newest first; only those of `userId` (any letter case) when given.
    std::optional<QList<Item>> unresolved(const QString& userId = QString());
    // The unresolved punches taken for a day from first to last (local days).
    std::optional<QList<Item>> unresolvedBetween(const QDate& first, const QDate& last);
    // The stations that held undelivered punches at their last contact, latest contact first.
    std::optional<QList<Station>> waitingStations();
    // Marks one resolved by `admin` at `now` (the server's time on a server), with its line in the
    // corrections log, in one transaction. False (the reason in lastError()) when it fails or another
    // administrator resolved it meanwhile.
    bool resolve(qint64 id, const QString& admin, const QDateTime& now);

    // The main menu's lines: the punches to review and each station still holding punches.
    static QStringList notices(int toReview, const QList<Station>& stations);

    QString lastError() const { return m_lastError; }

private:
    std::optional<QList<Item>> read(const std::function<bool(const Item&)>& keep);

    Database& m_db;
    QString m_lastError;
};
