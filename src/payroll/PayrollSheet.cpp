/*
 * Reads a period's payroll from the database and turns the results into notices. run first lists
 * employees from usertable, then every clock record from the start of the period's first workweek
 * to the period's end, grouped by UserKey, then the unresolved journal punches; any failed read
 * makes it return nullopt. Keys that have records in the period but no employee row are paid as
 * deleted employees after everyone else. Each employee's pay is computed in turn and summed into
 * the sheet's totals.
 */
#include "payroll/PayrollSheet.h"

#include "core/DateText.h"
#include "data/Database.h"
#include "data/TextRows.h"

#include <QHash>
#include <QSet>
#include <QSqlRecord>

QList<PayrollSheet::Notice> PayrollSheet::notices() const
{
    QList<Notice> out;
    for (const EmployeePay& e : employees)
        for (const QString& warning : e.warnings)
            out.append({warning, e.employee.userId});
    for (const EmployeePay& e : employees) {
        // A deleted employee's name already holds the user ID, so the ID is not added a second
        // time.
        const QString who = e.employee.deleted ? e.employee.name()
                                               : QStringLiteral("%1 (%2)").arg(e.employee.name(), e.employee.userId);
        for (const QDate& day : e.openRecords)
            out.append({QStringLiteral("%1 is still clocked in on %2.").arg(who, DateText::shortDate(day)),
                        e.employee.userId});
        for (const QDate& day : e.backwardRecords)
            out.append({QStringLiteral("%1 has a record on %2 that ends before it begins.").arg(who, DateText::shortDate(day)),
                        e.employee.userId});
    }
    for (const PunchReview::Item& r : reviews)
        out.append({QStringLiteral("Punch from a station journal to review: ") + r.summary(), r.userId});
    return out;
}

bool PayrollSheet::hasRecordsToCorrect() const
{
    for (const EmployeePay& e : employees)
        if (!e.openRecords.isEmpty() || !e.backwardRecords.isEmpty())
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
            // employees and keys are parallel lists: entry i of keys is the UserKey that joins
            // employee i to its records.
            employees.append({r.value(0).toString(), r.value(2).toString(), r.value(3).toString(), r.value(4).toString(),
                              r.value(5).toString()});
            keys << r.value(1).toString();
        });
    if (!readEmployees)
        return std::nullopt;
    // Read whole before anything is computed: no statement stays open longer than its rows take.
    QHash<QString, QList<PayRecord>> records;
    QHash<QString, QString> storedIds;  // a key's user ID as its records carry it
    // Starting at the first workweek's first day brings in the earlier days that count toward that
    // week's overtime. The upper bound is exclusive, hence the day after the last.
    const QDate from = Payroll::firstDayRead(rules, period);
    const bool readRecords = m_db.forEachText(
        QStringLiteral("SELECT UserKey, RowDate, ClockedIn, ClockedOut, MiscData, UserIDLogin FROM clocktable "
                       "WHERE RowDate >= ? AND RowDate < ?"),
        {m_db.day(from), m_db.day(period.last.addDays(1))}, [&](const TextRow& r) {
            PayRecord rec;
            // An unreadable work date falls back to Julian day 0.
            rec.day = QDate::fromJulianDay(TextRows::julianDay(r.text(1)).value_or(0));
            // A null or unreadable punch stays kNone, so it counts as open or as no minutes.
            if (!r.isNull(2))
                rec.in = TextRows::epochSeconds(r.text(2)).value_or(PayRecord::kNone);
            if (!r.isNull(3))
                rec.out = TextRows::epochSeconds(r.text(3)).value_or(PayRecord::kNone);
            rec.kind = r.isNull(4) ? QString() : QString::fromUtf8(r.text(4));
            const QString key = QString::fromUtf8(r.text(0));
            records[key].append(rec);
            // Only records inside the period name a key's user ID, so a deleted employee whose
            // records all lie before the period is not listed. When one key has several records,
            // the last one read wins.
            if (period.contains(rec.day))
                storedIds.insert(key, QString::fromUtf8(r.text(5)));
        });
    if (!readRecords)
        return std::nullopt;
    // Records whose employee was deleted are still paid, after everyone else: their hours were worked.
    const QSet<QString> known(keys.cbegin(), keys.cend());
    QStringList deletedKeys;
    for (auto it = storedIds.cbegin(); it != storedIds.cend(); ++it)
        if (!known.contains(it.key()))
            deletedKeys << it.key();
    PayrollSheet sheet;
    PunchReview review(m_db);
    const auto reviews = review.unresolvedBetween(period.first, period.last);
    if (!reviews)
        return std::nullopt;
    sheet.reviews = *reviews;
    sheet.rules = rules;
    sheet.period = period;
    // QHash order is arbitrary, so sorting keeps the deleted employees in a fixed order.
    std::sort(deletedKeys.begin(), deletedKeys.end());
    for (const QString& key : deletedKeys) {
        // Names and rates are empty, so an employee with minutes gets a missing-rate warning from
        // compute and an unknown gross.
        employees.append(PayEmployee{storedIds.value(key), {}, {}, {}, {}, true});
        // The key is appended as well, so the two lists stay parallel.
        keys << key;
    }
    for (qsizetype i = 0; i < employees.size(); ++i) {
        // records.value gives an empty list to employees without records, and they get zero
        // minutes.
        EmployeePay pay = Payroll::compute(rules, period, employees[i], records.value(keys[i]));
        sheet.totals += pay.minutes;
        // One unknown gross marks the total incomplete, while the known ones are still added.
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
