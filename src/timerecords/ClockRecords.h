#pragma once
#include "data/CorrectionsLog.h"
#include "timerecords/TimeEntry.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Database;

// The clock records the time entry editor lists and changes. Every change runs in one write transaction
// together with its row of the corrections log and keeps TotalClock in step with the two times.
class ClockRecords {
public:
    struct Employee {
        qint64 id = 0;
        QString firstName;
        QString lastName;
        QString userId;  // as stored
        QString entryText() const;
    };

    // A record as the list shows it: the work date and the times in local time as DateText writes them.
    struct Record {
        qint64 id = 0;
        QString workDate;
        QString clockedIn;   // empty when there is none
        QString clockedOut;  // empty while open
        QString kind;
        QString hours;  // "8:05" worked; empty while open
        QString entryText() const;
    };

    ClockRecords(Database& db, QString admin);

    // Every employee by last name; nullopt when the query failed.
    std::optional<QList<Employee>> employees();
    bool forEachEmployee(const std::function<void(const Employee&)>& each);
    // One employee's records, newest first; the ID matches in any letter case.
    std::optional<QList<Record>> records(const QString& userId);
    bool forEachRecord(const QString& userId, const std::function<void(const Record&)>& each);

    // kind: empty for work, TimeEntry::vacation() or TimeEntry::sick(). The new record's ID, or nullopt.
    std::optional<qint64> insert(const QString& userId, const TimeEntry& entry, const QString& kind, const QDateTime& now);
    // An entry without a clock-out keeps the stored one. False on failure (also when the record is gone).
    bool update(qint64 id, const TimeEntry& entry, const QDateTime& now);
    bool remove(qint64 id, const QDateTime& now);

    // Records a purge removes in its first transaction, about; later ones take what fits in kPurgeBatchMs.
    static constexpr int kPurgeBatch = 1000;
    static constexpr int kPurgeBatchMs = 100;
    static constexpr int kPurgeBatchMost = 50000;
    // The earliest day a purge may remove records before: that many years back.
    static QDate keptFrom(const QDate& today, int years) { return today.addYears(-years); }
    // The refusal of a purge that would take records still kept.
    static QString keptRefusal(const QDate& keptFrom, int years);
    // Removes every employee's records dated before `before`, each logged, in batches that commit one by
    // one; the number removed.
    std::optional<int> purge(const QDate& before, const QDateTime& now, int batch = kPurgeBatch);

    QString lastError() const { return m_lastError; }

private:
    std::optional<CorrectionsLog::RecordState> stored(qint64 id, QString* userId);
    bool finish(bool ok);
    // False (the refusal in the database's lastError()) when a day lies in a closed pay period.
    bool open(const QList<QDate>& days);
    // False (the refusal in the database's lastError()) when a worked record would end after `now` or
    // the times would overlap another record of the employee.
    bool fits(const QString& userId, const QDateTime& in, const QDateTime& out, const QString& kind,
              const QDateTime& now, qint64 self);
    CorrectionsLog::Entry logEntry(CorrectionsLog::Action action, const QDateTime& now) const;
    // The end (exclusive) of the next batch of work dates a purge removes; invalid when none is left,
    // nullopt when the read failed.
    std::optional<QDate> nextPurgeBatch(const QDate& before, int batch);

    static constexpr int kPurgePauseMs = 20;

    Database& m_db;
    QString m_admin;
    QString m_lastError;
};
