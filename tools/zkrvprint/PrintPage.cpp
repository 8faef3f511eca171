/*
 * Locates zkrv.htm in the application directory, reads it as UTF-8, lays it out in a QTextDocument
 * and prints it to a printer or a PDF file. The text from read goes to load. A printer gets its
 * paper from setUp before paint, and writePdf runs both on a high-resolution PDF printer of its
 * own.
 */
#include "PrintPage.h"

#include "core/AppPaths.h"
#include "core/TablePages.h"
#include "TablePrint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPrinter>
#include <QTextDocument>

namespace PrintPage {

QString pagePath()
{
    return QDir(AppPaths::applicationDirectory()).filePath(QStringLiteral("zkrv.htm"));
}

std::optional<QString> read(const QString& path, QString* error)
{
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        // The reason tells apart three cases: an open failure on a real file, a path that exists
        // but is no file (such as a directory), and a path where nothing exists.
        const QString reason = info.isFile() ? file.errorString()
                               : info.exists() ? QStringLiteral("not a file")
                                               : QStringLiteral("no such file");
        *error = QStringLiteral("There is no page to print: %1 cannot be read (%2).")
                     .arg(QDir::toNativeSeparators(path), reason);
        return std::nullopt;
    }
    return QString::fromUtf8(file.readAll());
}

void load(QTextDocument& document, const QString& html)
{
    QFont font(QStringLiteral("Sans Serif"), 10);
    font.setStyleHint(QFont::SansSerif);
    document.setDefaultFont(font);
    document.setHtml(html);
}

void setUp(QPrinter& printer)
{
    printer.setPageLayout(QPageLayout(TablePages::paperFor(), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36)));
}

void paint(QTextDocument& document, QPrinter& printer)
{
    // When the document holds any table, only its tables are painted, by TablePrint; text outside
    // them is not.
    const QList<TablePrint::Table> tables = TablePrint::tables(document);
    if (tables.isEmpty())
        document.print(&printer);
    else
        TablePrint::print(tables, printer);
}

bool writePdf(QTextDocument& document, const QString& file, QString* error)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    setUp(printer);
    paint(document, printer);
    if (printer.printerState() == QPrinter::Error || !QFileInfo(file).isFile()) {
        *error = QStringLiteral("cannot write %1").arg(QDir::toNativeSeparators(file));
        return false;
    }
    return true;
}

}  // namespace PrintPage
