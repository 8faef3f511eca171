/*
 * Turns a QTextDocument's tables into grids of cell texts and prints them at 10 points with cell
 * borders, across as many pages as needed. tables gathers the grids through collect and cellOf.
 * print measures each table on the printer with measure and takes the scale, orientation and
 * column groups per page from TablePages::plan. It then cuts the rows into page-high bands and
 * paints each page with drawRow, all in unscaled device units under the painter's scale.
 */
#include "TablePrint.h"

#include "core/TablePages.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace TablePrint {

namespace {
// These are point sizes, turned into device units by dpi / 72 in print; kSmallestPoints /
// kFontPoints, which is 0.6, is the least scale given to the plan.
constexpr double kFontPoints = 10;
constexpr double kSmallestPoints = 6;
constexpr double kPaddingPoints = 2;
constexpr double kLinePoints = 0.5;

QFont textFont(bool bold)
{
    QFont f(QStringLiteral("Sans Serif"), static_cast<int>(kFontPoints));
    f.setStyleHint(QFont::SansSerif);
    f.setBold(bold);
    return f;
}

Cell cellOf(const QTextTableCell& cell)
{
    // The selection spans all of the cell's text; selectedText marks paragraph breaks with
    // ParagraphSeparator, which is folded into LineSeparator so that both kinds of break split
    // lines.
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
    text.replace(QChar::Nbsp, u' ');
    Cell out;
    out.lines = text.split(QChar::LineSeparator);
    QTextCursor first = cell.firstCursorPosition();
    // A cursor's format is that of the character before it, so the cursor steps past the first
    // character to read the weight of the cell's text.
    first.movePosition(QTextCursor::NextCharacter);
    out.bold = first.charFormat().fontWeight() >= QFont::Bold;
    out.column = cell.column();
    out.span = std::max(1, cell.columnSpan());
    return out;
}

void collect(QTextFrame* frame, QList<Table>& out)
{
    for (QTextFrame* child : frame->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(child);
        // Frames that are not tables are searched in document order; a table's own child frames
        // are not entered.
        if (!table) {
            collect(child, out);
            continue;
        }
        Table t;
        t.columns = table->columns();
        for (int r = 0; r < table->rows(); ++r) {
            QList<Cell> row;
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // A spanned cell is met once, where it starts.
                if (cell.isValid() && cell.row() == r && cell.column() == c)
                    row.append(cellOf(cell));
            }
            t.rows.append(row);
        }
        out.append(t);
    }
}

// The table measured on the printer, in its device units at full size.
struct Measured {
    QList<double> widths;
    QList<double> heights;
    bool headerRow = false;
};

Measured measure(const Table& table, const QPaintDevice& device, double padding)
{
    const QFontMetricsF plain(textFont(false), &device);
    const QFontMetricsF bold(textFont(true), &device);
    const auto widest = [&](const Cell& cell) {
        double w = 0;
        for (const QString& line : cell.lines)
            w = std::max(w, (cell.bold ? bold : plain).horizontalAdvance(line));
        return w + 2 * padding;
    };
    Measured m;
    m.widths = QList<double>(table.columns, 2 * padding);
    for (const QList<Cell>& row : table.rows) {
        double height = plain.lineSpacing();
        for (const Cell& cell : row) {
            if (cell.span == 1 && cell.column < table.columns)
                m.widths[cell.column] = std::max(m.widths[cell.column], widest(cell));
            height = std::max(height, cell.lines.size() * std::max(plain.lineSpacing(), bold.lineSpacing()));
        }
        m.heights.append(height + 2 * padding);
    }
    // A cell across several columns widens them evenly where it needs more than they give.
    for (const QList<Cell>& row : table.rows) {
        for (const Cell& cell : row) {
            const int last = std::min(table.columns, cell.column + cell.span);
            if (cell.span == 1 || cell.column >= last)
                continue;
            // For example, a cell over two columns of widths 40 and 60 has 100; needing 130, each
            // column gains 15, to 55 and 75. Columns past the table's end are left out.
            const double has = std::accumulate(m.widths.begin() + cell.column, m.widths.begin() + last, 0.0);
            const double needs = widest(cell);
            if (needs > has)
                for (int c = cell.column; c < last; ++c)
                    m.widths[c] += (needs - has) / (last - cell.column);
        }
    }
    // A first row counts as a header when it has cells and each is bold or only whitespace, so a
    // wholly blank first row counts too.
    m.headerRow = !table.rows.isEmpty() && !table.rows[0].isEmpty()
                  && std::all_of(table.rows[0].begin(), table.rows[0].end(), [](const Cell& c) {
                         return c.bold || c.lines.join(QString()).trimmed().isEmpty();
                     });
    return m;
}

// Bands of rows, each as tall as a page holds; the header row, when there is one, heads every band.
QList<QList<int>> bands(const Measured& m, double pageHeight)
{
    QList<QList<int>> out;
    // The header is left out of the bands, and its height is reserved at the top of each. With
    // page height 100, header 20 and rows of 30, the bands are rows 1 and 2 (reaching 80), then
    // row 3. A row taller than the page still gets a band of its own.
    const int first = m.headerRow ? 1 : 0;
    const double header = m.headerRow ? m.heights[0] : 0;
    QList<int> band;
    double y = header;
    for (int r = first; r < m.heights.size(); ++r) {
        if (!band.isEmpty() && y + m.heights[r] > pageHeight) {
            out.append(band);
            band.clear();
            y = header;
        }
        band.append(r);
        y += m.heights[r];
    }
    // A table with no rows below the header still gets one empty band, so its pages are printed.
    if (!band.isEmpty() || out.isEmpty())
        out.append(band);
    return out;
}

void drawRow(QPainter& painter, const Table& table, int row, const QList<int>& group, const QList<double>& x,
             const QList<double>& widths, double top, double height, double padding)
{
    for (const Cell& cell : table.rows[row]) {
        // The part of the cell on this page: the page's columns inside its span, which lie side by side.
        double left = -1;
        double right = -1;
        // left is the x of the first of the page's columns inside the span and right the end of
        // the last; with none inside, the cell is skipped.
        for (int i = 0; i < group.size(); ++i) {
            if (group[i] >= cell.column && group[i] < cell.column + cell.span) {
                if (left < 0)
                    left = x[i];
                right = x[i] + widths[group[i]];
            }
        }
        if (left < 0)
            continue;
        const QRectF box(left, top, right - left, height);
        painter.drawRect(box);
        painter.setFont(textFont(cell.bold));
        const QFontMetricsF metrics(painter.font(), painter.device());
        const double inner = box.width() - 2 * padding;
        double y = top + padding;
        for (const QString& line : cell.lines) {
            // Only a cell wider than a whole page is cut (half a device pixel allows for rounding).
            const QString shown = metrics.horizontalAdvance(line) <= inner + 0.5
                                      ? line
                                      : metrics.elidedText(line, Qt::ElideRight, inner);
            painter.drawText(QPointF(left + padding, y + metrics.ascent()), shown);
            y += metrics.lineSpacing();
        }
    }
}
}  // namespace

QList<Table> tables(const QTextDocument& document)
{
    QList<Table> out;
    collect(document.rootFrame(), out);
    return out;
}

void print(const QList<Table>& tables, QPrinter& printer)
{
    const double dpi = printer.logicalDpiX();
    const double padding = kPaddingPoints * dpi / 72;
    const double line = kLinePoints * dpi / 72;
    QList<Measured> measured;
    for (const Table& t : tables)
        measured.append(measure(t, printer, padding));

    // One orientation for the whole print: the one the widest table needs.
    QPageLayout layout = printer.pageLayout();
    layout.setOrientation(QPageLayout::Portrait);
    // The portrait paint rectangle, with margins removed, in device units, less one line width so
    // that half a stroke on each edge stays inside.
    const QSizeF portrait = layout.paintRectPoints().size() * (dpi / 72) - QSizeF(line, line);
    QList<TablePages::Plan> plans;
    bool landscape = false;
    for (const Measured& m : measured) {
        plans.append(TablePages::plan(m.widths, portrait, kSmallestPoints / kFontPoints));
        landscape = landscape || plans.last().landscape;
    }
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    const QSizeF page = landscape ? portrait.transposed() : portrait;

    QPainter painter(&printer);
    painter.setRenderHint(QPainter::TextAntialiasing);
    bool firstPage = true;
    for (qsizetype t = 0; t < tables.size(); ++t) {
        const Table& table = tables[t];
        const Measured& m = measured[t];
        // A table planned upright on a page that turned for another keeps its own width.
        TablePages::Plan plan = plans[t];
        // landscape is set when any plan asked for it, so a mismatching plan was made for portrait
        // and is redone for the turned page.
        if (plan.landscape != landscape)
            plan = TablePages::plan(m.widths, landscape ? page : portrait, kSmallestPoints / kFontPoints);
        painter.save();
        painter.scale(plan.scale, plan.scale);
        // Dividing by the scale keeps the printed border at 0.5 point at any scale.
        painter.setPen(QPen(Qt::black, line / plan.scale));
        // Rows are measured at full size, so the height they may fill grows as the table shrinks:
        // at scale 0.6 a 9000-unit page holds 15000.
        for (const QList<int>& band : bands(m, page.height() / plan.scale)) {
            for (const QList<int>& group : plan.groups) {
                // Pages go across the column groups of a band before the next band, and every page
                // but the first, including each table's first page, begins with newPage.
                if (!firstPage)
                    printer.newPage();
                firstPage = false;
                QList<double> x;
                double at = line / 2;
                for (int c : group) {
                    x.append(at);
                    at += plan.widths[c];
                }
                double top = line / 2;
                if (m.headerRow) {
                    drawRow(painter, table, 0, group, x, plan.widths, top, m.heights[0], padding);
                    top += m.heights[0];
                }
                for (int r : band) {
                    drawRow(painter, table, r, group, x, plan.widths, top, m.heights[r], padding);
                    top += m.heights[r];
                }
            }
        }
        painter.restore();
    }
}

}  // namespace TablePrint
