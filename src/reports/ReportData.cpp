#include "reports/ReportData.h"

#include "core/DateText.h"
#include "reports/ReportTotals.h"

#include <QDateTime>

void ReportData::clear()
{
    m_employees.clear();
    m_rows.clear();
    m_openRecordsView = false;
}

int ReportData::addEmployee(const std::array<QString, kEmployeeFieldCount>& fields)
{
    m_employees.append(fields);
    return static_cast<int>(m_employees.size()) - 1;
}

QString ReportData::text(int row, ReportField field) const
{
    const Record& r = m_rows[row];
    const int f = static_cast<int>(field);
    if (m_openRecordsView)
        return openRecordText(r, field);
    if (f < kEmployeeFieldCount)
        return r.employee >= 0 ? m_employees[r.employee][f] : QString();
    return recordText(r, field);
}

QString ReportData::recordText(const Record& r, ReportField field) const
{
    switch (field) {
    case ReportField::DataType: return r.kind;
    case ReportField::InNotes: return r.inNote;
    case ReportField::OutNotes: return r.outNote;
    default: break;
    }
    if (!r.hasRecord())
        return {};
    switch (field) {
    case ReportField::WorkedHours: return ReportTotals::hoursMinutesWorked(r.minutes);
    case ReportField::TotalFraction: return ReportTotals::totalFraction(r.total);
    case ReportField::TotalHourMinute: return ReportTotals::totalHourMinute(r.total);
    case ReportField::ClockedIn: return DateText::general(QDateTime::fromSecsSinceEpoch(r.in));
    case ReportField::ClockedOut:
        // An open record (or one that ends where it starts) has no clock-out to show.
        return r.out == kNone || r.out == r.in ? QStringLiteral("None")
                                               : DateText::general(QDateTime::fromSecsSinceEpoch(r.out));
    case ReportField::WorkedDate: return r.day == kNone ? QString() : DateText::shortDate(QDate::fromJulianDay(r.day));
    default: return {};
    }
}

QString ReportData::openRecordText(const Record& r, ReportField field) const
{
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
    return recordText(r, field);
}

void ReportData::keepTotalsOnly()
{
    // One pass: a row stays when the next row belongs to another employee (or there is none).
    QList<Record> kept;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const bool last = i + 1 == m_rows.size() || m_rows[i + 1].employee != m_rows[i].employee;
        if (last)
            kept.append(std::move(m_rows[i]));
    }
    m_rows = std::move(kept);
}
