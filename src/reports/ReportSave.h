#pragma once
#include "reports/ClassData.h"
#include "reports/ReportPrinting.h"

// "Save Report": the file's form follows its name: ".csv" comma-separated values, ".pdf" the printed
// pages, anything else delimited text. Every form is UTF-8 (PDF aside), written row by row through a
// temporary file, so a failed save leaves the old file whole.
namespace ReportSave {
enum class Format { Text, Csv, Pdf };
Format formatOf(const QString& path);

// `heading` goes above the table of a PDF.
bool save(const TableRows& table, const QList<PrintColumn>& columns, const QString& path, bool withHeaders,
          const QString& delimiter, QString* error, const ReportPrinting::Heading& heading = {});
}  // namespace ReportSave
