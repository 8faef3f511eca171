// The punch clock's side of a server that may be away: punches sent with their IDs, the journal's turn while
// the server does not answer, and the contact that delivers what the journal kept.
#include "station/PunchClock.h"

#include "core/Clock.h"
#include "data/Database.h"
#include "data/PunchReceipts.h"
#include "station/OfflinePunches.h"

namespace {
// How long punches go straight to the journal after the server was found away, before it is tried again.
constexpr qint64 kAwayMs = 10000;
}  // namespace

bool PunchClock::offline() const
{
    return m_awayUntilMs >= 0 && m_clock.monotonicMs() < m_awayUntilMs;
}

bool PunchClock::wentAway()
{
    if (!m_offline || m_db.engine() != Engine::Postgres || m_db.isOpen())
        return false;
    m_awayUntilMs = m_clock.monotonicMs() + kAwayMs;
    m_offline->lostContact();
    return true;
}

bool PunchClock::contactServer()
{
    if (!m_offline || m_db.engine() != Engine::Postgres)
        return true;
    const DeliveryResult result = m_offline->contact(m_db);
    if (!result.reached) {
        m_lastError = m_db.lastError();
        wentAway();
        return false;
    }
    m_awayUntilMs = -1;
    return true;
}

bool PunchClock::journalDecides()
{
    if (!m_offline || m_db.engine() != Engine::Postgres)
        return false;
    if (offline())
        return true;
    // A journal that cannot be read holds nothing to wait for: it does not stop online punches.
    if (m_offline->journal().waiting() <= 0)
        return false;
    // A punch the server answers with an error stays in the journal (shown as waiting, tried at each contact)
    // without holding up the others while the server is there.
    contactServer();
    return offline();
}

PunchResult PunchClock::offlineCheck(PunchKind kind, const QString& userId)
{
    const PunchResult result = m_offline->check(kind, userId);
    if (result == PunchResult::Failed) {
        m_lastError = m_offline->lastError();
        m_lastErrorNumber = -1;
    }
    return result;
}

std::optional<PunchOutcome> PunchClock::punchWithId(PunchKind kind, const QString& userId, const QString& note,
                                                    const QString& punchId)
{
    PunchReceipts::Punch sent = PunchReceipts::madeAt(punchId, kind, userId, note, m_clock.now(),
                                                      m_offline ? m_offline->station() : PunchReceipts::stationName());
    // The server stamps it, unless tests on a fixed clock have the station's time stamp it.
    sent.at = Database::toInstant(m_db.stampValue(sent.stationTime));
    const QVariantList values = PunchReceipts::values(m_db, sent);
    auto rows = m_db.changeRows(PunchReceipts::call(), values);
    // A lost reply: sent again with its ID, the punch meets its own receipt and answers as it did.
    if (!rows && m_db.connectionLost() && m_db.scalar(QStringLiteral("SELECT 1")))
        rows = m_db.changeRows(PunchReceipts::call(), values);
    if (!rows || rows->isEmpty()) {
        // 42883: no such function; a server not yet brought up to date.
        if (m_db.lastNativeCode() == QLatin1String("42883")) {
            m_noReceipts = true;
            return std::nullopt;
        }
        return failed(false);
    }
    const QSqlRecord& r = rows->first();
    PunchOutcome outcome;
    outcome.displayText = r.value(2).toString();
    switch (static_cast<PunchReceipts::Outcome>(r.value(0).toInt())) {
    case PunchReceipts::Outcome::Done:
        outcome.result = PunchResult::Done;
        outcome.when = Database::toInstant(r.value(3));
        break;
    case PunchReceipts::Outcome::NotFound: outcome.result = PunchResult::NotFound; break;
    case PunchReceipts::Outcome::AlreadyIn: outcome.result = PunchResult::AlreadyIn; break;
    case PunchReceipts::Outcome::NotIn: outcome.result = PunchResult::NotIn; break;
    case PunchReceipts::Outcome::AlreadyOnBreak: outcome.result = PunchResult::AlreadyOnBreak; break;
    case PunchReceipts::Outcome::NotOnBreak: outcome.result = PunchResult::NotOnBreak; break;
    default: m_lastError = QStringLiteral("The server refused the punch."); break;
    }
    return outcome;
}
