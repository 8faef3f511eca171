#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Database;

// Pay periods closed in Payroll: the records of their work dates are no longer changed.
namespace ClosedPeriods {
struct Period {
    qint64 id = 0;
    QDate first;
    QDate last;
};
// Taken inside a write transaction before closed periods are checked or changed, so that a close and an edit
// of the same days never pass each other: the close's figures are the records it locks. The embedded file's
// write lock already does this; on a server every such transaction takes one lock. False on failure.
bool lockForChange(Database& db);
// The closed period that holds the day; an empty Period (id 0) when none does. Nullopt when the read failed.
std::optional<Period> covering(Database& db, const QDate& day);
// Every period closed now, newest first; nullopt when the read failed.
std::optional<QList<Period>> all(Database& db);
// The refusal of a change to a record of that period.
QString refusal(const Period& period);
}  // namespace ClosedPeriods
