#pragma once
#include "core/DateText.h"
#include "reports/ReportQuery.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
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
        // Stored with its clock-out before its clock-in (an edit in the database, an older station, a
        // tool): it counts no time, and the report says so rather than guess which time is wrong.
        bool endsBeforeItBegins() const { return in != kNone && out != kNone && out < in; }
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
    // One line for each record that ends before it begins, in the report's order: "Ana Diaz has a record
    // on 8/7/2026 that ends before it begins".
    QStringList notices() const;

    // Filled by the report query.
    int addEmployee(const std::array<QString, kEmployeeFieldCount>& fields);
    // Orders the employees from `first` on by their user ID (those added as records came, in no order).
    void sortEmployeesFrom(int first);
    // `fromJournal`: opened or closed by a punch delivered from a station's journal.
    void addRecord(Record record, const QString& inNote = {}, const QString& outNote = {}, bool fromJournal = false);
    // Puts the records added in any order into the report's: employees in the order they were added, each
    // one's records by clock-in, clock-out and work date (an empty one first, equal ones as added), with
    // the running totals; with `everyEmployee`, an employee without records gets one empty row.
    void arrangeByEmployee(bool everyEmployee);
    int employeeCount() const { return static_cast<int>(m_employees.size()); }

private:
    QString recordText(int row, ReportField field) const;
    QString openRecordText(int row, ReportField field) const;
    const QString& workedText(qint64 minutes) const;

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
    // The records (places in m_rows, ascending) that a station's journal delivered: few, kept apart too.
    QList<qsizetype> m_fromJournal;
    bool m_openRecordsView = false;
    // The cells' date and time texts, each made once.
    mutable DateTexts m_texts;
    // Records of a report last a few hundred different numbers of minutes: each one's text is made once.
    mutable QHash<qint64, QString> m_workedTexts;
};

// Moved as bytes when a list of millions of them grows.
Q_DECLARE_TYPEINFO(ReportData::Record, Q_RELOCATABLE_TYPE);
