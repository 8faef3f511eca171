#pragma once
#include <QDate>
#include <QString>
#include <array>
#include <functional>

class Database;

// Every value a report row can show, in the order of the column menu; the window shows the ones chosen.
enum class ReportField {
    FirstName, LastName, Address1, Address2, City, State, ZipCode, Phone1, Phone2, SSNumber, Title, Email, Notes,
    Memo, AdminLevel, UserIDLogin, Disabled, WorkedHours, TotalFraction, TotalHourMinute, ClockedIn, ClockedOut,
    WorkedDate, HourlyRate, OverTimeRate, DisplayText, DataType, InNotes, OutNotes,
};
constexpr int kReportFieldCount = static_cast<int>(ReportField::OutNotes) + 1;
using ReportRow = std::array<QString, kReportFieldCount>;

inline const QString& cell(const ReportRow& row, ReportField field)
{
    return row[static_cast<size_t>(field)];
}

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

    explicit ReportQuery(Database& db) : m_db(db) {}

    // Hands each row over as it is read; false when the database failed (see Database::lastError()).
    bool run(const Request& request, const std::function<void(const ReportRow&)>& row);

    // The statement and its values for a request.
    static QString statement(const Request& request);
    QVariantList values(const Request& request) const;

private:
    Database& m_db;
};
