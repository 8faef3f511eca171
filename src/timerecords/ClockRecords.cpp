/*
 * Reads employees and their clock records for the time entry editor, and inserts, updates, deletes
 * and purges rows of clocktable. Each change opens a write transaction and uses open to refuse any
 * touched work date inside a closed pay period; insert and update also use fits to refuse future
 * worked time and overlaps. The row is then written with TotalClock recomputed by totalOf, and a
 * corrections log entry goes into the same transaction. finish commits only when every step
 * succeeded; otherwise it keeps the error for lastError() and rolls back. purge repeats this per
 * batch, bounded by nextPurgeBatch, then logs one summary.
 */
#include "timerecords/ClockRecords.h"

#include "core/DateText.h"
#include "data/ClosedPeriods.h"
#include "data/Database.h"
#include "data/TextRows.h"
#include "data/UserIds.h"
#include "timerecords/LocalTime.h"

#include <QSqlRecord>
#include <QElapsedTimer>
#include <QThread>

namespace {
const QString kSep = QStringLiteral(" -- ");

// Whole minutes worked, null while the record is open.
QVariant totalOf(const QDateTime& in, const QDateTime& out)
{
    // A typed null Int is bound so that TotalClock is stored as SQL NULL, not 0, while either time
    // is missing.
    if (!in.isValid() || !out.isValid())
        return QVariant(QMetaType(QMetaType::Int));
    return static_cast<int>(DateText::minuteBoundaries(in, out));
}

QVariant kindValue(const QString& kind)
{
    // Work records store NULL in MiscData; vacation and sick records store their kind text.
    return kind.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(kind);
}

QString hoursText(int minutes)
{
    // Example: 485 minutes gives 485 / 60 = 8 and 485 % 60 = 5, padded to two digits, so the
    // result is "8:05".
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// The clock-out is passed separately so that update can log the clock-out it kept from the stored
// row rather than the entry's empty one.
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
    // An open record has an empty clock-out, so its text ends with the separator.
    return workDate + kSep + clockedIn + kSep + clockedOut;
}

ClockRecords::ClockRecords(Database& db, QString admin) : m_db(db), m_admin(std::move(admin)) {}

bool ClockRecords::forEachEmployee(const std::function<void(const Employee&)>& each)
{
    const bool ok = m_db.forEachRow(
        QStringLiteral("SELECT FirstName, LastName, ID, UserIDLogin FROM usertable ORDER BY LastName ASC, ID ASC"), {},
        [&each](const QSqlRecord& r) {
            // Columns are read by position (0 FirstName, 1 LastName, 2 ID, 3 UserIDLogin) and
            // placed into Employee's field order: id, first name, last name, user ID.
            each({r.value(2).toLongLong(), r.value(0).toString(), r.value(1).toString(), r.value(3).toString()});
        });
    // The database error is copied so that callers can read it through lastError() after this
    // returns false.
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
    // Read as the engine's text and written by one DateTexts: an employee may have years of records.
    DateTexts texts;
    // A NULL clock column, or one that epochSeconds cannot read, becomes an empty string rather
    // than a time.
    const auto instant = [&texts](const TextRow& r, int column) {
        const auto secs = r.isNull(column) ? std::nullopt : TextRows::epochSeconds(r.text(column));
        return secs ? texts.general(*secs) : QString();
    };
    // Rows are matched on UserKey, the value UserIds::key derives from the ID, and not on the
    // stored login text.
    const bool ok = m_db.forEachText(
        QStringLiteral("SELECT ID, RowDate, ClockedIn, ClockedOut, MiscData, TotalClock FROM clocktable "
                       "WHERE UserKey = ? ORDER BY ID DESC"),
        {UserIds::key(userId)}, [&](const TextRow& r) {
            // Column 1 is read as a Julian day; column 4 (MiscData) becomes the kind; column 5
            // holds TotalClock minutes, which hoursText turns into "h:mm", or an empty string when
            // NULL.
            const auto day = r.isNull(1) ? std::nullopt : TextRows::julianDay(r.text(1));
            each({r.text(0).toLongLong(), day ? texts.shortDate(QDate::fromJulianDay(*day)) : QString(),
                  instant(r, 2), instant(r, 3), QString::fromUtf8(r.text(4)),
                  r.isNull(5) ? QString() : hoursText(r.text(5).toInt())});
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

// Only the fields every action shares are filled here; each caller adds the record ID, the user
// and the before or after states.
CorrectionsLog::Entry ClockRecords::logEntry(CorrectionsLog::Action action, const QDateTime& now) const
{
    CorrectionsLog::Entry e;
    e.when = now;
    e.admin = m_admin;
    e.action = action;
    return e;
}

// The lock is taken before any day is checked, so the closed periods cannot change between the
// check and the write. Covering id 0 means no closed period covers the day, and nullopt means the
// read failed. A day passed twice is simply checked twice.
bool ClockRecords::open(const QList<QDate>& days)
{
    // Records of a closed pay period stay as they were paid.
    if (!ClosedPeriods::lockForChange(m_db))
        return false;
    for (const QDate& day : days) {
        const auto closed = ClosedPeriods::covering(m_db, day);
        if (!closed)
            return false;
        if (closed->id != 0)
            return m_db.fail(ClosedPeriods::refusal(*closed));
    }
    return true;
}

bool ClockRecords::fits(const QString& userId, const QDateTime& in, const QDateTime& out, const QString& kind,
                        const QDateTime& now, qint64 self)
{
    // Days off may be entered ahead; worked time cannot have happened yet.
    const QDateTime end = out.isValid() ? out : in;
    // Only worked time (empty kind) is refused here. The end is the clock-out, or the clock-in for
    // an open record.
    if (kind.isEmpty() && end > now)
        return m_db.fail(QStringLiteral("The record would end at %1, which is still to come. Enter times that "
                                        "have passed.")
                             .arg(DateText::general(end)));
    // An open record runs until now: it meets every later record that starts before now.
    const QDateTime until = out.isValid() ? out : now.addYears(100);
    // This finds another record of the same employee (self excluded) that starts before `until`
    // and ends after `in`. A stored open record has a NULL clock-out and counts only when the flag
    // is 1, that is, when the new record starts before now. Example: a new 9:00–17:00 record meets
    // a stored record open since 8:00, because 8:00 < 17:00. Sorting by ClockedIn with LIMIT 1
    // reports the earliest conflict.
    const auto rows = m_db.rows(
        QStringLiteral("SELECT ID, ClockedIn, ClockedOut FROM clocktable WHERE UserKey = ? AND ID <> ? "
                       "AND ClockedIn < ? AND (ClockedOut > ? OR (ClockedOut IS NULL AND ? = 1)) "
                       "ORDER BY ClockedIn LIMIT 1"),
        {UserIds::key(userId), self, m_db.instant(until), m_db.instant(in), in < now ? 1 : 0});
    if (!rows)
        return false;
    if (rows->isEmpty())
        return true;
    const QSqlRecord& r = rows->first();
    // A NULL clock-out gives an invalid QDateTime, which selects the "not clocked out yet"
    // wording.
    const QDateTime otherOut = Database::toInstant(r.value(2));
    return m_db.fail(QStringLiteral("These times overlap another record of %1: clocked in %2, %3. Change the "
                                    "times, or correct that record first.")
                         .arg(userId, DateText::general(Database::toInstant(r.value(1))),
                              otherOut.isValid() ? QStringLiteral("clocked out %1").arg(DateText::general(otherOut))
                                                 : QStringLiteral("not clocked out yet")));
}

// The error is copied before the rollback runs. Both a false `ok` and a failed commit end in a
// rollback and a false result.
bool ClockRecords::finish(bool ok)
{
    if (ok && m_db.commit())
        return true;
    m_lastError = m_db.lastError();
    m_db.rollback();
    return false;
}

// Reads the row inside the caller's transaction, so the logged "before" state is the one the
// change replaces. Zero rows means another session removed it after the list was read. userId must
// point to a string.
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
    // No transaction was started, so there is nothing to roll back and finish is not called.
    if (!m_db.beginWrite()) {
        m_lastError = m_db.lastError();
        return std::nullopt;
    }
    // Self is passed as 0, so no stored record is excluded from the overlap check.
    if (!open({entry.workDate}) || !fits(userId, entry.clockedIn, entry.clockedOut, kind, now, 0)) {
        finish(false);
        return std::nullopt;
    }
    // RETURNING ID yields the new record's ID from the same statement.
    const auto id = m_db.scalar(QStringLiteral("INSERT INTO clocktable (RowDate, ClockedIn, ClockedOut, TotalClock, "
                                               "UserIDLogin, UserKey, MiscData) VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING ID"),
                                {m_db.day(entry.workDate), m_db.instant(entry.clockedIn), m_db.instant(entry.clockedOut),
                                 totalOf(entry.clockedIn, entry.clockedOut), userId, UserIds::key(userId),
                                 kindValue(kind)});
    // The database keeps one open record per employee.
    if (!id && m_db.lastErrorWasUniqueViolation())
        m_db.fail(QStringLiteral("%1 already has a record without a clock-out. Enter its clock-out before adding "
                                 "another record without one.")
                      .arg(userId));
    // ok needs both a successful statement and a non-null ID. On failure the log is never written,
    // because && stops first, and finish rolls back.
    const bool ok = id && id->isValid();
    CorrectionsLog::Entry log = logEntry(CorrectionsLog::Action::Insert, now);
    if (ok) {
        log.recordId = id->toLongLong();
        log.userId = userId;
        log.after = stateOf(entry, entry.clockedOut, kind);
    }
    // The record and its log row commit or roll back together.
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
    // Both the stored and the new work date must be open, so a record can be moved neither out of
    // nor into a closed period.
    if (!before || !open({before->rowDate, entry.workDate}))
        return finish(false);
    // Example: an entry with clock-in 8:00 and no clock-out keeps a stored clock-out of 16:30. The
    // span and TotalClock are then worked out from 8:00 to 16:30.
    const QDateTime out = entry.clockedOut.isValid() ? entry.clockedOut : before->clockedOut;
    // A kept clock-out is checked against the new clock-in like a typed one.
    if (out.isValid()) {
        if (const QString wrong = TimeEntry::spanMessage(entry.clockedIn, out); !wrong.isEmpty()) {
            m_db.fail(wrong);
            return finish(false);
        }
    }
    // The stored kind is used, so an update never changes a record's kind. Passing the record's
    // own ID keeps it from overlapping itself.
    if (!fits(userId, entry.clockedIn, out, before->kind, now, id))
        return finish(false);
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
    if (!before || !open({before->rowDate}))
        return finish(false);
    // A delete logs only the before state; it has no after state.
    CorrectionsLog::Entry log = logEntry(CorrectionsLog::Action::Delete, now);
    log.recordId = id;
    log.userId = userId;
    log.before = before;
    return finish(m_db.run(QStringLiteral("DELETE FROM clocktable WHERE ID = ?"), {id}) && CorrectionsLog(m_db).write(log));
}

QString ClockRecords::keptRefusal(const QDate& keptFrom, int years)
{
    return QStringLiteral("Records are kept for %1 years: only records dated before %2 can be removed. To remove "
                          "later ones, lower \"Keep records for\" in the main menu first.")
        .arg(years)
        .arg(DateText::shortDate(keptFrom));
}

// Batches commit one by one. A failure after some batches returns nullopt and leaves those earlier
// batches removed and logged, with no summary written.
std::optional<int> ClockRecords::purge(const QDate& before, const QDateTime& now, int batch)
{
    CorrectionsLog log(m_db);
    int removed = 0;
    // In batches, oldest work dates first, each logged and removed in a transaction of its own: a station
    // clocking meanwhile waits for one batch at most, not for the years. A batch starts at about `batch`
    // records and then takes as many as fit in about kPurgeBatchMs on this database.
    QElapsedTimer took;
    for (;;) {
        took.start();
        // The timer also covers the reads in nextPurgeBatch and the write, so the batch size
        // tracks the whole round.
        const auto upTo = nextPurgeBatch(before, batch);
        if (!upTo) {
            m_lastError = m_db.lastError();
            return std::nullopt;
        }
        // An invalid date means no record dated before `before` is left.
        if (!upTo->isValid())
            break;
        if (!m_db.beginWrite()) {
            finish(false);
            return std::nullopt;
        }
        // Each removed record is logged with its values, as a delete is, so that a purge can be audited
        // and undone by hand.
        const auto rows = log.removePurged(now, m_admin, before, *upTo);
        if (!finish(rows.has_value()))
            return std::nullopt;
        removed += *rows;
        // Example: 1000 records done in 30 ms (under 50) gives 2000 next time, up to 50000. A
        // batch over 200 ms halves the size, never below 1.
        if (took.elapsed() < kPurgeBatchMs / 2)
            batch = std::min(batch * 2, kPurgeBatchMost);
        else if (took.elapsed() > kPurgeBatchMs * 2)
            batch = std::max(batch / 2, 1);
        // Stations waiting for the embedded file's lock try again every few milliseconds: a pause lets them in.
        if (m_db.engine() == Engine::Sqlite)
            QThread::msleep(kPurgePauseMs);
    }
    // The summary gets its own transaction after the last batch. It is written even when nothing
    // was removed, with rowsRemoved 0.
    if (!m_db.beginWrite()) {
        finish(false);
        return std::nullopt;
    }
    CorrectionsLog::Entry summary = logEntry(CorrectionsLog::Action::Purge, now);
    summary.cutOff = before;
    summary.rowsRemoved = removed;
    if (!finish(log.write(summary)))
        return std::nullopt;
    return removed;
}

std::optional<QDate> ClockRecords::nextPurgeBatch(const QDate& before, int batch)
{
    // The work date of the record `batch` places on; the batch takes the dates before it, or that one
    // date alone when it holds more.
    const auto oldest = m_db.scalar(QStringLiteral("SELECT min(RowDate) FROM clocktable WHERE RowDate < ?"),
                                    {m_db.day(before)});
    // A NULL minimum means no records remain, and the empty QDate tells purge to stop.
    if (!oldest)
        return std::nullopt;
    if (oldest->isNull())
        return QDate();
    const auto next = m_db.scalar(
        QStringLiteral("SELECT RowDate FROM clocktable WHERE RowDate < ? ORDER BY RowDate LIMIT 1 OFFSET %1")
            .arg(batch),
        {m_db.day(before)});
    if (!next)
        return std::nullopt;
    const QDate first = Database::toDay(*oldest);
    const QDate bound = next->isNull() ? before : Database::toDay(*next);
    // Example with batch 1000 and oldest day D. If the record at offset 1000 falls on D+40, the
    // bound is D+40. If all 3000 remaining records are on D, that offset also gives D, so max
    // raises the bound to D+1 and takes the whole day. If fewer than 1001 records remain, the
    // bound is `before`. min keeps the bound from ever passing `before`.
    return std::min(before, std::max(bound, first.addDays(1)));
}
