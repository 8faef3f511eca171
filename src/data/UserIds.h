#pragma once
#include "data/ConnectionConfig.h"

#include <QString>
#include <optional>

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
// For an ID of printable ASCII characters (nearly every ID) the engine's own functions give the same key as
// key(): the condition that a column holds such an ID, and that key of it. The engine's lower() is not used
// on a server, whose locale may fold the letter I otherwise.
QString asciiCondition(Engine engine, const QString& column);
QString asciiKey(Engine engine, const QString& column);
// Gives every ID of other than printable ASCII its key again, after the fold has changed.
bool refoldNonAscii(Database& db);
// IDs of an older database that differ only in letter case ("jsmith", "JSmith") belong to different people.
// Until an administrator renames one of them, each keeps a key of its exact form, which no folded key can
// equal, and key() gives that; the employees are named in db's open warnings. Run at open, after the fill.
bool keepCaseVariantsApart(Database& db);
// Gives rows written without a key (an older station, a script) theirs; false on failure. An open record
// gets its key only while its employee has no other open one.
bool fillMissingKeys(Database& db);
// The bulk of that (closed records of ASCII IDs) in batches of rows, each committed on its own, so that
// stations punch between them while a database an earlier version wrote gets millions of keys. The rest is
// left to fillMissingKeys(). Whether any row lacked its key; nullopt on failure.
std::optional<bool> fillMissingKeysInBatches(Database& db);
}  // namespace UserIds
