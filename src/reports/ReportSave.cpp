#include "reports/ReportSave.h"

#include "reports/ReportPrinting.h"

namespace ReportSave {

Format formatOf(const QString& path)
{
    if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        return Format::Csv;
    if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return Format::Pdf;
    return Format::Text;
}

bool save(const ReportTable& table, const QList<PrintColumn>& columns, const QString& path, bool withHeaders,
          const QString& delimiter, QString* error)
{
    switch (formatOf(path)) {
    case Format::Csv:
        return ReportExport::writeFile(path, ReportExport::csvText(table, withHeaders).toUtf8(), error);
    case Format::Pdf:
        return ReportPrinting::writePdf(table, columns, path, {withHeaders, 1}, error);
    case Format::Text:
        break;
    }
    return ReportExport::writeFile(path, ReportExport::savedText(table, withHeaders, delimiter).toUtf8(), error);
}

}  // namespace ReportSave
