#include "data/OneOpenRecord.h"

#include "data/Database.h"

namespace {
struct Rule {
    const char* table;
    const char* index;
    const char* records;  // as the warning names them
    const char* closedBy;
};

const Rule kRules[] = {
    {"clocktable", "clocktable_one_open", "open clock record (clocked in, not out)",
     "the employee's next clock out or in Time Edit"},
    {"BreakTable", "breaktable_one_open", "open break record (out for a break, not back)",
     "the employee's next clock in from a break"},
};

// Names shown in a warning before the rest is counted.
constexpr int kNamesShown = 20;

QString warning(const Rule& rule, const QStringList& ids)
{
    QString names = ids.mid(0, kNamesShown).join(QStringLiteral(", "));
    if (ids.size() > kNamesShown)
        names += QStringLiteral(" and %1 more").arg(ids.size() - kNamesShown);
    return QStringLiteral("These employees have more than one %1: %2. The extra records are closed by %3; until "
                          "then the database cannot itself keep every employee to one open record.")
        .arg(QLatin1String(rule.records), names, QLatin1String(rule.closedBy));
}

bool createIndex(Database& db, const Rule& rule)
{
    if (!db.beginWrite())
        return false;
    // Stations opening at once take turns, as they do creating the tables.
    const bool ok =
        (db.engine() == Engine::Sqlite || db.direct(QStringLiteral("SELECT pg_advisory_xact_lock(720301)")))
        && db.direct(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (UserKey) WHERE ClockedOut IS NULL")
                         .arg(QLatin1String(rule.index), QLatin1String(rule.table)));
    if (!ok) {
        db.rollback();
        return false;
    }
    return db.commit();
}
}  // namespace

namespace OneOpenRecord {

QStringList tables()
{
    QStringList names;
    for (const Rule& r : kRules)
        names << QLatin1String(r.table);
    return names;
}

bool readIndexes(Database& db)
{
    const QString sql = db.engine() == Engine::Sqlite
        ? QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'index' AND lower(name) IN (?, ?)")
        : QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND indexname IN (?, ?)");
    const auto rows = db.rows(sql, {QLatin1String(kRules[0].index), QLatin1String(kRules[1].index)});
    if (!rows)
        return false;
    for (const Rule& rule : kRules) {
        bool found = false;
        for (const QSqlRecord& r : *rows)
            found = found || r.value(0).toString() == QLatin1String(rule.index);
        db.setKeepsOneOpen(QLatin1String(rule.table), found);
    }
    return true;
}

std::optional<QStringList> breaches(Database& db, const QString& table)
{
    // With the index in place only rows that could not get their key can break the rule, and the
    // grouping reads the index's own few rows.
    const auto rows = db.rows(QStringLiteral("SELECT DISTINCT UserIDLogin FROM %1 WHERE ClockedOut IS NULL AND "
                                             "UserIDLogin IS NOT NULL AND (UserKey IS NULL OR UserKey IN (SELECT "
                                             "UserKey FROM %1 WHERE ClockedOut IS NULL GROUP BY UserKey HAVING "
                                             "count(*) > 1)) ORDER BY UserIDLogin")
                                  .arg(table));
    if (!rows)
        return std::nullopt;
    QStringList ids;
    for (const QSqlRecord& r : *rows)
        ids << r.value(0).toString();
    return ids;
}

void keep(Database& db)
{
    for (const Rule& rule : kRules) {
        const QString table = QLatin1String(rule.table);
        const auto ids = breaches(db, table);
        if (!ids)
            continue;
        if (!ids->isEmpty()) {
            db.addOpenWarning(warning(rule, *ids));
            continue;
        }
        if (!db.keepsOneOpen(table))
            db.setKeepsOneOpen(table, createIndex(db, rule));
    }
}

}  // namespace OneOpenRecord
