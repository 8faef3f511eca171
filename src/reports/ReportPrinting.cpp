#include "reports/ReportPrinting.h"

#include "core/DateText.h"
#include "core/TablePages.h"
#include "core/Twips.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>

namespace ReportPrinting {

namespace {
constexpr double kScreenDpi = 1440.0 / Twips::perPixel;

// The table's fixed parts in screen pixels, as ClassData places them with the settings print() gives it.
constexpr double kLeft = 1.0 / Twips::perPixel + 1;        // PosX 1 twip, then the border distance
constexpr double kTop = 2501.0 / Twips::perPixel + 1;      // PosY 1 twip, 2,500 below, the border distance
constexpr double kRowHeight = 250.0 / Twips::perPixel;
constexpr double kBorderOutside = 2;                       // the border and its line
constexpr double kFootGap = 6;                             // between the last row and the page number

QString oneLine(QString text)
{
    for (QChar c : {u'\r', u'\n', u'\t'})
        text.replace(c, u' ');
    return text;
}

QFont sized(double points, bool bold = false)
{
    QFont f = font();
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont footFont()
{
    return sized(8);
}

// One line across the page at `top` (device pixels), cut to the page width; the top of the next line.
double drawLine(QPainter& painter, const QFont& font, const QString& text, double top, double width,
                Qt::Alignment align = Qt::AlignLeft)
{
    const QFontMetricsF metrics(font, painter.device());
    if (!text.isEmpty()) {
        painter.setFont(font);
        const QString shown = metrics.elidedText(oneLine(text), Qt::ElideRight, width);
        painter.drawText(QRectF(0, top, width, metrics.height()), static_cast<int>(align | Qt::AlignTop), shown);
    }
    return top + metrics.height();
}

// The heading (or on later pages its title alone) and the page number, at the device's own size: the
// table's shrinking to the page width leaves them as they are.
void drawPageFrame(QPainter& painter, const Heading& heading, int page, int pages)
{
    painter.save();
    painter.resetTransform();
    painter.setPen(Qt::black);
    const double width = painter.device()->width();
    const double height = painter.device()->height();
    if (page == 1) {
        double top = drawLine(painter, sized(12, true), heading.title, 0, width);
        if (!heading.company.isEmpty())
            top = drawLine(painter, sized(10), heading.company, top, width);
        if (heading.printed.isValid())
            drawLine(painter, sized(8), printedText(heading.printed), top, width);
    } else {
        drawLine(painter, footFont(), heading.title, 0, width);
    }
    const double footHeight = QFontMetricsF(footFont(), painter.device()).height();
    drawLine(painter, footFont(), pageText(page, pages), height - footHeight, width, Qt::AlignRight);
    painter.restore();
}
}  // namespace

QString title(const QString& report, const QDate& from, const QDate& to)
{
    if (!from.isValid())
        return report;
    const QString days = from == to || !to.isValid()
                             ? DateText::shortDate(from)
                             : DateText::shortDate(from) + QStringLiteral(" - ") + DateText::shortDate(to);
    return report + QStringLiteral(", ") + days;
}

QString printedText(const QDateTime& when)
{
    return QStringLiteral("Printed %1 %2")
        .arg(DateText::shortDate(when.date()), QLocale().toString(when.time(), QLocale::ShortFormat));
}

QString pageText(int page, int pages)
{
    return QStringLiteral("Page %1 of %2").arg(page).arg(pages);
}

int copiesFromText(const QString& text)
{
    bool ok = false;
    const int copies = text.trimmed().toInt(&ok);
    if (!ok || copies < 1)
        return 1;
    return std::min(copies, kMaxCopies);
}

QFont font()
{
    QFont f(QStringLiteral("Verdana"), 7);
    f.setStyleHint(QFont::SansSerif);
    f.setBold(false);
    return f;
}

QList<PrintColumn> fittedColumns(const TableRows& table, const QList<PrintColumn>& columns, const QPaintDevice& device)
{
    const QFontMetricsF metrics(font(), &device);
    const double fx = device.logicalDpiX() / kScreenDpi;
    const double margins = 2 * std::lround(3 * fx);
    QList<double> widest(columns.size(), 0.0);
    // Each text measured once: most of a report's cells repeat a text of an earlier row.
    QHash<QString, double> measured;
    const auto measure = [&](int c, const QString& text) {
        if (text.isEmpty())
            return;
        auto found = measured.constFind(text);
        if (found == measured.constEnd())
            found = measured.insert(text, metrics.horizontalAdvance(oneLine(text)));
        widest[c] = std::max(widest[c], *found);
    };
    const int shown = std::min(table.columnCount(), static_cast<int>(columns.size()));
    for (int c = 0; c < shown; ++c)
        measure(c, table.header(c));
    for (int r = 0, rows = table.rowCount(); r < rows; ++r)
        for (int c = 0; c < shown; ++c)
            measure(c, table.cell(r, c));
    QList<PrintColumn> out = columns;
    for (int c = 0; c < out.size(); ++c) {
        // One screen pixel to spare: the drawing rounds each width to whole device pixels.
        const int needed = static_cast<int>(std::ceil((widest[c] + margins) / fx)) + 1;
        out[c].widthPx = std::max(out[c].widthPx, needed);
    }
    return out;
}

bool print(const TableRows& table, const QList<PrintColumn>& columns, QPagedPaintDevice& device,
           const Settings& settings, QString* error)
{
    if (table.rowCount() == 0)
        return true;
    const QList<PrintColumn> fitted = fittedColumns(table, columns, device);
    QList<double> widths;
    for (const PrintColumn& c : fitted)
        widths.append(c.widthPx);

    // The page's drawing area in screen pixels, upright.
    QPageLayout layout = device.pageLayout();
    layout.setOrientation(QPageLayout::Portrait);
    const QSizeF portrait = layout.paintRectPoints().size() * (kScreenDpi / 72.0);
    const TablePages::Plan plan = TablePages::plan(
        widths, QSizeF(portrait.width() - kLeft - kBorderOutside, portrait.height()), kSmallestScale);
    device.setPageOrientation(plan.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QList<PrintColumn> printed = fitted;
    for (int c = 0; c < printed.size(); ++c)
        printed[c].widthPx = static_cast<int>(std::floor(plan.widths[c]));
    // The foot of the page keeps room for its number.
    const double foot = QFontMetricsF(footFont(), &device).height() * kScreenDpi / device.logicalDpiY() + kFootGap;
    const double pageHeight = ((plan.landscape ? portrait.width() : portrait.height()) - foot) / plan.scale;
    const int rowsPerPage = std::min(
        kRowsPerPage, TablePages::rowsPerPage(pageHeight, kTop + kRowHeight + kBorderOutside, kRowHeight));
    const int bands = (table.rowCount() + rowsPerPage - 1) / rowsPerPage;
    const int pages = bands * static_cast<int>(plan.groups.size());

    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("the printer could not be opened");
        return false;
    }
    painter.scale(plan.scale, plan.scale);
    painter.setFont(font());
    bool firstPage = true;
    const int copies = std::clamp(settings.copies, 1, kMaxCopies);
    for (int copy = 0; copy < copies; ++copy) {
        ClassData data;
        data.ViewData(table, printed);
        data.DrawHorizontalLines = data.DrawVerticalLines = data.DrawBorder = true;
        data.BorderDistance = 1;
        data.PosX = data.PosY = 1;
        data.NumOfRowsPerPage = static_cast<qint16>(rowsPerPage);
        int page = 0;
        while (!data.LastRowPrinted) {
            data.SRow();
            // Pages across, then down: each band of rows goes over every group of columns.
            for (const QList<int>& group : plan.groups) {
                // A new page before each page but the first: no empty page at the end.
                if (!firstPage && !device.newPage()) {
                    if (error)
                        *error = QStringLiteral("the printer refused a new page");
                    painter.end();
                    return false;
                }
                firstPage = false;
                drawPageFrame(painter, settings.heading, ++page, pages);
                data.PageColumns(plan.groups.size() > 1 ? group : QList<int>());
                if (settings.headers)
                    data.TopData(painter);
                data.maindata(painter);
            }
        }
    }
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("the printed pages could not be finished");
        return false;
    }
    return true;
}

bool writePdf(const TableRows& table, const QList<PrintColumn>& columns, const QString& path,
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
        pdf.setTitle(settings.heading.title.isEmpty() ? QStringLiteral("Chronivo report") : settings.heading.title);
        pdf.setPageLayout(QPageLayout(TablePages::paperFor(), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36)));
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
