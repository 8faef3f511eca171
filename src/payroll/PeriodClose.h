#pragma once
#include "payroll/PayrollSheet.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>

class Database;

// Closing a pay period keeps its records as they were paid: the time entry editor refuses to change them
// until the period is reopened. Both are written to the corrections log with who and when, and the
// figures of each close are kept.
class PeriodClose {
public:
    enum class Result { Closed, NotEnded, OpenRecords, AlreadyClosed, Failed };
    struct Figures {
        PayMinutes minutes;
        QString gross;  // as paid; empty when it was unknown
    };

    PeriodClose(Database& db, QString admin) : m_db(db), m_admin(std::move(admin)) {}

    // Reads the period's figures inside the transaction that closes it, under the lock every edit of a
    // record takes: what is stored is what the records are. `sheet` gets those figures when given.
    Result close(const PayRules& rules, const PayPeriod& period, const QDateTime& now, PayrollSheet* sheet = nullptr);
    // False on failure, also when the period was not closed.
    bool reopen(const PayPeriod& period, const QDateTime& now);
    // Whether the period is closed now; nullopt when the read failed.
    std::optional<bool> isClosed(const PayPeriod& period);
    // Each employee's figures at the period's latest close, by user ID; empty when it was never closed.
    std::optional<QHash<QString, Figures>> figuresAtClose(const PayPeriod& period);
    // The ends of the logs' chains the period's close kept, or today's while it is open; nullopt on failure.
    std::optional<QStringList> chainEnds(const PayPeriod& period);

    static QString notEndedMessage(const PayPeriod& period);
    static QString openRecordsMessage();

private:
    bool storeFigures(qint64 periodId, const PayrollSheet& sheet);
    bool logged(bool closing, qint64 periodId, const PayPeriod& period, const QDateTime& now);
    bool finish(bool ok);
    bool keepChainEnds(qint64 periodId);

    Database& m_db;
    QString m_admin;
};
