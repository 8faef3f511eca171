/*
 * Saves a report table to a file whose form is chosen from its name's ending. The file is written
 * as CSV, as a PDF of the printed pages, or as delimited text. After each save, successful or not,
 * freed heap memory is handed back through HeapReuse.
 */
#include "reports/ReportSave.h"

#include "core/HeapReuse.h"
#include "reports/ReportPrinting.h"

namespace ReportSave {

Format formatOf(const QString& path)
{
    // The match ignores case, so "REPORT.CSV" is CSV; ".txt", any other ending or none at all
    // gives delimited text.
    if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        return Format::Csv;
    if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return Format::Pdf;
    return Format::Text;
}

namespace {
bool write(const TableRows& table, const QList<PrintColumn>& columns, const QString& path, bool withHeaders,
           const QString& delimiter, QString* error, const ReportPrinting::Heading& heading)
{
    switch (formatOf(path)) {
    case Format::Csv:
        return ReportExport::writeFile(
            path, [&](QIODevice& file) { return ReportExport::writeCsv(table, file, withHeaders); }, error);
    case Format::Pdf:
        // Only the PDF uses the columns and the heading; only the text form uses the delimiter.
        return ReportPrinting::writePdf(table, columns, path, {withHeaders, 1, heading}, error);
    case Format::Text:
        break;
    }
    return ReportExport::writeFile(
        path, [&](QIODevice& file) { return ReportExport::writeDelimited(table, file, withHeaders, delimiter); },
        error);
}
}  // namespace

bool save(const TableRows& table, const QList<PrintColumn>& columns, const QString& path, bool withHeaders,
          const QString& delimiter, QString* error, const ReportPrinting::Heading& heading)
{
    const bool saved = write(table, columns, path, withHeaders, delimiter, error, heading);
    // Runs whether the write succeeded or failed, and the write's result is returned unchanged.
    HeapReuse::giveBack();
    return saved;
}

}  // namespace ReportSave
