#include "data/Schema.h"

#include "data/Database.h"
#include "data/OneOpenRecord.h"
#include "data/UpgradeProgress.h"
#include "data/UpgradeTurn.h"
#include "data/UserIds.h"

#include <QSqlRecord>
#include <algorithm>
#include <optional>

namespace {
enum class Col { Id, Text50, Text255, Text2000, Int, BigInt, Instant, Day, Key };

struct Column {
    const char* name;
    Col type;
};

struct Table {
    const char* name;
    std::initializer_list<Column> columns;
};

// Passwordf holds an argon2id hash string; notes hold the 250 characters the station accepts; rates
// hold more than one character.
const Table kTables[] = {
    {"usertable",
     {{"ID", Col::Id},           {"FirstName", Col::Text50}, {"LastName", Col::Text50},
      {"Address1", Col::Text50}, {"Address2", Col::Text50},  {"City", Col::Text50},
      {"State", Col::Text50},    {"ZipCode", Col::Text50},   {"Phone1", Col::Text50},
      {"Phone2", Col::Text50},   {"SSNumber", Col::Text50},  {"Title", Col::Text50},
      {"Email", Col::Text50},    {"Memos", Col::Text2000},   {"Notes", Col::Text2000},
      {"AdminLevel", Col::Text50}, {"UserIDLogin", Col::Text50}, {"Disabled", Col::Int},
      {"Passwordf", Col::Text255}, {"UserPhoto", Col::Text255}, {"PhotoEnabled", Col::Int},
      {"SoundFileIn", Col::Text255}, {"SoundFileOut", Col::Text255}, {"SoundEnabled", Col::Int},
      {"PhotoDisplay", Col::Int}, {"DisplayText", Col::Text255}, {"HourlyRate", Col::Text50},
      {"PhotoOnOff", Col::Int},  {"PhotoType", Col::Text50}, {"PhotoLocation", Col::Text255},
      {"OverTimeRate", Col::Text50}, {"UserKey", Col::Key}}},
    {"clocktable",
     {{"ID", Col::Id}, {"ClockedIn", Col::Instant}, {"ClockedOut", Col::Instant}, {"TotalClock", Col::Int},
      {"RowDate", Col::Day}, {"UserIDLogin", Col::Text50}, {"MiscData", Col::Text50}, {"NoteData", Col::Text255},
      {"NoteDataOut", Col::Text255}, {"UserKey", Col::Key}}},
    {"BreakTable",
     {{"ID", Col::Id}, {"ClockedIn", Col::Instant}, {"ClockedOut", Col::Instant}, {"TotalClock", Col::Int},
      {"RowDate", Col::Day}, {"UserIDLogin", Col::Text50}, {"MiscData", Col::Text50}, {"NoteData", Col::Text255},
      {"NoteDataOut", Col::Text255}, {"UserKey", Col::Key}}},
    {"holddata", {{"DataText", Col::Text50}, {"WhenCheck", Col::Instant}}},
    {"maindata", {{"ID", Col::Int}, {"Location", Col::Text50}, {"Type", Col::Text50}, {"Enabled", Col::Int}}},
    // The pay rules every station computes payroll by: one row, ID 1 (PayRulesStore).
    {"payrules",
     {{"ID", Col::Int}, {"PeriodKind", Col::Text50}, {"PeriodStart", Col::Day}, {"WeekStart", Col::Int},
      {"WeeklyOvertime", Col::Int}, {"DailyOvertime", Col::Int}, {"DailyDouble", Col::Int}, {"Rounding", Col::Int}}},
    // Pay periods closed (and reopened); the latest row of a period tells its state.
    {"payperiods",
     {{"ID", Col::Id}, {"FirstDay", Col::Day}, {"LastDay", Col::Day}, {"ClosedAt", Col::Instant},
      {"ClosedBy", Col::Text50}, {"ReopenedAt", Col::Instant}, {"ReopenedBy", Col::Text50}}},
    // Each employee's figures as they were when a period was closed.
    {"payfigures",
     {{"ID", Col::Id}, {"PeriodID", Col::BigInt}, {"UserIDLogin", Col::Text50}, {"RegularMinutes", Col::Int},
      {"OvertimeMinutes", Col::Int}, {"DoubleMinutes", Col::Int}, {"VacationMinutes", Col::Int},
      {"SickMinutes", Col::Int}, {"GrossPay", Col::Text50}}},
    // The time entry editor's changes to clocktable (CorrectionsLog); only ever added to.
    {"clockcorrections",
     {{"ID", Col::Id}, {"ChangedAt", Col::Instant}, {"AdminUser", Col::Text50}, {"ChangeKind", Col::Text50},
      {"RecordID", Col::BigInt}, {"UserIDLogin", Col::Text50}, {"RowDateBefore", Col::Day},
      {"ClockedInBefore", Col::Instant}, {"ClockedOutBefore", Col::Instant}, {"MiscDataBefore", Col::Text50},
      {"RowDateAfter", Col::Day}, {"ClockedInAfter", Col::Instant}, {"ClockedOutAfter", Col::Instant},
      {"MiscDataAfter", Col::Text50}, {"CutOffDate", Col::Day}, {"RowsRemoved", Col::Int}}},
};

// Lookups by employee and the date ranges of reports.
const char* const kIndexes[] = {
    "CREATE INDEX IF NOT EXISTS usertable_login ON usertable (UserIDLogin)",
    "CREATE INDEX IF NOT EXISTS clocktable_login ON clocktable (UserIDLogin, ClockedOut)",
    "CREATE INDEX IF NOT EXISTS clocktable_rowdate ON clocktable (RowDate)",
    "CREATE INDEX IF NOT EXISTS holddata_when ON holddata (WhenCheck)",
    "CREATE INDEX IF NOT EXISTS clockcorrections_when ON clockcorrections (ChangedAt)",
    "CREATE INDEX IF NOT EXISTS payperiods_days ON payperiods (FirstDay, LastDay)",
};

// Lookups by key and by open record; made once the keys are filled in, which is quicker than keeping them
// up to date through the fill.
const char* const kKeyIndexes[] = {
    "CREATE INDEX IF NOT EXISTS usertable_key ON usertable (UserKey)",
    "CREATE INDEX IF NOT EXISTS clocktable_key ON clocktable (UserKey, ClockedOut)",
    "CREATE INDEX IF NOT EXISTS breaktable_key ON BreakTable (UserKey, ClockedOut)",
    // The status list's latest record of each employee.
    "CREATE INDEX IF NOT EXISTS clocktable_key_in ON clocktable (UserKey, ClockedIn)",
    "CREATE INDEX IF NOT EXISTS breaktable_key_in ON BreakTable (UserKey, ClockedIn)",
    // The editor lists one employee's records newest first.
    "CREATE INDEX IF NOT EXISTS clocktable_key_id ON clocktable (UserKey, ID)",
};

// Replaced by the keys above; dropped only once the keys are filled in, which look rows up by them.
const char* const kReplacedIndexes[] = {
    "DROP INDEX IF EXISTS clocktable_login_lower",
    "DROP INDEX IF EXISTS breaktable_login",
};

// The tables whose rows carry a User ID and its key.
const char* const kKeyedTables[] = {"usertable", "clocktable", "BreakTable"};

QString typeOf(Col type, Engine engine)
{
    const bool lite = engine == Engine::Sqlite;
    switch (type) {
    case Col::Id:
        return lite ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                    : QStringLiteral("bigint GENERATED BY DEFAULT AS IDENTITY (START WITH 1 INCREMENT BY 1001) "
                                     "PRIMARY KEY");
    case Col::Text50: return QStringLiteral("varchar(50)");
    case Col::Text255:
    case Col::Key:  // case folding can lengthen an ID
        return QStringLiteral("varchar(255)");
    case Col::Text2000: return QStringLiteral("varchar(2000)");
    case Col::Int: return QStringLiteral("integer");
    case Col::BigInt: return QStringLiteral("bigint");
    case Col::Instant: return lite ? QStringLiteral("text") : QStringLiteral("timestamptz");
    case Col::Day: return lite ? QStringLiteral("text") : QStringLiteral("date");
    }
    return {};
}

QString createTable(const Table& table, Engine engine)
{
    QStringList columns;
    for (const Column& c : table.columns)
        columns << QLatin1String(c.name) + QLatin1Char(' ') + typeOf(c.type, engine);
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
        .arg(QLatin1String(table.name), columns.join(QStringLiteral(", ")));
}

// The server's own catalog of our tables and their columns: the information_schema views it also offers cost
// tens of milliseconds at every start.
QString serverTables()
{
    return QStringLiteral("pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = current_schema() "
                          "AND c.relkind IN ('r', 'p')");
}

QString serverColumns()
{
    return QStringLiteral("pg_attribute a, ") + serverTables()
           + QStringLiteral(" AND a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped");
}

// Columns added since a table was first created; the table names and column names are our own constants.
QString columnCount(Engine engine, const QString& tables, const QString& column)
{
    return engine == Engine::Sqlite
               ? QStringLiteral("SELECT count(*) FROM sqlite_master t, pragma_table_info(t.name) c WHERE t.type = 'table' "
                                "AND lower(t.name) IN (%1) AND lower(c.name) = '%2'")
                     .arg(tables, column)
               : QStringLiteral("SELECT count(*) FROM %1 AND c.relname IN (%2) AND a.attname = '%3'")
                     .arg(serverColumns(), tables, column);
}

QString quotedNames(bool (*pick)(const Table&))
{
    QStringList quoted;
    for (const Table& t : kTables)
        if (pick(t))
            quoted << QLatin1Char('\'') + QString::fromLatin1(t.name).toLower() + QLatin1Char('\'');
    return quoted.join(QStringLiteral(", "));
}

bool hasKey(const Table& t)
{
    for (const Column& c : t.columns)
        if (c.type == Col::Key)
            return true;
    return false;
}

bool hasId(const Table& t)
{
    return t.columns.begin()->type == Col::Id;
}

// Tables of an older database gain the key column; server identities that would run out at 2^31 widen.
bool addMissingColumns(Database& db)
{
    for (const Table& t : kTables) {
        const QString name = QLatin1String(t.name);
        const QString quoted = QLatin1Char('\'') + name.toLower() + QLatin1Char('\'');
        if (hasKey(t)) {
            const auto n = db.scalar(columnCount(db.engine(), quoted, QStringLiteral("userkey")));
            if (!n || (n->toInt() == 0
                       && !db.direct(QStringLiteral("ALTER TABLE %1 ADD COLUMN UserKey %2")
                                         .arg(name, typeOf(Col::Key, db.engine())))))
                return false;
        }
        if (hasId(t) && db.engine() == Engine::Postgres
            && !db.direct(QStringLiteral("ALTER TABLE %1 ALTER COLUMN ID TYPE bigint").arg(name)))
            return false;
    }
    return true;
}

// Where an existing database stands, in one statement (it runs at every start): our tables present, those
// with their key column, and on a server the identities still 32 bits wide.
struct State {
    int tables = 0;
    int keyed = 0;
    int narrow = 0;
};

std::optional<State> state(Database& db)
{
    const bool lite = db.engine() == Engine::Sqlite;
    const QString tables =
        (lite ? QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND lower(name) IN (%1)")
              : QStringLiteral("SELECT count(*) FROM ") + serverTables() + QStringLiteral(" AND c.relname IN (%1)"))
            .arg(quotedNames([](const Table&) { return true; }));
    const QString narrow = lite ? QStringLiteral("0")
                                : QStringLiteral("(SELECT count(*) FROM %1 AND a.attname = 'id' AND a.attidentity <> '' "
                                                 "AND a.atttypid <> 'bigint'::regtype)")
                                      .arg(serverColumns());
    const auto rows = db.rows(QStringLiteral("SELECT (%1), (%2), %3")
                                  .arg(tables, columnCount(db.engine(), quotedNames(hasKey), QStringLiteral("userkey")),
                                       narrow));
    if (!rows || rows->isEmpty())
        return std::nullopt;
    const QSqlRecord& r = rows->first();
    return State{r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt()};
}

// On a server, whether every table has its key column and wide identities, asked in one statement of the
// server's cheapest kind: the type of a column of a null row of each table, which fails when a table or
// column is missing. The catalog holds the same, but a new session takes milliseconds to read it.
bool serverIsCurrent(Database& db)
{
    if (db.engine() != Engine::Postgres)
        return false;
    QStringList present, narrow;
    for (const Table& t : kTables) {
        const QString row = QStringLiteral("(NULL::%1).").arg(QLatin1String(t.name));
        present << row + (hasKey(t) ? QStringLiteral("UserKey") : QLatin1String(t.columns.begin()->name));
        if (hasId(t))
            narrow << QStringLiteral("NULLIF(pg_typeof(%1ID), 'bigint'::regtype)").arg(row);
    }
    const auto narrowIds = db.scalar(QStringLiteral("SELECT num_nulls(%1) * 0 + num_nonnulls(%2)")
                                         .arg(present.join(QStringLiteral(", ")), narrow.join(QStringLiteral(", "))));
    return narrowIds && narrowIds->toInt() == 0;
}

// Option rows: 1 time synchronisation, 2 audit, 4 password at the clock, 5 password to start.
struct OptionRow {
    int id;
    const char* location;
};
const OptionRow kOptionRows[] = {{1, nullptr}, {2, "Enable Audit"}, {4, "Password Clock In / Out"},
                                 {5, "Password to Start"}};

bool insertOptionRows(Database& db)
{
    for (const OptionRow& row : kOptionRows) {
        const QVariant location =
            row.location ? QVariant(QString::fromLatin1(row.location)) : QVariant(QMetaType(QMetaType::QString));
        if (!db.run(QStringLiteral("INSERT INTO maindata (ID, Location, Enabled) SELECT CAST(? AS integer), CAST(? AS varchar(50)), 0 "
                                   "WHERE NOT EXISTS (SELECT 1 FROM maindata WHERE ID = ?)"),
                    {row.id, location, row.id}))
            return false;
    }
    return true;
}

bool runAll(Database& db, const QStringList& statements)
{
    for (const QString& sql : statements)
        if (!db.direct(sql))
            return false;
    return true;
}

// Step 1: the tables, their key columns and wide identities, their indexes and the option rows.
bool createTables(Database& db)
{
    QStringList tables, indexes;
    for (const Table& t : kTables)
        tables << createTable(t, db.engine());
    for (const char* index : kIndexes)
        indexes << QLatin1String(index);
    return runAll(db, tables) && addMissingColumns(db) && runAll(db, indexes) && insertOptionRows(db);
}

// The key a row written without one gets from the database: a record takes its employee's (found by the
// exact stored ID), and an ID the engine folds as key() does is folded; anything else waits for the next open.
QString triggeredKey(Engine engine, bool record)
{
    const QString id = QStringLiteral("NEW.UserIDLogin");
    const QString fold = QStringLiteral("CASE WHEN %1 THEN %2 END")
                             .arg(UserIds::asciiCondition(engine, id), UserIds::asciiKey(engine, id));
    return record ? QStringLiteral("coalesce((SELECT min(UserKey) FROM usertable WHERE UserIDLogin = %1), %2)").arg(id, fold)
                  : fold;
}

// Step 2: a row written without its key (an older station, a script) gets it from the database itself, so
// that the unique index of open records holds for every writer.
bool createKeyTriggers(Database& db)
{
    const Engine engine = db.engine();
    QStringList statements;
    if (engine == Engine::Postgres) {
        for (const bool record : {false, true})
            statements << QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN "
                                         "IF NEW.UserKey IS NULL THEN NEW.UserKey := %2; END IF; RETURN NEW; END $f$")
                              .arg(record ? QStringLiteral("recordkey_fill") : QStringLiteral("userkey_fill"),
                                   triggeredKey(engine, record));
    }
    for (const char* name : kKeyedTables) {
        const QString table = QLatin1String(name);
        const bool record = table != QLatin1String("usertable");
        const QString trigger = table.toLower() + QStringLiteral("_key_fill");
        if (engine == Engine::Sqlite) {
            statements << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 WHEN NEW.UserKey IS NULL "
                                         "BEGIN UPDATE %2 SET UserKey = %3 WHERE ID = NEW.ID; END")
                              .arg(trigger, table, triggeredKey(engine, record));
        } else {
            statements << QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(trigger, table)
                       << QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW EXECUTE PROCEDURE %3()")
                              .arg(trigger, table, record ? QStringLiteral("recordkey_fill") : QStringLiteral("userkey_fill"));
        }
    }
    return runAll(db, statements);
}

// Before step 3, each its own transaction: the keys of rows an earlier version wrote, in batches, then each
// index by key (quicker made after the fill than kept up to date through it). A server builds them without
// holding back the stations' writes.
bool fillAndIndexKeys(Database& db)
{
    const auto filled = UserIds::fillMissingKeysInBatches(db);
    if (!filled)
        return false;
    int made = 0;
    for (const char* index : kKeyIndexes) {
        QString sql = QLatin1String(index);
        const QString name = sql.section(QLatin1Char(' '), 5, 5);
        ++made;
        // A new database has nothing to index, and a start that is quick says nothing.
        if (*filled)
            UpgradeTurn::say(db, UpgradeTurn::doing(QStringLiteral("building the index %1 (%2 of %3)")
                                                        .arg(name)
                                                        .arg(made)
                                                        .arg(std::size(kKeyIndexes))));
        if (db.engine() == Engine::Postgres) {
            // A build cut short (the station switched off) leaves an invalid index that IF NOT EXISTS would keep.
            const auto valid = db.scalar(QStringLiteral("SELECT indisvalid FROM pg_index WHERE indexrelid = "
                                                        "to_regclass(?)"),
                                         {name});
            if (!valid || (valid->isValid() && !valid->toBool()
                           && !db.direct(QStringLiteral("DROP INDEX CONCURRENTLY IF EXISTS %1").arg(name))))
                return false;
            sql.replace(QStringLiteral("CREATE INDEX"), QStringLiteral("CREATE INDEX CONCURRENTLY"));
        }
        QElapsedTimer held;
        held.start();
        if (!db.direct(sql))
            return false;
        UpgradeTurn::letOthersIn(db, held);
    }
    return true;
}

// Step 3: the keys that are left (open records, IDs only this program folds) and the indexes by key, then
// the indexes they replace go.
bool indexKeys(Database& db)
{
    QStringList statements;
    for (const char* index : kKeyIndexes)
        statements << QLatin1String(index);
    for (const char* index : kReplacedIndexes)
        statements << QLatin1String(index);
    return UserIds::fillMissingKeys(db) && runAll(db, statements);
}

// Step 5: a pay period has one close at a time and the pay rules one row, whoever writes them. Two closes an
// earlier version let in at once keep the newer; the older reads as superseded at its own close.
bool oneClosePerPeriod(Database& db)
{
    const bool lite = db.engine() == Engine::Sqlite;
    return runAll(db, {QStringLiteral("UPDATE payperiods SET ReopenedAt = ClosedAt, ReopenedBy = ClosedBy WHERE ReopenedAt "
                                      "IS NULL AND ID < (SELECT max(p.ID) FROM payperiods p WHERE p.FirstDay = "
                                      "payperiods.FirstDay AND p.LastDay = payperiods.LastDay AND p.ReopenedAt IS NULL)"),
                       QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS payperiods_one_close ON payperiods (FirstDay, "
                                      "LastDay) WHERE ReopenedAt IS NULL"),
                       lite ? QStringLiteral("DELETE FROM payrules WHERE rowid NOT IN (SELECT max(rowid) FROM payrules "
                                             "GROUP BY ID)")
                            : QStringLiteral("DELETE FROM payrules a USING payrules b WHERE a.ID = b.ID AND a.ctid < b.ctid"),
                       QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS payrules_one_row ON payrules (ID)")});
}

// The numbered steps, each run once and in order; a database records the last one it has had. Every step
// can run again on a database that already has it (create() runs them all to mend a missing table).
struct Step {
    int version;
    bool (*run)(Database&);
    // Long work before the step's own transaction, in transactions of its own that let stations punch between.
    bool (*before)(Database&) = nullptr;
};
const Step kSteps[] = {{1, createTables}, {2, createKeyTriggers}, {3, indexKeys, fillAndIndexKeys},
                         // The fold spells out letters that fold to more than one ("ß" matches "SS").
                         {4, UserIds::refoldNonAscii}, {5, oneClosePerPeriod}};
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

bool isComplete(Database& db)
{
    const auto now = state(db);
    const auto keyed = std::count_if(std::begin(kTables), std::end(kTables), hasKey);
    return now && now->tables == std::ssize(kTables) && now->keyed == keyed && now->narrow == 0;
}
}  // namespace

namespace Schema {

QStringList tableNames()
{
    QStringList names;
    for (const Table& t : kTables)
        names << QLatin1String(t.name);
    return names;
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
    for (const Table& t : kTables) {
        if (qstricmp(t.name, table) != 0)
            continue;
        for (const Column& c : t.columns) {
            if (qstricmp(c.name, column) != 0)
                continue;
            switch (c.type) {
            case Col::Text50: return 50;
            case Col::Text255: return 255;
            case Col::Text2000: return 2000;
            default: return 0;
            }
        }
    }
    return 0;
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
    const bool complete = serverIsCurrent(db) || isComplete(db);
    if ((*stored < kVersion || !complete) && !upgrade(db, *stored, *stored == kVersion))
        return Ensured::Failed;
    if (!OneOpenRecord::readIndexes(db) || !UserIds::fillMissingKeys(db) || !UserIds::keepCaseVariantsApart(db))
        return Ensured::Failed;
    OneOpenRecord::keep(db);
    return Ensured::Ok;
}

}  // namespace Schema
