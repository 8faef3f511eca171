#pragma once
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class Database;

// Every change the time entry editor makes to clocktable, one row each, written in the transaction of
// the change itself. Rows are only ever added.
class CorrectionsLog {
public:
    // Close and Reopen: a pay period (its first day in before->rowDate, its last in cutOff), not a record.
    // AddEmployee, ChangeEmployee, DeleteEmployee: the employee editor's changes; Setting: a setting that
    // decides what may be removed; Review: a punch from a station's journal marked resolved. Each said in
    // `detail`.
    enum class Action {
        Insert, Update, Delete, Purge, Close, Reopen, Rename, AddEmployee, ChangeEmployee, DeleteEmployee, Setting,
        Review
    };

    // A clock record's values as they were before or are after a change.
    struct RecordState {
        QDate rowDate;
        QDateTime clockedIn;   // local time; invalid when empty
        QDateTime clockedOut;  // local time; invalid while open
        QString kind;          // MiscData: "VACATION", "SICK" or empty for work
    };

    struct Entry {
        QDateTime when;  // local time
        QString admin;
        Action action = Action::Insert;
        std::optional<qint64> recordId;
        QString userId;
        std::optional<RecordState> before;
        std::optional<RecordState> after;
        QDate cutOff;  // purge: records dated before it were removed
        int rowsRemoved = 0;  // purge: records removed; rename: records moved to the new User ID
        QString renamedTo;  // rename: the new User ID (userId holds the old one)
        QString detail;  // an employee's change: "Ana Diaz (ana): Hourly rate changed from 12.00 to 13.50"
    };

    explicit CorrectionsLog(Database& db);

    static QString tableName() { return QStringLiteral("clockcorrections"); }
    static QString actionName(Action action);

    // Adds one row; the caller runs it inside its own write transaction. False on failure.
    bool write(const Entry& entry);
    // Removes the clock records dated before `upTo` and writes a purge's row for each, with its values as
    // stored; the caller runs it inside its own write transaction. The number removed; nullopt on failure.
    std::optional<int> removePurged(const QDateTime& when, const QString& admin, const QDate& cutOff, const QDate& upTo);
    // Rows of the local calendar days from first to last inclusive, newest first; every row without a first
    // day. Nullopt when the query failed.
    std::optional<QList<Entry>> list(std::optional<QDate> firstDay, std::optional<QDate> lastDay) const;
    // One line of the viewer, in words: "11/3/2026 5:31:02 PM: Clock-out of Ana Diaz on 11/3/2026 changed from
    // 5:00 PM to 5:30 PM by boss". `name` is the employee's name (the User ID when empty).
    static QString describe(const Entry& entry, const QString& name = QString());
    // Every employee's name ("First Last") by UserIds::key of the User ID; nullopt when the query failed.
    std::optional<QHash<QString, QString>> employeeNames() const;

private:
    Database& m_db;
};
