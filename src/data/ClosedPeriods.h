#pragma once
#include <QDate>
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
// The closed period that holds the day; an empty Period (id 0) when none does. Nullopt when the read failed.
std::optional<Period> covering(Database& db, const QDate& day);
// The refusal of a change to a record of that period.
QString refusal(const Period& period);
}  // namespace ClosedPeriods
