#pragma once
#include <QStringList>

class Database;

// The tables of the time clock, their columns and indexes, on SQLite and PostgreSQL, as Schema's first
// step makes them.
namespace SchemaTables {
// The tables, their key columns and wide identities, their indexes and the option rows; what exists stays.
bool create(Database& db);
// Whether every table is there with its key column and wide identities (one cheap statement on a server).
bool complete(Database& db);
QStringList names();
int columnLength(const char* table, const char* column);
}  // namespace SchemaTables
