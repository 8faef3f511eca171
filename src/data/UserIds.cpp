#include "data/UserIds.h"

#include "data/Database.h"

namespace {
const char* const kTables[] = {"usertable", "clocktable", "BreakTable"};

// Where the database keeps one open record per employee (OneOpenRecord), an open record gets its key only
// while its employee has no other open one: a second would be refused, and with it the whole open.
bool fill(Database& db, const QString& table, const QString& id)
{
    const QString key = UserIds::key(id);
    if (!db.keepsOneOpen(table))
        return db.run(QStringLiteral("UPDATE %1 SET UserKey = ? WHERE UserIDLogin = ? AND UserKey IS NULL").arg(table),
                      {key, id});
    return db.run(QStringLiteral("UPDATE %1 SET UserKey = ? WHERE UserIDLogin = ? AND UserKey IS NULL AND ClockedOut IS NOT "
                                 "NULL")
                      .arg(table),
                  {key, id})
           && db.run(QStringLiteral("UPDATE %1 SET UserKey = ? WHERE ID = (SELECT min(ID) FROM %1 WHERE UserIDLogin = ? AND "
                                    "UserKey IS NULL AND ClockedOut IS NULL) AND NOT EXISTS (SELECT 1 FROM %1 WHERE "
                                    "UserKey = ? AND ClockedOut IS NULL)")
                         .arg(table),
                     {key, id, key});
}
}  // namespace

namespace UserIds {

QString key(const QString& userId)
{
    return userId.normalized(QString::NormalizationForm_C).toCaseFolded();
}

bool fillMissingKeys(Database& db)
{
    // Every table asked at once: this runs at every start, and nearly always finds nothing.
    QStringList parts;
    for (int t = 0; t < int(std::size(kTables)); ++t)
        parts << QStringLiteral("SELECT DISTINCT %1, UserIDLogin FROM %2 WHERE UserKey IS NULL AND UserIDLogin IS NOT NULL")
                     .arg(t)
                     .arg(QLatin1String(kTables[t]));
    const auto ids = db.rows(parts.join(QStringLiteral(" UNION ALL ")));
    if (!ids)
        return false;
    for (const QSqlRecord& r : *ids)
        if (!fill(db, QLatin1String(kTables[r.value(0).toInt()]), r.value(1).toString()))
            return false;
    return true;
}

}  // namespace UserIds
