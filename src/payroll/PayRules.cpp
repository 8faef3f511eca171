/*
 * Checks PayRules values and moves them to and from the payrules row with ID 1. load reads the row
 * and reports a row that refusal would reject through its problem out-parameter instead of
 * failing. loadForPay turns such a problem into a database failure, so it returns nullopt for it.
 * save refuses rules that refusal rejects, then replaces the row by delete and insert inside one
 * write transaction.
 */
#include "payroll/PayRules.h"

#include "data/ClosedPeriods.h"
#include "data/Database.h"

#include <QSqlRecord>

namespace {
// As stored: stable whatever the captions say.
const QStringList kPeriodKeys{QStringLiteral("weekly"), QStringLiteral("biweekly"), QStringLiteral("semimonthly"),
                              QStringLiteral("monthly")};
}  // namespace

QStringList PayRules::periodNames()
{
    return {QStringLiteral("Weekly"), QStringLiteral("Every two weeks"), QStringLiteral("Twice a month (1st-15th, 16th-end)"),
            QStringLiteral("Monthly")};
}

QList<int> PayRules::roundings()
{
    // 0 means off; the others are steps in minutes.
    return {0, 5, 6, 10, 15};
}

QString PayRules::refusal() const
{
    if (!periodStart.isValid())
        return QStringLiteral("Please enter the first day of a pay period as a date.");
    if (weekStart < 1 || weekStart > 7)
        return QStringLiteral("Please choose the first day of the workweek.");
    for (const int minutes : {weeklyOvertime, dailyOvertime, dailyDouble})
        if (minutes < 0 || minutes > 168 * 60)
            return QStringLiteral("Overtime limits are hours between 0 (off) and 168.");
    // Checked only when both daily rules are on, since 0 switches a rule off.
    if (dailyOvertime > 0 && dailyDouble > 0 && dailyDouble <= dailyOvertime)
        return QStringLiteral("Daily double time must start after daily overtime.");
    if (!roundings().contains(rounding))
        return QStringLiteral("Punches can be rounded to 5, 6, 10 or 15 minutes, or not at all.");
    return {};
}

QString PayRulesStore::unusableMessage(const QString& problem)
{
    return QStringLiteral("The pay rules stored in the database cannot be used: %1 Correct them in Pay Rules before "
                          "payroll is computed.")
        .arg(problem);
}

std::optional<PayRules> PayRulesStore::loadForPay()
{
    QString problem;
    const auto rules = load(&problem);
    if (rules && !problem.isEmpty()) {
        // A read that worked but found a row refusal would reject is turned into a failure; the
        // wording comes from unusableMessage.
        m_db.fail(unusableMessage(problem));
        return std::nullopt;
    }
    // A failed read passes through as nullopt.
    return rules;
}

std::optional<PayRules> PayRulesStore::load(QString* problem)
{
    const auto rows = m_db.rows(QStringLiteral("SELECT PeriodKind, PeriodStart, WeekStart, WeeklyOvertime, DailyOvertime, "
                                               "DailyDouble, Rounding FROM payrules WHERE ID = 1"));
    if (!rows)
        return std::nullopt;
    PayRules rules;
    // With no row yet the defaults are returned, and problem is left untouched.
    if (rows->isEmpty())
        return rules;
    const QSqlRecord& r = rows->first();
    const int kind = kPeriodKeys.indexOf(r.value(0).toString());
    // An unknown kind leaves the default period in place; the problem below still reports it.
    if (kind >= 0)
        rules.period = static_cast<PayRules::Period>(kind);
    rules.periodStart = Database::toDay(r.value(1));
    rules.weekStart = r.value(2).toInt();
    rules.weeklyOvertime = r.value(3).toInt();
    rules.dailyOvertime = r.value(4).toInt();
    rules.dailyDouble = r.value(5).toInt();
    rules.rounding = r.value(6).toInt();
    // Checked as the dialog checks what is typed: a row written by hand or by another program must not
    // give silent nonsense.
    const QString found = kind < 0 ? QStringLiteral("The pay period kind \"%1\" is unknown.").arg(r.value(0).toString())
                             : rules.refusal();
    // An unknown kind is reported instead of any refusal of the other values; problem is written
    // only when the caller asked for it.
    if (problem)
        *problem = found;
    return rules;
}

bool PayRulesStore::save(const PayRules& rules)
{
    // The same check the dialog makes, so no row is written that load would flag.
    if (const QString refused = rules.refusal(); !refused.isEmpty())
        return m_db.fail(refused);
    // The period key and the day are put into stored form before the transaction begins.
    const QVariantList values{kPeriodKeys.value(static_cast<int>(rules.period)), m_db.day(rules.periodStart),
                              rules.weekStart, rules.weeklyOvertime, rules.dailyOvertime, rules.dailyDouble,
                              rules.rounding};
    if (!m_db.beginWrite())
        return false;
    // Two saves at once would each delete and insert: one at a time, the rules row stays one.
    const bool ok = ClosedPeriods::lockForChange(m_db) && m_db.run(QStringLiteral("DELETE FROM payrules WHERE ID = 1"))
                    && m_db.run(QStringLiteral("INSERT INTO payrules (ID, PeriodKind, PeriodStart, WeekStart, "
                                               "WeeklyOvertime, DailyOvertime, DailyDouble, Rounding) VALUES "
                                               "(1, ?, ?, ?, ?, ?, ?, ?)"),
                                values);
    // If any step or the commit fails, the transaction is rolled back and the old row stays.
    if (ok && m_db.commit())
        return true;
    // The reason is read before the rollback, so the message names the step that failed.
    const QString reason = m_db.lastError();
    m_db.rollback();
    return m_db.fail(reason);
}
