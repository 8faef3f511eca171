#pragma once
#include "reports/ReportQuery.h"

class Database;
class ReportData;

// Every clock record opened and not yet closed, whatever its date, with its employee's fields: the
// report list's view of who is clocked in now. No date range, filters or totals.
class ClockedInQuery {
public:
    explicit ClockedInQuery(Database& db) : m_db(db) {}

    // Fills `data` (emptied first) in employee and clock-in order; false when the database failed.
    bool run(ReportData& data, const ReportQuery::Progress& progress = {});

    static QString statement();

private:
    Database& m_db;
};
