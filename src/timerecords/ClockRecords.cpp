#include "timerecords/ClockRecords.h"

#include "core/DateText.h"
#include "data/Database.h"
#include "data/UserIds.h"
#include "timerecords/LocalTime.h"

#include <QSqlRecord>

namespace {
const QString kSep = QStringLiteral(" -- ");

// Whole minutes worked, null while the record is open.
QVariant totalOf(const QDateTime& in, const QDateTime& out)
{
    if (!in.isValid() || !out.isValid())
        return QVariant(QMetaType(QMetaType::Int));
    return static_cast<int>(DateText::minuteBoundaries(in, out));
}

QVariant kindValue(const QString& kind)
{
    return kind.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(kind);
}

CorrectionsLog::RecordState stateOf(const TimeEntry& e, const QDateTime& out, const QString& kind)
{
    return {e.workDate, e.clockedIn, out, kind};
}
}  // namespace

QString ClockRecords::Employee::entryText() const
{
    return lastName + QStringLiteral(", ") + firstName + QStringLiteral("  -  ") + userId;
}

QString ClockRecords::Record::entryText() const
{
    return DateText::shortDate(rowDate) + kSep + DateText::general(clockedIn) + kSep + DateText::general(clockedOut);
}

ClockRecords::ClockRecords(Database& db, QString admin) : m_db(db), m_admin(std::move(admin)) {}

bool ClockRecords::forEachEmployee(const std::function<void(const Employee&)>& each)
{
    const bool ok = m_db.forEachRow(
        QStringLiteral("SELECT FirstName, LastName, ID, UserIDLogin FROM usertable ORDER BY LastName ASC, ID ASC"), {},
        [&each](const QSqlRecord& r) {
            each({r.value(2).toLongLong(), r.value(0).toString(), r.value(1).toString(), r.value(3).toString()});
        });
    if (!ok)
        m_lastError = m_db.lastError();
    return ok;
}

std::optional<QList<ClockRecords::Employee>> ClockRecords::employees()
{
    QList<Employee> all;
    if (!forEachEmployee([&all](const Employee& e) { all.append(e); }))
        return std::nullopt;
    return all;
}

bool ClockRecords::forEachRecord(const QString& userId, const std::function<void(const Record&)>& each)
{
    const bool ok = m_db.forEachRow(
        QStringLiteral("SELECT ID, RowDate, ClockedIn, ClockedOut, MiscData FROM clocktable WHERE UserKey = ? "
                       "ORDER BY ID DESC"),
        {UserIds::key(userId)}, [&each](const QSqlRecord& r) {
            each({r.value(0).toLongLong(), Database::toDay(r.value(1)), Database::toInstant(r.value(2)),
                  Database::toInstant(r.value(3)), r.value(4).toString()});
        });
    if (!ok)
        m_lastError = m_db.lastError();
    return ok;
}

std::optional<QList<ClockRecords::Record>> ClockRecords::records(const QString& userId)
{
    QList<Record> all;
    if (!forEachRecord(userId, [&all](const Record& r) { all.append(r); }))
        return std::nullopt;
    return all;
}

CorrectionsLog::Entry ClockRecords::logEntry(CorrectionsLog::Action action, const QDateTime& now) const
{
    CorrectionsLog::Entry e;
    e.when = now;
    e.admin = m_admin;
    e.action = action;
    return e;
}

bool ClockRecords::finish(bool ok)
{
    if (ok && m_db.commit())
        return true;
    m_lastError = m_db.lastError();
    m_db.rollback();
    return false;
}

std::optional<CorrectionsLog::RecordState> ClockRecords::stored(qint64 id, QString* userId)
{
    const auto rows = m_db.rows(
        QStringLiteral("SELECT RowDate, ClockedIn, ClockedOut, MiscData, UserIDLogin FROM clocktable WHERE ID = ?"), {id});
    if (!rows)
        return std::nullopt;
    if (rows->isEmpty()) {
        m_db.fail(QStringLiteral("The record was deleted meanwhile."));
        return std::nullopt;
    }
    const QSqlRecord& r = rows->first();
    *userId = r.value(4).toString();
    return CorrectionsLog::RecordState{Database::toDay(r.value(0)), Database::toInstant(r.value(1)),
                                       Database::toInstant(r.value(2)), r.value(3).toString()};
}

std::optional<qint64> ClockRecords::insert(const QString& userId, const TimeEntry& entry, const QString& kind,
                                           const QDateTime& now)
{
    if (!m_db.beginWrite()) {
        m_lastError = m_db.lastError();
        return std::nullopt;
    }
    const auto id = m_db.scalar(QStringLiteral("INSERT INTO clocktable (RowDate, ClockedIn, ClockedOut, TotalClock, "
                                               "UserIDLogin, UserKey, MiscData) VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING ID"),
                                {m_db.day(entry.workDate), m_db.instant(entry.clockedIn), m_db.instant(entry.clockedOut),
                                 totalOf(entry.clockedIn, entry.clockedOut), userId, UserIds::key(userId),
                                 kindValue(kind)});
    const bool ok = id && id->isValid();
    CorrectionsLog::Entry log = logEntry(CorrectionsLog::Action::Insert, now);
    if (ok) {
        log.recordId = id->toLongLong();
        log.userId = userId;
        log.after = stateOf(entry, entry.clockedOut, kind);
    }
    if (!finish(ok && CorrectionsLog(m_db).write(log)))
        return std::nullopt;
    return log.recordId;
}

bool ClockRecords::update(qint64 id, const TimeEntry& entry, const QDateTime& now)
{
    if (!m_db.beginWrite())
        return finish(false);
    QString userId;
    const auto before = stored(id, &userId);
    if (!before)
        return finish(false);
    const QDateTime out = entry.clockedOut.isValid() ? entry.clockedOut : before->clockedOut;
    // A kept clock-out is checked against the new clock-in like a typed one.
    if (out.isValid()) {
        if (const QString wrong = TimeEntry::spanMessage(entry.clockedIn, out); !wrong.isEmpty()) {
            m_db.fail(wrong);
            return finish(false);
        }
    }
    const bool ok = m_db.run(
        QStringLiteral("UPDATE clocktable SET RowDate = ?, ClockedIn = ?, ClockedOut = ?, TotalClock = ? WHERE ID = ?"),
        {m_db.day(entry.workDate), m_db.instant(entry.clockedIn), m_db.instant(out), totalOf(entry.clockedIn, out), id});
    CorrectionsLog::Entry log = logEntry(CorrectionsLog::Action::Update, now);
    log.recordId = id;
    log.userId = userId;
    log.before = before;
    log.after = stateOf(entry, out, before->kind);
    return finish(ok && CorrectionsLog(m_db).write(log));
}

bool ClockRecords::remove(qint64 id, const QDateTime& now)
{
    if (!m_db.beginWrite())
        return finish(false);
    QString userId;
    const auto before = stored(id, &userId);
    if (!before)
        return finish(false);
    CorrectionsLog::Entry log = logEntry(CorrectionsLog::Action::Delete, now);
    log.recordId = id;
    log.userId = userId;
    log.before = before;
    return finish(m_db.run(QStringLiteral("DELETE FROM clocktable WHERE ID = ?"), {id}) && CorrectionsLog(m_db).write(log));
}

std::optional<int> ClockRecords::purge(const QDate& today, const QDateTime& now)
{
    const QDate before = purgeBefore(today);
    if (!m_db.beginWrite()) {
        finish(false);
        return std::nullopt;
    }
    // Each removed record is logged with its values, as a delete is, so that a purge can be audited and
    // undone by hand; read whole before anything is written.
    QList<CorrectionsLog::Entry> removed;
    bool ok = m_db.forEachRow(
        QStringLiteral("SELECT ID, RowDate, ClockedIn, ClockedOut, MiscData, UserIDLogin FROM clocktable WHERE RowDate < ? "
                       "ORDER BY ID"),
        {m_db.day(before)}, [&](const SqlRow& r) {
            CorrectionsLog::Entry e = logEntry(CorrectionsLog::Action::Purge, now);
            e.recordId = r.value(0).toLongLong();
            e.userId = r.value(5).toString();
            e.before = CorrectionsLog::RecordState{Database::toDay(r.value(1)), Database::toInstant(r.value(2)),
                                                   Database::toInstant(r.value(3)), r.value(4).toString()};
            e.cutOff = before;
            e.rowsRemoved = 1;
            removed.append(e);
        });
    CorrectionsLog log(m_db);
    for (qsizetype i = 0; ok && i < removed.size(); ++i)
        ok = log.write(removed[i]);
    ok = ok && m_db.run(QStringLiteral("DELETE FROM clocktable WHERE RowDate < ?"), {m_db.day(before)});
    CorrectionsLog::Entry summary = logEntry(CorrectionsLog::Action::Purge, now);
    summary.cutOff = before;
    summary.rowsRemoved = ok ? m_db.rowsAffected() : 0;
    ok = ok && log.write(summary);
    if (!finish(ok))
        return std::nullopt;
    return summary.rowsRemoved;
}
