/*
 * Keeps a local SQLite file for the station. It holds the journal of punches made while the server
 * is away, plus a copy of the server's employees, recent records, open states and last contact.
 * Each instance opens its own connection lazily through ready(), which rows() and transaction()
 * call first. Every write runs inside transaction(), which takes the write lock at BEGIN IMMEDIATE
 * and chooses the flush level: keep() is durable, and forget, copies and states flush later.
 * replaceCopy refreshes the whole copy in one transaction and leaves open states alone while
 * punches wait.
 */
#include "station/PunchJournal.h"

#include "core/AppPaths.h"
#include "core/PrivateFiles.h"
#include "data/Database.h"
#include "data/UserIds.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <functional>

namespace {
// Seq gives the delivery order, and the UNIQUE PunchId stops one punch from being kept twice. The
// other tables are looked up by UserKey; openrecords holds one row per key.
const char* const kTables[] = {
    "CREATE TABLE IF NOT EXISTS journal (Seq INTEGER PRIMARY KEY AUTOINCREMENT, PunchId TEXT NOT NULL UNIQUE, "
    "Kind INTEGER, UserId TEXT, Note TEXT, Stamp TEXT, OffsetSeconds INTEGER, Station TEXT, StationTime TEXT, "
    "SinceContactMs INTEGER, Checked INTEGER)",
    "CREATE TABLE IF NOT EXISTS employees (ID INTEGER, UserIDLogin TEXT, UserKey TEXT, Disabled INTEGER, "
    "DisplayText TEXT, UserPhoto TEXT, PhotoEnabled INTEGER, PhotoDisplay INTEGER, SoundEnabled INTEGER, "
    "SoundFileOut TEXT, SoundFileIn TEXT, PhotoOnOff TEXT, PhotoLocation TEXT, PhotoType TEXT, FirstName TEXT, "
    "LastName TEXT)",
    "CREATE INDEX IF NOT EXISTS employees_key ON employees (UserKey)",
    "CREATE TABLE IF NOT EXISTS openrecords (UserKey TEXT PRIMARY KEY, Work INTEGER, OnBreak INTEGER)",
    "CREATE TABLE IF NOT EXISTS records (UserKey TEXT, ClockedIn TEXT, ClockedOut TEXT, RowDate TEXT)",
    "CREATE INDEX IF NOT EXISTS records_key ON records (UserKey, RowDate)",
    "CREATE TABLE IF NOT EXISTS contact (ServerTime TEXT, StationTime TEXT, MonotonicMs INTEGER, BootId TEXT)",
};
// employee() reads ID and UserIDLogin by position and hands the record from column 4 (DisplayText)
// to Feedback::fromRecord. The count below must match this list, because replaceCopy builds its
// placeholders and values from it.
const char* const kEmployeeColumns =
    "ID, UserIDLogin, UserKey, Disabled, DisplayText, UserPhoto, PhotoEnabled, PhotoDisplay, SoundEnabled, "
    "SoundFileOut, SoundFileIn, PhotoOnOff, PhotoLocation, PhotoType, FirstName, LastName";
constexpr int kEmployeeColumnCount = 16;

// Instants are stored as UTC ISO text with milliseconds, so each is stored in one fixed form. An
// invalid instant becomes a null string, which instantOf reads back as invalid.
QString instantText(const QDateTime& when)
{
    return when.isValid() ? when.toUTC().toString(Qt::ISODateWithMs) : QString();
}

// Reads text written by instantText and returns it in local time; empty or unreadable text gives
// an invalid QDateTime.
QDateTime instantOf(const QVariant& text)
{
    QDateTime when = QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
    return when.isValid() ? when.toLocalTime() : QDateTime();
}
}  // namespace

// A fresh UUID gives each instance its own Qt connection name, so two journals never share a
// connection. Nothing is opened here.
PunchJournal::PunchJournal(QString path)
    : m_path(std::move(path)), m_name(QStringLiteral("punch-journal-") + QUuid::createUuid().toString(QUuid::Id128))
{
}

// Removes the connection only when ready() added it. The handle returned by database() is gone
// before removeDatabase runs, so no copy of it is still in use.
PunchJournal::~PunchJournal()
{
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
}

QString PunchJournal::defaultPath()
{
    return AppPaths::punchJournalFile(AppPaths::applicationDirectory());
}

// Success is cached in m_open; any failure leaves it false, so the next call tries again from the
// start.
bool PunchJournal::ready()
{
    if (m_open)
        return true;
    const QString folder = QFileInfo(m_path).absolutePath();
    // The journal names employees and their hours: its file is the user's alone.
    if (!PrivateFiles::makeFolder(folder) || !PrivateFiles::prepare(m_path)) {
        m_lastError = QStringLiteral("The station's punch journal %1 cannot be made.").arg(m_path);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(m_path);
    // The value is in milliseconds: another connection's lock is waited for up to five seconds
    // before a statement fails.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        m_lastError = db.lastError().text();
        return false;
    }
    m_open = true;
    // Each kept punch reaches the disk before the station confirms it.
    bool ok = exec(QStringLiteral("PRAGMA journal_mode=WAL")) && exec(QStringLiteral("PRAGMA synchronous=FULL"));
    // Every statement is IF NOT EXISTS, so an existing file opens as it is; the first failing
    // statement skips the rest.
    for (const char* table : kTables)
        ok = ok && exec(QLatin1String(table));
    m_open = ok;
    return ok;
}

// Doesn't open the file itself. Every caller here reaches it after ready(), either inside
// transaction() or in ready() itself.
bool PunchJournal::exec(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    if (!query.prepare(sql)) {
        m_lastError = query.lastError().text();
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec()) {
        m_lastError = query.lastError().text();
        return false;
    }
    return true;
}

// Reads all rows into a list, forward-only because each is read once. It gives nullopt on an
// unopenable file or a failing statement, with the reason in m_lastError. An empty list means no
// rows.
std::optional<QList<QSqlRecord>> PunchJournal::rows(const QString& sql, const QVariantList& values)
{
    if (!ready())
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        m_lastError = query.lastError().text();
        return std::nullopt;
    }
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec()) {
        m_lastError = query.lastError().text();
        return std::nullopt;
    }
    QList<QSqlRecord> all;
    while (query.next())
        all.append(query.record());
    return all;
}

// Durable sets synchronous FULL, so the commit is on disk before true returns. Later uses NORMAL,
// where a power loss in WAL mode may drop the newest commits but keeps the file consistent. BEGIN
// IMMEDIATE takes the write lock at once, so a competing writer waits here rather than midway.
bool PunchJournal::transaction(Flush flush, const std::function<bool()>& work)
{
    if (!ready()
        || !exec(flush == Flush::Durable ? QStringLiteral("PRAGMA synchronous=FULL") : QStringLiteral("PRAGMA synchronous=NORMAL"))
        || !exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    if (work() && exec(QStringLiteral("COMMIT")))
        return true;
    // A failing ROLLBACK would replace the error that matters, so that error is saved and
    // restored.
    const QString error = m_lastError;
    exec(QStringLiteral("ROLLBACK"));
    m_lastError = error;
    return false;
}

// INSERT OR REPLACE overwrites the key's earlier row. It has no transaction of its own, so the
// caller must supply one.
bool PunchJournal::writeOpenState(const QString& key, const OpenState& state)
{
    return exec(QStringLiteral("INSERT OR REPLACE INTO openrecords (UserKey, Work, OnBreak) VALUES (?, ?, ?)"),
                {key, state.work ? 1 : 0, state.onBreak ? 1 : 0});
}

// The punch and the employee's state after it commit together and durably, so a crash leaves both
// or neither. A PunchId already kept breaks the UNIQUE rule and rolls the whole write back.
bool PunchJournal::keep(const PunchReceipts::Punch& punch, const QString& key, const OpenState& after,
                        std::optional<qint64> sinceContactMs)
{
    return transaction(Flush::Durable, [&] {
        return exec(QStringLiteral("INSERT INTO journal (PunchId, Kind, UserId, Note, Stamp, OffsetSeconds, Station, "
                                   "StationTime, SinceContactMs, Checked) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {punch.punchId, static_cast<int>(punch.kind), punch.userId, punch.note, instantText(punch.at),
                     punch.offsetSeconds, punch.station, instantText(punch.stationTime),
                     sinceContactMs ? QVariant(*sinceContactMs) : QVariant(QMetaType(QMetaType::LongLong)),
                     punch.checked ? 1 : 0})
               && writeOpenState(key, after);
    });
}

// Returns -1 when the file cannot be read, and callers must tell that apart from an empty journal;
// replaceCopy stops on it.
int PunchJournal::waiting()
{
    const auto found = rows(QStringLiteral("SELECT count(*) FROM journal"));
    return found && !found->isEmpty() ? found->first().value(0).toInt() : -1;
}

// Returns punches in the order they were kept, each marked as coming from the journal. A nonzero
// Checked reads back true.
std::optional<QList<JournalEntry>> PunchJournal::oldest(int count)
{
    const auto found = rows(QStringLiteral("SELECT Seq, PunchId, Kind, UserId, Note, Stamp, OffsetSeconds, Station, "
                                           "StationTime, Checked FROM journal ORDER BY Seq LIMIT ?"),
                            {count});
    if (!found)
        return std::nullopt;
    QList<JournalEntry> entries;
    for (const QSqlRecord& r : *found) {
        JournalEntry e;
        e.seq = r.value(0).toLongLong();
        e.punch.punchId = r.value(1).toString();
        e.punch.kind = static_cast<PunchKind>(r.value(2).toInt());
        e.punch.userId = r.value(3).toString();
        e.punch.note = r.value(4).toString();
        e.punch.at = instantOf(r.value(5));
        e.punch.offsetSeconds = r.value(6).toInt();
        e.punch.station = r.value(7).toString();
        e.punch.stationTime = instantOf(r.value(8));
        e.punch.journal = true;
        e.punch.checked = r.value(9).toInt() != 0;
        entries.append(e);
    }
    return entries;
}

// All the given rows go in one transaction, or none do. If this commit is lost, the punches are
// only sent again.
bool PunchJournal::forget(const QList<qint64>& seqs)
{
    return transaction(Flush::Later, [&] {
        for (qint64 seq : seqs)
            if (!exec(QStringLiteral("DELETE FROM journal WHERE Seq = ?"), {seq}))
                return false;
        return true;
    });
}

// All three server queries run before anything local changes, so a server failure leaves the old
// copy whole. Records reach back kCopiedDays from the station's day at contact.
bool PunchJournal::replaceCopy(Database& server, const ServerContact& contact)
{
    const auto employees = server.rows(QStringLiteral("SELECT %1 FROM usertable").arg(QLatin1String(kEmployeeColumns)));
    // The second column marks the kind: 0 for an open work record, 1 for an open break.
    const auto open = server.rows(QStringLiteral("SELECT UserKey, 0 FROM clocktable WHERE ClockedOut IS NULL UNION ALL "
                                                 "SELECT UserKey, 1 FROM BreakTable WHERE ClockedOut IS NULL"));
    const auto records = server.rows(QStringLiteral("SELECT UserKey, ClockedIn, ClockedOut, RowDate FROM clocktable WHERE "
                                                    "RowDate >= ?"),
                                     {server.day(contact.stationTime.date().addDays(-kCopiedDays))});
    if (!employees || !open || !records) {
        m_lastError = server.lastError();
        return false;
    }
    // A journal that cannot be read gives -1 and stops the refresh before any change.
    const int held = waiting();
    if (held < 0)
        return false;
    return transaction(Flush::Later, [&] {
        QStringList marks(kEmployeeColumnCount, QStringLiteral("?"));
        const QString insert = QStringLiteral("INSERT INTO employees (%1) VALUES (%2)")
                                   .arg(QLatin1String(kEmployeeColumns), marks.join(QLatin1Char(',')));
        // Employees and records are replaced outright, not merged.
        if (!exec(QStringLiteral("DELETE FROM employees")))
            return false;
        for (const QSqlRecord& r : *employees) {
            QVariantList values;
            for (int i = 0; i < kEmployeeColumnCount; ++i)
                values << r.value(i);
            if (!exec(insert, values))
                return false;
        }
        if (!exec(QStringLiteral("DELETE FROM records")))
            return false;
        // Server instants and days are rewritten in the journal's text forms, so records() can
        // compare RowDate as ISO text.
        for (const QSqlRecord& r : *records)
            if (!exec(QStringLiteral("INSERT INTO records (UserKey, ClockedIn, ClockedOut, RowDate) VALUES (?, ?, ?, ?)"),
                      {r.value(0), instantText(Database::toInstant(r.value(1))),
                       instantText(Database::toInstant(r.value(2))),
                       Database::toDay(r.value(3)).toString(Qt::ISODate)}))
                return false;
        // Punches still waiting have moved the open records on from what the server knows.
        if (held == 0) {
            if (!exec(QStringLiteral("DELETE FROM openrecords")))
                return false;
            // An employee with both an open work record and an open break gets one row with both
            // flags set.
            QHash<QString, OpenState> states;
            for (const QSqlRecord& r : *open)
                (r.value(1).toInt() ? states[r.value(0).toString()].onBreak : states[r.value(0).toString()].work) = true;
            for (auto it = states.cbegin(); it != states.cend(); ++it)
                if (!writeOpenState(it.key(), it.value()))
                    return false;
        }
        // The contact is written in the same transaction as the copy, so a failed refresh keeps
        // the previous contact along with the previous copy.
        return exec(QStringLiteral("DELETE FROM contact"))
               && exec(QStringLiteral("INSERT INTO contact (ServerTime, StationTime, MonotonicMs, BootId) VALUES (?, ?, ?, ?)"),
                       {instantText(contact.serverTime), instantText(contact.stationTime), contact.monotonicMs,
                        contact.bootId});
    });
}

// Rows are ordered by ID, and a null Disabled excludes the row. With several matches, the first is
// kept unless a later one's stored ID equals typedId exactly. Example: ab (ID 1) and AB (ID 2),
// typed AB: ab is taken, then AB replaces it and ends the search. No match gives an empty userId,
// while nullopt means the file could not be read.
std::optional<CopiedEmployee> PunchJournal::employee(const QString& typedId)
{
    const auto found = rows(QStringLiteral("SELECT %1 FROM employees WHERE UserKey = ? AND Disabled = 0 ORDER BY ID")
                                .arg(QLatin1String(kEmployeeColumns)),
                            {UserIds::key(typedId)});
    if (!found)
        return std::nullopt;
    CopiedEmployee e;
    for (const QSqlRecord& r : *found) {
        // Two IDs that differ only in case: the one typed exactly wins.
        if (!e.userId.isEmpty() && r.value(1).toString() != typedId)
            continue;
        e.id = r.value(0).toLongLong();
        e.userId = r.value(1).toString();
        e.feedback = Feedback::fromRecord(r, 4);
        e.displayText = e.feedback.displayText;
        if (e.userId == typedId)
            break;
    }
    return e;
}

// Returns days first to last inclusive, compared as ISO text. The join matches the stored ID
// exactly, so without that exact form the names come back empty while the records still show.
std::optional<QList<SelfService::Record>> PunchJournal::records(const QString& storedId, const QDate& first,
                                                                 const QDate& last)
{
    const auto found = rows(QStringLiteral("SELECT r.ClockedIn, r.ClockedOut, r.RowDate, e.FirstName, e.LastName FROM records "
                                           "r LEFT JOIN employees e ON e.UserIDLogin = ? WHERE r.UserKey = ? AND r.RowDate "
                                           ">= ? AND r.RowDate <= ? ORDER BY r.RowDate, r.ClockedIn"),
                            {storedId, UserIds::key(storedId), first.toString(Qt::ISODate), last.toString(Qt::ISODate)});
    if (!found)
        return std::nullopt;
    QList<SelfService::Record> out;
    for (const QSqlRecord& r : *found)
        out.append({instantOf(r.value(0)), instantOf(r.value(1)), QDate::fromString(r.value(2).toString(), Qt::ISODate),
                    r.value(3).toString(), r.value(4).toString()});
    return out;
}

// Returns the default OpenState both when the key has no row and when the file cannot be read.
OpenState PunchJournal::openState(const QString& key)
{
    const auto found = rows(QStringLiteral("SELECT Work, OnBreak FROM openrecords WHERE UserKey = ?"), {key});
    if (!found || found->isEmpty())
        return {};
    return {found->first().value(0).toInt() != 0, found->first().value(1).toInt() != 0};
}

// Writes one state in its own transaction, flushed later.
bool PunchJournal::setOpenState(const QString& key, const OpenState& state)
{
    return transaction(Flush::Later, [&] { return writeOpenState(key, state); });
}

// Returns a default ServerContact when none is saved or the file cannot be read.
ServerContact PunchJournal::contact()
{
    const auto found = rows(QStringLiteral("SELECT ServerTime, StationTime, MonotonicMs, BootId FROM contact"));
    if (!found || found->isEmpty())
        return {};
    const QSqlRecord& r = found->first();
    return {instantOf(r.value(0)), instantOf(r.value(1)), r.value(2).toLongLong(), r.value(3).toString()};
}

// Deleting before inserting keeps the table at a single row.
bool PunchJournal::saveContact(const ServerContact& contact)
{
    return transaction(Flush::Later, [&] {
        return exec(QStringLiteral("DELETE FROM contact"))
               && exec(QStringLiteral("INSERT INTO contact (ServerTime, StationTime, MonotonicMs, BootId) VALUES (?, ?, ?, ?)"),
                       {instantText(contact.serverTime), instantText(contact.stationTime), contact.monotonicMs,
                        contact.bootId});
    });
}
