#include "data/StoredPassword.h"

#include "data/Database.h"
#include "data/PasswordHash.h"

std::optional<bool> storedPasswordMatches(Database& db, const QString& sql, const QVariantList& values,
                                          const QString& password)
{
    QSqlQuery* q = db.exec(sql, values);
    if (!q)
        return std::nullopt;
    QStringList hashes;
    while (q->next())
        hashes << q->value(0).toString();
    q->finish();
    return std::any_of(hashes.begin(), hashes.end(),
                       [&](const QString& hash) { return PasswordHash::verify(hash, password); });
}
