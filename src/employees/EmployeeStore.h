#pragma once
#include "data/CorrectionsLog.h"
#include "employees/Employee.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// The employee editor's reads and writes of usertable. Failures leave their reason in Database::lastError().
class EmployeeStore {
public:
    struct Entry {
        int id;
        QString name;  // "LastName, FirstName"
    };
    // IdHasRecords: records of a deleted employee still carry the ID (the reason in lastError()).
    enum class Saved { Ok, IdInUse, IdHasRecords, Failed };
    struct RecordCounts {
        int clock = 0;
        int breaks = 0;
    };

    // Who saves, for the corrections log's lines of the change.
    struct Editor {
        QString admin;
        QDateTime when;
    };

    explicit EmployeeStore(Database& db) : m_db(db) {}

    // Every employee by last name.
    std::optional<QList<Entry>> list();
    std::optional<int> administratorCount();
    // The employee of that ID; an employee with ID 0 when the row no longer exists.
    std::optional<Employee> load(int id);
    std::optional<QStringList> userIds();

    // Inserts the employee (ID 0) or updates it. `password` is written (as a hash; empty stays empty)
    // when set; an update without it keeps the stored password. The uniqueness check runs when adding
    // or when the User ID differs from the one stored; a changed User ID takes the employee's clock and
    // break records and the figures of closed pay periods with it. The corrections log gets the new employee,
    // or what changed of rates, level, disabled, password and social security number, and the rename.
    Saved save(const Employee& employee, const std::optional<QString>& password, const Editor& editor = {});
    // The clock and break records of the employee of that row ID (none when the row is gone).
    std::optional<RecordCounts> recordCountsOf(int id);
    // Deletes the row (the records stay); logged in the corrections log.
    bool remove(int id, const Editor& editor = {});

private:
    bool lockForSave();
    bool updateServerLogin(int id, const QString& userId, const QString& password);
    std::optional<RecordCounts> recordCounts(const QString& userId);
    std::optional<bool> userIdTaken(const QString& userId, int exceptId);
    bool insert(const Employee& e, const QString& passwordf);
    bool update(const Employee& e, const std::optional<QString>& passwordf);
    bool moveRecords(int id, const QString& from, const QString& to, const Editor& editor);
    static CorrectionsLog::Entry logEntry(CorrectionsLog::Action action, const QString& userId, const Editor& editor);
    bool logChange(const Employee* before, const Employee& after, const std::optional<QString>& password,
                   const Editor& editor);
    Saved abandon();

    Database& m_db;
};
