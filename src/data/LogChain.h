#pragma once
#include "data/ConnectionConfig.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Database;
class QSqlDatabase;
class TextRow;

// The chains that make the logs tamper-evident: each entry of the audit log, the corrections log and the
// record journal carries ChainValue = SHA-256 over the previous entry's value and its own content, and its
// place (ChainSeq) and the previous value (ChainPrev). The database chains every entry as it is added (a
// trigger), so that no writer can leave one out; anyone who changes, removes or slips in an entry later
// breaks the chain.
namespace LogChain {
enum class Field { Text, Number, Day, Instant };

struct Column {
    const char* name;
    Field field;
};

struct Log {
    const char* table;
    const char* caption;  // "Audit Log"
    int lockKey;          // the server's advisory lock that keeps one writer at a time at the chain's end
    QList<Column> columns;  // the content each value is made of, in order; the first `named` name an entry
    int named;
    const char* cutPrefix = nullptr;  // the first column of the entry the program's clearing leaves
};

const Log& auditLog();
const Log& correctionsLog();
const Log& recordJournal();
QList<const Log*> all();

// A column's content as it is hashed: the same SQL expression in the trigger and in the check, so that
// both read a value alike ("p." the row's prefix: "NEW." in a trigger, "" in a select).
QString canonical(Engine engine, const Column& column, const QString& prefix);
// Every canonical column of the log, joined by `separator` (a list of values by default).
QString canonicalList(Engine engine, const Log& log, const QString& prefix,
                      const QString& separator = QStringLiteral(", "));
// A canonical column's text as a person reads it: days and instants in local words ("none" when empty).
QString readable(Field field, QByteArrayView text);
// The value of an entry after `previous` whose canonical columns are `content`.
QByteArray link(QByteArrayView previous, const QList<QByteArrayView>& content);

// The functions the file's triggers call (the chain's SHA-256 and the administrator at work); installed
// on every connection the program opens to the file. `actor`: the administrator whose session writes.
bool installFunctions(const QSqlDatabase& connection, const QString& actor);
// The triggers that chain each log, made anew. `schema`: the server's schema, quoted.
QStringList triggerStatements(Engine engine, const QString& schema);
// Chains the entries written before the chain, in the order they were written, after those chained.
bool chainUnchained(Database& db, const Log& log);

// The end of a chain: its last entry's place and value ("12:9f86d0…"); seq 0 for an empty chain.
struct Head {
    qint64 seq = 0;
    QString value;
    QString text() const;
    static std::optional<Head> parse(const QString& text);
};
std::optional<Head> head(Database& db, const Log& log);

// What walking a chain found.
struct Walk {
    qint64 entries = 0;
    QStringList problems;   // each entry changed, removed or slipped in, in the order of the chain
    QString cut;            // the program's own clearing the chain starts with, in words; empty when none
    qint64 cutSeq = 0;      // the entry that says so
    QHash<qint64, QByteArray> wantedValues;  // the values of the entries asked for (a close's heads)
};
// Walks the chain from its start: every entry's value is computed again and compared. `entry`, when set,
// sees each entry's canonical columns (the journal's replay), from column `first` of the row.
std::optional<Walk> walk(Database& db, const Log& log, const QSet<qint64>& wanted,
                         const std::function<void(qint64 seq, const TextRow& row, int first)>& entry = {});
// The one-line verdict View Audit shows: "N entries, unchanged since they were written", or the first problem.
QString verdict(const Log& log, const Walk& walk);
}  // namespace LogChain
