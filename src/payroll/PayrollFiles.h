#pragma once
#include "payroll/PayrollSheet.h"

#include <QString>

// The payroll files of a period: CSV (RFC 4180, UTF-8, CRLF), one row per employee, and a detail file with
// one row per employee per day. Each is written through a temporary file: a failed write leaves no half file.
namespace PayrollFiles {
// "payroll.csv" -> "payroll-detail.csv"
QString detailPath(const QString& summaryPath);
// One field: quoted when it holds a comma, a quote or a line break; a text a spreadsheet would run as a
// formula (=, +, -, @ first, and not a number) is kept as text with a leading apostrophe.
QString field(const QString& text);
// False with the reason in `error`. The summary's last line holds the ends of the logs' chains (`chainEnds`,
// as kept with the period's close), so that a copy of them lies outside the database.
bool writeSummary(const PayrollSheet& sheet, const QStringList& chainEnds, const QString& path, QString* error);
bool writeDetail(const PayrollSheet& sheet, const QString& path, QString* error);
}  // namespace PayrollFiles
