#pragma once
#include "reports/ReportQuery.h"

#include <QDate>
#include <QList>
#include <QString>
#include <limits>

// A report's rows as plain values: each employee's fields once, each record's times as numbers; the
// texts of the cells are made when they are shown or exported.
class ReportData {
public:
    struct Record {
        int employee = -1;         // index into employees
        int notes = -1;            // index into the report's notes, for a record that has any
        qint64 in = kNone;         // UTC seconds since the epoch
        qint64 out = kNone;
        qint64 day = kNone;        // Julian day of the work date
        qint64 minutes = 0;        // worked
        QString kind;
        bool hasRecord() const { return in != kNone; }
    };
    static constexpr qint64 kNone = std::numeric_limits<qint64>::min();

    void clear();
    // The clocked-in view: worked time as "H:0 M:0", and no totals, notes, kind or overtime rate.
    void setOpenRecordsView(bool on) { m_openRecordsView = on; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    QString text(int row, ReportField field) const;
    const Record& record(int row) const { return m_order.isEmpty() ? m_rows[row] : m_rows[m_order[row]]; }
    // The employee's running total up to this row, once arranged; 0 before.
    qint64 total(int row) const { return row < m_totals.size() ? m_totals[row] : 0; }

    // Keeps, of every run of rows of one employee, only the last (which carries the employee's totals).
    void keepTotalsOnly();

    // Filled by the report query.
    int addEmployee(const std::array<QString, kEmployeeFieldCount>& fields);
    void addRecord(Record record, const QString& inNote = {}, const QString& outNote = {});
    // Puts the records added in any order into the report's: employees in the order they were added, each
    // one's records by clock-in, clock-out and work date (an empty one first, equal ones as added), with
    // the running totals; with `everyEmployee`, an employee without records gets one empty row.
    void arrangeByEmployee(bool everyEmployee);
    int employeeCount() const { return static_cast<int>(m_employees.size()); }

private:
    QString recordText(int row, ReportField field) const;
    QString openRecordText(int row, ReportField field) const;

    QList<std::array<QString, kEmployeeFieldCount>> m_employees;
    // The records as they were added; once arranged, m_order lists them in the report's order. The
    // records themselves stay where they are: moving millions of them into order costs a wait on memory
    // for each, far more than the few bytes of the index.
    QList<Record> m_rows;
    QList<qsizetype> m_order;
    // The running totals in the report's order: written in turn as they are counted, where writing each
    // into its record, scattered over millions, waited on memory for every one.
    QList<qint64> m_totals;
    // Where arranging puts each record: its place in the report with its clock-in and minutes.
    struct Place {
        qint64 in;
        qint64 minutes;
        qsizetype row;
    };
    QList<Place> m_places;
    // Notes apart from the records: few records have any, and a small record keeps a report of millions
    // small in memory.
    QList<std::pair<QString, QString>> m_notes;
    bool m_openRecordsView = false;
};

// Moved as bytes when a list of millions of them grows.
Q_DECLARE_TYPEINFO(ReportData::Record, Q_RELOCATABLE_TYPE);
