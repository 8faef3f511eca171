#include "reports/ReportData.h"

#include "core/DateText.h"
#include "reports/ReportTotals.h"

#include <QDateTime>
#include <algorithm>
#include <tuple>
#include <utility>

void ReportData::clear()
{
    m_employees.clear();
    m_rows.clear();
    m_order.clear();
    m_totals.clear();
    m_notes.clear();
    m_openRecordsView = false;
}

int ReportData::addEmployee(const std::array<QString, kEmployeeFieldCount>& fields)
{
    m_employees.append(fields);
    return static_cast<int>(m_employees.size()) - 1;
}

void ReportData::addRecord(Record record, const QString& inNote, const QString& outNote)
{
    if (!inNote.isEmpty() || !outNote.isEmpty()) {
        record.notes = static_cast<int>(m_notes.size());
        m_notes.append({inNote, outNote});
    }
    m_rows.append(std::move(record));
    if (!m_order.isEmpty()) {
        m_order.append(m_rows.size() - 1);
        m_totals.append(0);
    }
}

void ReportData::arrangeByEmployee(bool everyEmployee)
{
    // Grouped by employee in one pass (each employee's rows start where the earlier ones end) and ordered
    // within each: in proportion to the rows, however many millions. Only the index moves.
    m_order.clear();
    const int employees = employeeCount();
    QList<qsizetype> starts(employees + 1, 0);
    for (const Record& r : std::as_const(m_rows))
        ++starts[r.employee + 1];
    for (int e = 0; e < employees && everyEmployee; ++e) {
        if (starts[e + 1] == 0) {
            Record none;
            none.employee = e;
            m_rows.append(none);
            starts[e + 1] = 1;
        }
    }
    for (int e = 0; e < employees; ++e)
        starts[e + 1] += starts[e];
    // m_places[p]: the row that belongs at p, with what ordering and totalling it needs, so that both read
    // an employee's rows side by side rather than scattered among everyone else's (equal clock-ins, rare,
    // look further). Kept from one run to the next: fresh pages for millions of places cost more than
    // the arranging itself.
    m_places.resize(m_rows.size());
    QList<qsizetype> next = starts;
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_places[next[m_rows[i].employee]++] = {m_rows[i].in, m_rows[i].minutes, i};
    const auto earlier = [this](const Place& a, const Place& b) {
        if (a.in != b.in)
            return a.in < b.in;
        const Record& x = m_rows[a.row];
        const Record& y = m_rows[b.row];
        return std::tie(x.out, x.day) < std::tie(y.out, y.day);
    };
    m_order.resize(m_places.size());
    m_totals.resize(m_places.size());
    for (int e = 0; e < employees; ++e) {
        const auto first = m_places.begin() + starts[e];
        const auto last = m_places.begin() + starts[e + 1];
        if (!std::is_sorted(first, last, earlier))
            std::stable_sort(first, last, earlier);
        qint64 total = 0;
        for (qsizetype p = starts[e]; p < starts[e + 1]; ++p) {
            total += m_places[p].minutes;
            m_totals[p] = total;
            m_order[p] = m_places[p].row;
        }
    }
}

QString ReportData::text(int row, ReportField field) const
{
    if (m_openRecordsView)
        return openRecordText(row, field);
    const int f = static_cast<int>(field);
    if (f < kEmployeeFieldCount) {
        const Record& r = record(row);
        return r.employee >= 0 ? m_employees[r.employee][f] : QString();
    }
    return recordText(row, field);
}

QString ReportData::recordText(int row, ReportField field) const
{
    const Record& r = record(row);
    switch (field) {
    case ReportField::DataType: return r.kind;
    case ReportField::InNotes: return r.notes < 0 ? QString() : m_notes[r.notes].first;
    case ReportField::OutNotes: return r.notes < 0 ? QString() : m_notes[r.notes].second;
    default: break;
    }
    if (!r.hasRecord())
        return {};
    switch (field) {
    case ReportField::WorkedHours: return ReportTotals::hoursMinutesWorked(r.minutes);
    case ReportField::TotalFraction: return ReportTotals::totalFraction(total(row));
    case ReportField::TotalHourMinute: return ReportTotals::totalHourMinute(total(row));
    case ReportField::ClockedIn: return DateText::general(QDateTime::fromSecsSinceEpoch(r.in));
    case ReportField::ClockedOut:
        // An open record (or one that ends where it starts) has no clock-out to show.
        return r.out == kNone || r.out == r.in ? QStringLiteral("None")
                                               : DateText::general(QDateTime::fromSecsSinceEpoch(r.out));
    case ReportField::WorkedDate: return r.day == kNone ? QString() : DateText::shortDate(QDate::fromJulianDay(r.day));
    default: return {};
    }
}

QString ReportData::openRecordText(int row, ReportField field) const
{
    const Record& r = record(row);
    switch (field) {
    case ReportField::WorkedHours: return QStringLiteral("H:%1 M:%2").arg(r.minutes / 60).arg(r.minutes % 60);
    case ReportField::TotalFraction:
    case ReportField::TotalHourMinute:
    case ReportField::OverTimeRate:
    case ReportField::InNotes:
    case ReportField::OutNotes:
    case ReportField::DataType: return {};
    default: break;
    }
    const int f = static_cast<int>(field);
    if (f < kEmployeeFieldCount)
        return r.employee >= 0 ? m_employees[r.employee][f] : QString();
    return recordText(row, field);
}

void ReportData::keepTotalsOnly()
{
    // One pass: a row stays when the next row belongs to another employee (or there is none).
    QList<Record> kept;
    QList<qint64> totals;
    for (int i = 0; i < rowCount(); ++i) {
        const bool last = i + 1 == rowCount() || record(i + 1).employee != record(i).employee;
        if (last) {
            kept.append(record(i));
            totals.append(total(i));
        }
    }
    m_rows = std::move(kept);
    m_totals = std::move(totals);
    m_order.clear();
}
