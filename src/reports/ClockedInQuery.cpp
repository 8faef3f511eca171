/*
 * Reads every clock record that has a clock-in and no clock-out into ReportData, with the
 * open-records view set. Each row's UserKey is matched against the employees that readEmployees
 * placed in `data`. Rows with no match are held back and added afterwards, under one row per
 * deleted employee. The Column enum follows the order of the SELECT in statement().
 */
#include "reports/ClockedInQuery.h"

#include "data/Database.h"
#include "reports/ReportData.h"

#include <QHash>

namespace {
enum Column { Employee, In, Day, StoredId, Journal };
constexpr int kProgressEvery = 4096;
}  // namespace

QString ClockedInQuery::statement()
{
    // Ordered, so that the view reads the same on every engine and every run.
    return QStringLiteral("SELECT UserKey, ClockedIn, RowDate, UserIDLogin, FromJournal FROM clocktable WHERE ClockedIn IS NOT "
                          "NULL AND ClockedOut IS NULL ORDER BY UserKey, ClockedIn, ID");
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
    // A deleted employee's open records (they keep a pay period from closing) come after everyone else's,
    // under a row of their own as in reports.
    struct Deleted {
        QString id;
        ReportData::Record record;
        bool fromJournal;
    };
    QList<Deleted> deleted;
    // After a cancel the remaining rows are skipped but still read. ok reflects only the database,
    // so a cancelled read returns true with the rows read so far.
    const bool ok = m_db.forEachRow(statement(), {}, [&](const SqlRow& r) {
        if (cancelled)
            return;
        ReportData::Record record;
        // A time or date that cannot be read becomes kNone; the record is kept.
        record.in = Database::toEpochSeconds(r.value(In)).value_or(ReportData::kNone);
        const QDate day = Database::toDay(r.value(Day));
        const bool fromJournal = r.value(Journal).toInt() != 0;
        record.day = day.isValid() ? day.toJulianDay() : ReportData::kNone;
        const auto found = employees.constFind(r.value(Employee).toString());
        if (found == employees.constEnd()) {
            const QString id = r.value(StoredId).toString();
            // A deleted employee is named by the stored login ID, or by UserKey when that is
            // empty.
            deleted.append({id.isEmpty() ? r.value(Employee).toString() : id, record, fromJournal});
        } else {
            record.employee = *found;
            data.addRecord(std::move(record), {}, {}, fromJournal);
        }
        if (++read % kProgressEvery == 0 && progress && !progress(read))
            cancelled = true;
    });
    QHash<QString, int> deletedRows;
    // Each distinct ID gets one employee row, created at its first record, in the order the
    // records came.
    for (auto& [id, record, fromJournal] : deleted) {
        auto row = deletedRows.constFind(id);
        if (row == deletedRows.constEnd())
            row = deletedRows.insert(id, data.addEmployee(ReportQuery::deletedEmployee(id)));
        record.employee = *row;
        data.addRecord(std::move(record), {}, {}, fromJournal);
    }
    return ok;
}
