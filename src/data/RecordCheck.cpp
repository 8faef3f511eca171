/*
 * Checks every log chain and every clock and break record against the record journal. First it
 * reads the chain ends kept by each pay-period close. It then walks each log, while a second
 * thread reads both record tables on its own connection and hashes each record's six values.
 * Walking the journal replays its entries into m_written. Both lists are then sorted by key, only
 * the last write per record is kept, and the two are merged to find records changed, added or
 * removed. At most kMostListed of these are listed, with their values read again.
 */
#include "data/RecordCheck.h"

#include "core/DateText.h"
#include "data/Database.h"
#include "data/LogChain.h"
#include "data/TextRows.h"

#include <QLocale>
#include <QSqlRecord>
#include <algorithm>
#include <thread>

namespace {
using LogChain::Log;

// Cap on the record lines listed, shared across the changed, added and removed lists.
constexpr int kMostListed = 100;
// The journal's columns as the walk hands them over, from its first canonical column: what was done, to
// which record, then the record's six values the tables are compared on.
constexpr int kAction = 0;
// Offsets from the walk's first canonical column; the six values start at kValues and follow
// kValueColumns' order.
constexpr int kTable = 1;
constexpr int kRecord = 2;
constexpr int kValues = 3;
constexpr int kValueCount = 6;
const char* const kValueColumns[] = {"UserIDLogin", "RowDate", "ClockedIn", "ClockedOut", "TotalClock", "MiscData"};
const char* const kTables[] = {"clocktable", "BreakTable"};

struct Close {
    QString period;
    QStringList ends;  // the chain end of each log, in LogChain::all()'s order
};

// Records by table, then ID: a table read in order gives its keys in order.
qint64 recordKey(int table, qint64 id)
{
    // The table goes in the top 8 bits and the ID in the low 56, so table 1, ID 42 gives (1 << 56)
    // | 42. listRecords splits it back the same way, which holds only while IDs stay below 2^56.
    return (qint64(table) << 56) | id;
}

// What the journal says a record is after the last write to it.
struct Written {
    qint64 key = 0;  // recordKey()
    // The journal's ChainSeq of the write; among writes to one key, the highest is the latest.
    qint64 seq = 0;
    quint64 values = 0;
    // Set when the entry's action is "Delete", so the record should no longer be in its table.
    bool removed = false;
};

// The six values a record is compared on, as one number (FNV-1a): millions of records are compared, and a
// difference is then shown from the values themselves.
quint64 hashValues(const TextRow& row, int first)
{
    // FNV-1a's 64-bit offset basis and prime.
    quint64 h = 14695981039346656037ULL;
    for (int i = 0; i < kValueCount; ++i) {
        for (const char c : row.text(first + i))
            h = (h ^ quint8(c)) * 1099511628211ULL;
        // A 0x1f byte closes each value, so "ab","c" and "a","bc" hash differently.
        h = (h ^ 0x1f) * 1099511628211ULL;
    }
    return h;
}

QString tableCaption(int table)
{
    return table == 0 ? QStringLiteral("Clock record") : QStringLiteral("Break record");
}

// `v` is in kValueColumns' order; QStringList::value() gives an empty string for a missing index,
// so an empty list yields blank fields.
QString valuesText(const QStringList& v)
{
    using LogChain::Field;
    const auto text = [&v](int i, Field f) { return LogChain::readable(f, v.value(i).toUtf8()); };
    QString out = QStringLiteral("%1, work date %2, in %3, out %4")
                      .arg(v.value(0), text(1, Field::Day), text(2, Field::Instant), text(3, Field::Instant));
    if (!v.value(4).isEmpty())
        out += QStringLiteral(", %1 minutes").arg(v.value(4));
    if (!v.value(5).isEmpty())
        out += QStringLiteral(", ") + v.value(5);
    return out;
}

// Builds each value column's canonical expression from the journal's own column description. This
// makes tables and journal render values identically, which lets the hashes match.
QString canonicalValues(Engine engine)
{
    QStringList parts;
    for (const char* name : kValueColumns) {
        const auto& columns = LogChain::recordJournal().columns;
        const auto c = std::find_if(columns.begin(), columns.end(),
                                    [name](const LogChain::Column& col) { return qstrcmp(col.name, name) == 0; });
        parts << LogChain::canonical(engine, *c, QString());
    }
    return parts.join(QStringLiteral(", "));
}

// The callback returns false after the first row, so only that row's columns are collected;
// nullopt only when the read itself fails.
std::optional<QStringList> valuesOf(Database& db, const QString& sql, const QVariantList& values)
{
    QStringList out;
    if (!db.forEachText(sql, values, [&out](const TextRow& r) {
            for (int i = 0; i < r.columns(); ++i)
                out << QString::fromUtf8(r.text(i));
            return false;
        }))
        return std::nullopt;
    return out;
}

// A record as the tables hold it now.
struct Stored {
    qint64 key = 0;
    quint64 values = 0;
};

// Both record tables, read on a connection of its own: the caller walks the journal meanwhile.
bool readRecords(const ConnectionConfig& config, std::vector<Stored>& out, QString& error, qint64 expected)
{
    // max(ChainSeq) may be null or 0 on an empty journal; the reserve then falls to 0.
    out.reserve(size_t(std::max<qint64>(expected, 0)));
    // A Database of its own, since this runs on the reader thread while m_db walks the journal.
    Database db(QStringLiteral("record-check"));
    db.setOnlyReads(true);
    if (db.open(config) != OpenStatus::Ok) {
        error = db.lastError();
        return false;
    }
    for (int t = 0; t < 2; ++t) {
        // ID first, then the same canonical expressions the journal is hashed from, so hashValues
        // starts at column 1.
        const QString sql = QStringLiteral("SELECT ID, %1 FROM %2").arg(canonicalValues(db.engine()), QLatin1String(kTables[t]));
        if (!db.forEachText(sql, {}, [&out, t](const TextRow& r) {
                out.push_back({recordKey(t, r.text(0).toLongLong()), hashValues(r, 1)});
                return true;
            })) {
            error = db.lastError();
            return false;
        }
    }
    const auto byKey = [](const Stored& a, const Stored& b) { return a.key < b.key; };
    // Rows come without ORDER BY, so they are sorted only when not already in key order; the merge
    // in compareRecords needs both lists ascending.
    if (!std::is_sorted(out.begin(), out.end(), byKey))
        std::sort(out.begin(), out.end(), byKey);
    return true;
}

class Check {
public:
    explicit Check(Database& db) : m_db(db) {}

    std::optional<RecordCheck::Report> run()
    {
        const auto closes = readCloses();
        if (!closes)
            return std::nullopt;
        // The records are read on another connection while the journal is walked here: two cores, half the wait.
        // Room for every entry and record at once: the journal has an entry for each record at least.
        const auto entries = m_db.scalar(QStringLiteral("SELECT max(ChainSeq) FROM recordjournal"));
        if (!entries)
            return std::nullopt;
        const qint64 expected = entries->toLongLong();
        m_written.reserve(size_t(std::max<qint64>(expected, 0)));
        std::vector<Stored> stored;
        QString storedError;
        bool storedOk = false;
        // The lambda captures locals by reference; join() comes before every return, so they
        // outlive the thread.
        std::thread reader([&] { storedOk = readRecords(m_db.config(), stored, storedError, expected); });
        const auto walked = walkLogs(*closes);
        reader.join();
        if (!walked)
            return std::nullopt;
        if (!storedOk) {
            // The reader's error goes into m_db so the caller's lastError() explains the failure.
            m_db.fail(storedError);
            return std::nullopt;
        }
        if (!compareRecords(stored))
            return std::nullopt;
        return m_report;
    }

private:
    bool walkLogs(const QList<Close>& closes)
    {
        const QList<const Log*> logs = LogChain::all();
        for (int i = 0; i < logs.size(); ++i) {
            // The sequences of log i that some close recorded as its end; the walk hands back
            // their values for checkCloses.
            QSet<qint64> wanted;
            for (const Close& c : closes)
                if (const auto end = LogChain::Head::parse(c.ends.value(i)))
                    wanted.insert(end->seq);
            const bool journal = logs[i] == &LogChain::recordJournal();
            // Only the journal's entries are replayed into m_written; the other logs are checked
            // as chains alone.
            const auto walk = LogChain::walk(m_db, *logs[i], wanted, journal ? replay() : nullptr);
            if (!walk)
                return false;
            add(LogChain::verdict(*logs[i], *walk), walk->problems);
            checkCloses(*logs[i], i, *walk, closes);
        }
        return true;
    }

    void add(const QString& summary, const QStringList& problems)
    {
        m_report.lines << summary;
        for (const QString& p : problems)
            m_report.lines << QStringLiteral("    ") + p;
        m_report.problems += int(problems.size());
    }

    std::optional<QList<Close>> readCloses()
    {
        QList<Close> closes;
        const bool ok = m_db.forEachRow(
            QStringLiteral("SELECT FirstDay, LastDay, AuditChain, CorrectionsChain, JournalChain FROM payperiods WHERE "
                           "AuditChain IS NOT NULL ORDER BY ID"),
            {}, [&closes](const SqlRow& r) {
                closes.append({DateText::shortDate(Database::toDay(r.value(0))) + QStringLiteral(" - ")
                                   + DateText::shortDate(Database::toDay(r.value(1))),
                               {r.value(2).toString(), r.value(3).toString(), r.value(4).toString()}});
            });
        if (!ok)
            return std::nullopt;
        return closes;
    }

    // Each close's chain end must still be there with its value: a log rewritten whole since the close is
    // told apart by it. The audit log's own clearing may have removed it since.
    void checkCloses(const Log& log, int index, const LogChain::Walk& walk, const QList<Close>& closes)
    {
        for (const Close& c : closes) {
            const auto end = LogChain::Head::parse(c.ends.value(index));
            // A seq of 0 means the log was empty at that close, so there is nothing to find.
            if (!end || end->seq == 0)
                continue;
            const auto found = walk.wantedValues.constFind(end->seq);
            QString problem;
            if (found == walk.wantedValues.constEnd()) {
                // An entry below the walk's cut was cleared, which is not a problem; one at or
                // above it must still exist.
                if (walk.cutSeq <= end->seq)
                    problem = QStringLiteral("Entry %1 of the %2, its last when the pay period %3 was closed, is gone.");
            } else if (QString::fromLatin1(*found) != end->value) {
                problem = QStringLiteral("Entry %1 of the %2 is not the one it was when the pay period %3 was closed: "
                                         "the log was written anew since.");
            }
            if (!problem.isEmpty()) {
                m_report.lines << QStringLiteral("    ") + problem.arg(end->seq).arg(QLatin1String(log.caption), c.period);
                ++m_report.problems;
            }
        }
    }

    std::function<void(qint64, const TextRow&, int)> replay()
    {
        return [this](qint64 seq, const TextRow& r, int first) {
            // Triggers write lowercased table names; any name but "breaktable" counts as
            // clocktable.
            const int table = r.text(first + kTable) == "breaktable" ? 1 : 0;
            const qint64 id = r.text(first + kRecord).toLongLong();
            m_written.push_back({recordKey(table, id), seq, hashValues(r, first + kValues), r.text(first + kAction) == "Delete"});
        };
    }

    bool compareRecords(std::vector<Stored>& stored)
    {
        // The last write to each record is what it must be now.
        const auto order = [](const Written& a, const Written& b) {
            // By key, then sequence, so the last Written of each key group is the latest write.
            return a.key < b.key || (a.key == b.key && a.seq < b.seq);
        };
        if (!std::is_sorted(m_written.begin(), m_written.end(), order))
            std::sort(m_written.begin(), m_written.end(), order);
        std::vector<Written> last;
        last.reserve(m_written.size());
        // Consecutive entries with one key collapse to the latest; `last` ends with one entry per
        // record.
        for (const Written& w : m_written) {
            if (!last.empty() && last.back().key == w.key)
                last.back() = w;
            else
                last.push_back(w);
        }
        // Frees the replay, which can hold millions of entries, before the listing's queries.
        m_written = {};
        std::vector<std::pair<qint64, qint64>> changed, added, removed;  // record key, journal entry
        auto j = last.begin();
        // Merge of two ascending lists. With journal keys A (removed) and B, and stored keys B and
        // C: A is passed over as rightly gone, B's hashes are compared, and C is added with seq 0.
        for (const Stored& r : stored) {
            for (; j != last.end() && j->key < r.key; ++j)
                if (!j->removed)
                    removed.push_back({j->key, j->seq});
            // A stored record whose latest journal entry is a Delete counts as added too.
            if (j == last.end() || j->key != r.key || j->removed)
                added.push_back({r.key, 0});
            else if (j->values != r.values)
                changed.push_back({r.key, j->seq});
            if (j != last.end() && j->key == r.key)
                ++j;
        }
        for (; j != last.end(); ++j)
            if (!j->removed)
                removed.push_back({j->key, j->seq});
        const qint64 records = qint64(stored.size());
        stored = {};
        const qint64 differing = qint64(changed.size() + added.size() + removed.size());
        if (differing == 0) {
            add(QStringLiteral("Records: all %1 clock and break records are as the journal says the program wrote them.")
                    .arg(QLocale().toString(records)),
                {});
            return true;
        }
        QStringList problems;
        if (!listRecords(changed, Difference::Changed, problems) || !listRecords(added, Difference::Added, problems)
            || !listRecords(removed, Difference::Removed, problems))
            return false;
        if (differing > kMostListed)
            problems << QStringLiteral("… %1 records in all.").arg(differing);
        add(QStringLiteral("Records: %1 of %2 records differ from what the journal says the program wrote.")
                .arg(differing)
                .arg(QLocale().toString(records)),
            problems);
        // add() counted the listed lines, including any "…" line. This adds the rest, so the total
        // is `differing`: for 250, it adds 101, then 149.
        m_report.problems += int(differing - std::min<qint64>(differing, problems.size()));
        return true;
    }

    enum class Difference { Changed, Added, Removed };

    // One line per record, with the journal's values and the table's.
    bool listRecords(const std::vector<std::pair<qint64, qint64>>& found, Difference kind, QStringList& problems)
    {
        const QString values = canonicalValues(m_db.engine());
        for (const auto& [key, seq] : found) {
            // `problems` is shared across the three calls, so the cap holds for all kinds
            // together.
            if (problems.size() >= kMostListed)
                return true;
            const int table = int(key >> 56);
            const qint64 id = key & ((qint64(1) << 56) - 1);
            const QString record = tableCaption(table) + QLatin1Char(' ') + QString::number(id);
            // Seq 0 marks an added record, which has no journal entry to read.
            const auto journal = seq == 0 ? std::optional<QStringList>(QStringList())
                                          : valuesOf(m_db, QStringLiteral("SELECT %1 FROM recordjournal WHERE ChainSeq = ?")
                                                               .arg(values),
                                                     {seq});
            const auto stored = valuesOf(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(values, QLatin1String(kTables[table])),
                                         {id});
            if (!journal || !stored)
                return false;
            switch (kind) {
            case Difference::Changed:
                problems << QStringLiteral("%1 was changed behind the program's back: the journal says %2; the table "
                                           "says %3.")
                                .arg(record, valuesText(*journal), valuesText(*stored));
                break;
            case Difference::Added:
                problems << QStringLiteral("%1 is not in the journal: it was added behind the program's back (%2).")
                                .arg(record, valuesText(*stored));
                break;
            case Difference::Removed:
                problems << QStringLiteral("%1 was removed behind the program's back: the journal says %2.")
                                .arg(record, valuesText(*journal));
                break;
            }
        }
        return true;
    }

    Database& m_db;
    RecordCheck::Report m_report;
    std::vector<Written> m_written;
};
}  // namespace

namespace RecordCheck {

std::optional<Report> run(Database& db)
{
    // A Check holds one run's state, so each call builds a fresh one.
    return Check(db).run();
}

// The heads in LogChain::all()'s order, which is the order walkLogs indexes a close's ends by. The
// first head that cannot be read gives nullopt.
std::optional<QStringList> chainEnds(Database& db)
{
    QStringList ends;
    for (const Log* log : LogChain::all()) {
        const auto end = LogChain::head(db, *log);
        if (!end)
            return std::nullopt;
        ends << end->text();
    }
    return ends;
}

}  // namespace RecordCheck
