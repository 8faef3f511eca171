// zkrvprint: shows zkrv.htm from the data directory in a print preview, from which it is printed or saved.
// Usage: zkrvprint, or zkrvprint --pdf FILE to write the page as a PDF without a window.
// Exit status 0 shown or written, 2 no page to print, a bad argument or a PDF that cannot be written.
#include "core/Product.h"
#include "core/QtPrompter.h"
#include "PrintPage.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Chronivo"));
    QTextStream errors(stderr);
    const QStringList arguments = app.arguments().mid(1);
    const bool toPdf = arguments.size() == 2 && arguments[0] == QLatin1String("--pdf");
    if (!arguments.isEmpty() && !toPdf) {
        errors << "usage: zkrvprint [--pdf FILE]" << Qt::endl;
        return 2;
    }

    QString error;
    const auto html = PrintPage::read(PrintPage::pagePath(), &error);
    if (!html) {
        errors << "zkrvprint: " << error << Qt::endl;
        if (!toPdf)
            QtPrompter().ok(QStringLiteral("Print"), error);
        return 2;
    }
    QTextDocument document;
    PrintPage::load(document, *html);
    if (toPdf) {
        if (PrintPage::writePdf(document, arguments[1], &error))
            return 0;
        errors << "zkrvprint: " << error << Qt::endl;
        return 2;
    }

    QPrinter printer(QPrinter::HighResolution);
    PrintPage::setUp(printer);
    QPrintPreviewDialog preview(&printer);
    preview.setWindowTitle(Product::windowTitle(QStringLiteral("Print Preview")));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&document](QPrinter* target) { PrintPage::paint(document, *target); });
    preview.exec();
    return 0;
}
