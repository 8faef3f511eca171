#include "reports/ReportQuery.h"

#include "core/DateText.h"
#include "data/Database.h"
#include "data/TextRows.h"
#include "data/UserIds.h"
#include "reports/ReportData.h"

#include <QHash>

namespace {
// The employee columns, in the order of the employee fields.
const char* const kEmployeeColumns[kEmployeeFieldCount] = {
    "FirstName", "LastName", "Address1", "Address2", "City",       "State",       "ZipCode",
    "Phone1",    "Phone2",   "SSNumber", "Title",    "Email",      "Notes",       "Memos",
    "AdminLevel", "UserIDLogin", "Disabled", "HourlyRate", "OverTimeRate", "DisplayText",
};
enum RecordColumn { Employee, In, Out, Day, Kind, InNote, OutNote };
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
    if (out.in != ReportData::kNone) {
        // Still open: nothing worked yet.
        const qint64 end = out.out == ReportData::kNone ? out.in : out.out;
        out.minutes = std::abs(DateText::minuteBoundaries(out.in, end));
    }
    return out;
}
}  // namespace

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
                          "r.NoteDataOut FROM %1 r WHERE r.RowDate >= ? AND r.RowDate < ?%2")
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
    // Each row's key is looked up as the bytes the engine gave; records of an unknown user ID are not
    // reported.
    QHash<QByteArray, int> byKey;
    for (auto it = employees.cbegin(); it != employees.cend(); ++it)
        byKey.insert(it.key().toUtf8(), it.value());
    int read = 0;
    const bool ok = m_db.forEachText(recordStatement(request), recordValues(request), [&](const TextRow& r) {
        if (m_cancelled)
            return;  // read to the end all the same: an open reader blocks the other stations
        const QByteArrayView key = r.text(Employee);
        const int employee = byKey.value(QByteArray::fromRawData(key.data(), key.size()), -1);
        if (employee >= 0)
            data.addRecord(record(r, employee), text(r, InNote), text(r, OutNote));
        if (++read % kProgressEvery == 0 && progress && !progress(read))
            m_cancelled = true;
    });
    if (!ok)
        return false;
    data.arrangeByEmployee(request.allEmployees);
    return true;
}
