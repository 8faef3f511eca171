#include "data/UserIds.h"

#include "data/Database.h"
#include "data/UpgradeTurn.h"

#include <QHash>
#include <QMutex>
#include <QSet>

namespace {
const char* const kTables[] = {"usertable", "clocktable", "BreakTable"};

// The IDs kept apart, read by report threads as well.
QMutex g_apartLock;
QSet<QString> g_apart;

// Full case folding: Qt folds one character to one, so "ß" (and "ẞ", which folds to it) would stay apart
// from "SS"; the upper case spells such letters out ("STRASSE"), and the result is composed again.
QString folded(const QString& userId)
{
    return userId.normalized(QString::NormalizationForm_C)
        .toCaseFolded()
        .toUpper()
        .toCaseFolded()
        .normalized(QString::NormalizationForm_C);
}

// A character no typed ID holds begins the key of an ID kept apart.
QString exactKey(const QString& userId)
{
    return QChar(1) + userId;
}

bool isExactKey(const QString& key)
{
    return key.startsWith(QChar(1));
}

QString apartWarning(const QStringList& groups)
{
    return QStringLiteral("These employees' User IDs differ only in letter case: %1. Until an administrator renames "
                          "one of them, each keeps their own records and signs in with the ID exactly as it is stored.")
        .arg(groups.join(QStringLiteral("; ")));
}

// Moves the rows of an ID between its folded key and its exact one; true when any row moved.
std::optional<bool> moveKeys(Database& db, const QString& id, const QString& from, const QVariant& to)
{
    bool moved = false;
    for (const char* table : kTables) {
        if (!db.run(QStringLiteral("UPDATE %1 SET UserKey = ? WHERE UserKey = ? AND UserIDLogin = ?").arg(QLatin1String(table)),
                    {to, from, id}))
            return std::nullopt;
        moved = moved || db.rowsAffected() > 0;
    }
    return moved;
}

bool hasRecords(const QString& table)
{
    return table != QLatin1String("usertable");
}

// The pairs of table and ID that still have rows without a key, all tables asked at once: this runs at
// every start, and nearly always finds nothing.
std::optional<QList<QSqlRecord>> missing(Database& db)
{
    QStringList parts;
    for (int t = 0; t < int(std::size(kTables)); ++t)
        parts << QStringLiteral("SELECT DISTINCT %1, UserIDLogin FROM %2 WHERE UserKey IS NULL AND UserIDLogin IS NOT NULL")
                     .arg(t)
                     .arg(QLatin1String(kTables[t]));
    return db.rows(parts.join(QStringLiteral(" UNION ALL ")));
}

// Every ASCII ID of a table's closed rows at once (every row of usertable), `range` limiting it to a batch.
bool fillClosedAscii(Database& db, const QString& table, const QString& range = QString(), const QVariantList& bounds = {})
{
    return db.run(QStringLiteral("UPDATE %1 SET UserKey = %2 WHERE UserKey IS NULL AND %3%4%5")
                      .arg(table, UserIds::asciiKey(db.engine(), QStringLiteral("UserIDLogin")),
                           UserIds::asciiCondition(db.engine(), QStringLiteral("UserIDLogin")),
                           hasRecords(table) ? QStringLiteral(" AND ClockedOut IS NOT NULL") : QString(), range),
                  bounds);
}

// Every ASCII ID of a table's open rows at once: the oldest open record of each key gets it, and only while
// no other open record has it. Without a correlated look-up: before its index exists it would read the
// table once per row.
bool fillOpenAscii(Database& db, const QString& table)
{
    const QString key = UserIds::asciiKey(db.engine(), QStringLiteral("UserIDLogin"));
    return db.run(QStringLiteral("UPDATE %1 SET UserKey = %2 WHERE ID IN (SELECT min(ID) FROM %1 WHERE UserKey IS NULL "
                                 "AND ClockedOut IS NULL AND %3 GROUP BY %2 HAVING %2 NOT IN (SELECT UserKey FROM %1 "
                                 "WHERE ClockedOut IS NULL AND UserKey IS NOT NULL))")
                      .arg(table, key, UserIds::asciiCondition(db.engine(), QStringLiteral("UserIDLogin"))));
}

bool fillAscii(Database& db, const QString& table)
{
    return fillClosedAscii(db, table) && (!hasRecords(table) || fillOpenAscii(db, table));
}

// Rows of a table per batch when filled in batches.
constexpr int kBatchRows = 100000;

bool fillClosedAsciiInBatches(Database& db, const QString& table)
{
    auto from = db.scalar(QStringLiteral("SELECT min(ID) FROM %1").arg(table));
    const auto top = db.scalar(QStringLiteral("SELECT max(ID) FROM %1").arg(table));
    if (!top)
        return false;
    const qint64 first = from ? from->toLongLong() : 0;
    const qint64 span = std::max<qint64>(1, top->toLongLong() - first + 1);
    while (from && !from->isNull()) {
        UpgradeTurn::say(db, UpgradeTurn::doing(QStringLiteral("giving the rows of %1 their user keys (%2% done)")
                                                    .arg(table)
                                                    .arg((from->toLongLong() - first) * 100 / span)));
        const auto to =
            db.scalar(QStringLiteral("SELECT ID FROM %1 WHERE ID >= ? ORDER BY ID LIMIT 1 OFFSET %2").arg(table).arg(kBatchRows),
                      {*from});
        if (!to)
            return false;
        const bool last = to->isNull();
        QElapsedTimer held;
        held.start();
        if (!fillClosedAscii(db, table, last ? QStringLiteral(" AND ID >= ?") : QStringLiteral(" AND ID >= ? AND ID < ?"),
                             last ? QVariantList{*from} : QVariantList{*from, *to}))
            return false;
        if (last)
            return true;
        UpgradeTurn::letOthersIn(db, held);
        from = to;
    }
    return from.has_value();
}

// One ID the engine cannot fold itself.
bool fill(Database& db, const QString& table, const QString& id)
{
    const QString key = UserIds::key(id);
    if (!hasRecords(table))
        return db.run(QStringLiteral("UPDATE %1 SET UserKey = ? WHERE UserIDLogin = ? AND UserKey IS NULL").arg(table),
                      {key, id});
    return db.run(QStringLiteral("UPDATE %1 SET UserKey = ? WHERE UserIDLogin = ? AND UserKey IS NULL AND ClockedOut IS NOT "
                                 "NULL")
                      .arg(table),
                  {key, id})
           && db.run(QStringLiteral("UPDATE %1 SET UserKey = ? WHERE ID = (SELECT min(ID) FROM %1 WHERE UserIDLogin = ? AND "
                                    "UserKey IS NULL AND ClockedOut IS NULL) AND NOT EXISTS (SELECT 1 FROM %1 WHERE "
                                    "UserKey = ? AND ClockedOut IS NULL)")
                         .arg(table),
                     {key, id, key});
}
}  // namespace

namespace UserIds {

QString key(const QString& userId)
{
    {
        const QMutexLocker lock(&g_apartLock);
        if (g_apart.contains(userId))
            return exactKey(userId);
    }
    return folded(userId);
}

bool keepCaseVariantsApart(Database& db)
{
    const auto rows = db.rows(QStringLiteral("SELECT UserIDLogin, UserKey FROM usertable WHERE UserIDLogin IS NOT NULL"));
    if (!rows)
        return false;
    QHash<QString, QStringList> byFold;
    for (const QSqlRecord& r : *rows) {
        QStringList& ids = byFold[folded(r.value(0).toString())];
        if (!ids.contains(r.value(0).toString()))
            ids << r.value(0).toString();
    }
    QSet<QString> apart;
    QStringList groups;
    for (QStringList& ids : byFold) {
        if (ids.size() < 2)
            continue;
        ids.sort();
        apart.unite(QSet<QString>(ids.begin(), ids.end()));
        groups << ids.join(QStringLiteral(" and "));
    }
    {
        const QMutexLocker lock(&g_apartLock);
        g_apart = apart;
    }
    // Rows of an ID kept apart that an older station wrote since carry its folded key; an ID renamed since
    // goes back to the folded key, its open record only through the fill (which folds, so once more after it).
    const auto moveApart = [&db, &apart]() -> std::optional<bool> {
        bool moved = false;
        for (const QString& id : std::as_const(apart)) {
            const auto m = moveKeys(db, id, folded(id), exactKey(id));
            if (!m)
                return std::nullopt;
            moved = moved || *m;
        }
        return moved;
    };
    auto moved = moveApart();
    if (!moved)
        return false;
    for (const QSqlRecord& r : *rows) {
        const QString id = r.value(0).toString();
        if (apart.contains(id) || !isExactKey(r.value(1).toString()))
            continue;
        if (!moveKeys(db, id, exactKey(id), QVariant(QMetaType(QMetaType::QString))))
            return false;
        moved = true;
    }
    if (*moved && (!fillMissingKeys(db) || !moveApart()))
        return false;
    std::sort(groups.begin(), groups.end());
    if (!groups.isEmpty())
        db.addOpenWarning(apartWarning(groups));
    return true;
}

QString asciiCondition(Engine engine, const QString& column)
{
    return engine == Engine::Sqlite ? QStringLiteral("%1 NOT GLOB '*[^ -~]*'").arg(column)
                                    : QStringLiteral("%1 !~ '[^ -~]'").arg(column);
}

QString asciiKey(Engine engine, const QString& column)
{
    return engine == Engine::Sqlite
               ? QStringLiteral("lower(%1)").arg(column)
               : QStringLiteral("translate(%1, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')").arg(column);
}

bool refoldNonAscii(Database& db)
{
    for (const char* table : kTables)
        if (!db.run(QStringLiteral("UPDATE %1 SET UserKey = NULL WHERE UserKey IS NOT NULL AND NOT (%2)")
                        .arg(QLatin1String(table), asciiCondition(db.engine(), QStringLiteral("UserIDLogin")))))
            return false;
    return fillMissingKeys(db);
}

std::optional<bool> fillMissingKeysInBatches(Database& db)
{
    bool filled = false;
    for (const char* table : kTables) {
        // Whether any row lacks its key, found at the first such row: reading the whole table for its IDs
        // would hold every station's commit back on a shared file until the read ends.
        const auto lacking =
            db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE UserKey IS NULL AND UserIDLogin IS NOT NULL LIMIT 1")
                          .arg(QLatin1String(table)));
        if (!lacking || (lacking->isValid() && !fillClosedAsciiInBatches(db, QLatin1String(table))))
            return std::nullopt;
        filled = filled || lacking->isValid();
    }
    return filled;
}

bool fillMissingKeys(Database& db)
{
    auto ids = missing(db);
    if (!ids || ids->isEmpty())
        return ids.has_value();
    QList<bool> asked(std::size(kTables));
    for (const QSqlRecord& r : *ids) {
        const int t = r.value(0).toInt();
        if (!asked[t] && !fillAscii(db, QLatin1String(kTables[t])))
            return false;
        asked[t] = true;
    }
    ids = missing(db);
    if (!ids)
        return false;
    for (const QSqlRecord& r : *ids)
        if (!fill(db, QLatin1String(kTables[r.value(0).toInt()]), r.value(1).toString()))
            return false;
    return true;
}

}  // namespace UserIds
