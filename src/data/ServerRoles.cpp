#include "data/ServerRoles.h"

#include "data/AuditLog.h"
#include "data/Database.h"
#include "data/PunchReceipts.h"
#include "data/PunchStatements.h"
#include "data/Schema.h"
#include "data/ServerPassword.h"

#include <QSqlRecord>

namespace {
constexpr int kLongestDatabaseName = 40;  // the administrators' logins are a little longer; 63 at most

struct Names {
    QString owner, admins, station, schema;  // quoted as the server quotes identifiers
    QString stationPlain;
    bool superuser = false;
};

const char* const kAdminLevel = "5-Administrator User";

// The columns a station reads: who an employee is and how the station greets them; nothing of pay, address
// or social security number, no password hash.
const char* const kStationEmployeeColumns =
    "ID, UserIDLogin, UserKey, FirstName, LastName, DisplayText, UserPhoto, PhotoEnabled, PhotoDisplay, "
    "SoundEnabled, SoundFileOut, SoundFileIn, PhotoOnOff, PhotoLocation, PhotoType, Disabled, AdminLevel";
const char* const kStationRecordColumns = "ID, UserIDLogin, UserKey, ClockedIn, ClockedOut, RowDate, TotalClock";
// The logs: administrators add to them and read them; the audit log is cleared through the owner's function,
// which leaves its chained entry. The record journal is written by the tables' triggers alone.
const char* const kAuditLog = "holddata";
const char* const kCorrectionsLog = "clockcorrections";
const char* const kJournal = "recordjournal";

// The clearing's statements with the function's administrator and the server's time in place of values.
QString clearingBody()
{
    QStringList body;
    for (QString statement : AuditLog::clearingStatements())
        body << statement.replace(statement.indexOf(QLatin1Char('?')), 1, QStringLiteral("$1"))
                    .replace(QStringLiteral("?"), QStringLiteral("date_trunc('milliseconds', now())"));
    return body.join(QStringLiteral("; "));
}

std::optional<Names> names(Database& db)
{
    const auto rows = db.rows(QStringLiteral(
        "SELECT quote_ident(current_database() || '_owner'), quote_ident(current_database() || '_admins'), "
        "quote_ident(current_database() || '_station'), COALESCE((SELECT relnamespace::regnamespace::text FROM pg_class "
        "WHERE oid = to_regclass('clocktable')), quote_ident(current_schema())), current_database() || '_station', "
        "r.rolsuper, r.rolsuper OR r.rolcreaterole, length(current_database()), session_user FROM pg_roles r WHERE "
        "r.rolname = session_user"));
    if (!rows)
        return std::nullopt;
    if (rows->isEmpty()) {
        db.fail(QStringLiteral("The server does not know the login it was given."));
        return std::nullopt;
    }
    const QSqlRecord& r = rows->first();
    if (!r.value(6).toBool()) {
        db.fail(QStringLiteral("The login %1 may not create logins. \"Prepare Server\" needs the login of the "
                                "database's owner with the right to create roles (CREATEROLE), or a superuser's.")
                     .arg(r.value(8).toString()));
        return std::nullopt;
    }
    if (r.value(7).toInt() > kLongestDatabaseName) {
        db.fail(QStringLiteral("The database's name is longer than %1 characters, too long for the logins "
                                "named after it. Use a database with a shorter name.")
                     .arg(kLongestDatabaseName));
        return std::nullopt;
    }
    return Names{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                 r.value(4).toString(), r.value(5).toBool()};
}

// Makes the roles that do not exist yet and lets the owner role work in the schema; true when the station
// login is new.
std::optional<bool> createRoles(Database& db, const Names& n)
{
    const auto exists = [&db](const QString& suffix) {
        return db.scalar(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = current_database() || ?"),
                         {suffix});
    };
    const auto owner = exists(QStringLiteral("_owner"));
    const auto admins = exists(QStringLiteral("_admins"));
    const auto station = exists(QStringLiteral("_station"));
    if (!owner || !admins || !station)
        return std::nullopt;
    QStringList statements;
    if (owner->toInt() == 0)
        statements << QStringLiteral("CREATE ROLE %1 NOLOGIN CREATEROLE").arg(n.owner);
    if (admins->toInt() == 0)
        statements << QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(n.admins);
    if (station->toInt() == 0)
        statements << QStringLiteral("CREATE ROLE %1 LOGIN").arg(n.station);
    // The owner's function creates administrators' logins in their group; the preparing login acts as the
    // owner until it is done.
    statements << QStringLiteral("GRANT %1 TO %2 WITH ADMIN OPTION").arg(n.admins, n.owner);
    if (!n.superuser)
        statements << QStringLiteral("GRANT %1 TO CURRENT_USER").arg(n.owner);
    statements << QStringLiteral("GRANT USAGE, CREATE ON SCHEMA %1 TO %2").arg(n.schema, n.owner)
               << QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2, %3").arg(n.schema, n.admins, n.station);
    if (!Schema::runAll(db, statements))
        return std::nullopt;
    return station->toInt() == 0;
}

QStringList chronivoTables()
{
    return Schema::tableNames() << QStringLiteral("schemaversion");
}

// Hands the tables (and the functions their triggers call) to the owner role; the login that owned them
// keeps no rights on them.
std::optional<QStringList> takeOver(Database& db, const Names& n)
{
    const QString tables = QStringLiteral("{%1}").arg(chronivoTables().join(QLatin1Char(',')));
    const auto previous = db.rows(QStringLiteral(
        "SELECT DISTINCT pg_get_userbyid(c.relowner), r.rolsuper FROM pg_class c JOIN pg_roles r ON r.oid = c.relowner "
        "WHERE c.oid = ANY (SELECT to_regclass(t) FROM unnest(CAST(? AS text[])) t) AND pg_get_userbyid(c.relowner) "
        "<> current_database() || '_owner'"),
        {tables});
    const auto objects = db.rows(QStringLiteral(
        "SELECT 'TABLE ' || CAST(to_regclass(t) AS text) FROM unnest(CAST(? AS text[])) t WHERE to_regclass(t) IS NOT "
        "NULL UNION ALL SELECT 'FUNCTION ' || CAST(p.oid AS regprocedure) FROM pg_proc p WHERE p.pronamespace = "
        "to_regnamespace(?) AND (p.proname IN ('recordkey_fill', 'userkey_fill') OR p.proname LIKE 'chronivo\\_%')"),
        {tables, n.schema});
    if (!previous || !objects)
        return std::nullopt;
    QStringList statements;
    for (const QSqlRecord& r : *objects)
        statements << QStringLiteral("ALTER %1 OWNER TO %2").arg(r.value(0).toString(), n.owner);
    QStringList changes;
    for (const QSqlRecord& r : *previous) {
        const QString login = r.value(0).toString();
        changes << QStringLiteral("The tables belonged to the login %1; they now belong to %2, as which nobody logs "
                                  "in.%3")
                       .arg(login, n.owner,
                            r.value(1).toBool() ? QString()
                                                : QStringLiteral(" The login %1 has no rights on them any more: "
                                                                 "stations join with the station login.")
                                                      .arg(login));
    }
    if (!Schema::runAll(db, statements))
        return std::nullopt;
    return changes;
}

QStringList functionDefinitions(const QString& schema)
{
    return {
        QStringLiteral(
               // One employee's password hash at a time, for the station's password check.
               "CREATE OR REPLACE FUNCTION chronivo_password(bigint) RETURNS varchar LANGUAGE sql STABLE SECURITY "
               "DEFINER SET search_path = %1, pg_temp AS $f$ SELECT Passwordf FROM usertable WHERE ID = $1 $f$")
            .arg(schema),
        QStringLiteral(
               // An audit event, stamped by the server.
               "CREATE OR REPLACE FUNCTION chronivo_audit(varchar) RETURNS void LANGUAGE sql SECURITY DEFINER SET "
               "search_path = %1, pg_temp AS $f$ INSERT INTO holddata (DataText, WhenCheck) VALUES ($1, "
               "date_trunc('milliseconds', now())) $f$")
            .arg(schema),
        QStringLiteral(
               // Clearing the audit log, by administrators.
               "CREATE OR REPLACE FUNCTION chronivo_clear_audit(varchar) RETURNS void LANGUAGE sql SECURITY DEFINER SET "
               "search_path = %1, pg_temp AS $f$ %2 $f$")
            .arg(schema, clearingBody()),
        QStringLiteral(
               // An administrator's own login: made or changed with a verifier while the row is an enabled
               // administrator, dropped once it is not. Only administrators (and the preparing login) call it.
               "CREATE OR REPLACE FUNCTION chronivo_admin_login(bigint, text) RETURNS void LANGUAGE plpgsql "
               "SECURITY DEFINER SET search_path = %1, pg_temp AS $f$ DECLARE login text := current_database() || "
               "'_admin_' || $1; admin boolean; BEGIN IF NOT (pg_has_role(session_user, current_database() || "
               "'_admins', 'MEMBER') OR pg_has_role(session_user, current_database() || '_owner', 'MEMBER')) THEN "
               "RAISE EXCEPTION 'Only an administrator may change the logins of administrators.' USING ERRCODE = "
               "'42501'; END IF; SELECT EXISTS (SELECT 1 FROM usertable u WHERE u.ID = $1 AND u.AdminLevel = '%2' "
               "AND u.Disabled = 0) INTO admin; IF admin AND $2 IS NOT NULL THEN IF $2 !~ '^SCRAM-SHA-256[$]' THEN "
               "RAISE EXCEPTION 'A login takes a SCRAM verifier, never a password.' USING ERRCODE = '22023'; END IF; "
               "IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = login) THEN EXECUTE format('ALTER ROLE %I LOGIN "
               "PASSWORD %L', login, $2); ELSE EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L IN ROLE %I', login, "
               "$2, current_database() || '_admins'); END IF; ELSIF NOT admin AND EXISTS (SELECT 1 FROM pg_roles "
               "WHERE rolname = login) THEN EXECUTE format('DROP ROLE %I', login); END IF; END $f$")
            .arg(schema, QLatin1String(kAdminLevel))};
}

bool createFunctions(Database& db, const Names& n)
{
    QStringList statements = functionDefinitions(n.schema);
    QStringList station{QStringLiteral("chronivo_password(bigint)"), QStringLiteral("chronivo_audit(varchar)")};
    for (PunchKind kind : {PunchKind::ClockIn, PunchKind::ClockOut, PunchKind::BreakOut, PunchKind::BreakIn}) {
        statements << PunchStatements::functionDefinition(kind, n.schema);
        station << PunchStatements::functionSignature(kind);
    }
    statements << PunchReceipts::functionDefinitions(n.schema);
    station << PunchReceipts::functionSignatures();
    const QString all = station.join(QStringLiteral(", "))
                        + QStringLiteral(", chronivo_admin_login(bigint, text), chronivo_clear_audit(varchar)");
    statements << QStringLiteral("REVOKE ALL ON FUNCTION %1 FROM PUBLIC").arg(all)
               << QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO %2").arg(station.join(QStringLiteral(", ")), n.station)
               << QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO %2").arg(all, n.admins);
    return Schema::runAll(db, statements);
}

// Each role's rights on the tables, set anew: nobody else has any.
bool grantTables(Database& db, const Names& n)
{
    QStringList full;
    for (const QString& table : Schema::tableNames())
        if (table != QLatin1String(kAuditLog) && table != QLatin1String(kCorrectionsLog) && table != QLatin1String(kJournal))
            full << table;
    const QString tables = chronivoTables().join(QStringLiteral(", "));
    return Schema::runAll(
        db, {QStringLiteral("REVOKE ALL ON %1 FROM PUBLIC, %2, %3").arg(tables, n.admins, n.station),
             QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1 TO %2")
                 .arg(full.join(QStringLiteral(", ")), n.admins),
             QStringLiteral("GRANT SELECT, INSERT ON %1, %2 TO %3")
                 .arg(QLatin1String(kAuditLog), QLatin1String(kCorrectionsLog), n.admins),
             QStringLiteral("GRANT SELECT ON %1 TO %2").arg(QLatin1String(kJournal), n.admins),
             QStringLiteral("GRANT SELECT ON schemaversion TO %1, %2").arg(n.admins, n.station),
             QStringLiteral("GRANT SELECT ON maindata TO %1").arg(n.station),
             QStringLiteral("GRANT SELECT (%1) ON usertable TO %2")
                 .arg(QLatin1String(kStationEmployeeColumns), n.station),
             QStringLiteral("GRANT SELECT (%1) ON clocktable, BreakTable TO %2")
                 .arg(QLatin1String(kStationRecordColumns), n.station)});
}

// A new password for the station login, sent as its verifier (whose form is checked: it holds no quote).
std::optional<QString> newStationPassword(Database& db, const Names& n)
{
    const QString password = ServerPassword::generate();
    const QString verifier = ServerPassword::verifier(db, password);
    if (verifier.isEmpty()) {
        db.fail(QStringLiteral("The station login's password could not be made on this connection."));
        return std::nullopt;
    }
    if (!db.direct(QStringLiteral("ALTER ROLE %1 LOGIN PASSWORD '%2'").arg(n.station, verifier)))
        return std::nullopt;
    return password;
}

// Run as the owner role, so that what is made belongs to it.
bool prepareAsOwner(Database& db, const Names& n, bool stationIsNew, bool newPassword,
                    const std::function<bool(Database&)>& asOwner, ServerRoles::Prepared* out)
{
    if (!db.direct(QStringLiteral("SET ROLE %1").arg(n.owner)) || !Schema::create(db))
        return false;
    if (!db.keepsOneOpen(QStringLiteral("clocktable")) || !db.keepsOneOpen(QStringLiteral("BreakTable")))
        return db.fail(QStringLiteral("The database cannot keep every employee to one open record yet, which "
                                       "the station login's punches rely on. %1")
                            .arg(db.openWarnings().join(QLatin1Char(' '))));
    if (!db.beginWrite())
        return false;
    if (!createFunctions(db, n) || !grantTables(db, n) || !db.commit()) {
        db.rollback();
        return false;
    }
    if (stationIsNew || newPassword) {
        const auto password = newStationPassword(db, n);
        if (!password)
            return false;
        out->stationPassword = *password;
    }
    return (!asOwner || asOwner(db)) && db.direct(QStringLiteral("RESET ROLE"));
}
}  // namespace

namespace ServerRoles {

// Each part can run again: a prepare cut short is finished by the next.
std::optional<Prepared> prepare(Database& db, bool newStationPassword, const std::function<bool(Database&)>& asOwner)
{
    const auto n = names(db);
    const auto stationIsNew = n ? createRoles(db, *n) : std::nullopt;
    const auto changes = stationIsNew ? takeOver(db, *n) : std::nullopt;
    Prepared prepared;
    prepared.stationLogin = n ? n->stationPlain : QString();
    bool done = changes && prepareAsOwner(db, *n, *stationIsNew, newStationPassword, asOwner, &prepared);
    // The login that prepared acts as the owner no more, also when it failed half way; a superuser is one
    // anyway. The reason of a failure is kept.
    if (n && !n->superuser && stationIsNew) {
        const QString why = db.lastError();
        const bool revoked = db.direct(QStringLiteral("RESET ROLE"))
                             && db.direct(QStringLiteral("REVOKE %1 FROM CURRENT_USER").arg(n->owner));
        if (!done)
            db.fail(why);
        done = done && revoked;
    }
    if (!done)
        return std::nullopt;
    prepared.changes = *changes;
    return prepared;
}

QString adminLogin(const QString& database, const QVariant& id)
{
    return database + QStringLiteral("_admin_") + id.toString();
}

bool updateAdminLogin(Database& db, const QVariant& id, const QString& password)
{
    return !db.preparedServer() || setAdminLogin(db, id, password);
}

bool setAdminLogin(Database& db, const QVariant& id, const QString& password)
{
    QVariant verifier;
    if (!password.isEmpty()) {
        const QString made = ServerPassword::verifier(db, password);
        if (made.isEmpty())
            return db.fail(QStringLiteral("The administrator's server login could not be set: no verifier could "
                                          "be made for the password on this connection."));
        verifier = made;
    }
    return db.run(QStringLiteral("SELECT chronivo_admin_login(CAST(? AS bigint), CAST(? AS text))"), {id, verifier});
}

}  // namespace ServerRoles
