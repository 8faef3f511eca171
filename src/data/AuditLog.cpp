/*
 * Writes, lists, counts and clears the audit entries in the holddata table through the shared
 * Database. record checks the audit option at every call. It then either calls a server function
 * for a station login or inserts a row stamped through the database. clear likewise either calls a
 * server function or runs its two statements in one transaction, rolling back if any step fails.
 */
#include "data/AuditLog.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Options.h"
#include "data/Database.h"
#include "data/LogChain.h"

#include <QTime>

AuditLog::AuditLog(Database& db, const Options& options, const Clock& clock)
    : m_db(db), m_options(options), m_clock(clock)
{
}

bool AuditLog::enabled() const
{
    return m_options.isOn(Opt::ClockAudit);
}

bool AuditLog::record(const QString& event)
{
    if (!enabled())
        return true;
    // A station login only adds events, through the owner's function, which stamps them with the server's clock.
    if (m_db.stationLogin())
        return m_db.run(QStringLiteral("SELECT chronivo_audit(CAST(? AS varchar))"), {event});
    // The stamp comes from the database's stampTime of the local clock; an empty result fails the
    // record without writing anything.
    const auto at = m_db.stampTime(m_clock.now());
    return at && m_db.run(QStringLiteral("INSERT INTO holddata (DataText, WhenCheck) VALUES (?, ?)"),
                          {event, m_db.instant(*at)});
}

std::optional<QList<AuditLog::Record>> AuditLog::list(std::optional<QDate> firstDay,
                                                       std::optional<QDate> lastDay) const
{
    QString sql = QStringLiteral("SELECT DataText, WhenCheck FROM holddata");
    QVariantList values;
    if (firstDay) {
        // Whole local days: from the first day's midnight up to, not including, the midnight after the last.
        const QDate end = lastDay ? lastDay->addDays(1) : firstDay->addDays(1);
        sql += QStringLiteral(" WHERE WhenCheck >= ? AND WhenCheck < ?");
        values << m_db.instant(firstDay->startOfDay()) << m_db.instant(end.startOfDay());
    }
    sql += QStringLiteral(" ORDER BY WhenCheck DESC");
    QList<Record> records;
    // A false from forEachRow means the query failed; nullopt lets callers tell that apart from an
    // empty log.
    if (!m_db.forEachRow(sql, values, [&records](const QSqlRecord& r) {
            records.append({r.value(0).toString(), Database::toInstant(r.value(1))});
        }))
        return std::nullopt;
    return records;
}

std::optional<qint64> AuditLog::count() const
{
    const auto n = m_db.scalar(QStringLiteral("SELECT count(*) FROM holddata"));
    if (!n)
        return std::nullopt;
    return n->toLongLong();
}

QStringList AuditLog::clearingStatements()
{
    // The count is taken inside the same transaction as the delete, and the prefix, count and
    // administrator ID (at most 24 characters) are cut to 50 characters.
    return {QStringLiteral("INSERT INTO holddata (DataText, WhenCheck) SELECT substr('%1' || count(*) || ' by ' || "
                           "substr(CAST(? AS varchar), 1, 24), 1, 50), ? FROM holddata")
                .arg(QLatin1String(LogChain::auditLog().cutPrefix)),
            QStringLiteral("DELETE FROM holddata WHERE ChainSeq IS NULL OR ChainSeq < (SELECT max(ChainSeq) FROM holddata)")};
}

bool AuditLog::clear(const QString& admin)
{
    if (m_db.preparedServer())
        return m_db.run(QStringLiteral("SELECT chronivo_clear_audit(CAST(? AS varchar))"), {admin});
    const auto at = m_db.stampTime(m_clock.now());
    if (!at || !m_db.beginWrite())
        return false;
    const QStringList statements = clearingStatements();
    if (m_db.run(statements[0], {admin, m_db.instant(*at)}) && m_db.run(statements[1]) && m_db.commit())
        return true;
    // The error is read before the rollback, so the reported reason is the one from the failed
    // step.
    const QString reason = m_db.lastError();
    m_db.rollback();
    return m_db.fail(reason);
}
