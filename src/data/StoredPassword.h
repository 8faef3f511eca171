#pragma once
#include <QString>
#include <QVariantList>
#include <optional>

class Database;

// Whether a password matches any of the hashes a query returns (one Passwordf column). The result is read
// and released before any hash is checked: hashing is slow on purpose and must not hold a reader lock.
// nullopt when the query fails.
std::optional<bool> storedPasswordMatches(Database& db, const QString& sql, const QVariantList& values,
                                          const QString& password);
