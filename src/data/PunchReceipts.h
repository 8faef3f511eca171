#pragma once
#include "data/PunchStatements.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

// Punches sent to a server with an ID made at the station. The server keeps each ID once (punchreceipts), so
// a punch sent again (after a lost reply, or from a station's journal after an outage) is written once and
// answered with its first outcome. A journal punch the server refuses is kept in punchreview, never dropped.
namespace PunchReceipts {

// What the server did with a punch; the numbers are stored.
enum class Outcome {
    Done = 0,
    NotFound = 1,        // no enabled employee has the ID
    AlreadyIn = 2,       // clock in (or break out) with a record open
    NotIn = 3,           // clock out or break out without an open work record
    AlreadyOnBreak = 4,
    NotOnBreak = 5,
    Overlaps = 6,        // a journal punch earlier than a record the server already has
    Ahead = 7,           // a journal punch stamped after the server's own time
};

struct Punch {
    QString punchId;
    PunchKind kind = PunchKind::ClockIn;
    QString userId;  // as typed
    QString note;
    QDateTime at;           // a journal punch's instant; invalid: the server's now()
    int offsetSeconds = 0;  // the station's offset from UTC at the punch, for the work date
    QString station;
    QDateTime stationTime;  // the station's own clock at the punch
    bool journal = false;   // kept on the station while the server was away
    bool checked = true;    // its password, when one is required, was checked
};

// A punch made at the station now: its ID, what and who, the station's own time and its offset from UTC.
// Stamped by the server (`at` invalid), online and checked until the caller says otherwise.
Punch madeAt(const QString& punchId, PunchKind kind, const QString& userId, const QString& note,
             const QDateTime& stationTime, const QString& station);

QString newPunchId();
// The station's name as stations are listed.
QString stationName();

// "SELECT * FROM chronivo_punch(...)": outcome, stored ID, display text, stamp.
QString call();
QVariantList values(const Database& db, const Punch& punch);

// "SELECT chronivo_station_contact(station, waiting)": the punches a station still holds, at each contact.
QString contactCall();

// The functions, their search path fixed to `schema` (an identifier as quoted by the server), and their
// signatures for GRANT.
QStringList functionDefinitions(const QString& schema);
QStringList functionSignatures();
// Server step: the functions, in the connection's own schema. The tables are made with the others.
bool createFunctions(Database& db);

// The words for an outcome, for the review lists.
QString describe(Outcome outcome, bool checked);

}  // namespace PunchReceipts
