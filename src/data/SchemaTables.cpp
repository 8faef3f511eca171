#include "data/SchemaTables.h"

#include "data/Database.h"
#include "data/LogChain.h"
#include "data/RecordJournal.h"
#include "data/Schema.h"

#include <QSet>
#include <QSqlRecord>
#include <algorithm>
#include <optional>

namespace {
enum class Col { Id, Chars50, Chars255, Chars2000, Int, BigInt, Instant, Day, Key, Hash };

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
     {{"ID", Col::Id},           {"FirstName", Col::Chars50}, {"LastName", Col::Chars50},
      {"Address1", Col::Chars50}, {"Address2", Col::Chars50},  {"City", Col::Chars50},
      {"State", Col::Chars50},    {"ZipCode", Col::Chars50},   {"Phone1", Col::Chars50},
      {"Phone2", Col::Chars50},   {"SSNumber", Col::Chars50},  {"Title", Col::Chars50},
      {"Email", Col::Chars50},    {"Memos", Col::Chars2000},   {"Notes", Col::Chars2000},
      {"AdminLevel", Col::Chars50}, {"UserIDLogin", Col::Chars50}, {"Disabled", Col::Int},
      {"Passwordf", Col::Chars255}, {"UserPhoto", Col::Chars255}, {"PhotoEnabled", Col::Int},
      {"SoundFileIn", Col::Chars255}, {"SoundFileOut", Col::Chars255}, {"SoundEnabled", Col::Int},
      {"PhotoDisplay", Col::Int}, {"DisplayText", Col::Chars255}, {"HourlyRate", Col::Chars50},
      {"PhotoOnOff", Col::Int},  {"PhotoType", Col::Chars50}, {"PhotoLocation", Col::Chars255},
      {"OverTimeRate", Col::Chars50}, {"UserKey", Col::Key}}},
    {"clocktable",
     {{"ID", Col::Id}, {"ClockedIn", Col::Instant}, {"ClockedOut", Col::Instant}, {"TotalClock", Col::Int},
      {"RowDate", Col::Day}, {"UserIDLogin", Col::Chars50}, {"MiscData", Col::Chars50}, {"NoteData", Col::Chars255},
      {"NoteDataOut", Col::Chars255}, {"UserKey", Col::Key}, {"FromJournal", Col::Int}}},
    {"BreakTable",
     {{"ID", Col::Id}, {"ClockedIn", Col::Instant}, {"ClockedOut", Col::Instant}, {"TotalClock", Col::Int},
      {"RowDate", Col::Day}, {"UserIDLogin", Col::Chars50}, {"MiscData", Col::Chars50}, {"NoteData", Col::Chars255},
      {"NoteDataOut", Col::Chars255}, {"UserKey", Col::Key}, {"FromJournal", Col::Int}}},
    // The logs and the record journal carry their chain (LogChain): place, previous value, value.
    {"holddata",
     {{"DataText", Col::Chars50}, {"WhenCheck", Col::Instant}, {"ChainSeq", Col::BigInt}, {"ChainPrev", Col::Hash},
      {"ChainValue", Col::Hash}}},
    {"maindata", {{"ID", Col::Int}, {"Location", Col::Chars50}, {"Type", Col::Chars50}, {"Enabled", Col::Int}}},
    // The pay rules every station computes payroll by: one row, ID 1 (PayRulesStore).
    {"payrules",
     {{"ID", Col::Int}, {"PeriodKind", Col::Chars50}, {"PeriodStart", Col::Day}, {"WeekStart", Col::Int},
      {"WeeklyOvertime", Col::Int}, {"DailyOvertime", Col::Int}, {"DailyDouble", Col::Int}, {"Rounding", Col::Int}}},
    // Pay periods closed (and reopened); the latest row of a period tells its state.
    // Each close keeps the ends of the chains as they were ("seq:value").
    {"payperiods",
     {{"ID", Col::Id}, {"FirstDay", Col::Day}, {"LastDay", Col::Day}, {"ClosedAt", Col::Instant},
      {"ClosedBy", Col::Chars50}, {"ReopenedAt", Col::Instant}, {"ReopenedBy", Col::Chars50},
      {"AuditChain", Col::Chars255}, {"CorrectionsChain", Col::Chars255}, {"JournalChain", Col::Chars255}}},
    // Each employee's figures as they were when a period was closed.
    {"payfigures",
     {{"ID", Col::Id}, {"PeriodID", Col::BigInt}, {"UserIDLogin", Col::Chars50}, {"RegularMinutes", Col::Int},
      {"OvertimeMinutes", Col::Int}, {"DoubleMinutes", Col::Int}, {"VacationMinutes", Col::Int},
      {"SickMinutes", Col::Int}, {"GrossPay", Col::Chars50}}},
    // The time entry editor's changes to clocktable and the employee editor's to employees (CorrectionsLog);
    // only ever added to.
    {"clockcorrections",
     {{"ID", Col::Id}, {"ChangedAt", Col::Instant}, {"AdminUser", Col::Chars50}, {"ChangeKind", Col::Chars50},
      {"RecordID", Col::BigInt}, {"UserIDLogin", Col::Chars50}, {"RowDateBefore", Col::Day},
      {"ClockedInBefore", Col::Instant}, {"ClockedOutBefore", Col::Instant}, {"MiscDataBefore", Col::Chars50},
      {"RowDateAfter", Col::Day}, {"ClockedInAfter", Col::Instant}, {"ClockedOutAfter", Col::Instant},
      {"MiscDataAfter", Col::Chars50}, {"CutOffDate", Col::Day}, {"RowsRemoved", Col::Int},
      {"ChainSeq", Col::BigInt}, {"ChainPrev", Col::Hash}, {"ChainValue", Col::Hash}, {"Detail", Col::Chars2000}}},
    // Every write to a clock or break record (RecordJournal), added by the database's triggers.
    {"recordjournal",
     {{"ID", Col::Id}, {"WrittenAt", Col::Instant}, {"WrittenBy", Col::Chars255}, {"Action", Col::Chars50},
      {"TableName", Col::Chars50}, {"RecordID", Col::BigInt}, {"UserIDLogin", Col::Chars50}, {"RowDate", Col::Day},
      {"ClockedIn", Col::Instant}, {"ClockedOut", Col::Instant}, {"TotalClock", Col::Int}, {"MiscData", Col::Chars50},
      {"ChainSeq", Col::BigInt}, {"ChainPrev", Col::Hash}, {"ChainValue", Col::Hash}}},
    // Every punch a station sent with its ID (PunchReceipts), once: what the server did with it.
    {"punchreceipts",
     {{"ID", Col::Id}, {"PunchId", Col::Chars50}, {"Station", Col::Chars255}, {"Kind", Col::Int},
      {"UserKey", Col::Key}, {"UserIDLogin", Col::Chars50}, {"StationTime", Col::Instant}, {"Stamped", Col::Instant},
      {"ReceivedAt", Col::Instant}, {"Outcome", Col::Int}, {"RecordID", Col::BigInt}, {"FromJournal", Col::Int},
      {"Checked", Col::Int}}},
    // Punches from a station's journal that an administrator should look at: refused, or not checked.
    {"punchreview",
     {{"ID", Col::Id}, {"PunchId", Col::Chars50}, {"Station", Col::Chars255}, {"Kind", Col::Int},
      {"UserIDLogin", Col::Chars50}, {"StationTime", Col::Instant}, {"Stamped", Col::Instant},
      {"ReceivedAt", Col::Instant}, {"Outcome", Col::Int}, {"Checked", Col::Int}, {"Note", Col::Chars255},
      {"ResolvedAt", Col::Instant}, {"ResolvedBy", Col::Chars50}}},
    // Each station's last contact and the punches it still held then.
    {"stationcontacts", {{"Station", Col::Chars255}, {"LastContact", Col::Instant}, {"Waiting", Col::Int}}},
};

// Lookups by employee and the date ranges of reports.
const char* const kIndexes[] = {
    "CREATE INDEX IF NOT EXISTS usertable_login ON usertable (UserIDLogin)",
    "CREATE INDEX IF NOT EXISTS clocktable_login ON clocktable (UserIDLogin, ClockedOut)",
    "CREATE INDEX IF NOT EXISTS clocktable_rowdate ON clocktable (RowDate)",
    "CREATE INDEX IF NOT EXISTS holddata_when ON holddata (WhenCheck)",
    "CREATE INDEX IF NOT EXISTS clockcorrections_when ON clockcorrections (ChangedAt)",
    "CREATE INDEX IF NOT EXISTS payperiods_days ON payperiods (FirstDay, LastDay)",
    // The end of each chain, found at every entry added.
    "CREATE UNIQUE INDEX IF NOT EXISTS holddata_chain ON holddata (ChainSeq)",
    "CREATE UNIQUE INDEX IF NOT EXISTS clockcorrections_chain ON clockcorrections (ChainSeq)",
    "CREATE UNIQUE INDEX IF NOT EXISTS recordjournal_chain ON recordjournal (ChainSeq)",
    // A punch ID is stored once, however often a station sends it.
    "CREATE UNIQUE INDEX IF NOT EXISTS punchreceipts_punch ON punchreceipts (PunchId)",
    "CREATE UNIQUE INDEX IF NOT EXISTS stationcontacts_station ON stationcontacts (Station)",
};

QString typeOf(Col type, Engine engine)
{
    const bool lite = engine == Engine::Sqlite;
    switch (type) {
    case Col::Id:
        return lite ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                    : QStringLiteral("bigint GENERATED BY DEFAULT AS IDENTITY (START WITH 1 INCREMENT BY 1001) "
                                     "PRIMARY KEY");
    case Col::Chars50: return QStringLiteral("varchar(50)");
    case Col::Chars255:
    case Col::Key:  // case folding can lengthen an ID
        return QStringLiteral("varchar(255)");
    case Col::Chars2000: return QStringLiteral("varchar(2000)");
    case Col::Hash: return QStringLiteral("varchar(64)");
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

QString quotedNames(bool (*pick)(const Table&))
{
    QStringList quoted;
    for (const Table& t : kTables)
        if (pick(t))
            quoted << QLatin1Char('\'') + QString::fromLatin1(t.name).toLower() + QLatin1Char('\'');
    return quoted.join(QStringLiteral(", "));
}

bool hasId(const Table& t)
{
    return t.columns.begin()->type == Col::Id;
}

// The columns each of our tables has now, as "table.column" in lower case; nullopt on failure.
std::optional<QSet<QString>> presentColumns(Database& db)
{
    const QString sql = db.engine() == Engine::Sqlite
                            ? QStringLiteral("SELECT lower(t.name) || '.' || lower(c.name) FROM sqlite_master t, "
                                             "pragma_table_info(t.name) c WHERE t.type = 'table'")
                            : QStringLiteral("SELECT c.relname || '.' || a.attname FROM ") + serverColumns();
    QSet<QString> present;
    if (!db.forEachRow(sql, {}, [&present](const SqlRow& r) { present.insert(r.value(0).toString()); }))
        return std::nullopt;
    return present;
}

// Tables of an older database gain the columns added since (the key, the chains); server identities that
// would run out at 2^31 widen.
bool addMissingColumns(Database& db)
{
    const auto present = presentColumns(db);
    if (!present)
        return false;
    for (const Table& t : kTables) {
        const QString name = QLatin1String(t.name);
        for (const Column& c : t.columns) {
            const QString column = QLatin1String(c.name);
            if (c.type != Col::Id && !present->contains(name.toLower() + QLatin1Char('.') + column.toLower())
                && !db.direct(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(name, column, typeOf(c.type, db.engine()))))
                return false;
        }
        if (hasId(t) && db.engine() == Engine::Postgres
            && !db.direct(QStringLiteral("ALTER TABLE %1 ALTER COLUMN ID TYPE bigint").arg(name)))
            return false;
    }
    return true;
}

// The column added last to a table: one that has it has every column.
QString lastColumn(const Table& t)
{
    return QString::fromLatin1(std::prev(t.columns.end())->name).toLower();
}

// Where an existing database stands, in one statement (it runs at every start): our tables present, those
// with their newest column, on a server the identities still 32 bits wide, on the file the triggers there.
struct State {
    int tables = 0;
    int current = 0;
    int narrow = 0;
    int triggers = 0;
};

std::optional<State> state(Database& db)
{
    const bool lite = db.engine() == Engine::Sqlite;
    const QString tables =
        (lite ? QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND lower(name) IN (%1)")
              : QStringLiteral("SELECT count(*) FROM ") + serverTables() + QStringLiteral(" AND c.relname IN (%1)"))
            .arg(quotedNames([](const Table&) { return true; }));
    QStringList pairs;
    for (const Table& t : kTables)
        pairs << QStringLiteral("('%1', '%2')").arg(QString::fromLatin1(t.name).toLower(), lastColumn(t));
    const QString current =
        (lite ? QStringLiteral("SELECT count(*) FROM sqlite_master t, pragma_table_info(t.name) c WHERE t.type = 'table' "
                               "AND (lower(t.name), lower(c.name)) IN (VALUES %1)")
              : QStringLiteral("SELECT count(*) FROM ") + serverColumns()
                    + QStringLiteral(" AND (CAST(c.relname AS text), CAST(a.attname AS text)) IN (VALUES %1)"))
            .arg(pairs.join(QStringLiteral(", ")));
    const QString narrow = lite ? QStringLiteral("0")
                                : QStringLiteral("(SELECT count(*) FROM %1 AND a.attname = 'id' AND a.attidentity <> '' "
                                                 "AND a.atttypid <> 'bigint'::regtype)")
                                      .arg(serverColumns());
    const QString triggers = lite ? QStringLiteral("(SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND "
                                                   "(name LIKE '%chain' OR name LIKE '%journal%'))")
                                  : QStringLiteral("0");
    const auto rows = db.rows(QStringLiteral("SELECT (%1), (%2), %3, %4").arg(tables, current, narrow, triggers));
    if (!rows || rows->isEmpty())
        return std::nullopt;
    const QSqlRecord& r = rows->first();
    return State{r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt(), r.value(3).toInt()};
}

// On a server, whether every table has its newest column and wide identities, asked in one statement of the
// server's cheapest kind: the type of a column of a null row of each table, which fails when a table or
// column is missing. The catalog holds the same, but a new session takes milliseconds to read it.
bool serverIsCurrent(Database& db)
{
    if (db.engine() != Engine::Postgres)
        return false;
    QStringList present, narrow;
    for (const Table& t : kTables) {
        const QString row = QStringLiteral("(NULL::%1).").arg(QLatin1String(t.name));
        present << row + lastColumn(t);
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

// Step 1: the tables, their key columns and wide identities, their indexes and the option rows.
bool createTables(Database& db)
{
    QStringList tables, indexes;
    for (const Table& t : kTables)
        tables << createTable(t, db.engine());
    for (const char* index : kIndexes)
        indexes << QLatin1String(index);
    return Schema::runAll(db, tables) && addMissingColumns(db) && Schema::runAll(db, indexes) && insertOptionRows(db);
}

bool isComplete(Database& db)
{
    const auto now = state(db);
    // The file's triggers keep the logs' chains and the record journal: a tool may have set them aside.
    const QStringList triggers = LogChain::triggerStatements(Engine::Sqlite, QString())
                                 + RecordJournal::triggerStatements(Engine::Sqlite, QString());
    const qsizetype fileTriggers = db.engine() == Engine::Sqlite ? triggers.size() : 0;
    return now && now->tables == std::ssize(kTables) && now->current == std::ssize(kTables) && now->narrow == 0
           && now->triggers == fileTriggers;
}
}  // namespace

namespace SchemaTables {

bool create(Database& db)
{
    return createTables(db);
}

bool complete(Database& db)
{
    return serverIsCurrent(db) || isComplete(db);
}

QStringList names()
{
    QStringList names;
    for (const Table& t : kTables)
        names << QLatin1String(t.name);
    return names;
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
            case Col::Chars50: return 50;
            case Col::Chars255: return 255;
            case Col::Chars2000: return 2000;
            default: return 0;
            }
        }
    }
    return 0;
}

}  // namespace SchemaTables
