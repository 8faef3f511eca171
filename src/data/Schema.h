#pragma once
#include <QStringList>

class Database;

// The tables (the five of the time clock and the corrections log) and the option rows of maindata, on SQLite and PostgreSQL.
namespace Schema {
QStringList tableNames();
// Runs every step again: creates every missing table, index and option row; safe to run again and from
// several stations.
bool create(Database& db);
enum class Ensured { Ok, Failed, TooNew };
// Runs the steps a database has not had yet (cheap on one that has them all) and gives rows written
// without a key theirs. TooNew: a newer program has changed the database, and this one must not write to it.
// A connection that only reads checks the version and changes nothing.
Ensured ensure(Database& db);
// Runs statements that take no values, in order; false at the first that fails.
bool runAll(Database& db, const QStringList& statements);
// The version the steps of this program bring a database to.
int version();
// The length of a text column, so that a box never takes more than its column holds on either engine.
int columnLength(const char* table, const char* column);
}  // namespace Schema
