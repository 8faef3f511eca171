#pragma once
#include "data/ConnectionConfig.h"

#include <QStringList>
#include <optional>

class Database;

// The record journal: every write to a clock or break record, whoever makes it (a punch, a correction, a
// purge, a rename), appended by the database's own triggers in the same transaction, with the record's values
// after it (before it, for a removal) and who wrote it. The journal is chained like the logs (LogChain), so
// that comparing the records with what the journal says they are shows every change made behind the
// program's back: by a tool that set the triggers aside, or by rewriting the file.
namespace RecordJournal {
QString tableName();
// The triggers on clocktable and BreakTable, made anew. `schema`: the server's schema, quoted.
QStringList triggerStatements(Engine engine, const QString& schema);
// A database from before the journal starts it with its records as they stand; nothing when it has entries.
bool startWithRecords(Database& db);
}  // namespace RecordJournal
