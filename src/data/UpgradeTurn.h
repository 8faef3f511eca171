#pragma once
#include <QElapsedTimer>
#include <QString>

class Database;

// Bringing a database up to date while other stations use it: saying what is done, taking turns with other
// stations that start the same upgrade, and never holding their punches back for long.
namespace UpgradeTurn {
// Tells the open's UpgradeProgress, when it has one, what the upgrade does now.
void say(Database& db, const QString& what);
// "Bringing the database up to date ...: <what>."
QString doing(const QString& what);
// On a server, waits (saying so) until no other station is upgrading, and holds the turn until release().
// Stations on one file share the work instead: each batch is a write transaction of its own.
bool take(Database& db);
void release(Database& db);
// A step's transaction on a server gives up on a table lock after a second, so that punches queued behind
// its wait are not held longer; then it is tried again.
bool limitLockWaits(Database& db);
bool gaveUpOnLock(const Database& db);
// After a batch, an index or a step that held the write lock of a shared file for long (`held`, timed from
// its start): a gap in which stations waiting for it (they try every 10 ms) get it, rather than finding it
// taken again at once.
void letOthersIn(Database& db, const QElapsedTimer& held);
// Between two tries of a step.
void pause(Database& db);
}  // namespace UpgradeTurn
