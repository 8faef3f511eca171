#pragma once
#include <QStringList>

class Database;

// The tables (the five of the time clock and the corrections log) and the option rows of maindata, on SQLite and PostgreSQL.
namespace Schema {
QStringList tableNames();
// Creates every missing table, index and option row; safe to run again and from several stations.
bool create(Database& db);
// Creates the schema only when a table is missing (cheap on an existing file).
bool ensure(Database& db);
// The statements create() runs, for the engine of db (the server creation script).
QStringList script(const Database& db);
// The length of a text column, so that a box never takes more than its column holds on either engine.
int columnLength(const char* table, const char* column);
}  // namespace Schema
