#pragma once
#include <QDate>
#include <QHash>
#include <QString>
#include <array>
#include <functional>

class Database;
class ReportData;

// Every value a report row can show; the employee's own fields come first.
enum class ReportField {
    FirstName, LastName, Address1, Address2, City, State, ZipCode, Phone1, Phone2, SSNumber, Title, Email, Notes,
    Memo, AdminLevel, UserIDLogin, Disabled, HourlyRate, OverTimeRate, DisplayText,
    WorkedHours, TotalFraction, TotalHourMinute, ClockedIn, ClockedOut, WorkedDate, DataType, InNotes, OutNotes,
    FromJournal,  // the record was opened or closed by a punch a station kept in its journal while offline
};
constexpr int kEmployeeFieldCount = static_cast<int>(ReportField::DisplayText) + 1;
constexpr int kReportFieldCount = static_cast<int>(ReportField::FromJournal) + 1;

// The clock (or break) records of a range of work dates with their employees, one row per record in
// employee and time order, with the worked time of each record and each employee's running totals.
class ReportQuery {
public:
    struct Request {
        QDate from;  // both days included
        QDate to;
        bool work = true;
        bool vacation = true;
        bool sick = true;
        bool allEmployees = false;  // also employees without records (once, with empty time cells)
        bool breaks = false;        // break records instead of clock records
    };
    // Told the number of rows read so far every few thousand rows; false cancels the rest.
    using Progress = std::function<bool(int rows)>;

    explicit ReportQuery(Database& db) : m_db(db) {}

    // Fills `data` (emptied first); false when the database failed (see Database::lastError()).
    bool run(const Request& request, ReportData& data, const Progress& progress = {});
    bool cancelled() const { return m_cancelled; }

    // The record statement and its values for a request (the benchmark runs them raw).
    static QString recordStatement(const Request& request);
    QVariantList recordValues(const Request& request) const;
    static QString employeeStatement();

    // Every employee's fields into `data`, and the index of each user-ID key (UserIds::key).
    static bool readEmployees(Database& db, ReportData& data, QHash<QString, int>& index);
    // The fields of the row that stands for a deleted employee's records: "Deleted employee (ID)".
    static std::array<QString, kEmployeeFieldCount> deletedEmployee(const QString& id);

private:

    Database& m_db;
    bool m_cancelled = false;
};
