#include "data/UserIds.h"

#include "data/Database.h"

namespace {
// Where the database keeps one open record per employee (OneOpenRecord), an open record gets its key only
// while its employee has no other open one: a second would be refused, and with it the whole open.
bool fill(Database& db, const QString& table, bool oneOpen)
{
    const auto ids = db.rows(
        QStringLiteral("SELECT DISTINCT UserIDLogin FROM %1 WHERE UserKey IS NULL AND UserIDLogin IS NOT NULL").arg(table));
    if (!ids)
        return false;
    for (const QSqlRecord& r : *ids) {
        const QString id = r.value(0).toString();
        const QString key = UserIds::key(id);
        if (!oneOpen) {
            if (!db.run(QStringLiteral("UPDATE %1 SET UserKey = ? WHERE UserIDLogin = ? AND UserKey IS NULL").arg(table),
                        {key, id}))
                return false;
            continue;
        }
        if (!db.run(QStringLiteral("UPDATE %1 SET UserKey = ? WHERE UserIDLogin = ? AND UserKey IS NULL AND ClockedOut "
                                   "IS NOT NULL")
                        .arg(table),
                    {key, id})
            || !db.run(QStringLiteral("UPDATE %1 SET UserKey = ? WHERE ID = (SELECT min(ID) FROM %1 WHERE UserIDLogin = ? "
                                      "AND UserKey IS NULL AND ClockedOut IS NULL) AND NOT EXISTS (SELECT 1 FROM %1 "
                                      "WHERE UserKey = ? AND ClockedOut IS NULL)")
                           .arg(table),
                       {key, id, key}))
            return false;
    }
    return true;
}
}  // namespace

namespace UserIds {

QString key(const QString& userId)
{
    return userId.normalized(QString::NormalizationForm_C).toCaseFolded();
}

bool fillMissingKeys(Database& db)
{
    for (const QString& table : {QStringLiteral("usertable"), QStringLiteral("clocktable"), QStringLiteral("BreakTable")})
        if (!fill(db, table, db.keepsOneOpen(table)))
            return false;
    return true;
}

}  // namespace UserIds
