#pragma once
#include <QString>
#include <QVariantList>
#include <optional>

class Database;

// Whether a password matches any usertable row a query returns (columns ID and Passwordf). The result is
// read and released before any hash is checked: hashing is slow on purpose and must not hold a reader lock.
// A password stored in clear is compared as it stands and, on a match, replaced by its hash.
// nullopt when the query fails.
std::optional<bool> storedPasswordMatches(Database& db, const QString& sql, const QVariantList& values,
                                          const QString& password);
