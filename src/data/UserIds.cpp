#include "data/UserIds.h"

#include "data/Database.h"

namespace UserIds {

QString key(const QString& userId)
{
    return userId.normalized(QString::NormalizationForm_C).toCaseFolded();
}

bool fillMissingKeys(Database& db)
{
    for (const char* table : {"usertable", "clocktable", "BreakTable"}) {
        const QString name = QLatin1String(table);
        const auto ids =
            db.rows(QStringLiteral("SELECT DISTINCT UserIDLogin FROM %1 WHERE UserKey IS NULL AND UserIDLogin IS NOT NULL")
                        .arg(name));
        if (!ids)
            return false;
        for (const QSqlRecord& r : *ids) {
            const QString id = r.value(0).toString();
            if (!db.run(QStringLiteral("UPDATE %1 SET UserKey = ? WHERE UserIDLogin = ? AND UserKey IS NULL").arg(name),
                        {key(id), id}))
                return false;
        }
    }
    return true;
}

}  // namespace UserIds
