/*
 * Keeps a report as compact numbers and makes each cell's text only when it is asked for. The
 * query adds employees and records, and sortEmployeesFrom can reorder a batch of employees by user
 * ID while remapping the records that point at them. arrangeByEmployee then builds m_order, an
 * index over the unmoved rows grouped by employee and sorted by time, together with each row's
 * running total. After that, record, text and total all read through m_order. keepTotalsOnly keeps
 * each employee's last row and drops the index.
 */
#include "reports/ReportData.h"

#include "core/DateText.h"
#include "data/UserIds.h"
#include "reports/ReportTotals.h"

#include <QDateTime>
#include <algorithm>
#include <tuple>
#include <utility>

// The m_places buffer keeps its capacity for the next arranging, and m_workedTexts keeps its
// texts, which are keyed by minutes alone.
void ReportData::clear()
{
    m_employees.clear();
    m_rows.clear();
    m_order.clear();
    m_totals.clear();
    m_notes.clear();
    m_fromJournal.clear();
    m_openRecordsView = false;
    m_texts = DateTexts();  // the locale or zone may have changed since the last report
}

int ReportData::addEmployee(const std::array<QString, kEmployeeFieldCount>& fields)
{
    // The returned index is the value records store in Record::employee.
    m_employees.append(fields);
    return static_cast<int>(m_employees.size()) - 1;
}

void ReportData::sortEmployeesFrom(int first)
{
    // Employees before `first` stay where they are; with fewer than two after it there is nothing
    // to order.
    const int count = employeeCount() - first;
    if (count < 2)
        return;
    constexpr int id = static_cast<int>(ReportField::UserIDLogin);
    QList<int> order(count);
    for (int i = 0; i < count; ++i)
        order[i] = first + i;
    // std::sort is not stable, so employees whose keys are equal may come out in either order.
    std::sort(order.begin(), order.end(), [this](int a, int b) {
        return UserIds::key(m_employees[a][id]) < UserIds::key(m_employees[b][id]);
    });
    QList<int> placeOf(count);
    QList<std::array<QString, kEmployeeFieldCount>> sorted;
    for (int i = 0; i < count; ++i) {
        // placeOf maps an old index, relative to first, to its new absolute index. With first 2
        // and order [4,2,3], placeOf becomes [3,4,2], so a record of employee 4 moves to 2.
        placeOf[order[i] - first] = first + i;
        sorted.append(std::move(m_employees[order[i]]));
    }
    // The arrays moved out above leave empty slots, which these moved-back sorted arrays
    // overwrite.
    std::move(sorted.begin(), sorted.end(), m_employees.begin() + first);
    // Records keep naming the same person; those with an index below `first` (including -1) are
    // left alone.
    for (Record& r : m_rows)
        if (r.employee >= first)
            r.employee = placeOf[r.employee - first];
}

void ReportData::addRecord(Record record, const QString& inNote, const QString& outNote, bool fromJournal)
{
    // Only a record with a note takes a slot; all others keep notes at -1.
    if (!inNote.isEmpty() || !outNote.isEmpty()) {
        record.notes = static_cast<int>(m_notes.size());
        m_notes.append({inNote, outNote});
    }
    if (fromJournal)
        m_fromJournal.append(m_rows.size());
    m_rows.append(std::move(record));
    // Once arranged, a late row goes to the end of the order with a total of 0, outside its
    // employee's group, until the next arranging.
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
    // Counting step: starts[e + 1] counts employee e's rows, so every row must name an employee
    // from 0 to employees - 1.
    QList<qsizetype> starts(employees + 1, 0);
    for (const Record& r : std::as_const(m_rows))
        ++starts[r.employee + 1];
    for (int e = 0; e < employees && everyEmployee; ++e) {
        // The empty row has in == kNone, so it shows blanks for its times.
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
        // kNone is the lowest qint64, so empty rows come first. Only equal clock-ins read the rows
        // for clock-out and then work day.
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
        // A group that is already in order is not sorted again.
        if (!std::is_sorted(first, last, earlier))
            std::stable_sort(first, last, earlier);
        // The total restarts for each employee: minutes 90 then 30 give totals 90 and 120.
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
    // The clocked-in view takes precedence over every other field rule.
    if (m_openRecordsView)
        return openRecordText(row, field);
    const int f = static_cast<int>(field);
    // Fields numbered below kEmployeeFieldCount index the employee's stored fields directly; a row
    // without an employee gives an empty text.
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
    // These four fields show even on an empty row.
    case ReportField::DataType: return r.kind;
    case ReportField::InNotes: return r.notes < 0 ? QString() : m_notes[r.notes].first;
    case ReportField::OutNotes: return r.notes < 0 ? QString() : m_notes[r.notes].second;
    case ReportField::FromJournal: {
        // m_fromJournal holds indexes into m_rows, so a report position is first mapped through
        // m_order.
        const qsizetype at = m_order.isEmpty() ? row : m_order[row];
        return std::binary_search(m_fromJournal.cbegin(), m_fromJournal.cend(), at) ? QStringLiteral("Yes") : QString();
    }
    default: break;
    }
    // An empty row (no clock-in) shows blanks for every time and total field.
    if (!r.hasRecord())
        return {};
    switch (field) {
    case ReportField::WorkedHours:
        // A reversed record counts no time, so it shows the zero text with its reason attached.
        return r.endsBeforeItBegins() ? workedText(0) + QStringLiteral(" (ends before it begins)") : workedText(r.minutes);
    case ReportField::TotalFraction: return ReportTotals::totalFraction(total(row));
    case ReportField::TotalHourMinute: return ReportTotals::totalHourMinute(total(row));
    case ReportField::ClockedIn: return m_texts.general(r.in);
    case ReportField::ClockedOut:
        // An open record (or one that ends where it starts) has no clock-out to show.
        return r.out == kNone || r.out == r.in ? QStringLiteral("None")
                                               : m_texts.general(r.out);
    // A record without a work day shows an empty date.
    case ReportField::WorkedDate: return r.day == kNone ? QString() : m_texts.shortDate(QDate::fromJulianDay(r.day));
    default: return {};
    }
}

const QString& ReportData::workedText(qint64 minutes) const
{
    // Each distinct number of minutes is formatted once; later rows reuse the stored text.
    auto found = m_workedTexts.constFind(minutes);
    if (found == m_workedTexts.constEnd())
        found = m_workedTexts.insert(minutes, ReportTotals::hoursMinutesWorked(minutes));
    return *found;
}

QString ReportData::openRecordText(int row, ReportField field) const
{
    const Record& r = record(row);
    switch (field) {
    // 135 minutes shows "H:2 M:15".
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
    // Every other field falls back to the same employee and record texts as the normal view.
    return recordText(row, field);
}

QStringList ReportData::notices() const
{
    constexpr int firstName = static_cast<int>(ReportField::FirstName);
    constexpr int lastName = static_cast<int>(ReportField::LastName);
    QStringList out;
    for (int i = 0; i < rowCount(); ++i) {
        // Reads through record(), so the notices follow the report's order once arranged.
        const Record& r = record(i);
        if (!r.endsBeforeItBegins())
            continue;
        const auto& e = m_employees[r.employee];
        // Without a work day, the date is taken from the clock-in seconds converted to local time.
        const QDate day = r.day == kNone ? QDateTime::fromSecsSinceEpoch(r.in).date() : QDate::fromJulianDay(r.day);
        // trimmed drops the blank left when the first name is empty.
        out << QStringLiteral("%1 %2 has a record on %3 that ends before it begins")
                   .arg(e[firstName], e[lastName], DateText::shortDate(day))
                   .trimmed();
    }
    return out;
}

void ReportData::keepTotalsOnly()
{
    // One pass: a row stays when the next row belongs to another employee (or there is none).
    QList<Record> kept;
    QList<qint64> totals;
    for (int i = 0; i < rowCount(); ++i) {
        // Rows are read in report order. For employees A, A, B, rows 1 and 2 are kept, each with
        // its running total.
        const bool last = i + 1 == rowCount() || record(i + 1).employee != record(i).employee;
        if (last) {
            kept.append(record(i));
            totals.append(total(i));
        }
    }
    m_rows = std::move(kept);
    m_totals = std::move(totals);
    // m_rows is now in report order with m_totals aligned to it, so the index is dropped.
    m_order.clear();
}
