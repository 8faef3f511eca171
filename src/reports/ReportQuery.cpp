#include "reports/ReportQuery.h"

#include "core/DateText.h"
#include "data/Database.h"
#include "data/TextRows.h"
#include "data/UserIds.h"
#include "reports/ReportData.h"
#include "reports/RowHandoff.h"

#include <QHash>

namespace {
// The employee columns, in the order of the employee fields.
const char* const kEmployeeColumns[kEmployeeFieldCount] = {
    "FirstName", "LastName", "Address1", "Address2", "City",       "State",       "ZipCode",
    "Phone1",    "Phone2",   "SSNumber", "Title",    "Email",      "Notes",       "Memos",
    "AdminLevel", "UserIDLogin", "Disabled", "HourlyRate", "OverTimeRate", "DisplayText",
};
enum RecordColumn { Employee, In, Out, Day, Kind, InNote, OutNote, StoredId, Journal };
constexpr int kProgressEvery = 4096;

// Work records carry no kind; a record is vacation, sick, or else work.
const QString kKind = QStringLiteral(
    "(CASE WHEN r.MiscData = 'VACATION' THEN 'VACATION' WHEN r.MiscData = 'SICK' THEN 'SICK' ELSE 'WORK' END)");

QString text(const TextRow& r, int column)
{
    return r.isNull(column) || r.text(column).isEmpty() ? QString() : QString::fromUtf8(r.text(column));
}

// The three kinds shared by every row rather than made again for each.
QString kindOf(const TextRow& r)
{
    static const std::pair<QByteArrayView, QString> kinds[] = {
        {"WORK", QStringLiteral("WORK")}, {"VACATION", QStringLiteral("VACATION")}, {"SICK", QStringLiteral("SICK")}};
    for (const auto& [name, kind] : kinds)
        if (r.text(Kind) == name)
            return kind;
    return text(r, Kind);
}

// With every kind asked for, no kind is filtered: a filter that keeps every row still makes the server
// guess it keeps few, and plan a long report for a short one (in parallel, on a small server slower).
bool everyKind(const ReportQuery::Request& request)
{
    return request.allEmployees || (request.work && request.vacation && request.sick);
}

qint64 seconds(const TextRow& r, int column)
{
    return r.isNull(column) ? ReportData::kNone : TextRows::epochSeconds(r.text(column)).value_or(ReportData::kNone);
}

ReportData::Record record(const TextRow& r, int employee)
{
    ReportData::Record out;
    out.employee = employee;
    out.in = seconds(r, In);
    out.out = seconds(r, Out);
    out.day = r.isNull(Day) ? ReportData::kNone : TextRows::julianDay(r.text(Day)).value_or(ReportData::kNone);
    out.kind = kindOf(r);
    // Still open, or ending before it begins: nothing worked.
    if (out.in != ReportData::kNone && out.out != ReportData::kNone && !out.endsBeforeItBegins())
        out.minutes = DateText::minuteBoundaries(out.in, out.out);
    return out;
}

// The stored ID of a record whose employee was deleted (its key when it has none).
QString deletedId(const TextRow& r)
{
    return text(r, StoredId).isEmpty() ? text(r, Employee) : text(r, StoredId);
}
}  // namespace

// A deleted employee's records stay in reports, under a row of their own.
std::array<QString, kEmployeeFieldCount> ReportQuery::deletedEmployee(const QString& id)
{
    std::array<QString, kEmployeeFieldCount> fields;
    fields[static_cast<int>(ReportField::FirstName)] = QStringLiteral("Deleted employee");
    fields[static_cast<int>(ReportField::LastName)] = QStringLiteral("(%1)").arg(id);
    fields[static_cast<int>(ReportField::UserIDLogin)] = id;
    fields[static_cast<int>(ReportField::DisplayText)] = QStringLiteral("Deleted employee (%1)").arg(id);
    return fields;
}

QString ReportQuery::employeeStatement()
{
    QStringList columns;
    for (const char* c : kEmployeeColumns)
        columns << QLatin1String(c);
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
           + QStringLiteral(" FROM usertable ORDER BY UserIDLogin");
}

QString ReportQuery::recordStatement(const Request& request)
{
    const QString table = request.breaks ? QStringLiteral("BreakTable") : QStringLiteral("clocktable");
    // Work dates as a half-open range of days; every value bound. Every employee's report shows all kinds.
    const QString kinds = everyKind(request) ? QString() : QStringLiteral(" AND %1 IN (?, ?, ?)").arg(kKind);
    // Records match their employee by the user-ID key, as logins do. They are put in order per employee
    // once read (run()): sorting the whole range in the engine costs more than in proportion to its length.
    return QStringLiteral("SELECT r.UserKey, r.ClockedIn, r.ClockedOut, r.RowDate, r.MiscData, r.NoteData, "
                          "r.NoteDataOut, r.UserIDLogin, r.FromJournal FROM %1 r WHERE r.RowDate >= ? AND r.RowDate < ?%2")
        .arg(table, kinds);
}

QVariantList ReportQuery::recordValues(const Request& request) const
{
    QVariantList values{m_db.day(request.from), m_db.day(request.to.addDays(1))};
    if (everyKind(request))
        return values;
    // Kinds left out are bound as a value no record has.
    values << (request.work ? QStringLiteral("WORK") : QString())
           << (request.vacation ? QStringLiteral("VACATION") : QString())
           << (request.sick ? QStringLiteral("SICK") : QString());
    return values;
}

bool ReportQuery::readEmployees(Database& db, ReportData& data, QHash<QString, int>& index)
{
    const int idColumn = static_cast<int>(ReportField::UserIDLogin);
    return db.forEachText(employeeStatement(), {}, [&](const TextRow& r) {
        std::array<QString, kEmployeeFieldCount> fields;
        for (int i = 0; i < kEmployeeFieldCount; ++i)
            fields[i] = r.isNull(i) ? QString() : QString::fromUtf8(r.text(i));
        const int added = data.addEmployee(fields);
        const QString key = UserIds::key(fields[idColumn]);
        if (!index.contains(key))
            index.insert(key, added);
    });
}

bool ReportQuery::run(const Request& request, ReportData& data, const Progress& progress)
{
    data.clear();
    m_cancelled = false;
    QHash<QString, int> employees;
    if (!readEmployees(m_db, data, employees))
        return false;
    // Each row's key is looked up as the bytes the engine gave; a key of no employee is one deleted, who
    // gets an employee row of its own after everyone else's.
    QHash<QByteArray, int> byKey;
    for (auto it = employees.cbegin(); it != employees.cend(); ++it)
        byKey.insert(it.key().toUtf8(), it.value());
    const int firstDeleted = data.employeeCount();
    // Rows become records on a thread of their own while the engine reads on.
    RowHandoff handoff([&](const TextRow& r) {
        const QByteArrayView key = r.text(Employee);
        int employee = byKey.value(QByteArray::fromRawData(key.data(), key.size()), -1);
        if (employee < 0) {
            employee = data.addEmployee(deletedEmployee(deletedId(r)));
            byKey.insert(key.toByteArray(), employee);
        }
        data.addRecord(record(r, employee), text(r, InNote), text(r, OutNote),
                       !r.isNull(Journal) && r.text(Journal) != "0");
    });
    int read = 0;
    // A cancel ends the statement at once: on the shared file the read holds the lock every station needs.
    const bool ok = m_db.forEachTextWhile(recordStatement(request), recordValues(request), [&](const TextRow& r) {
        handoff.add(r);
        if (++read % kProgressEvery == 0 && progress && !progress(read))
            m_cancelled = true;
        return !m_cancelled;
    });
    handoff.finish();
    if (!ok)
        return false;
    data.sortEmployeesFrom(firstDeleted);
    data.arrangeByEmployee(request.allEmployees);
    return true;
}
