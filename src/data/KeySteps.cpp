#include "data/KeySteps.h"

#include "data/Database.h"
#include "data/Schema.h"
#include "data/UpgradeTurn.h"
#include "data/UserIds.h"

#include <QElapsedTimer>
#include <QStringList>

namespace {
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

}  // namespace

namespace KeySteps {

// Step 2: a row written without its key (an older station, a script) gets it from the database itself, so
// that the unique index of open records holds for every writer.
bool createTriggers(Database& db)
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
    return Schema::runAll(db, statements);
}

// Before step 3, each its own transaction: the keys of rows an earlier version wrote, in batches, then each
// index by key (quicker made after the fill than kept up to date through it). A server builds them without
// holding back the stations' writes.
bool fillAndIndex(Database& db)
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
bool index(Database& db)
{
    QStringList statements;
    for (const char* index : kKeyIndexes)
        statements << QLatin1String(index);
    for (const char* index : kReplacedIndexes)
        statements << QLatin1String(index);
    return UserIds::fillMissingKeys(db) && Schema::runAll(db, statements);
}

}  // namespace KeySteps
