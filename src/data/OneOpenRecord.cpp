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

// The employees who break the rule in a table. With the index in place only rows that could not get their
// key can: a look-up. Without it every open record is grouped (a database that still has to be mended).
QString breachStatement(Database& db, int rule)
{
    const QString table = QLatin1String(kRules[rule].table);
    const QString unkeyed = QStringLiteral("UserKey IS NULL AND ClockedOut IS NULL AND UserIDLogin IS NOT NULL");
    return db.keepsOneOpen(table)
               ? QStringLiteral("SELECT DISTINCT %1, UserIDLogin FROM %2 WHERE %3").arg(QString::number(rule), table, unkeyed)
               : QStringLiteral("SELECT DISTINCT %1, UserIDLogin FROM %2 WHERE (%3) OR (ClockedOut IS NULL AND UserKey IN "
                                "(SELECT UserKey FROM %2 WHERE ClockedOut IS NULL GROUP BY UserKey HAVING count(*) > 1))")
                     .arg(QString::number(rule), table, unkeyed);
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
        // Looked up by name as the server finds a table (the catalog views cost a new session milliseconds).
        : QStringLiteral("SELECT name FROM unnest(ARRAY[CAST(? AS text), CAST(? AS text)]) name WHERE to_regclass(name) "
                         "IS NOT NULL");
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

void keep(Database& db)
{
    // Both tables asked at once: this runs at every start, and nearly always finds nothing.
    QStringList parts;
    for (int rule = 0; rule < int(std::size(kRules)); ++rule)
        parts << breachStatement(db, rule);
    const auto rows = db.rows(parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 2"));
    if (!rows)
        return;
    QList<QStringList> ids(std::size(kRules));
    for (const QSqlRecord& r : *rows)
        ids[r.value(0).toInt()] << r.value(1).toString();
    for (int rule = 0; rule < int(std::size(kRules)); ++rule) {
        const QString table = QLatin1String(kRules[rule].table);
        if (!ids[rule].isEmpty())
            db.addOpenWarning(warning(kRules[rule], ids[rule]));
        else if (!db.keepsOneOpen(table))
            db.setKeepsOneOpen(table, createIndex(db, kRules[rule]));
    }
}

}  // namespace OneOpenRecord
