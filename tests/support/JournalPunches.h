/*
 * Inserts rows directly into punchreview and stationcontacts and fails the test on any error. Each
 * time value goes through db.instant, so each engine stores it in its own form.
 */
#pragma once
#include "data/Database.h"

#include <QDateTime>
#include <QString>
#include <gtest/gtest.h>

// Rows as the server leaves them after a station's journal was delivered, written directly.
namespace JournalPunches {

struct Review {
    QString station = QStringLiteral("kiosk-2");
    int kind = 0;  // the order of PunchKind
    QString userId = QStringLiteral("ann");
    QDateTime stationTime;  // local; also the stamp
    QDateTime receivedAt;   // local
    int outcome = 2;        // PunchReceipts::Outcome
    bool checked = true;
    QString note;
};

inline void addReview(Database& db, const Review& r)
{
    // One counter for the whole process, never reset between tests, so PunchIds run punch-1,
    // punch-2 and on.
    static int next = 0;
    // StationTime and Stamped get the same value, and Checked is stored as 1 or 0.
    ASSERT_TRUE(db.run(QStringLiteral("INSERT INTO punchreview (PunchId, Station, Kind, UserIDLogin, StationTime, "
                                      "Stamped, ReceivedAt, Outcome, Checked, Note) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {QStringLiteral("punch-%1").arg(++next), r.station, r.kind, r.userId, db.instant(r.stationTime),
                        db.instant(r.stationTime), db.instant(r.receivedAt), r.outcome, r.checked ? 1 : 0, r.note}))
        << db.lastError().toStdString();
}

inline void addContact(Database& db, const QString& station, const QDateTime& lastContact, int waiting)
{
    ASSERT_TRUE(db.run(QStringLiteral("INSERT INTO stationcontacts (Station, LastContact, Waiting) VALUES (?, ?, ?)"),
                       {station, db.instant(lastContact), waiting}))
        << db.lastError().toStdString();
}

}  // namespace JournalPunches
