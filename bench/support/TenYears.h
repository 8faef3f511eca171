#pragma once
#include "data/ConnectionConfig.h"

#include <QDate>
#include <QStringList>

class BenchDatabase;

// Ten years of a business of 1,000 employees that never purged: 5,000 clock records each (5,000,000, 17.5
// hours apart, 8 hours long, from 2016 on; every 50th vacation, every 70th sick, each employee's last one
// still open) and 500,000 break records of 30 minutes; and an administrator "boss" for the program to
// start with.
namespace TenYears {
constexpr int kEmployees = 1000;
constexpr int kRecordsEach = 5000;
constexpr int kRecords = kEmployees * kRecordsEach;
constexpr int kBreaks = 500000;
inline QDate firstDay()
{
    return QDate(2016, 1, 1);
}
// The statement that adds the administrator "boss" (no password).
QString administrator();
// A business of `employees` with `recordsEach` records each, filled the same way (the smaller databases
// the growth of a report or list is measured on).
QStringList fill(Engine engine, int employees = kEmployees, int recordsEach = kRecordsEach, int breaks = kBreaks);
// The ten years, filled once per engine and run (the embedded file is copied from the build folder's
// cache after the first run); null with the reason when it cannot be had.
BenchDatabase* database(Engine engine, QString& error);
}  // namespace TenYears
