/*
 * Answers for the punch station while the server is away. check, passwordMatches and keep read the
 * journal's copy of the employees and their open records. keep stamps a punch and writes it to the
 * journal with the new open state. punchedOnline, passwordChecked and contact record what the
 * server said. A contact holds the server time, the station time, a monotonic reading and the boot
 * ID, and offline stamps are counted from it. lostContact saves the contact in the journal so that
 * a restarted station can still stamp from it.
 */
#include "station/OfflinePunches.h"

#include "core/Clock.h"
#include "data/Database.h"
#include "data/PasswordHash.h"
#include "data/UserIds.h"
#include "station/PunchClock.h"
#include "station/PunchDelivery.h"

#include <QFile>

namespace {
PunchResult refusal(PunchKind kind, const OpenState& open)
{
    // Done only when the punch fits the open state. BreakOut while not clocked in is NotIn,
    // whatever the break state.
    switch (kind) {
    case PunchKind::ClockIn: return open.work ? PunchResult::AlreadyIn : PunchResult::Done;
    case PunchKind::ClockOut: return open.work ? PunchResult::Done : PunchResult::NotIn;
    case PunchKind::BreakOut:
        return !open.work ? PunchResult::NotIn : open.onBreak ? PunchResult::AlreadyOnBreak : PunchResult::Done;
    case PunchKind::BreakIn: return open.onBreak ? PunchResult::Done : PunchResult::NotOnBreak;
    }
    return PunchResult::Failed;
}

// ClockIn and ClockOut change only the work flag, so a break stays as it was.
OpenState after(PunchKind kind, OpenState open)
{
    switch (kind) {
    case PunchKind::ClockIn: open.work = true; break;
    case PunchKind::ClockOut: open.work = false; break;
    case PunchKind::BreakOut: open.onBreak = true; break;
    case PunchKind::BreakIn: open.onBreak = false; break;
    }
    return open;
}
}  // namespace

QString currentBootId()
{
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    // Empty when the file cannot be read.
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QString();
}

OfflinePunches::OfflinePunches(Clock& clock, QString journalPath, QString passwordsPath, QString station)
    : m_clock(clock), m_journal(std::move(journalPath)), m_passwords(std::move(passwordsPath)), m_station(std::move(station))
{
}

PunchResult OfflinePunches::check(PunchKind kind, const QString& userId)
{
    const auto found = m_journal.employee(userId);
    // nullopt means the copy could not be read. An empty userId means no such employee.
    if (!found)
        return PunchResult::Failed;
    if (found->userId.isEmpty())
        return PunchResult::NotFound;
    return refusal(kind, m_journal.openState(UserIds::key(found->userId)));
}

std::optional<bool> OfflinePunches::passwordMatches(const QString& userId, const QString& password)
{
    const auto found = m_journal.employee(userId);
    // An unknown employee counts as a wrong password, not as one whose hash is unknown.
    if (!found || found->userId.isEmpty())
        return false;
    const auto hash = m_passwords.hashOf(UserIds::key(found->userId));
    if (!hash)
        return std::nullopt;
    return PasswordHash::verify(*hash, password);
}

std::optional<qint64> OfflinePunches::sinceContactMs()
{
    // Reads the contact saved by lostContact only while none is held, as after a restart.
    if (!m_contact.known())
        m_contact = m_journal.contact();
    const qint64 since = m_clock.monotonicMs() - m_contact.monotonicMs;
    // The monotonic clock starts again at boot, so a reading counts only on the same boot ID and
    // never when negative.
    if (m_contact.known() && m_contact.bootId == currentBootId() && since >= 0)
        return since;
    return std::nullopt;
}

QDateTime OfflinePunches::stampNow()
{
    // Server time 12:00:00.000 at contact and 90000 ms since gives 12:01:30.000.
    if (const auto since = sinceContactMs())
        return m_contact.serverTime.addMSecs(*since);
    // Another boot, or no contact this run: the station's clock. If it read 12:00:05 when the
    // server said 12:00:00, 5000 ms are taken off now.
    const QDateTime station = m_clock.now();
    if (!m_contact.known())
        return station;
    // Restarted since: the station's clock, set right by the difference seen at the contact.
    return station.addMSecs(m_contact.stationTime.msecsTo(m_contact.serverTime));
}

PunchOutcome OfflinePunches::keep(PunchKind kind, const QString& userId, const QString& note, bool checked,
                                  const QString& punchId)
{
    PunchOutcome outcome;
    const auto found = m_journal.employee(userId);
    if (!found)
        return outcome;
    outcome.displayText = found->displayText;
    if (found->userId.isEmpty()) {
        outcome.result = PunchResult::NotFound;
        return outcome;
    }
    const QString key = UserIds::key(found->userId);
    const OpenState open = m_journal.openState(key);
    outcome.result = refusal(kind, open);
    if (outcome.result != PunchResult::Done)
        return outcome;
    // Made with the station's time, then restamped from the contact.
    PunchReceipts::Punch punch = PunchReceipts::madeAt(punchId, kind, userId, note, m_clock.now(), m_station);
    punch.at = stampNow();
    punch.journal = true;
    punch.checked = checked;
    // The journal gets the open state after this punch and the time since contact along with it.
    if (!m_journal.keep(punch, key, after(kind, open), sinceContactMs())) {
        outcome.result = PunchResult::Failed;
        return outcome;
    }
    outcome.when = punch.at;
    outcome.kept = true;
    return outcome;
}

void OfflinePunches::punchedOnline(PunchKind kind, const QString& userId, const QDateTime& serverStamp)
{
    // A valid server stamp renews the contact just as contact() does.
    if (serverStamp.isValid())
        m_contact = {serverStamp, m_clock.now(), m_clock.monotonicMs(), currentBootId()};
    // Only while nothing waits: the journal's punches come after what the server knows.
    const QString key = UserIds::key(userId);
    m_journal.setOpenState(key, after(kind, m_journal.openState(key)));
}

void OfflinePunches::passwordChecked(const QString& userId, const QString& hash)
{
    m_passwords.remember(UserIds::key(userId), hash);
}

void OfflinePunches::lostContact()
{
    if (m_contact.known())
        m_journal.saveContact(m_contact);
}

DeliveryResult OfflinePunches::contact(Database& db)
{
    DeliveryResult result = PunchDelivery::deliver(db, m_journal);
    // Also the test of reach: the delivery alone does not set reached.
    const auto now = db.scalar(QStringLiteral("SELECT date_trunc('milliseconds', now())"));
    result.reached = now.has_value();
    if (!result.reached)
        return result;
    m_contact = {Database::toInstant(*now), m_clock.now(), m_clock.monotonicMs(), currentBootId()};
    // The count as the server last hears it, for the administrators' list of stations; written when it changed.
    if (result.waiting != m_reportedWaiting && db.run(PunchReceipts::contactCall(), {m_station, result.waiting}))
        m_reportedWaiting = result.waiting;
    const qint64 monotonic = m_clock.monotonicMs();
    // Refreshed after any delivery, on the first contact, or after kCopyRefreshMs. A failed
    // replace leaves m_copiedAtMs, so the next contact retries.
    if (result.delivered > 0 || m_copiedAtMs < 0 || monotonic - m_copiedAtMs >= kCopyRefreshMs) {
        if (m_journal.replaceCopy(db, m_contact))
            m_copiedAtMs = monotonic;
    }
    return result;
}
