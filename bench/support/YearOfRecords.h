#pragma once
#include "data/ConnectionConfig.h"

#include <QStringList>

// A year (2025) of 500,000 clock records of 1,000 employees, records 17 hours apart, 8 hours each.
namespace YearOfRecords {
constexpr int kEmployees = 1000;
constexpr int kRecords = 500000;
// The statements that fill it, one per table: every 50th record is vacation, every 70th sick, and each
// employee's last record is still open.
QStringList fill(Engine engine);
}  // namespace YearOfRecords
