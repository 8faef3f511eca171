#include "payroll/PayrollSheet.h"

#include "core/DateText.h"
#include "data/Database.h"
#include "data/TextRows.h"

#include <QHash>
#include <QSqlRecord>

QList<PayrollSheet::Notice> PayrollSheet::notices() const
{
    QList<Notice> out;
    for (const EmployeePay& e : employees)
        for (const QString& warning : e.warnings)
            out.append({warning, e.employee.userId});
    for (const EmployeePay& e : employees)
        for (const QDate& day : e.openRecords)
            out.append({QStringLiteral("%1, %2 (%3) is still clocked in on %4.")
                            .arg(e.employee.lastName, e.employee.firstName, e.employee.userId, DateText::shortDate(day)),
                        e.employee.userId});
    return out;
}

bool PayrollSheet::hasOpenRecords() const
{
    for (const EmployeePay& e : employees)
        if (!e.openRecords.isEmpty())
            return true;
    return false;
}

std::optional<PayrollSheet> PayrollQuery::run(const PayRules& rules, const PayPeriod& period)
{
    QList<PayEmployee> employees;
    QStringList keys;
    const bool readEmployees = m_db.forEachRow(
        QStringLiteral("SELECT UserIDLogin, UserKey, LastName, FirstName, HourlyRate, OverTimeRate FROM usertable "
                       "ORDER BY LastName, FirstName, UserIDLogin"),
        {}, [&](const SqlRow& r) {
            employees.append({r.value(0).toString(), r.value(2).toString(), r.value(3).toString(), r.value(4).toString(),
                              r.value(5).toString()});
            keys << r.value(1).toString();
        });
    if (!readEmployees)
        return std::nullopt;
    // Read whole before anything is computed: no statement stays open longer than its rows take.
    QHash<QString, QList<PayRecord>> records;
    const QDate from = Payroll::firstDayRead(rules, period);
    const bool readRecords = m_db.forEachText(
        QStringLiteral("SELECT UserKey, RowDate, ClockedIn, ClockedOut, MiscData FROM clocktable "
                       "WHERE RowDate >= ? AND RowDate < ?"),
        {m_db.day(from), m_db.day(period.last.addDays(1))}, [&](const TextRow& r) {
            PayRecord rec;
            rec.day = QDate::fromJulianDay(TextRows::julianDay(r.text(1)).value_or(0));
            if (!r.isNull(2))
                rec.in = TextRows::epochSeconds(r.text(2)).value_or(PayRecord::kNone);
            if (!r.isNull(3))
                rec.out = TextRows::epochSeconds(r.text(3)).value_or(PayRecord::kNone);
            rec.kind = r.isNull(4) ? QString() : QString::fromUtf8(r.text(4));
            records[QString::fromUtf8(r.text(0))].append(rec);
        });
    if (!readRecords)
        return std::nullopt;
    PayrollSheet sheet;
    sheet.rules = rules;
    sheet.period = period;
    for (qsizetype i = 0; i < employees.size(); ++i) {
        EmployeePay pay = Payroll::compute(rules, period, employees[i], records.value(keys[i]));
        sheet.totals += pay.minutes;
        if (pay.gross)
            sheet.grossTotal += *pay.gross;
        else
            sheet.grossComplete = false;
        sheet.employees.append(std::move(pay));
    }
    return sheet;
}

std::optional<QDate> PayrollQuery::earliestRecord()
{
    const auto first = m_db.scalar(QStringLiteral("SELECT min(RowDate) FROM clocktable"));
    if (!first)
        return std::nullopt;
    return Database::toDay(*first);
}
