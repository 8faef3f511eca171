#include "reports/ClockedInQuery.h"

#include "data/Database.h"
#include "reports/ReportData.h"

#include <QHash>

namespace {
enum Column { Employee, In, Day };
constexpr int kProgressEvery = 4096;
}  // namespace

QString ClockedInQuery::statement()
{
    // Ordered, so that the view reads the same on every engine and every run.
    return QStringLiteral("SELECT UserKey, ClockedIn, RowDate FROM clocktable WHERE ClockedIn IS NOT NULL AND "
                          "ClockedOut IS NULL ORDER BY UserKey, ClockedIn, ID");
}

bool ClockedInQuery::run(ReportData& data, const ReportQuery::Progress& progress)
{
    data.clear();
    data.setOpenRecordsView(true);
    QHash<QString, int> employees;
    if (!ReportQuery::readEmployees(m_db, data, employees))
        return false;
    int read = 0;
    bool cancelled = false;
    return m_db.forEachRow(statement(), {}, [&](const SqlRow& r) {
        if (cancelled)
            return;
        const auto found = employees.constFind(r.value(Employee).toString());
        if (found == employees.constEnd())
            return;  // only records of known employees, as the report's join
        ReportData::Record record;
        record.employee = *found;
        record.in = Database::toEpochSeconds(r.value(In)).value_or(ReportData::kNone);
        const QDate day = Database::toDay(r.value(Day));
        record.day = day.isValid() ? day.toJulianDay() : ReportData::kNone;
        data.addRecord(std::move(record));
        if (++read % kProgressEvery == 0 && progress && !progress(read))
            cancelled = true;
    });
}
