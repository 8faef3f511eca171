#include "reports/ReportPrinting.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace ReportPrinting {

int copiesFromText(const QString& text)
{
    bool ok = false;
    const int copies = text.trimmed().toInt(&ok);
    return ok && copies >= 1 ? copies : 1;
}

QFont font()
{
    QFont f(QStringLiteral("Verdana"), 7);
    f.setStyleHint(QFont::SansSerif);
    f.setBold(false);
    return f;
}

bool print(const ReportTable& table, const QList<PrintColumn>& columns, QPagedPaintDevice& device,
           const Settings& settings, QString* error)
{
    if (table.rows.isEmpty())
        return true;
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("the printer could not be opened");
        return false;
    }
    painter.setFont(font());
    bool firstPage = true;
    for (int copy = 0; copy < settings.copies; ++copy) {
        ClassData data;
        data.ViewData(table, columns);
        data.DrawHorizontalLines = data.DrawVerticalLines = data.DrawBorder = true;
        data.BorderDistance = 1;
        data.PosX = data.PosY = 1;
        data.NumOfRowsPerPage = kRowsPerPage;
        while (!data.LastRowPrinted) {
            // A new page before each page but the first: no empty page at the end.
            if (!firstPage && !device.newPage()) {
                if (error)
                    *error = QStringLiteral("the printer refused a new page");
                painter.end();
                return false;
            }
            firstPage = false;
            data.SRow();
            if (settings.headers)
                data.TopData(painter);
            data.maindata(painter);
        }
    }
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("the printed pages could not be finished");
        return false;
    }
    return true;
}

bool writePdf(const ReportTable& table, const QList<PrintColumn>& columns, const QString& path,
              const Settings& settings, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        QPdfWriter pdf(&file);
        pdf.setTitle(QStringLiteral("Chronivo report"));
        if (!print(table, columns, pdf, settings, error))
            return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace ReportPrinting
