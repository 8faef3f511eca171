#pragma once
#include "reports/ClassData.h"

#include <QFont>
#include <QString>

class QPagedPaintDevice;

namespace ReportPrinting {
constexpr int kRowsPerPage = 42;

struct Settings {
    bool headers = true;  // "Print the Column Headers"
    int copies = 1;       // "Number of Copies to Print"
};
// The copies as typed; anything that is not a whole number from 1 up prints one.
int copiesFromText(const QString& text);

// Verdana 7, or the nearest sans-serif font of that size where Verdana is missing.
QFont font();

// Prints the report list onto `device`: each copy page by page, 42 rows and (when asked) the header row a
// page. False with `error` when the device cannot be drawn on or refuses a new page.
bool print(const ReportTable& table, const QList<PrintColumn>& columns, QPagedPaintDevice& device,
           const Settings& settings, QString* error);

// The printed pages as a PDF file at `path`, written through a temporary file renamed at the end.
bool writePdf(const ReportTable& table, const QList<PrintColumn>& columns, const QString& path,
              const Settings& settings, QString* error);
}  // namespace ReportPrinting
