#include "data/Schema.h"

#include "data/Database.h"
#include "data/KeySteps.h"
#include "data/LogChain.h"
#include "data/OneOpenRecord.h"
#include "data/PunchReceipts.h"
#include "data/RecordJournal.h"
#include "data/SchemaTables.h"
#include "data/StoredPassword.h"
#include "data/UpgradeProgress.h"
#include "data/UpgradeTurn.h"
#include "data/UserIds.h"

#include <QElapsedTimer>
#include <QSqlRecord>
#include <algorithm>
#include <optional>

namespace {
// Step 5: a pay period has one close at a time and the pay rules one row, whoever writes them. Two closes an
// earlier version let in at once keep the newer; the older reads as superseded at its own close.
bool oneClosePerPeriod(Database& db)
{
    const bool lite = db.engine() == Engine::Sqlite;
    return Schema::runAll(db, {QStringLiteral("UPDATE payperiods SET ReopenedAt = ClosedAt, ReopenedBy = ClosedBy WHERE ReopenedAt "
                                      "IS NULL AND ID < (SELECT max(p.ID) FROM payperiods p WHERE p.FirstDay = "
                                      "payperiods.FirstDay AND p.LastDay = payperiods.LastDay AND p.ReopenedAt IS NULL)"),
                       QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS payperiods_one_close ON payperiods (FirstDay, "
                                      "LastDay) WHERE ReopenedAt IS NULL"),
                       lite ? QStringLiteral("DELETE FROM payrules WHERE rowid NOT IN (SELECT max(rowid) FROM payrules "
                                             "GROUP BY ID)")
                            : QStringLiteral("DELETE FROM payrules a USING payrules b WHERE a.ID = b.ID AND a.ctid < b.ctid"),
                       QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS payrules_one_row ON payrules (ID)")});
}

// Step 7: the logs' chains and the record journal. The triggers come first, so that the records as they
// stand start the journal chained; the logs' older entries are chained in the order they were written.
bool chainLogs(Database& db)
{
    if (!SchemaTables::create(db))
        return false;
    QString schema;
    if (db.engine() == Engine::Postgres) {
        const auto quoted = db.scalar(QStringLiteral("SELECT quote_ident(current_schema())"));
        if (!quoted)
            return false;
        schema = quoted->toString();
    }
    return Schema::runAll(db, LogChain::triggerStatements(db.engine(), schema))
           && Schema::runAll(db, RecordJournal::triggerStatements(db.engine(), schema))
           && LogChain::chainUnchained(db, LogChain::auditLog()) && LogChain::chainUnchained(db, LogChain::correctionsLog())
           && RecordJournal::startWithRecords(db);
}

// Step 8: punches with IDs (their receipts, the journal punches to review, the stations' contacts) and the
// function that stores each ID once.
bool receivePunches(Database& db)
{
    return SchemaTables::create(db) && PunchReceipts::createFunctions(db);
}

// A step whose work is all done before its transaction.
bool nothingMore(Database&)
{
    return true;
}

// The numbered steps, each run once and in order; a database records the last one it has had. Every step
// can run again on a database that already has it (create() runs them all to mend a missing table).
struct Step {
    int version;
    bool (*run)(Database&);
    // Long work before the step's own transaction, in transactions of its own that let stations punch between.
    bool (*before)(Database&) = nullptr;
};
const Step kSteps[] = {{1, SchemaTables::create}, {2, KeySteps::createTriggers}, {3, KeySteps::index, KeySteps::fillAndIndex},
                         // The fold spells out letters that fold to more than one ("ß" matches "SS").
                         {4, UserIds::refoldNonAscii}, {5, oneClosePerPeriod},
                         // Passwords kept in clear are no longer accepted: an older database's become hashes.
                         {6, nothingMore, hashClearPasswords}, {7, chainLogs},
                         {8, receivePunches}};
constexpr int kVersion = std::size(kSteps);

const char* const kServerVersionTable = "CREATE TABLE IF NOT EXISTS schemaversion (Version integer NOT NULL)";

// The version a database has had; 0 for one made before versions were kept.
std::optional<int> storedVersion(Database& db)
{
    if (db.engine() == Engine::Sqlite) {
        const auto v = db.scalar(QStringLiteral("PRAGMA user_version"));
        return v ? std::optional<int>(v->toInt()) : std::nullopt;
    }
    const auto v = db.scalar(QStringLiteral("SELECT max(Version) FROM schemaversion"));
    if (v)
        return v->toInt();
    if (db.lastErrorWasMissingTable())
        return 0;
    return std::nullopt;
}

bool storeVersion(Database& db, int version)
{
    // The number is our own constant: a pragma takes no bound value.
    if (db.engine() == Engine::Sqlite)
        return db.direct(QStringLiteral("PRAGMA user_version = %1").arg(version));
    return db.run(QStringLiteral("DELETE FROM schemaversion"))
           && db.run(QStringLiteral("INSERT INTO schemaversion (Version) VALUES (?)"), {version});
}

// What the login of a server may do with the tables; a login of a database without tables creates them.
struct ServerRights {
    bool station = false;   // may not write the records
    bool prepared = false;  // the tables belong to the owner role
    bool owner = true;      // may change the tables (runs the steps)
};

std::optional<ServerRights> serverRights(Database& db)
{
    const auto rows = db.rows(QStringLiteral(
        "SELECT NOT has_table_privilege(c.oid, 'UPDATE'), pg_get_userbyid(c.relowner) = current_database() || '_owner', "
        "pg_has_role(c.relowner, 'USAGE') FROM pg_class c WHERE c.oid = to_regclass('clocktable')"));
    if (!rows)
        return std::nullopt;
    if (rows->isEmpty())
        return ServerRights();
    const QSqlRecord& r = rows->first();
    return ServerRights{r.value(0).toBool(), r.value(1).toBool(), r.value(2).toBool()};
}

QString olderMessage(int stored)
{
    return QStringLiteral("This database is at version %1 and this Chronivo at version %2. Punches go on as the "
                          "database allows; an administrator brings it up to date with \"Prepare Server\" in "
                          "SQL DB Settings, which asks for the login of the database's owner.")
        .arg(stored)
        .arg(kVersion);
}

QString newerMessage(int stored)
{
    return QStringLiteral("This database has been brought to version %1 by a newer Chronivo; this program knows "
                          "versions up to %2 and does not write to it. Install the newer Chronivo on this computer.")
        .arg(stored)
        .arg(kVersion);
}

enum class StepRun { Done, Failed, GaveUpOnLock };

// One step in its own transaction, under the write lock or the advisory lock, with the version read again
// under it.
StepRun runStep(Database& db, const Step& step, bool again)
{
    if (!db.beginWrite())
        return StepRun::Failed;
    bool ok = db.engine() == Engine::Sqlite
              || (UpgradeTurn::limitLockWaits(db) && db.direct(QStringLiteral("SELECT pg_advisory_xact_lock(720301)"))
                  && db.direct(QLatin1String(kServerVersionTable)));
    const auto stored = ok ? storedVersion(db) : std::nullopt;
    ok = stored.has_value();
    if (ok && *stored > kVersion)
        ok = db.fail(newerMessage(*stored));
    if (ok && (again || *stored < step.version))
        ok = step.run(db) && storeVersion(db, std::max(*stored, step.version));
    if (!ok) {
        const bool gaveUp = UpgradeTurn::gaveUpOnLock(db);
        db.rollback();
        return gaveUp ? StepRun::GaveUpOnLock : StepRun::Failed;
    }
    return db.commit() ? StepRun::Done : StepRun::Failed;
}

// Tries of a step whose table locks are held by long statements of other stations: about two minutes.
constexpr int kStepTries = 100;

// Runs the steps after `from` that the database has not had (every step when `again`), each in a
// transaction of its own.
bool runSteps(Database& db, int from, bool again)
{
    for (const Step& step : kSteps) {
        if (step.before && (again || from < step.version) && !step.before(db))
            return false;
        StepRun run = StepRun::GaveUpOnLock;
        QElapsedTimer held;
        for (int tries = 0; run == StepRun::GaveUpOnLock && tries < kStepTries; ++tries) {
            if (tries > 0)
                UpgradeTurn::pause(db);
            held.start();
            run = runStep(db, step, again);
        }
        UpgradeTurn::letOthersIn(db, held);
        if (run != StepRun::Done)
            return run == StepRun::Failed
                       ? false
                       : db.fail(QStringLiteral("The database could not be brought up to date: other stations' "
                                                "statements held its tables for minutes. Start Chronivo again later."));
    }
    return true;
}

// The same, once this station has its turn; the version is read again then, as another station may have
// done the work meanwhile.
bool upgrade(Database& db, int from, bool again)
{
    if (!UpgradeTurn::take(db))
        return false;
    const auto stored = again ? std::optional<int>(from) : storedVersion(db);
    const bool ok = stored && runSteps(db, *stored, again);
    UpgradeTurn::release(db);
    if (UpgradeProgress* progress = db.upgradeProgress())
        progress->finished();
    return ok;
}
}  // namespace

namespace Schema {

bool runAll(Database& db, const QStringList& statements)
{
    for (const QString& sql : statements)
        if (!db.direct(sql))
            return false;
    return true;
}

QStringList tableNames()
{
    return SchemaTables::names();
}

bool create(Database& db)
{
    if (!upgrade(db, 0, true) || !OneOpenRecord::readIndexes(db) || !UserIds::keepCaseVariantsApart(db))
        return false;
    OneOpenRecord::keep(db);
    return true;
}

int version()
{
    return kVersion;
}

int columnLength(const char* table, const char* column)
{
    return SchemaTables::columnLength(table, column);
}

Ensured ensure(Database& db)
{
    const auto stored = storedVersion(db);
    if (!stored)
        return Ensured::Failed;
    if (*stored > kVersion) {
        db.fail(newerMessage(*stored));
        return Ensured::TooNew;
    }
    // A report's own connection reads what the station's connection has brought up to date.
    if (db.onlyReads())
        return Ensured::Ok;
    if (db.engine() == Engine::Postgres) {
        const auto rights = serverRights(db);
        if (!rights)
            return Ensured::Failed;
        db.setServerLogin(rights->station, rights->prepared);
        // A station's or an administrator's login of a prepared server changes no table: the steps are the
        // owner's, run by "Prepare Server".
        if (!rights->owner) {
            if (*stored < kVersion)
                db.addOpenWarning(olderMessage(*stored));
            return OneOpenRecord::readIndexes(db) ? Ensured::Ok : Ensured::Failed;
        }
    }
    const bool complete = SchemaTables::complete(db);
    if ((*stored < kVersion || !complete) && !upgrade(db, *stored, *stored == kVersion))
        return Ensured::Failed;
    if (!OneOpenRecord::readIndexes(db) || !UserIds::fillMissingKeys(db) || !UserIds::keepCaseVariantsApart(db))
        return Ensured::Failed;
    OneOpenRecord::keep(db);
    return Ensured::Ok;
}

}  // namespace Schema
