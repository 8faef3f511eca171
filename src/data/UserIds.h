#pragma once
#include <QString>

class Database;

// One rule for matching a User ID, on both engines: without regard to letter case, Unicode included
// ("ÁLVARO" and "álvaro" are one ID; SQLite's lower() folds ASCII only). Every row that carries a User ID
// also carries its key, computed here, in the column UserKey; every lookup compares that column with a
// bound key.
namespace UserIds {
QString key(const QString& userId);
// The condition that matches a row to a bound key(userId).
inline QString match()
{
    return QStringLiteral("UserKey = ?");
}
// Gives rows written without a key (an older station, a script) theirs; false on failure.
bool fillMissingKeys(Database& db);
}  // namespace UserIds
