#include "data/PunchStatements.h"

#include "data/Database.h"
#include "data/UserIds.h"

#include <QStringList>

namespace {
// The employee: enabled, the user ID in any letter case, the one typed exactly first (values: key, typed ID).
const QString kEmployee = QStringLiteral(
    "e AS (SELECT UserIDLogin, DisplayText FROM usertable WHERE UserKey = CAST(? AS varchar) AND Disabled = 0 "
    "ORDER BY CASE WHEN UserIDLogin = CAST(? AS varchar) THEN 0 ELSE 1 END, ID LIMIT 1)");
// Minute boundaries between two instants, as DateText::minuteBoundaries counts them.
QString minutes(const QString& from, const QString& to)
{
    return QStringLiteral("CAST(floor(extract(epoch FROM %2) / 60) - floor(extract(epoch FROM %1) / 60) AS integer)")
        .arg(from, to);
}
const QString kOutcome = QStringLiteral(" FROM (SELECT 1) one LEFT JOIN e ON true");

// The instant a punch is stamped with: the server's now(), unless a value is bound (tests on a fixed clock
// bind theirs). Value: the instant or null. Whole milliseconds, as the station reads instants: a stamp in the
// last half millisecond of a minute would otherwise read as the next minute and disagree with its total.
const QString kStamp =
    QStringLiteral("s AS (SELECT COALESCE(CAST(? AS timestamptz), date_trunc('milliseconds', now())) AS at)");
const QString kAt = QStringLiteral("(SELECT at FROM s)");

// Opens a record unless the employee has one open (the unique index decides a race); a break needs an
// open work record. The work date is the stamp's date at the station's offset from UTC. Values: stamp, key,
// typed ID, [key,] offset seconds, key, note.
QString openStatement(PunchKind kind)
{
    const bool breaks = PunchStatements::isBreak(kind);
    return QStringLiteral("WITH ") + kStamp + QStringLiteral(", ") + kEmployee
           + (breaks ? QStringLiteral(", w AS (SELECT count(*) AS n FROM clocktable WHERE UserKey = CAST(? AS varchar) "
                                      "AND ClockedOut IS NULL)")
                     : QString())
           + QStringLiteral(", i AS (INSERT INTO %1 (ClockedIn, RowDate, UserIDLogin, UserKey, NoteData) SELECT "
                            "%4, CAST(timezone('UTC', %4) + CAST(? AS integer) * interval '1 second' AS date), "
                            "e.UserIDLogin, CAST(? AS varchar), CAST(? AS varchar) FROM e%2 ON CONFLICT (UserKey) WHERE "
                            "ClockedOut IS NULL DO NOTHING RETURNING ID) SELECT e.UserIDLogin, e.DisplayText, CAST((SELECT "
                            "count(*) FROM i) AS integer), CAST(%3 AS integer), %4")
                 .arg(PunchStatements::tableOf(kind), breaks ? QStringLiteral(" WHERE (SELECT n FROM w) > 0") : QString(),
                      breaks ? QStringLiteral("(SELECT n FROM w)") : QStringLiteral("1"), kAt)
           + kOutcome;
}

// Closes and totals the open records, then totals those closed elsewhere without one. Values: stamp, key,
// typed ID, note, key, key.
QString closeStatement(PunchKind kind)
{
    return QStringLiteral("WITH ") + kStamp + QStringLiteral(", ") + kEmployee
           + QStringLiteral(", c AS (UPDATE %1 SET ClockedOut = %4, NoteDataOut = CAST(? AS varchar), "
                            "TotalClock = %2 WHERE UserKey = CAST(? AS varchar) AND ClockedOut IS NULL AND EXISTS (SELECT 1 "
                            "FROM e) RETURNING ID), t AS (UPDATE %1 SET TotalClock = %3 WHERE UserKey = CAST(? AS varchar) "
                            "AND ClockedOut IS NOT NULL AND TotalClock IS NULL AND ClockedIn IS NOT NULL AND EXISTS "
                            "(SELECT 1 FROM c) RETURNING ID) SELECT e.UserIDLogin, e.DisplayText, CAST((SELECT count(*) "
                            "FROM c) AS integer), CAST((SELECT count(*) FROM t) AS integer), %4")
                 .arg(PunchStatements::tableOf(kind), minutes(QStringLiteral("ClockedIn"), kAt),
                      minutes(QStringLiteral("ClockedIn"), QStringLiteral("ClockedOut")), kAt)
           + kOutcome;
}

// Which function parameter each placeholder of the statement is: $1 stamp, $2 key, $3 typed ID, $4 offset
// seconds, $5 note.
QList<int> parameterOrder(PunchKind kind)
{
    switch (kind) {
    case PunchKind::ClockIn: return {1, 2, 3, 4, 2, 5};
    case PunchKind::BreakOut: return {1, 2, 3, 2, 4, 2, 5};
    case PunchKind::ClockOut:
    case PunchKind::BreakIn: return {1, 2, 3, 5, 2, 2};
    }
    return {};
}

QString functionName(PunchKind kind)
{
    switch (kind) {
    case PunchKind::ClockIn: return QStringLiteral("chronivo_clock_in");
    case PunchKind::ClockOut: return QStringLiteral("chronivo_clock_out");
    case PunchKind::BreakOut: return QStringLiteral("chronivo_break_out");
    case PunchKind::BreakIn: return QStringLiteral("chronivo_break_in");
    }
    return {};
}
}  // namespace

namespace PunchStatements {

bool isBreak(PunchKind kind)
{
    return kind == PunchKind::BreakOut || kind == PunchKind::BreakIn;
}

bool opens(PunchKind kind)
{
    return kind == PunchKind::ClockIn || kind == PunchKind::BreakOut;
}

QString tableOf(PunchKind kind)
{
    return isBreak(kind) ? QStringLiteral("BreakTable") : QStringLiteral("clocktable");
}

QString statement(PunchKind kind)
{
    return opens(kind) ? openStatement(kind) : closeStatement(kind);
}

QVariantList values(const Database& db, PunchKind kind, const QString& userId, const QString& note,
                    const QDateTime& now)
{
    const QVariantList given = functionValues(db, kind, userId, note, now);
    QVariantList out;
    for (int parameter : parameterOrder(kind))
        out << given.at(parameter - 1);
    return out;
}

QString functionCall(PunchKind kind)
{
    return QStringLiteral("SELECT * FROM %1(?, ?, ?, ?, ?)").arg(functionName(kind));
}

QVariantList functionValues(const Database& db, PunchKind, const QString& userId, const QString& note,
                            const QDateTime& now)
{
    return {db.stampValue(now), UserIds::key(userId), userId, now.offsetFromUtc(), note};
}

QString functionSignature(PunchKind kind)
{
    return functionName(kind) + QStringLiteral("(timestamptz, varchar, varchar, integer, varchar)");
}

QString functionDefinition(PunchKind kind, const QString& schema)
{
    const QStringList parts = statement(kind).split(QLatin1Char('?'));
    const QList<int> order = parameterOrder(kind);
    QString body = parts.first();
    for (int i = 0; i < order.size(); ++i) {
        body += order[i] == 1 ? QStringLiteral("CASE WHEN has_table_privilege(session_user, 'clocktable', 'UPDATE') "
                                               "THEN $1 END")
                              : QStringLiteral("$%1").arg(order[i]);
        body += parts.at(i + 1);
    }
    // PL/pgSQL keeps the statement's plan for the session; a plain SQL function would plan it at every call.
    body.insert(body.lastIndexOf(kOutcome), QStringLiteral(" INTO stored_id, display, written, counted, stamp"));
    return QStringLiteral("CREATE OR REPLACE FUNCTION %1(timestamptz, varchar, varchar, integer, varchar) RETURNS "
                          "TABLE (stored_id varchar, display varchar, written integer, counted integer, stamp "
                          "timestamptz) LANGUAGE plpgsql SECURITY DEFINER SET search_path = %2, pg_temp AS $body$ BEGIN "
                          "%3; RETURN NEXT; END $body$")
        .arg(functionName(kind), schema, body);
}

}  // namespace PunchStatements
