#include "data/StoredPassword.h"

#include "data/Database.h"
#include "data/PasswordHash.h"

#include <QSqlRecord>

namespace {
struct StoredRow {
    QVariant id;
    QString password;
};

std::optional<QList<StoredRow>> readRows(Database& db, const QString& sql, const QVariantList& values)
{
    const auto read = db.rows(sql, values);
    if (!read)
        return std::nullopt;
    QList<StoredRow> rows;
    bool named = true;
    for (const QSqlRecord& r : *read) {
        const int id = r.indexOf(QStringLiteral("ID"));
        const int password = r.indexOf(QStringLiteral("Passwordf"));
        named = id >= 0 && password >= 0;
        if (!named)
            break;
        rows.append({r.value(id), r.value(password).toString()});
    }
    if (!named) {
        db.fail(QStringLiteral("The password query reads no ID and Passwordf columns."));
        return std::nullopt;
    }
    return rows;
}

// Best effort: when hashing or the update fails, the value stays in clear and the next login tries again.
// The old value is part of the condition so that a password changed meanwhile is not overwritten.
void replaceClearText(Database& db, const StoredRow& row, const QString& password)
{
    if (const auto hashed = PasswordHash::hash(password))
        db.run(QStringLiteral("UPDATE usertable SET Passwordf = ? WHERE ID = ? AND Passwordf = ?"),
               {*hashed, row.id, row.password});
}
}  // namespace

std::optional<bool> storedPasswordMatches(Database& db, const QString& sql, const QVariantList& values,
                                          const QString& password)
{
    const auto rows = readRows(db, sql, values);
    if (!rows)
        return std::nullopt;
    for (const StoredRow& row : *rows) {
        if (PasswordHash::isHash(row.password)) {
            if (PasswordHash::verify(row.password, password))
                return true;
        } else if (PasswordHash::matchesClearText(row.password, password)) {
            replaceClearText(db, row, password);
            return true;
        }
    }
    return false;
}
