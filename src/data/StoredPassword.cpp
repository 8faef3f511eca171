/*
 * Checks a typed password against the hashes in usertable and, as an upgrade step, replaces
 * passwords kept in clear with their hashes. Both go through readRows, which copies ID and
 * Passwordf out of the query's result before any hash is computed. adminPasswordRefusal holds the
 * length rule for administrators' passwords.
 */
#include "data/StoredPassword.h"

#include "data/Database.h"
#include "data/PasswordHash.h"
#include "data/UpgradeTurn.h"

#include <QSqlRecord>
#include <utility>

namespace {
struct StoredRow {
    QVariant id;
    QString password;
};

// With zero rows, no column is checked and an empty list is returned, even when the query names
// neither ID nor Passwordf.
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
}  // namespace

std::optional<bool> storedPasswordMatches(Database& db, const QString& condition, const QVariantList& values,
                                          const QString& password, QString* matchedHash)
{
    // A station login has no SELECT right on Passwordf, so it reads the hash through the owner's
    // function. The alias keeps the column name that readRows looks for.
    const QString column = db.stationLogin() ? QStringLiteral("chronivo_password(ID) AS Passwordf")
                                             : QStringLiteral("Passwordf");
    const auto rows =
        readRows(db, QStringLiteral("SELECT ID, %1 FROM usertable WHERE %2").arg(column, condition), values);
    if (!rows)
        return std::nullopt;
    bool clearText = false;
    // The first hash that matches returns true, and later rows are not looked at. An empty
    // password is neither a hash nor clear text, so it never matches.
    for (const StoredRow& row : *rows) {
        if (PasswordHash::isHash(row.password)) {
            if (PasswordHash::verify(row.password, password)) {
                if (matchedHash)
                    *matchedHash = row.password;
                return true;
            }
        } else if (!row.password.isEmpty()) {
            clearText = true;
        }
    }
    // For example, one row with a hash that does not match and another with the clear text "abc"
    // give nullopt with this message, not false.
    if (clearText) {
        db.fail(QStringLiteral("The password of this user ID is stored in clear text, which Chronivo does not accept. "
                               "An administrator must set a new password for it in the employee editor."));
        return std::nullopt;
    }
    return false;
}

QString adminPasswordRefusal(const QString& password)
{
    // size() counts UTF-16 code units, so a 7-unit password is refused and an 8-unit one is
    // accepted.
    return password.size() < 8 ? shortAdminPassword() : QString();
}

bool hashClearPasswords(Database& db)
{
    const auto rows = readRows(
        db, QStringLiteral("SELECT ID, Passwordf FROM usertable WHERE Passwordf IS NOT NULL AND Passwordf <> ''"), {});
    if (!rows)
        return false;
    bool said = false;
    for (const StoredRow& row : *rows) {
        if (PasswordHash::isHash(row.password))
            continue;
        // std::exchange returns the old value, so the progress line is said once, before the first
        // clear password. It is not said when every password is already hashed.
        if (!std::exchange(said, true))
            UpgradeTurn::say(db, UpgradeTurn::doing(QStringLiteral("storing passwords as hashes")));
        const auto hashed = PasswordHash::hash(row.password);
        if (!hashed)
            return db.fail(QStringLiteral("The passwords could not be stored: there is not enough memory to hash them."));
        // The old value is part of the condition so that a password changed meanwhile is not overwritten.
        if (!db.run(QStringLiteral("UPDATE usertable SET Passwordf = ? WHERE ID = ? AND Passwordf = ?"),
                    {*hashed, row.id, row.password}))
            return false;
    }
    // This is also true when no row needed hashing.
    return true;
}
