/*
 * Defines the three chained logs and builds the SQL that chains each entry as it is inserted. On
 * the file, an AFTER INSERT trigger calls a SHA-256 function registered on each connection. On the
 * server, a BEFORE INSERT PL/pgSQL function does the same work under an advisory lock. Both hash
 * the previous ChainValue followed by each canonical column, every part after the first preceded
 * by a 0x1f byte, so link, linkInto and the triggers give the same lowercase hex. chainUnchained
 * extends a chain over rows that predate it, head reads its end, walk recomputes the chain from
 * its start, and verdict sums a walk up in one line.
 */
#include "data/LogChain.h"

#include "core/DateText.h"
#include "data/Database.h"
#include "data/TextRows.h"

#include <QLocale>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QTimeZone>
#include <openssl/evp.h>
#include <sqlite3.h>

namespace {
using LogChain::Column;
using LogChain::Field;
using LogChain::Log;

// Problems listed one by one; past these a rewritten log is summed up in one line.
constexpr int kMostProblems = 100;

// The audit log's cutPrefix lets walk accept a first entry with a non-empty ChainPrev when its
// DataText starts with it, reporting a clearing instead of removed entries. Changing any log's
// columns or their order changes every value computed from then on, so existing entries would then
// fail walk.
const Log kAudit{"holddata", "Audit Log", 1, {{"DataText", Field::Text}, {"WhenCheck", Field::Instant}}, 2,
                 "Audit cleared: "};
// With no cutPrefix, a corrections chain whose first entry is not seq 1 with an empty ChainPrev is
// always reported as entries removed; its first four columns name an entry.
const Log kCorrections{"clockcorrections",
                       "Record Changes",
                       2,
                       {{"ChangeKind", Field::Text},        {"RecordID", Field::Number},
                        {"UserIDLogin", Field::Text},       {"ChangedAt", Field::Instant},
                        {"AdminUser", Field::Text},         {"RowDateBefore", Field::Day},
                        {"ClockedInBefore", Field::Instant}, {"ClockedOutBefore", Field::Instant},
                        {"MiscDataBefore", Field::Text},    {"RowDateAfter", Field::Day},
                        {"ClockedInAfter", Field::Instant}, {"ClockedOutAfter", Field::Instant},
                        {"MiscDataAfter", Field::Text},     {"CutOffDate", Field::Day},
                        {"RowsRemoved", Field::Number},     {"Detail", Field::Text}},
                       4};
// Like the corrections log, the journal is named by its first four columns: Action, TableName,
// RecordID and UserIDLogin.
const Log kJournal{"recordjournal",
                   "Record Journal",
                   3,
                   {{"Action", Field::Text},      {"TableName", Field::Text},   {"RecordID", Field::Number},
                    {"UserIDLogin", Field::Text}, {"RowDate", Field::Day},      {"ClockedIn", Field::Instant},
                    {"ClockedOut", Field::Instant}, {"TotalClock", Field::Number}, {"MiscData", Field::Text},
                    {"WrittenAt", Field::Instant}, {"WrittenBy", Field::Text}},
                   4};

// The values a file's connection hashes with: its chain function takes the canonical columns as text.
void linkFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    // argv[0] is the previous value and the rest are the canonical columns in canonicalList's
    // order; a NULL column gives a null pointer with zero bytes, so it hashes as empty text, as
    // the server's COALESCE does.
    QList<QByteArrayView> content;
    for (int i = 1; i < argc; ++i)
        content << QByteArrayView(reinterpret_cast<const char*>(sqlite3_value_text(argv[i])),
                                  sqlite3_value_bytes(argv[i]));
    const QByteArray previous(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]));
    const QByteArray value = LogChain::link(previous, content);
    // SQLITE_TRANSIENT makes SQLite copy the text, since `value` is destroyed on return; if the
    // digest failed, link's empty result becomes the chain value.
    sqlite3_result_text(context, value.constData(), int(value.size()), SQLITE_TRANSIENT);
}

// Returns the actor bytes given to installFunctions, kept as the function's user data; dropActor
// frees them when SQLite destroys the function.
void actorFunction(sqlite3_context* context, int, sqlite3_value**)
{
    const auto* actor = static_cast<const QByteArray*>(sqlite3_user_data(context));
    sqlite3_result_text(context, actor->constData(), int(actor->size()), SQLITE_TRANSIENT);
}

void dropActor(void* actor)
{
    delete static_cast<QByteArray*>(actor);
}

// A SHA-256 digest is 32 bytes, two hex digits each.
constexpr int kHexSize = 64;

// The value of an entry in hex, into `hex`. One buffer, one digest: Verify Records hashes every entry of
// years of records, and OpenSSL's SHA-256 (with the processor's SHA instructions) is about three times Qt's.
bool linkInto(QByteArrayView previous, const QList<QByteArrayView>& content, char* hex)
{
    // thread_local, so walks on different threads never share the buffer.
    thread_local QByteArray text;
    text.resize(0);
    text.append(previous);
    for (QByteArrayView part : content) {
        text.append('\x1f');
        text.append(part);
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // Any failure or a digest of another size gives false; link then returns empty and walk
    // reports the entry as changed.
    if (EVP_Digest(text.constData(), size_t(text.size()), digest, &size, EVP_sha256(), nullptr) != 1 || size * 2 != kHexSize)
        return false;
    static const char kDigits[] = "0123456789abcdef";
    // High nibble first: a byte 0x9f becomes '9' then 'f'.
    for (unsigned int i = 0; i < size; ++i) {
        hex[2 * i] = kDigits[digest[i] >> 4];
        hex[2 * i + 1] = kDigits[digest[i] & 15];
    }
    return true;
}

QString fileTrigger(const Log& log)
{
    const QString t = QLatin1String(log.table);
    // The trigger runs after the insert, so the new row is already in the table with a NULL
    // ChainSeq and must be excluded by rowid; with no other row the previous value is empty text.
    const QString last = QStringLiteral("COALESCE((SELECT ChainValue FROM %1 WHERE rowid <> NEW.rowid ORDER BY ChainSeq "
                                        "DESC LIMIT 1), '')")
                             .arg(t);
    // The first entry gets seq 1; an insert through a connection without installFunctions fails,
    // because the trigger calls chronivo_link.
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_chain AFTER INSERT ON %1 BEGIN UPDATE %1 SET ChainSeq = "
                          "(SELECT COALESCE(max(ChainSeq), 0) + 1 FROM %1 WHERE rowid <> NEW.rowid), ChainPrev = %2, "
                          "ChainValue = chronivo_link(%2, %3) WHERE rowid = NEW.rowid; END")
        .arg(t, last, LogChain::canonicalList(Engine::Sqlite, log, QStringLiteral("NEW.")));
}

QStringList serverTrigger(const Log& log, const QString& schema)
{
    const QString t = QLatin1String(log.table);
    // Instants are cut to milliseconds, so the stored value is exactly the instant to_char renders
    // with MS in the hash.
    QString truncate;
    for (const Column& c : log.columns)
        if (c.field == Field::Instant)
            truncate += QStringLiteral("NEW.%1 := date_trunc('milliseconds', NEW.%1); ").arg(QLatin1String(c.name));
    // BEFORE INSERT, so the function fills NEW's chain columns before the row is written. The
    // transaction-scoped advisory lock on log.lockKey makes a second insert wait until the first
    // commits, so two writers cannot both read the same last entry and take the same next seq.
    return {QStringLiteral("CREATE OR REPLACE FUNCTION chronivo_chain_%1() RETURNS trigger LANGUAGE plpgsql SECURITY "
                           "DEFINER SET search_path = %2, pg_temp AS $f$ DECLARE last_seq bigint; last_value varchar; "
                           "BEGIN PERFORM pg_advisory_xact_lock(720303, %3); %4SELECT ChainSeq, ChainValue INTO "
                           "last_seq, last_value FROM %1 WHERE ChainSeq IS NOT NULL ORDER BY ChainSeq DESC LIMIT 1; "
                           "NEW.ChainSeq := COALESCE(last_seq, 0) + 1; NEW.ChainPrev := COALESCE(last_value, ''); "
                           "NEW.ChainValue := encode(sha256(convert_to(NEW.ChainPrev || chr(31) || %5, 'UTF8')), "
                           "'hex'); RETURN NEW; END $f$")
                .arg(t, schema)
                .arg(log.lockKey)
                .arg(truncate, LogChain::canonicalList(Engine::Postgres, log, QStringLiteral("NEW."), QStringLiteral(" || chr(31) || "))),
            QStringLiteral("DROP TRIGGER IF EXISTS %1_chain ON %1").arg(t),
            QStringLiteral("CREATE TRIGGER %1_chain BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION "
                           "chronivo_chain_%1()")
                .arg(t)};
}

// Joins the readable forms of the first `named` columns, starting at row column `first`, skipping
// empty ones and stopping early on a shorter row; an audit entry with empty WhenCheck is named by
// its DataText alone.
QString named(const Log& log, const TextRow& row, int first)
{
    QStringList parts;
    for (int i = 0; i < log.named && first + i < row.columns(); ++i)
        if (!row.text(first + i).isEmpty())
            parts << LogChain::readable(log.columns[i].field, row.text(first + i));
    return parts.join(QStringLiteral(", "));
}

// Column 3 because walk's select puts ChainSeq, ChainPrev and ChainValue first; gives for example
// "Audit Log entry 12 (…)".
QString entryName(const Log& log, qint64 seq, const TextRow& row)
{
    return QStringLiteral("%1 entry %2 (%3)").arg(QLatin1String(log.caption)).arg(seq).arg(named(log, row, 3));
}
}  // namespace

namespace LogChain {

const Log& auditLog()
{
    return kAudit;
}

const Log& correctionsLog()
{
    return kCorrections;
}

const Log& recordJournal()
{
    return kJournal;
}

QList<const Log*> all()
{
    return {&kAudit, &kCorrections, &kJournal};
}

QString canonical(Engine engine, const Column& column, const QString& prefix)
{
    const QString c = prefix + QLatin1String(column.name);
    // The file keeps days and instants as text already ("yyyy-MM-dd HH:mm:ss" in UTC) and hands numbers over
    // as their digits; a null reads as empty text in the chain function and in every read.
    if (engine == Engine::Sqlite)
        return c;
    // Every server expression is wrapped in COALESCE, so a NULL hashes as empty text, as it does
    // on the file.
    switch (column.field) {
    case Field::Text: return QStringLiteral("COALESCE(%1, '')").arg(c);
    case Field::Number: return QStringLiteral("COALESCE(CAST(%1 AS text), '')").arg(c);
    // The server in milliseconds, in UTC.
    case Field::Day: return QStringLiteral("COALESCE(to_char(%1, 'YYYY-MM-DD'), '')").arg(c);
    case Field::Instant:
        return QStringLiteral("COALESCE(to_char(%1 AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS.MS'), '')").arg(c);
    }
    // Reached only for a Field value outside the four cases.
    return {};
}

QString canonicalList(Engine engine, const Log& log, const QString& prefix, const QString& separator)
{
    QStringList parts;
    for (const Column& c : log.columns)
        parts << canonical(engine, c, prefix);
    return parts.join(separator);
}

// Text and Number come back unchanged. A Day is read from its first ten characters. An Instant is
// read from its first nineteen, which drops the server's milliseconds, taken as UTC and shown in
// local time. Anything unparsable reads "none".
QString readable(Field field, QByteArrayView text)
{
    const QString value = QString::fromUtf8(text);
    if (field == Field::Day) {
        const QDate day = QDate::fromString(value.left(10), Qt::ISODate);
        return day.isValid() ? DateText::shortDate(day) : QStringLiteral("none");
    }
    if (field != Field::Instant)
        return value;
    // "yyyy-MM-dd HH:mm:ss", with milliseconds on the server, in UTC.
    QDateTime utc = QDateTime::fromString(value.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!utc.isValid())
        return QStringLiteral("none");
    utc.setTimeZone(QTimeZone::utc());
    return DateText::general(utc.toLocalTime());
}

// Empty when hashing fails.
QByteArray link(QByteArrayView previous, const QList<QByteArrayView>& content)
{
    char hex[kHexSize];
    if (!linkInto(previous, content, hex))
        return {};
    return QByteArray(hex, kHexSize);
}

// Works only through a driver whose handle is "sqlite3*"; any other connection gets false.
// chronivo_link takes any number of arguments and is deterministic; chronivo_actor takes none. If
// the first registration fails, the second is not attempted.
bool installFunctions(const QSqlDatabase& connection, const QString& actor)
{
    const QVariant handle = connection.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* db = *static_cast<sqlite3* const*>(handle.constData());
    // Innocuous: the schema's triggers may call them whatever the file's trust setting.
    return sqlite3_create_function_v2(db, "chronivo_link", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, linkFunction, nullptr, nullptr, nullptr)
               == SQLITE_OK
           && sqlite3_create_function_v2(db, "chronivo_actor", 0, SQLITE_UTF8 | SQLITE_INNOCUOUS,
                                         new QByteArray(actor.toUtf8()), actorFunction, nullptr, nullptr, dropActor)
                  == SQLITE_OK;
}

// One statement per log on the file and three per log on the server, in the order they must run.
QStringList triggerStatements(Engine engine, const QString& schema)
{
    QStringList statements;
    for (const Log* log : all())
        statements << (engine == Engine::Sqlite ? QStringList{fileTrigger(*log)} : serverTrigger(*log, schema));
    return statements;
}

// Extends the chain from its current head. An empty chain's head is seq 0 with an empty value, so
// the first row gets seq 1 and an empty ChainPrev, as walk expects. All unchained rows are read
// before any is updated, and updates do not fire the chaining trigger, which runs on insert only.
bool chainUnchained(Database& db, const Log& log)
{
    const bool lite = db.engine() == Engine::Sqlite;
    const QString locator = lite ? QStringLiteral("rowid") : QStringLiteral("ctid");
    const auto last = head(db, log);
    if (!last)
        return false;
    struct Pending {
        QString where;
        QList<QByteArray> content;
    };
    QList<Pending> pending;
    // In the order written: by time, then by place in the table.
    const Column& when = *std::find_if(log.columns.begin(), log.columns.end(),
                                       [](const Column& c) { return c.field == Field::Instant; });
    // The row locator is cast to text to carry it, then cast back to integer or tid in the update.
    const QString sql = QStringLiteral("SELECT CAST(%1 AS text), %2 FROM %3 WHERE ChainSeq IS NULL ORDER BY %4, %1")
                            .arg(locator, canonicalList(db.engine(), log, QString()), QLatin1String(log.table),
                                 QLatin1String(when.name));
    if (!db.forEachText(sql, {}, [&pending](const TextRow& r) {
            Pending p{QString::fromUtf8(r.text(0)), {}};
            for (int i = 1; i < r.columns(); ++i)
                p.content << r.text(i).toByteArray();
            pending.append(p);
            return true;
        }))
        return false;
    const QString update = QStringLiteral("UPDATE %1 SET ChainSeq = ?, ChainPrev = ?, ChainValue = ? WHERE %2 = %3")
                               .arg(QLatin1String(log.table), locator,
                                    lite ? QStringLiteral("CAST(? AS integer)") : QStringLiteral("CAST(? AS tid)"));
    // Each pending row takes the next seq and chains after the value just computed; the first
    // failed update stops the loop and returns false.
    qint64 seq = last->seq;
    QByteArray previous = last->value.toLatin1();
    for (const Pending& p : pending) {
        QList<QByteArrayView> content(p.content.begin(), p.content.end());
        const QByteArray value = link(previous, content);
        if (!db.run(update, {++seq, QString::fromLatin1(previous), QString::fromLatin1(value), p.where}))
            return false;
        previous = value;
    }
    return true;
}

QString Head::text() const
{
    return QStringLiteral("%1:%2").arg(seq).arg(value);
}

// Splits at the first colon: "12:abc" gives seq 12 and value "abc". Without a colon left(-1)
// yields the whole text, so the colon check is what rejects it.
std::optional<Head> Head::parse(const QString& text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    bool ok = false;
    const qint64 seq = text.left(colon).toLongLong(&ok);
    if (colon < 0 || !ok)
        return std::nullopt;
    return Head{seq, text.mid(colon + 1)};
}

// nullopt when the query fails, Head{} (seq 0, empty value) when no entry is chained yet.
std::optional<Head> head(Database& db, const Log& log)
{
    const auto rows = db.rows(QStringLiteral("SELECT ChainSeq, ChainValue FROM %1 WHERE ChainSeq IS NOT NULL ORDER BY "
                                             "ChainSeq DESC LIMIT 1")
                                  .arg(QLatin1String(log.table)));
    if (!rows)
        return std::nullopt;
    if (rows->isEmpty())
        return Head{};
    return Head{rows->first().value(0).toLongLong(), rows->first().value(1).toString()};
}

std::optional<Walk> walk(Database& db, const Log& log, const QSet<qint64>& wanted,
                         const std::function<void(qint64, const TextRow&, int)>& entry)
{
    Walk w;
    qint64 lastSeq = 0;
    QByteArray lastValue;
    qint64 more = 0;
    // Keeps the first kMostProblems problems and only counts the rest, which are summed up in one
    // line at the end.
    const auto problem = [&w, &more](const QString& text) {
        if (w.problems.size() < kMostProblems)
            w.problems << text;
        else
            ++more;
    };
    const QString sql = QStringLiteral("SELECT ChainSeq, ChainPrev, ChainValue, %1 FROM %2 WHERE ChainSeq IS NOT NULL "
                                       "ORDER BY ChainSeq")
                            .arg(canonicalList(db.engine(), log, QString()), QLatin1String(log.table));
    QList<QByteArrayView> content;
    // The row's views are valid only inside this callback, so the last value and any wanted value
    // are copied out.
    const bool ok = db.forEachText(sql, {}, [&](const TextRow& r) {
        const qint64 seq = r.text(0).toLongLong();
        const QByteArrayView prev = r.text(1);
        const QByteArrayView value = r.text(2);
        content.clear();
        for (int i = 3; i < r.columns(); ++i)
            content << r.text(i);
        char computed[kHexSize];
        if (!linkInto(prev, content, computed) || value != QByteArrayView(computed, kHexSize))
            problem(entryName(log, seq, r) + QStringLiteral(" was changed after it was written."));
        // The first entry must be seq 1 with an empty ChainPrev, unless it is the entry a clearing
        // leaves: that one links to a value no longer present and may carry any seq.
        if (w.entries == 0) {
            const bool cut = !prev.isEmpty() && log.cutPrefix && r.text(3).startsWith(log.cutPrefix);
            if (cut) {
                w.cut = named(log, r, 3);
                w.cutSeq = seq;
            } else if (!prev.isEmpty() || seq != 1) {
                problem(QStringLiteral("Entries before %1 were removed.").arg(entryName(log, seq, r)));
            }
        } else if (seq != lastSeq + 1 || prev != lastValue) {
            problem(seq > lastSeq + 1 ? QStringLiteral("Entries before %1 were removed.").arg(entryName(log, seq, r))
                                      : entryName(log, seq, r)
                                            + QStringLiteral(" was slipped in among the entries written before it."));
        }
        if (wanted.contains(seq))
            w.wantedValues.insert(seq, value.toByteArray());
        if (entry)
            entry(seq, r, 3);
        lastSeq = seq;
        lastValue.resize(0);
        lastValue.append(value);
        ++w.entries;
        return true;
    });
    if (!ok)
        return std::nullopt;
    // Rows that never got a chain value are counted separately, since the walk above sees only
    // chained rows.
    const auto unchained =
        db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE ChainSeq IS NULL").arg(QLatin1String(log.table)));
    if (!unchained)
        return std::nullopt;
    if (unchained->toLongLong() > 0)
        problem(QStringLiteral("Entries of the %1 without a chain value, added behind the program's back: %2.")
                    .arg(QLatin1String(log.caption))
                    .arg(unchained->toLongLong()));
    if (more > 0)
        w.problems << QStringLiteral("… and %1 more.").arg(more);
    return w;
}

// With problems, shows the first and the number of the rest. Otherwise shows the entry count in
// locale digit grouping, plus the clearing the chain starts with, if any.
QString verdict(const Log& log, const Walk& walk)
{
    const QString caption = QLatin1String(log.caption) + QStringLiteral(": ");
    if (!walk.problems.isEmpty())
        return caption + walk.problems.first()
               + (walk.problems.size() > 1
                      ? QStringLiteral(" (and %1 more; Verify Records lists them)").arg(walk.problems.size() - 1)
                      : QString());
    return caption
           + (walk.entries == 1 ? QStringLiteral("1 entry")
                                : QStringLiteral("%1 entries").arg(QLocale().toString(walk.entries)))
           + QStringLiteral(", unchanged since they were written")
           + (walk.cut.isEmpty() ? QString() : QStringLiteral(", after the program's own clearing (%1)").arg(walk.cut))
           + QLatin1Char('.');
}

}  // namespace LogChain
