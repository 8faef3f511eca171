#pragma once
#include <QStringList>
#include <optional>

class Database;

// "Verify Records": walks the chains of the audit log, the corrections log and the record journal, checks
// them against the chain ends each pay-period close kept, and replays the journal to compare every clock
// and break record with what the program wrote: a record changed, added or removed behind its back is
// listed with both values.
namespace RecordCheck {
struct Report {
    QStringList lines;  // a summary line per check, each problem under it
    int problems = 0;
};
// Nullopt when a read failed (the database's last error says why).
std::optional<Report> run(Database& db);

// The ends of the chains now, as a close keeps them and the payroll export's last line shows them:
// "audit 12:9f86…", "corrections 5:…", "records 700:…". Nullopt on failure.
std::optional<QStringList> chainEnds(Database& db);
}  // namespace RecordCheck
