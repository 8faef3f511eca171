/*
 * Builds the SQL a station uses to send punches to a PostgreSQL server, and the server functions
 * that take them. chronivo_punch first records the punch ID in punchreceipts, then locks the
 * employee's user row. It then opens or closes a work record or a break through the branch texts
 * built here. It stores the outcome, and for a journal punch that was refused or unchecked it also
 * adds a punchreview row. Callers build a Punch with madeAt and bind it with values in the
 * placeholder order of call. createFunctions installs both functions in the connection's schema,
 * and describe words a stored outcome.
 */
#include "data/PunchReceipts.h"

#include "data/Database.h"
#include "data/UserIds.h"

#include <QSysInfo>
#include <QUuid>

namespace {
// Kinds as stored: the order of PunchKind.
int kindNumber(PunchKind kind)
{
    // The number selects chronivo_punch's branch: 0 opens clocktable, 2 opens BreakTable, 1 closes
    // clocktable, and any other number closes BreakTable.
    return static_cast<int>(kind);
}

QString minutes(const QString& from, const QString& to)
{
    // Counts minute boundaries crossed, not elapsed time: 8:59:59 to 9:00:01 gives 540 − 539 = 1
    // minute, while 9:00:01 to 9:00:59 gives 0.
    return QStringLiteral("CAST(floor(extract(epoch FROM %2) / 60) - floor(extract(epoch FROM %1) / 60) AS integer)")
        .arg(from, to);
}

// Opening a work record or a break. A journal punch is also refused when the server has a record of the
// employee ending after it (it would overlap), or, for a break, a work record opened after it.
QString openBranch(const QString& table, int alreadyOpen, bool breaks)
{
    // For a break, no open work record is checked before anything else and yields outcome 3.
    const QString work = QStringLiteral("EXISTS (SELECT 1 FROM clocktable WHERE UserKey = p_key AND ClockedOut IS NULL)");
    const QString first = breaks ? QStringLiteral("IF NOT %1 THEN v_out := 3; ELSIF").arg(work) : QStringLiteral("IF");
    // An open record of the same table yields alreadyOpen (2 or 4). A journal punch meets a later
    // record, and for breaks a work record opened after it, yielding 6. Otherwise the row is
    // inserted with its ID kept in v_id. RowDate shifts the UTC instant by the station's offset:
    // 23:30 UTC with an offset of 7200 dates the row to the next day. FromJournal is 1 for journal
    // punches and null otherwise.
    return first + QStringLiteral(
                " EXISTS (SELECT 1 FROM %1 WHERE UserKey = p_key AND ClockedOut IS NULL) THEN v_out := %2; "
                "ELSIF p_journal AND (EXISTS (SELECT 1 FROM %1 WHERE UserKey = p_key AND ClockedOut > v_at)%3) THEN "
                "v_out := 6; ELSE INSERT INTO %1 (ClockedIn, RowDate, UserIDLogin, UserKey, NoteData, FromJournal) "
                "VALUES (v_at, CAST(timezone('UTC', v_at) + p_offset * interval '1 second' AS date), v_user, p_key, "
                "p_note, CASE WHEN p_journal THEN 1 END) RETURNING ID INTO v_id; v_out := 0; END IF;")
                .arg(table)
                .arg(alreadyOpen)
                .arg(breaks ? QStringLiteral(" OR EXISTS (SELECT 1 FROM clocktable WHERE UserKey = p_key AND ClockedOut IS "
                                             "NULL AND ClockedIn > v_at)")
                            : QString());
}

// Closing and totalling the open record, then totalling those closed elsewhere without a total.
QString closeBranch(const QString& table, int notOpen)
{
    // With nothing open the result is notOpen (3 or 5). A journal punch earlier than the open
    // record's ClockedIn yields 6. Otherwise every open row is closed and totalled, with the
    // lowest closed ID kept in v_id. The second UPDATE then totals rows closed elsewhere without a
    // total; rows just closed already have one and are untouched.
    return QStringLiteral(
               "IF NOT EXISTS (SELECT 1 FROM %1 WHERE UserKey = p_key AND ClockedOut IS NULL) THEN v_out := %2; "
               "ELSIF p_journal AND EXISTS (SELECT 1 FROM %1 WHERE UserKey = p_key AND ClockedOut IS NULL AND ClockedIn > "
               "v_at) THEN v_out := 6; ELSE WITH c AS (UPDATE %1 SET ClockedOut = v_at, NoteDataOut = p_note, TotalClock = "
               "%3, FromJournal = CASE WHEN p_journal THEN 1 ELSE FromJournal END WHERE UserKey = p_key AND ClockedOut IS "
               "NULL RETURNING ID) SELECT min(ID) INTO v_id FROM c; UPDATE %1 SET TotalClock = %4 WHERE UserKey = p_key "
               "AND ClockedOut IS NOT NULL AND TotalClock IS NULL AND ClockedIn IS NOT NULL; v_out := 0; END IF;")
        .arg(table)
        .arg(notOpen)
        .arg(minutes(QStringLiteral("ClockedIn"), QStringLiteral("v_at")),
             minutes(QStringLiteral("ClockedIn"), QStringLiteral("ClockedOut")));
}

// The receipt goes in first: a second call with the same ID waits on the unique index for the first to
// commit, then finds its outcome. The employee's row is the lock that orders two stations' punches. An online
// punch of a station login is stamped by the server's clock, whatever it sends.
QString punchFunction(const QString& schema)
{
    // v_at accepts the sent instant only for a journal punch or when the session user may update
    // clocktable; otherwise it is now(). Either way it is cut to whole milliseconds. ON CONFLICT
    // DO NOTHING leaves FOUND false for a known ID, and the first outcome is then returned
    // unchanged. FOR UPDATE on the user row makes a second punch for the same employee wait. A
    // journal stamp over a minute past the server's now() yields 7. Stamped is set only on outcome
    // 0, and an unknown employee's receipt keeps the typed ID.
    return QStringLiteral(
               "CREATE OR REPLACE FUNCTION chronivo_punch(p_id varchar, p_kind integer, p_key varchar, p_typed varchar, "
               "p_at timestamptz, p_offset integer, p_note varchar, p_station varchar, p_station_time timestamptz, "
               "p_journal boolean, p_checked boolean) RETURNS TABLE (r_outcome integer, r_user varchar, r_display "
               "varchar, r_stamp timestamptz) LANGUAGE plpgsql SECURITY DEFINER SET search_path = %1, pg_temp AS $body$ "
               "DECLARE v_at timestamptz := date_trunc('milliseconds', CASE WHEN p_journal OR "
               "has_table_privilege(session_user, 'clocktable', 'UPDATE') THEN COALESCE(p_at, now()) ELSE now() END); "
               "v_out integer; v_id bigint; v_user varchar; v_display varchar; BEGIN "
               "INSERT INTO punchreceipts (PunchId, Station, Kind, UserKey, UserIDLogin, StationTime, ReceivedAt, "
               "FromJournal, Checked) VALUES (p_id, p_station, p_kind, p_key, p_typed, p_station_time, "
               "date_trunc('milliseconds', now()), CASE WHEN p_journal THEN 1 ELSE 0 END, CASE WHEN p_checked THEN 1 "
               "ELSE 0 END) ON CONFLICT (PunchId) DO NOTHING; "
               "IF NOT FOUND THEN RETURN QUERY SELECT r.Outcome, r.UserIDLogin, (SELECT u.DisplayText FROM usertable u "
               "WHERE u.UserIDLogin = r.UserIDLogin AND u.UserKey = r.UserKey LIMIT 1), r.Stamped FROM punchreceipts r "
               "WHERE r.PunchId = p_id; RETURN; END IF; "
               "SELECT u.UserIDLogin, u.DisplayText INTO v_user, v_display FROM usertable u WHERE u.UserKey = p_key AND "
               "u.Disabled = 0 ORDER BY CASE WHEN u.UserIDLogin = p_typed THEN 0 ELSE 1 END, u.ID LIMIT 1 FOR UPDATE; "
               "IF v_user IS NULL THEN v_out := 1; "
               "ELSIF p_journal AND v_at > now() + interval '1 minute' THEN v_out := 7; "
               "ELSIF p_kind = 0 THEN %2 ELSIF p_kind = 2 THEN %3 ELSIF p_kind = 1 THEN %4 ELSE %5 END IF; "
               "UPDATE punchreceipts SET Outcome = v_out, UserIDLogin = COALESCE(v_user, p_typed), Stamped = CASE WHEN "
               "v_out = 0 THEN v_at END, RecordID = v_id WHERE PunchId = p_id; "
               "IF p_journal AND (v_out <> 0 OR NOT p_checked) THEN INSERT INTO punchreview (PunchId, Station, Kind, "
               "UserIDLogin, StationTime, Stamped, ReceivedAt, Outcome, Checked, Note) VALUES (p_id, p_station, p_kind, "
               "COALESCE(v_user, p_typed), p_station_time, v_at, date_trunc('milliseconds', now()), v_out, CASE WHEN "
               "p_checked THEN 1 ELSE 0 END, p_note); END IF; "
               "RETURN QUERY SELECT v_out, v_user, v_display, CASE WHEN v_out = 0 THEN v_at END; END $body$")
        .arg(schema, openBranch(QStringLiteral("clocktable"), 2, false), openBranch(QStringLiteral("BreakTable"), 4, true),
             closeBranch(QStringLiteral("clocktable"), 3), closeBranch(QStringLiteral("BreakTable"), 5));
}

QString contactFunction(const QString& schema)
{
    // An upsert keyed on Station: each station has one row, whose last contact and waiting count
    // every call overwrites.
    return QStringLiteral(
               "CREATE OR REPLACE FUNCTION chronivo_station_contact(varchar, integer) RETURNS void LANGUAGE sql SECURITY "
               "DEFINER SET search_path = %1, pg_temp AS $f$ INSERT INTO stationcontacts (Station, LastContact, Waiting) "
               "VALUES ($1, date_trunc('milliseconds', now()), $2) ON CONFLICT (Station) DO UPDATE SET LastContact = "
               "EXCLUDED.LastContact, Waiting = EXCLUDED.Waiting $f$")
        .arg(schema);
}
}  // namespace

namespace PunchReceipts {

Punch madeAt(const QString& punchId, PunchKind kind, const QString& userId, const QString& note,
             const QDateTime& stationTime, const QString& station)
{
    Punch punch;
    punch.punchId = punchId;
    punch.kind = kind;
    punch.userId = userId;
    punch.note = note;
    punch.stationTime = stationTime;
    // The offset comes from the station's own time at the punch, so the work date follows the
    // station's local day; `at`, journal and checked keep their defaults.
    punch.offsetSeconds = stationTime.offsetFromUtc();
    punch.station = station;
    return punch;
}

QString newPunchId()
{
    // A random UUID as 36 characters without braces, made at the station so that a resend carries
    // the same ID.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString stationName()
{
    const QString host = QSysInfo::machineHostName();
    // An empty host name falls back to "station"; longer names are cut to 255 characters.
    return host.isEmpty() ? QStringLiteral("station") : host.left(255);
}

QString call()
{
    // Eleven placeholders, whose order must match the list built by values.
    return QStringLiteral(
        "SELECT * FROM chronivo_punch(CAST(? AS varchar), CAST(? AS integer), CAST(? AS varchar), CAST(? AS varchar), "
        "CAST(? AS timestamptz), CAST(? AS integer), CAST(? AS varchar), CAST(? AS varchar), CAST(? AS timestamptz), "
        "CAST(? AS boolean), CAST(? AS boolean))");
}

QVariantList values(const Database& db, const Punch& punch)
{
    // The key of the typed ID selects the employee and the typed ID goes as p_typed, so an
    // exact-case match wins among several rows with one key. `at` becomes p_at, which the function
    // passes through COALESCE(p_at, now()).
    return {punch.punchId,       kindNumber(punch.kind), UserIds::key(punch.userId), punch.userId,
            db.instant(punch.at), punch.offsetSeconds,   punch.note,                 punch.station,
            db.instant(punch.stationTime), punch.journal, punch.checked};
}

QString contactCall()
{
    return QStringLiteral("SELECT chronivo_station_contact(CAST(? AS varchar), CAST(? AS integer))");
}

QStringList functionDefinitions(const QString& schema)
{
    return {punchFunction(schema), contactFunction(schema)};
}

QStringList functionSignatures()
{
    // These texts must list the same parameter types as the CREATE FUNCTION statements, or a GRANT
    // on them names no function.
    return {QStringLiteral("chronivo_punch(varchar, integer, varchar, varchar, timestamptz, integer, varchar, varchar, "
                           "timestamptz, boolean, boolean)"),
            QStringLiteral("chronivo_station_contact(varchar, integer)")};
}

bool createFunctions(Database& db)
{
    // Other engines get no server functions, which counts as success.
    if (db.engine() != Engine::Postgres)
        return true;
    // quote_ident makes the schema name usable as written in search_path; a failed query fails the
    // step.
    const auto schema = db.scalar(QStringLiteral("SELECT quote_ident(current_schema())"));
    if (!schema)
        return false;
    // Stops at the first definition that fails and returns false.
    for (const QString& sql : functionDefinitions(schema->toString()))
        if (!db.direct(sql))
            return false;
    return true;
}

QString describe(Outcome outcome, bool checked)
{
    switch (outcome) {
    case Outcome::Done:
        // Done with checked false is a journal punch stored without its password checked.
        return checked ? QStringLiteral("Stored.")
                       : QStringLiteral("Stored, but the employee's password was not checked: the station was offline "
                                        "and did not know it.");
    case Outcome::NotFound: return QStringLiteral("Not stored: no enabled employee has this user ID.");
    case Outcome::AlreadyIn:
        return QStringLiteral("Not stored: the employee already had a record open (clocked in at another station "
                              "meanwhile).");
    case Outcome::NotIn: return QStringLiteral("Not stored: the employee was not clocked in.");
    case Outcome::AlreadyOnBreak: return QStringLiteral("Not stored: the employee was already on a break.");
    case Outcome::NotOnBreak: return QStringLiteral("Not stored: the employee was not on a break.");
    case Outcome::Overlaps:
        return QStringLiteral("Not stored: the server already has a later record of the employee that it would "
                              "overlap.");
    case Outcome::Ahead: return QStringLiteral("Not stored: the station's time was ahead of the server's.");
    }
    // Reached only for a number outside the enum, such as an unknown stored outcome, which reads
    // as empty text.
    return {};
}

}  // namespace PunchReceipts
