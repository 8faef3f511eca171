#include "reports/ReportQuery.h"

#include "core/DateText.h"
#include "data/Database.h"
#include "reports/ReportTotals.h"

namespace {
using F = ReportField;

// The employee columns, read in this order after the record's own.
const std::pair<F, const char*> kEmployeeColumns[] = {
    {F::FirstName, "FirstName"},   {F::LastName, "LastName"}, {F::Address1, "Address1"},   {F::Address2, "Address2"},
    {F::City, "City"},             {F::State, "State"},       {F::ZipCode, "ZipCode"},     {F::Phone1, "Phone1"},
    {F::Phone2, "Phone2"},         {F::SSNumber, "SSNumber"}, {F::Title, "Title"},         {F::Email, "Email"},
    {F::Notes, "Notes"},           {F::Memo, "Memos"},        {F::AdminLevel, "AdminLevel"}, {F::UserIDLogin, "UserIDLogin"},
    {F::Disabled, "Disabled"},     {F::HourlyRate, "HourlyRate"}, {F::OverTimeRate, "OverTimeRate"},
    {F::DisplayText, "DisplayText"},
};
enum RecordColumn { In, Out, Day, Kind, InNote, OutNote, FirstEmployeeColumn };

// Work records carry no kind; a record is vacation, sick, or else work.
const QString kKind = QStringLiteral(
    "(CASE WHEN r.MiscData = 'VACATION' THEN 'VACATION' WHEN r.MiscData = 'SICK' THEN 'SICK' ELSE 'WORK' END)");

void set(ReportRow& row, F field, const QString& text)
{
    row[static_cast<size_t>(field)] = text;
}

// Running totals per employee: rows come in employee order.
struct Totals {
    QString employee;
    qint64 minutes = 0;
};

void fillTimes(ReportRow& row, const QSqlRecord& r, Totals& totals)
{
    const QDateTime in = Database::toInstant(r.value(In));
    if (!in.isValid())
        return;
    QDateTime out = Database::toInstant(r.value(Out));
    if (!out.isValid())
        out = in;  // still open: nothing worked yet
    const qint64 minutes = std::abs(DateText::minuteBoundaries(in, out));
    totals.minutes += minutes;
    set(row, F::WorkedHours, ReportTotals::hoursMinutesWorked(minutes));
    set(row, F::TotalFraction, ReportTotals::totalFraction(totals.minutes));
    set(row, F::TotalHourMinute, ReportTotals::totalHourMinute(totals.minutes));
    set(row, F::ClockedIn, DateText::general(in));
    set(row, F::ClockedOut, in == out ? QStringLiteral("None") : DateText::general(out));
    const QDate day = Database::toDay(r.value(Day));
    set(row, F::WorkedDate, day.isValid() ? DateText::shortDate(day) : QString());
}
}  // namespace

QString ReportQuery::statement(const Request& request)
{
    QStringList employee;
    for (const auto& [field, column] : kEmployeeColumns)
        employee << QStringLiteral("e.") + QLatin1String(column);
    const QString select = QStringLiteral("SELECT r.ClockedIn, r.ClockedOut, r.RowDate, r.MiscData, r.NoteData, "
                                          "r.NoteDataOut, ")
                           + employee.join(QStringLiteral(", "));
    const QString table = request.breaks ? QStringLiteral("BreakTable") : QStringLiteral("clocktable");
    // Work dates as a half-open range of days; every value bound.
    if (request.allEmployees)
        return select
               + QStringLiteral(" FROM usertable e LEFT JOIN %1 r ON r.UserIDLogin = e.UserIDLogin AND r.RowDate >= ? "
                                "AND r.RowDate < ? ORDER BY e.UserIDLogin, r.ClockedIn, r.ClockedOut, r.RowDate")
                     .arg(table);
    return select
           + QStringLiteral(" FROM %1 r JOIN usertable e ON e.UserIDLogin = r.UserIDLogin WHERE r.RowDate >= ? AND "
                            "r.RowDate < ? AND %2 IN (?, ?, ?) ORDER BY r.UserIDLogin, r.ClockedIn, r.ClockedOut, "
                            "r.RowDate")
                 .arg(table, kKind);
}

QVariantList ReportQuery::values(const Request& request) const
{
    QVariantList values{m_db.day(request.from), m_db.day(request.to.addDays(1))};
    if (request.allEmployees)
        return values;
    // Kinds left out are bound as a value no record has.
    values << (request.work ? QStringLiteral("WORK") : QString()) << (request.vacation ? QStringLiteral("VACATION") : QString())
           << (request.sick ? QStringLiteral("SICK") : QString());
    return values;
}

bool ReportQuery::run(const Request& request, const std::function<void(const ReportRow&)>& row)
{
    Totals totals;
    return m_db.forEachRow(statement(request), values(request), [&](const QSqlRecord& r) {
        ReportRow out;
        for (size_t i = 0; i < std::size(kEmployeeColumns); ++i)
            set(out, kEmployeeColumns[i].first, r.value(FirstEmployeeColumn + int(i)).toString());
        set(out, F::DataType, r.value(Kind).toString());
        set(out, F::InNotes, r.value(InNote).toString());
        set(out, F::OutNotes, r.value(OutNote).toString());
        // Only the user ID decides where an employee's totals start again.
        if (cell(out, F::UserIDLogin) != totals.employee)
            totals = {cell(out, F::UserIDLogin), 0};
        fillTimes(out, r, totals);
        row(out);
    });
}
