#pragma once
#include <QString>
#include <QStringList>

class Database;

// The rule that an employee has at most one open record (no clock-out yet) in clocktable and in
// BreakTable, kept by the database itself with a unique index over the user-ID key of the open rows, so
// that no writer, this program's or another, can break it. A database whose data already breaks it is
// opened all the same, without the index, and the employees concerned are named in its open warnings.
namespace OneOpenRecord {
QStringList tables();
// Notes in db which tables already carry the index (before keys are filled in: see UserIds).
bool readIndexes(Database& db);
// Creates each missing index whose table keeps the rule, and names in db's open warnings the employees of
// each table that breaks it: more than one open record, or an open record that could not get its key
// because another open one has it. Never fails the open: a login that may not create an index works as
// before.
void keep(Database& db);
}  // namespace OneOpenRecord
