#pragma once
#include <QDateTime>
#include <QString>
#include <QVariantList>

class Database;

// The four punches of the station: work in clocktable, breaks in BreakTable.
enum class PunchKind { ClockIn, ClockOut, BreakOut, BreakIn };

// The one statement a punch is on a server, and the function a station login calls in its place: the same
// statement, run with the rights of the tables' owner. Row of either: stored ID (null when no enabled
// employee has the ID), display text, records written, open work records (closes: records totalled), stamp.
namespace PunchStatements {
bool isBreak(PunchKind kind);
bool opens(PunchKind kind);
QString tableOf(PunchKind kind);

// The statement, and its values. The server stamps it with its own clock; `now` gives the work date's
// offset from UTC.
QString statement(PunchKind kind);
QVariantList values(const Database& db, PunchKind kind, const QString& userId, const QString& note,
                    const QDateTime& now);

// The call of the function, and its values (stamp, key, typed ID, offset seconds, note).
QString functionCall(PunchKind kind);
QVariantList functionValues(const Database& db, PunchKind kind, const QString& userId, const QString& note,
                            const QDateTime& now);
// CREATE OR REPLACE FUNCTION for the kind, its search path fixed to `schema` (an identifier as quoted by
// the server). A stamp given by a login that may not write the table itself is ignored: the server's
// clock stamps a station's punches.
QString functionDefinition(PunchKind kind, const QString& schema);
// "name(types)", as GRANT and REVOKE name the function.
QString functionSignature(PunchKind kind);
}  // namespace PunchStatements
