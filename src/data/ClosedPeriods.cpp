/*
 * Reads the pay periods closed in Payroll and words the refusal of a change that falls in one.
 * Closed means not reopened, so each query filters on ReopenedAt being null. lockForChange is
 * meant to run first inside the write transaction; covering or all then read under that lock, and
 * refusal turns the period found into the message shown.
 */
#include "data/ClosedPeriods.h"

#include "core/DateText.h"
#include "data/Database.h"

#include <QSqlRecord>

namespace ClosedPeriods {

bool lockForChange(Database& db)
{
    // The embedded file needs no extra lock, so no statement runs and the result is true.
    if (db.engine() == Engine::Sqlite)
        return true;
    // Released at the end of the transaction; the schema's lock is 720301.
    return db.direct(QStringLiteral("SELECT pg_advisory_xact_lock(720302)"));
}

std::optional<Period> covering(Database& db, const QDate& day)
{
    const auto rows = db.rows(QStringLiteral("SELECT ID, FirstDay, LastDay FROM payperiods WHERE FirstDay <= ? AND "
                                             "LastDay >= ? AND ReopenedAt IS NULL ORDER BY ID DESC"),
                              {db.day(day), db.day(day)});
    if (!rows)
        return std::nullopt;
    if (rows->isEmpty())
        return Period{};
    // With ORDER BY ID DESC, overlapping closed periods that both hold the day resolve to the one
    // with the highest ID.
    const QSqlRecord& r = rows->first();
    return Period{r.value(0).toLongLong(), Database::toDay(r.value(1)), Database::toDay(r.value(2))};
}

std::optional<QList<Period>> all(Database& db)
{
    QList<Period> out;
    const bool ok = db.forEachRow(QStringLiteral("SELECT ID, FirstDay, LastDay FROM payperiods WHERE ReopenedAt IS NULL "
                                                 "ORDER BY FirstDay DESC, ID DESC"),
                                  {}, [&out](const SqlRow& r) {
                                      out.append({r.value(0).toLongLong(), Database::toDay(r.value(1)),
                                                  Database::toDay(r.value(2))});
                                  });
    if (!ok)
        return std::nullopt;
    return out;
}

QString refusal(const Period& period)
{
    return QStringLiteral("The pay period %1 - %2 is closed. Reopen it in Payroll to change its records.")
        .arg(DateText::shortDate(period.first), DateText::shortDate(period.last));
}

}  // namespace ClosedPeriods
