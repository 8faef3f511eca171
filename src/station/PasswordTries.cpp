/*
 * Counts wrong passwords in memory per UserIds::key. The fifth refusal locks the ID for a minute,
 * waitFor gives the seconds left, and accepted forgets the count.
 */
#include "station/PasswordTries.h"

#include "core/Clock.h"
#include "data/UserIds.h"

qint64 PasswordTries::waitFor(const QString& userId) const
{
    const auto found = m_ids.constFind(UserIds::key(userId));
    if (found == m_ids.constEnd() || !found->lockedUntil.isValid())
        return 0;
    return std::max<qint64>(0, m_clock.now().secsTo(found->lockedUntil));
}

void PasswordTries::refused(const QString& userId)
{
    Count& count = m_ids[UserIds::key(userId)];
    // An ended lock starts the count again. A refusal after the minute makes failures 1, so 5
    // tries remain.
    if (count.lockedUntil.isValid() && m_clock.now() >= count.lockedUntil)
        count = {};
    // Each refusal from the fifth on sets the lock to 60 seconds from now.
    if (++count.failures >= kFree)
        count.lockedUntil = m_clock.now().addSecs(kWaitSeconds);
}

void PasswordTries::accepted(const QString& userId)
{
    m_ids.remove(UserIds::key(userId));
}

QString PasswordTries::waitText(bool spanish)
{
    return spanish ? QStringLiteral("Demasiadas contraseñas incorrectas para este usuario. Espere un minuto e inténtelo "
                                    "de nuevo.")
                   : QStringLiteral("Too many wrong passwords for this User ID. Please wait a minute and try again.");
}
