#include "station/PunchClock.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "data/Database.h"
#include "data/StoredPassword.h"

namespace {
bool isBreak(PunchKind kind)
{
    return kind == PunchKind::BreakOut || kind == PunchKind::BreakIn;
}

QString tableOf(PunchKind kind)
{
    return isBreak(kind) ? QStringLiteral("BreakTable") : QStringLiteral("clocktable");
}

bool opens(PunchKind kind)
{
    return kind == PunchKind::ClockIn || kind == PunchKind::BreakOut;
}
}  // namespace

PunchClock::PunchClock(Database& db, Clock& clock) : m_db(db), m_clock(clock) {}

PunchOutcome PunchClock::failed(bool inTransaction)
{
    m_lastError = m_db.lastError();
    bool ok = false;
    const int code = m_db.lastNativeCode().toInt(&ok);
    m_lastErrorNumber = ok ? code : -1;
    if (inTransaction)
        m_db.rollback();
    return {};
}

std::optional<bool> PunchClock::passwordMatches(const QString& userId, const QString& password)
{
    return storedPasswordMatches(
        m_db, QStringLiteral("SELECT ID, Passwordf FROM usertable WHERE UserIDLogin = ? AND Disabled = 0"), {userId},
        password);
}

std::optional<int> PunchClock::openCount(const QString& userId, bool breaks)
{
    const QString sql = breaks
        ? QStringLiteral("SELECT count(*) FROM BreakTable WHERE UserIDLogin = ? AND ClockedOut IS NULL")
        : QStringLiteral("SELECT count(*) FROM clocktable WHERE UserIDLogin = ? AND ClockedOut IS NULL");
    const auto value = m_db.scalar(sql, {userId});
    if (!value)
        return std::nullopt;
    return value->toInt();
}

std::optional<PunchResult> PunchClock::refusal(PunchKind kind, const QString& userId)
{
    if (kind != PunchKind::BreakIn) {
        const auto work = openCount(userId, false);
        if (!work)
            return std::nullopt;
        if (kind == PunchKind::ClockIn && *work != 0)
            return PunchResult::AlreadyIn;
        if (kind != PunchKind::ClockIn && *work < 1)
            return PunchResult::NotIn;
        // Clocking in or out does not depend on breaks.
        if (kind == PunchKind::ClockIn || kind == PunchKind::ClockOut)
            return PunchResult::Done;
    }
    const auto onBreak = openCount(userId, true);
    if (!onBreak)
        return std::nullopt;
    if (kind == PunchKind::BreakOut && *onBreak != 0)
        return PunchResult::AlreadyOnBreak;
    if (kind == PunchKind::BreakIn && *onBreak < 1)
        return PunchResult::NotOnBreak;
    return PunchResult::Done;
}

PunchResult PunchClock::check(PunchKind kind, const QString& userId)
{
    const auto found =
        m_db.scalar(QStringLiteral("SELECT count(*) FROM usertable WHERE UserIDLogin = ? AND Disabled = 0"), {userId});
    if (!found)
        return failed(false).result;
    if (found->toInt() < 1)
        return PunchResult::NotFound;
    const auto result = refusal(kind, userId);
    return result ? *result : failed(false).result;
}

bool PunchClock::closeAndTotal(const QString& table, const QString& userId, const QString& note,
                               const QDateTime& now)
{
    if (!m_db.run(QStringLiteral("UPDATE %1 SET ClockedOut = ?, NoteDataOut = ? WHERE UserIDLogin = ? AND ClockedOut IS NULL")
                      .arg(table),
                  {m_db.instant(now), note, userId}))
        return false;
    // Every closed record still without a total, also those closed elsewhere.
    QSqlQuery* q = m_db.exec(
        QStringLiteral("SELECT ID, ClockedIn, ClockedOut FROM %1 WHERE UserIDLogin = ? AND ClockedOut IS NOT NULL "
                       "AND TotalClock IS NULL")
            .arg(table),
        {userId});
    if (!q)
        return false;
    QList<std::pair<QVariant, qint64>> totals;
    while (q->next()) {
        const QDateTime in = Database::toInstant(q->value(1));
        const QDateTime out = Database::toInstant(q->value(2));
        if (in.isValid() && out.isValid())
            totals.append({q->value(0), DateText::minuteBoundaries(in, out)});
    }
    q->finish();
    const QString update = QStringLiteral("UPDATE %1 SET TotalClock = ? WHERE ID = ?").arg(table);
    for (const auto& [id, minutes] : totals)
        if (!m_db.run(update, {static_cast<int>(minutes), id}))
            return false;
    return true;
}

PunchOutcome PunchClock::punch(PunchKind kind, const QString& userId, const QString& note)
{
    if (!m_db.beginWrite())
        return failed(false);
    // On the server the employee's row is the lock; the embedded file is locked by BEGIN IMMEDIATE.
    const QString employee = m_db.engine() == Engine::Postgres
        ? QStringLiteral("SELECT DisplayText FROM usertable WHERE UserIDLogin = ? AND Disabled = 0 FOR UPDATE")
        : QStringLiteral("SELECT DisplayText FROM usertable WHERE UserIDLogin = ? AND Disabled = 0");
    QSqlQuery* q = m_db.exec(employee, {userId});
    if (!q)
        return failed(true);
    PunchOutcome outcome;
    bool found = false;
    while (q->next()) {
        if (!found)
            outcome.displayText = q->value(0).toString();
        found = true;
    }
    q->finish();
    if (!found) {
        m_db.rollback();
        outcome.result = PunchResult::NotFound;
        return outcome;
    }
    const auto result = refusal(kind, userId);
    if (!result)
        return failed(true);
    if (*result != PunchResult::Done) {
        m_db.rollback();
        outcome.result = *result;
        return outcome;
    }
    const QDateTime now = m_clock.now();
    const QString table = tableOf(kind);
    const bool written = opens(kind)
        ? m_db.run(QStringLiteral("INSERT INTO %1 (ClockedIn, RowDate, UserIDLogin, NoteData) VALUES (?, ?, ?, ?)")
                       .arg(table),
                   {m_db.instant(now), m_db.day(now.date()), userId, note})
        : closeAndTotal(table, userId, note, now);
    if (!written || !m_db.commit())
        return failed(true);
    outcome.result = PunchResult::Done;
    outcome.when = now;
    return outcome;
}

PunchOutcome PunchClock::run(PunchKind kind, const QString& userId, const std::optional<QString>& password,
                             const QString& note, const std::function<ScanResult()>& scan)
{
    PunchOutcome outcome;
    if (password) {
        const auto matches = passwordMatches(userId, *password);
        if (!matches)
            return failed(false);
        if (!*matches) {
            outcome.result = PunchResult::NotFound;
            return outcome;
        }
    }
    if (scan) {
        const PunchResult ready = check(kind, userId);
        if (ready != PunchResult::Done) {
            outcome.result = ready;
            return outcome;
        }
        const ScanResult scanned = scan();
        if (scanned == ScanResult::NotStarted) {
            m_lastError = QStringLiteral("The finger print scanner program could not be started.");
            m_lastErrorNumber = 53;  // file not found
            return outcome;
        }
        if (scanned != ScanResult::Matched) {
            outcome.result = PunchResult::FingerprintFailed;
            return outcome;
        }
    }
    return punch(kind, userId, note);
}
