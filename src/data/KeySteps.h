#pragma once

class Database;

// The schema steps that give every row carrying a User ID its key column's value, and the lookups by it.
namespace KeySteps {
// Step 2: a row written without its key (an older station, a script) gets it from the database itself.
bool createTriggers(Database& db);
// Before step 3, in transactions of their own: the keys of an earlier version's rows in batches, then each
// index by key.
bool fillAndIndex(Database& db);
// Step 3: the keys that are left and the indexes by key; the indexes they replace go.
bool index(Database& db);
}  // namespace KeySteps
