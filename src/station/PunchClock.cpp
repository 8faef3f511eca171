#include "station/PunchClock.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "data/Database.h"
#include "data/StoredPassword.h"
#include "data/PunchReceipts.h"
#include "data/UserIds.h"
#include "station/OfflinePunches.h"

#include <QElapsedTimer>

namespace {
using PunchStatements::isBreak;
using PunchStatements::opens;
using PunchStatements::tableOf;

// The refusal of a punch that wrote nothing although its employee was found.
PunchResult refusalOf(PunchKind kind, bool workOpen)
{
    switch (kind) {
    case PunchKind::ClockIn: return PunchResult::AlreadyIn;
    case PunchKind::ClockOut: return PunchResult::NotIn;
    case PunchKind::BreakOut: return workOpen ? PunchResult::AlreadyOnBreak : PunchResult::NotIn;
    case PunchKind::BreakIn: return PunchResult::NotOnBreak;
    }
    return PunchResult::Failed;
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

std::optional<PunchClock::Employee> PunchClock::employee(const QString& typedId, bool lock)
{
    // On the server the employee's row is the lock; the embedded file is locked by BEGIN IMMEDIATE.
    const QString sql = lock && m_db.engine() == Engine::Postgres
        ? QStringLiteral("SELECT UserIDLogin, DisplayText FROM usertable WHERE UserKey = ? AND Disabled = 0 FOR UPDATE")
        : QStringLiteral("SELECT UserIDLogin, DisplayText FROM usertable WHERE UserKey = ? AND Disabled = 0");
    const auto rows = m_db.rows(sql, {UserIds::key(typedId)});
    if (!rows)
        return std::nullopt;
    Employee found;
    for (const QSqlRecord& r : *rows) {
        // Two IDs that differ only in case: the one typed exactly wins.
        const QString stored = r.value(0).toString();
        if (found.userId.isEmpty() || stored == typedId)
            found = {stored, r.value(1).toString()};
    }
    return found;
}

std::optional<bool> PunchClock::passwordMatches(const QString& userId, const QString& password)
{
    const auto found = employee(userId, false);
    if (!found)
        return std::nullopt;
    if (found->userId.isEmpty())
        return false;
    QString hash;
    const auto matches = storedPasswordMatches(m_db, QStringLiteral("UserIDLogin = ? AND Disabled = 0"), {found->userId},
                                               password, &hash);
    if (matches && *matches && m_offline)
        m_offline->passwordChecked(found->userId, hash);
    return matches;
}

std::optional<int> PunchClock::openCount(const QString& storedId, bool breaks)
{
    const QString sql = breaks
        ? QStringLiteral("SELECT count(*) FROM BreakTable WHERE UserKey = ? AND ClockedOut IS NULL")
        : QStringLiteral("SELECT count(*) FROM clocktable WHERE UserKey = ? AND ClockedOut IS NULL");
    const auto value = m_db.scalar(sql, {UserIds::key(storedId)});
    if (!value)
        return std::nullopt;
    return value->toInt();
}

std::optional<PunchKind> PunchClock::oneButtonKind(const QString& userId)
{
    const auto byJournal = [&]() -> std::optional<PunchKind> {
        const PunchResult in = offlineCheck(PunchKind::ClockIn, userId);
        if (in == PunchResult::Failed)
            return std::nullopt;
        return in == PunchResult::AlreadyIn ? PunchKind::ClockOut : PunchKind::ClockIn;
    };
    if (journalDecides())
        return byJournal();
    const auto found = employee(userId, false);
    // Nobody found: clocking in meets the "not found" refusal.
    const auto open = found ? (found->userId.isEmpty() ? std::optional(0) : openCount(found->userId, false))
                            : std::nullopt;
    if (!open) {
        failed(false);
        return wentAway() ? byJournal() : std::nullopt;
    }
    return *open == 0 ? PunchKind::ClockIn : PunchKind::ClockOut;
}

std::optional<PunchResult> PunchClock::refusal(PunchKind kind, const QString& storedId)
{
    if (kind != PunchKind::BreakIn) {
        const auto work = openCount(storedId, false);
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
    const auto onBreak = openCount(storedId, true);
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
    if (journalDecides())
        return offlineCheck(kind, userId);
    const auto found = employee(userId, false);
    if (found && found->userId.isEmpty())
        return PunchResult::NotFound;
    const auto result = found ? refusal(kind, found->userId) : std::nullopt;
    if (result)
        return *result;
    failed(false);
    return wentAway() ? offlineCheck(kind, userId) : PunchResult::Failed;
}

bool PunchClock::closeAndTotal(const QString& table, const QString& userId, const QString& note,
                               const QDateTime& now)
{
    const QString key = UserIds::key(userId);
    if (!m_db.run(QStringLiteral("UPDATE %1 SET ClockedOut = ?, NoteDataOut = ? WHERE UserKey = ? AND ClockedOut IS NULL")
                      .arg(table),
                  {m_db.instant(now), note, key}))
        return false;
    // Every closed record still without a total, also those closed elsewhere.
    const auto closed = m_db.rows(
        QStringLiteral("SELECT ID, ClockedIn, ClockedOut FROM %1 WHERE UserKey = ? AND ClockedOut IS NOT NULL "
                       "AND TotalClock IS NULL")
            .arg(table),
        {key});
    if (!closed)
        return false;
    QList<std::pair<QVariant, qint64>> totals;
    for (const QSqlRecord& r : *closed) {
        const QDateTime in = Database::toInstant(r.value(1));
        const QDateTime out = Database::toInstant(r.value(2));
        if (in.isValid() && out.isValid())
            totals.append({r.value(0), DateText::minuteBoundaries(in, out)});
    }
    const QString update = QStringLiteral("UPDATE %1 SET TotalClock = ? WHERE ID = ?").arg(table);
    for (const auto& [id, minutes] : totals)
        if (!m_db.run(update, {static_cast<int>(minutes), id}))
            return false;
    return true;
}

PunchOutcome PunchClock::punch(PunchKind kind, const QString& userId, const QString& note, bool checked)
{
    if (m_db.engine() == Engine::Postgres && !m_noReceipts) {
        const QString punchId = PunchReceipts::newPunchId();
        if (!journalDecides()) {
            const auto outcome = punchWithId(kind, userId, note, punchId);
            if (outcome && (outcome->result != PunchResult::Failed || !wentAway())) {
                if (m_offline && outcome->result == PunchResult::Done)
                    m_offline->punchedOnline(kind, userId, outcome->when);
                return *outcome;
            }
        }
        // The same ID as a send that may have reached the server: delivered, it is stored once.
        if (m_offline && !m_noReceipts) {
            PunchOutcome kept = m_offline->keep(kind, userId, note, checked, punchId);
            if (kept.result == PunchResult::Failed) {
                m_lastError = m_offline->lastError();
                m_lastErrorNumber = -1;
            }
            return kept;
        }
    }
    // Opening a record in one statement needs the index that keeps one open record per employee;
    // closing does not.
    // A station login may not write the tables: it punches through the owner's functions, which run the
    // one statement.
    if (m_db.engine() == Engine::Postgres
        && (m_db.stationLogin() || !opens(kind) || m_db.keepsOneOpen(tableOf(kind)))) {
        if (const auto outcome = punchInOneStatement(kind, userId, note))
            return *outcome;
    }
    return punchInTransaction(kind, userId, note);
}

std::optional<PunchOutcome> PunchClock::punchInOneStatement(PunchKind kind, const QString& userId, const QString& note)
{
    const QDateTime now = m_clock.now();
    const bool viaFunction = m_db.stationLogin();
    const QString sql = viaFunction ? PunchStatements::functionCall(kind) : PunchStatements::statement(kind);
    const QVariantList values = viaFunction ? PunchStatements::functionValues(m_db, kind, userId, note, now)
                                            : PunchStatements::values(m_db, kind, userId, note, now);
    QElapsedTimer sent;
    sent.start();
    auto rows = m_db.changeRows(sql, values);
    if (!rows && m_db.connectionLost()) {
        // The reply was lost, not necessarily the punch: a punch sent again blindly would meet its own
        // record and be refused although it was recorded.
        PunchOutcome done;
        // The function stamps a station login's punch with the server's clock, whatever was sent.
        const QVariant stamp = viaFunction ? QVariant() : values.first();
        const auto stored = storedMeanwhile(kind, UserIds::key(userId), stamp, sent, &done);
        if (!stored)
            return failed(false);
        if (*stored) {
            done.result = PunchResult::Done;
            return done;
        }
        rows = m_db.changeRows(sql, values);
    }
    if (!rows) {
        // 42P10: no unique index matches ON CONFLICT; it was dropped since the open.
        if (opens(kind) && m_db.lastNativeCode() == QLatin1String("42P10")) {
            m_db.setKeepsOneOpen(tableOf(kind), false);
            return std::nullopt;
        }
        return failed(false);
    }
    PunchOutcome outcome;
    const QSqlRecord& r = rows->first();
    if (r.isNull(0)) {
        outcome.result = PunchResult::NotFound;
        return outcome;
    }
    outcome.displayText = r.value(1).toString();
    if (r.value(2).toInt() == 0) {
        outcome.result = refusalOf(kind, r.value(3).toInt() > 0);
        return outcome;
    }
    outcome.result = PunchResult::Done;
    outcome.when = Database::toInstant(r.value(4));
    return outcome;
}

std::optional<bool> PunchClock::storedMeanwhile(PunchKind kind, const QString& key, const QVariant& stamp,
                                                const QElapsedTimer& sent, PunchOutcome* outcome)
{
    // Connected again first: the time that takes is part of the time since the punch was sent.
    if (!m_db.scalar(QStringLiteral("SELECT 1")))
        return std::nullopt;
    // A punch stamped by the server was stamped after it was sent: at most the time since then before
    // the server's now(), with a little leeway for the timers' grain.
    const QString column = opens(kind) ? QStringLiteral("ClockedIn") : QStringLiteral("ClockedOut");
    const auto rows = m_db.rows(QStringLiteral("SELECT e.DisplayText, r.%2 FROM %1 r LEFT JOIN usertable e ON e.UserKey = "
                                               "r.UserKey WHERE r.UserKey = ? AND r.%2 >= COALESCE(CAST(? AS timestamptz), "
                                               "now() - CAST(? AS integer) * interval '1 millisecond') ORDER BY r.%2 DESC")
                                    .arg(tableOf(kind), column),
                                {key, stamp, static_cast<int>(sent.elapsed() + 100)});
    if (!rows)
        return std::nullopt;
    if (rows->isEmpty())
        return false;
    outcome->displayText = rows->first().value(0).toString();
    outcome->when = Database::toInstant(rows->first().value(1));
    return true;
}

PunchOutcome PunchClock::punchInTransaction(PunchKind kind, const QString& userId, const QString& note)
{
    if (!m_db.beginWrite())
        return failed(false);
    const auto found = employee(userId, true);
    if (!found)
        return failed(true);
    PunchOutcome outcome;
    outcome.displayText = found->displayText;
    if (found->userId.isEmpty()) {
        m_db.rollback();
        outcome.result = PunchResult::NotFound;
        return outcome;
    }
    const QString storedId = found->userId;
    const auto result = refusal(kind, storedId);
    if (!result)
        return failed(true);
    if (*result != PunchResult::Done) {
        m_db.rollback();
        outcome.result = *result;
        return outcome;
    }
    // On a server, the time of the server (its transaction's start).
    const auto stamped = m_db.stampTime(m_clock.now());
    if (!stamped)
        return failed(true);
    const QDateTime now = *stamped;
    const QString table = tableOf(kind);
    const bool written = opens(kind)
        ? m_db.run(QStringLiteral("INSERT INTO %1 (ClockedIn, RowDate, UserIDLogin, UserKey, NoteData) VALUES (?, ?, ?, ?, ?)")
                       .arg(table),
                   {m_db.instant(now), m_db.day(now.date()), storedId, UserIds::key(storedId), note})
        : closeAndTotal(table, storedId, note, now);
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
    bool checked = true;
    if (password) {
        std::optional<bool> matches;
        if (!journalDecides()) {
            matches = passwordMatches(userId, *password);
            if (!matches && !wentAway())
                return failed(false);
        }
        // Offline, a password the station has not seen checked online is taken and the punch marked for review.
        if (!matches) {
            matches = m_offline->passwordMatches(userId, *password);
            checked = matches.has_value();
        }
        if (checked && !*matches) {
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
        if (scanned == ScanResult::HandOverFailed) {
            // An old answer still in the settings would otherwise count as a match.
            m_lastError = QStringLiteral("The finger print scan could not be started: the settings file cannot be "
                                         "written.");
            m_lastErrorNumber = 75;  // path/file access error
            return outcome;
        }
        if (scanned != ScanResult::Matched) {
            outcome.result = PunchResult::FingerprintFailed;
            return outcome;
        }
    }
    return punch(kind, userId, note, checked);
}
