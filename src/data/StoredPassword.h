#pragma once
#include <QString>
#include <QVariantList>
#include <optional>

class Database;

// Whether a password matches any usertable row that meets `condition` (a WHERE clause with placeholders for
// `values`). A station login reads each row's hash through the function of the tables' owner. The result is
// read and released before any hash is checked: hashing is slow on purpose and must not hold a reader lock.
// A password stored in clear is never accepted, as anyone who can write a row could set one: when no hash
// matches and a row holds one, the check fails with a message that an administrator must set a new password.
// nullopt when the query fails. `matchedHash`, when given, receives the hash that matched.
std::optional<bool> storedPasswordMatches(Database& db, const QString& condition, const QVariantList& values,
                                          const QString& password, QString* matchedHash = nullptr);

// The refusal of a new or changed administrator's password that is too short to resist guessing at the
// login; empty when it is long enough.
QString adminPasswordRefusal(const QString& password);
inline QString shortAdminPassword()
{
    return QStringLiteral("An administrator's password must be at least 8 characters long.");
}

// The upgrade step that stores each password an older database kept in clear as its hash, so that its
// accounts keep their passwords.
bool hashClearPasswords(Database& db);
