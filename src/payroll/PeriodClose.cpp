/*
 * Closes and reopens pay periods, each inside one write transaction that first takes the
 * ClosedPeriods change lock. close refuses a period that has not ended, is already closed or still
 * has records to correct. Otherwise it inserts the period's payperiods row, one payfigures row per
 * employee, a corrections log entry and the current ends of the logs' chains; finish then commits
 * all of them or none. reopen stamps ReopenedAt on the period's open rows and logs that. isClosed,
 * figuresAtClose and chainEnds read back what the closes stored, and messages for refusals and
 * failures go to m_db.fail.
 */
#include "payroll/PeriodClose.h"

#include "data/ClosedPeriods.h"
#include "data/CorrectionsLog.h"
#include "data/Database.h"
#include "data/RecordCheck.h"

#include <QSqlRecord>

QString PeriodClose::notEndedMessage(const PayPeriod& period)
{
    return QStringLiteral("The pay period %1 has not ended yet: it can be closed from the day after its last day.")
        .arg(period.text());
}

QString PeriodClose::openRecordsMessage()
{
    return QStringLiteral("Employees are still clocked in, or have records that end before they begin, on days of this "
                          "pay period (listed above the rows). Clock them out, or correct their records in the time "
                          "entry editor, before closing it.");
}

// Ends the transaction begun by beginWrite. It commits only when every step succeeded; otherwise,
// or when the commit itself fails, it reads the database's last error before rolling back and
// passes that reason to fail, whose result it returns.
bool PeriodClose::finish(bool ok)
{
    if (ok && m_db.commit())
        return true;
    const QString reason = m_db.lastError();
    m_db.rollback();
    return m_db.fail(reason);
}

// Writes one corrections log entry by m_admin at `now`: the payperiods row ID as the record, the
// period's first day in the before state and its last day as the cut-off. It returns the write's
// result so that it can sit in the callers' && chains.
bool PeriodClose::logged(bool closing, qint64 periodId, const PayPeriod& period, const QDateTime& now)
{
    CorrectionsLog::Entry e;
    e.when = now;
    e.admin = m_admin;
    e.action = closing ? CorrectionsLog::Action::Close : CorrectionsLog::Action::Reopen;
    e.recordId = periodId;
    e.before = CorrectionsLog::RecordState{period.first, {}, {}, {}};
    e.cutOff = period.last;
    return CorrectionsLog(m_db).write(e);
}

std::optional<bool> PeriodClose::isClosed(const PayPeriod& period)
{
    // Only rows for exactly these first and last days count, and a reopened close keeps its row. A
    // period that was closed, reopened and closed again holds two rows, and only the second has no
    // ReopenedAt.
    const auto n = m_db.scalar(QStringLiteral("SELECT count(*) FROM payperiods WHERE FirstDay = ? AND LastDay = ? AND "
                                              "ReopenedAt IS NULL"),
                               {m_db.day(period.first), m_db.day(period.last)});
    if (!n)
        return std::nullopt;
    return n->toInt() > 0;
}

PeriodClose::Result PeriodClose::close(const PayRules& rules, const PayPeriod& period, const QDateTime& now,
                                       PayrollSheet* sheet)
{
    // A period can be closed only from midnight after its last day: one ending on the 15th needs
    // `now` at or after the start of the 16th. No transaction has been started yet, so nothing
    // needs rolling back.
    if (now < period.last.addDays(1).startOfDay()) {
        m_db.fail(notEndedMessage(period));
        return Result::NotEnded;
    }
    if (!m_db.beginWrite())
        return Result::Failed;
    if (!ClosedPeriods::lockForChange(m_db)) {
        finish(false);
        return Result::Failed;
    }
    // The check runs under the lock and inside the transaction, so it and the insert below see the
    // same table.
    const auto closed = isClosed(period);
    if (!closed) {
        finish(false);
        return Result::Failed;
    }
    // This rolls back directly rather than through finish, which would report the database's last
    // error instead of this message.
    if (*closed) {
        m_db.rollback();
        m_db.fail(QStringLiteral("The pay period %1 is already closed.").arg(period.text()));
        return Result::AlreadyClosed;
    }
    const auto figures = PayrollQuery(m_db).run(rules, period);
    if (!figures) {
        finish(false);
        return Result::Failed;
    }
    // The sheet is filled before the open-records check, so a caller refused with OpenRecords
    // still gets the figures that show which records block the close.
    if (sheet)
        *sheet = *figures;
    if (figures->hasRecordsToCorrect()) {
        m_db.rollback();
        m_db.fail(openRecordsMessage());
        return Result::OpenRecords;
    }
    const auto id = m_db.scalar(QStringLiteral("INSERT INTO payperiods (FirstDay, LastDay, ClosedAt, ClosedBy) VALUES "
                                               "(?, ?, ?, ?) RETURNING ID"),
                                {m_db.day(period.first), m_db.day(period.last), m_db.instant(now), m_admin});
    // Each step runs only if the one before it succeeded; id is checked for presence and validity
    // before its value is used. Any false rolls back everything, the new period row included.
    const bool ok = id && id->isValid() && storeFigures(id->toLongLong(), *figures)
                    && logged(true, id->toLongLong(), period, now) && keepChainEnds(id->toLongLong());
    return finish(ok) ? Result::Closed : Result::Failed;
}

// Stops at the first failed insert, leaving the rows already inserted for the caller's rollback.
// An unknown gross is stored as an empty string, which figuresAtClose reads back as an empty
// gross.
bool PeriodClose::storeFigures(qint64 periodId, const PayrollSheet& sheet)
{
    for (const EmployeePay& e : sheet.employees) {
        const PayMinutes& m = e.minutes;
        if (!m_db.run(QStringLiteral("INSERT INTO payfigures (PeriodID, UserIDLogin, RegularMinutes, OvertimeMinutes, "
                                     "DoubleMinutes, VacationMinutes, SickMinutes, GrossPay) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {periodId, e.employee.userId, m.regular, m.overtime, m.doubleTime, m.vacation, m.sick,
                       e.gross ? Payroll::moneyText(*e.gross) : QString()}))
            return false;
    }
    return true;
}

bool PeriodClose::keepChainEnds(qint64 periodId)
{
    // After the close's own entry in the corrections log: a rewrite of the logs after the close shows.
    const auto ends = RecordCheck::chainEnds(m_db);
    // A failed read of the ends yields false. The three ends are stored in the order the list
    // gives them: audit, corrections, journal.
    return ends
           && m_db.run(QStringLiteral("UPDATE payperiods SET AuditChain = ?, CorrectionsChain = ?, JournalChain = ? WHERE ID = ?"),
                       {ends->value(0), ends->value(1), ends->value(2), periodId});
}

std::optional<QStringList> PeriodClose::chainEnds(const PayPeriod& period)
{
    // The newest open close with stored ends wins. When there is none, because the period is open
    // or its rows carry no ends, the current ends are read instead.
    const auto rows = m_db.rows(QStringLiteral("SELECT AuditChain, CorrectionsChain, JournalChain FROM payperiods WHERE "
                                               "FirstDay = ? AND LastDay = ? AND ReopenedAt IS NULL AND AuditChain IS NOT "
                                               "NULL ORDER BY ID DESC"),
                                {m_db.day(period.first), m_db.day(period.last)});
    if (!rows)
        return std::nullopt;
    if (rows->isEmpty())
        return RecordCheck::chainEnds(m_db);
    const QSqlRecord& r = rows->first();
    return QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString()};
}

bool PeriodClose::reopen(const PayPeriod& period, const QDateTime& now)
{
    if (!m_db.beginWrite())
        return false;
    // A failed begin has no transaction to end, so it returns at once; a failed lock goes through
    // finish, which rolls back.
    if (!ClosedPeriods::lockForChange(m_db))
        return finish(false);
    const auto id = m_db.scalar(QStringLiteral("SELECT max(ID) FROM payperiods WHERE FirstDay = ? AND LastDay = ? AND "
                                               "ReopenedAt IS NULL"),
                                {m_db.day(period.first), m_db.day(period.last)});
    // max over no rows yields a single NULL value, so a period that is not closed gets its own
    // message. A failed read leaves id empty; it falls through to ok being false and finish
    // reports the database's error.
    if (id && (id->isNull() || !id->isValid())) {
        m_db.rollback();
        return m_db.fail(QStringLiteral("The pay period %1 is not closed.").arg(period.text()));
    }
    const bool ok = id
                    // Every close of the period, should an older database hold two.
                    && m_db.run(QStringLiteral("UPDATE payperiods SET ReopenedAt = ?, ReopenedBy = ? WHERE FirstDay = ? "
                                               "AND LastDay = ? AND ReopenedAt IS NULL"),
                                {m_db.instant(now), m_admin, m_db.day(period.first), m_db.day(period.last)})
                    && logged(false, id->toLongLong(), period, now);
    return finish(ok);
}

std::optional<QHash<QString, PeriodClose::Figures>> PeriodClose::figuresAtClose(const PayPeriod& period)
{
    QHash<QString, Figures> out;
    // The subquery takes the latest payperiods row for these days whether or not it was reopened,
    // so a reopened period still reports its last close. When a user ID appears twice, the row
    // read last replaces the earlier one in the hash.
    const bool ok = m_db.forEachRow(
        QStringLiteral("SELECT f.UserIDLogin, f.RegularMinutes, f.OvertimeMinutes, f.DoubleMinutes, f.VacationMinutes, "
                       "f.SickMinutes, f.GrossPay FROM payfigures f WHERE f.PeriodID = (SELECT max(ID) FROM payperiods "
                       "WHERE FirstDay = ? AND LastDay = ?)"),
        {m_db.day(period.first), m_db.day(period.last)}, [&out](const SqlRow& r) {
            Figures f;
            // The minutes are read in the column order storeFigures wrote them: regular, overtime,
            // double, vacation, sick.
            f.minutes = {r.value(1).toLongLong(), r.value(2).toLongLong(), r.value(3).toLongLong(),
                         r.value(4).toLongLong(), r.value(5).toLongLong()};
            f.gross = r.value(6).toString();
            out.insert(r.value(0).toString(), f);
        });
    if (!ok)
        return std::nullopt;
    return out;
}
