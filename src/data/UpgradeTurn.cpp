#include "data/UpgradeTurn.h"

#include "data/Database.h"
#include "data/UpgradeProgress.h"

#include <QThread>

namespace {
// The session lock of the one station that upgrades a server; each step's transaction takes 720301 besides.
constexpr int kUpgradeLock = 720304;
constexpr int kPollMs = 250;
constexpr int kGapMs = 25;
constexpr int kLongHoldMs = 50;
}  // namespace

namespace UpgradeTurn {

void say(Database& db, const QString& what)
{
    if (UpgradeProgress* progress = db.upgradeProgress())
        progress->report(what);
}

QString doing(const QString& what)
{
    return QStringLiteral("Bringing the database up to date for this version of Chronivo: %1. Stations can punch "
                          "meanwhile.")
        .arg(what);
}

bool take(Database& db)
{
    if (db.engine() == Engine::Sqlite)
        return true;
    for (bool said = false;;) {
        const auto taken = db.scalar(QStringLiteral("SELECT pg_try_advisory_lock(%1)").arg(kUpgradeLock));
        if (!taken)
            return false;
        if (taken->toBool())
            return true;
        if (!said)
            say(db, QStringLiteral("Another station is bringing the database up to date for this version of Chronivo. "
                                   "This one waits for it and starts when it is done."));
        said = true;
        // Short statements with pauses rather than one that waits: a waiting statement's snapshot would hold
        // back the other station's index builds, which wait for every older snapshot to end.
        QThread::msleep(kPollMs);
    }
}

void release(Database& db)
{
    // A lost connection has let go of it already.
    if (db.engine() == Engine::Postgres)
        db.scalar(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kUpgradeLock));
}

bool limitLockWaits(Database& db)
{
    return db.engine() == Engine::Sqlite || db.direct(QStringLiteral("SET LOCAL lock_timeout = '1s'"));
}

bool gaveUpOnLock(const Database& db)
{
    return db.engine() == Engine::Postgres && db.lastNativeCode() == QLatin1String("55P03");
}

void letOthersIn(Database& db, const QElapsedTimer& held)
{
    if (db.engine() == Engine::Sqlite && held.elapsed() >= kLongHoldMs)
        QThread::msleep(kGapMs);
}

void pause(Database& db)
{
    say(db, QStringLiteral("Bringing the database up to date for this version of Chronivo waits for a long statement "
                           "of another station (a report, perhaps) to end."));
    QThread::msleep(kPollMs);
}

}  // namespace UpgradeTurn
