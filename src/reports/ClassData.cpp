/*
 * Draws a report table page by page with a QPainter. ViewData binds the rows and the column layout
 * and resets paging; SRow moves to the next block of NumOfRowsPerPage rows; TopData draws the
 * header row and maindata draws the rows, lines and border below it. Twips and screen-pixel
 * settings are converted on every call from the painter device's logical DPI, so the same settings
 * suit a screen or a printer. m_headerDrawn tells the next maindata whether a header is already
 * above its rows.
 */
#include "reports/ClassData.h"

#include "core/Twips.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace {
constexpr double kTwipsPerInch = 1440.0;
constexpr double kScreenDpi = kTwipsPerInch / Twips::perPixel;

// Rounds to the nearest device pixel: at 600 dpi, 2500 twips give 2500 × 600 / 1440 = 1041.67, so
// 1042.
int toDevice(int twips, int dpi)
{
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

// A cell shows one line: breaks and tabs inside it become blanks.
QString oneLine(QString text)
{
    for (QChar c : {u'\r', u'\n', u'\t'})
        text.replace(c, u' ');
    return text;
}
}  // namespace

void ClassData::ViewData(const TableRows& table, QList<PrintColumn> columns)
{
    // Only a pointer is kept, so the table must outlive the pages drawn from it.
    m_table = &table;
    m_columns = std::move(columns);
    m_pageColumns.clear();
    // Rows here are 1-based, and the width cache starts empty for the new table.
    m_nextRow = 1;
    m_textWidths.clear();
}

QList<int> ClassData::shownColumns() const
{
    if (!m_pageColumns.isEmpty())
        return m_pageColumns;
    QList<int> all;
    for (int c = 0; c < m_columns.size(); ++c)
        all.append(c);
    return all;
}

void ClassData::SRow()
{
    // With 10 rows per page and 15 rows, the first call gives rows 1 to 10 and the second gives 11
    // to 20. Next is then 21, past the end, so it wraps to 1; maindata stops at row 15.
    m_pageFirstRow = m_nextRow;
    m_pageLastRow = m_nextRow + NumOfRowsPerPage - 1;
    m_nextRow = m_pageLastRow + 1;
    if (!m_table || m_nextRow > m_table->rowCount())
        m_nextRow = 1;
}

ClassData::Geometry ClassData::geometry(const QPainter& painter) const
{
    const QPaintDevice* device = painter.device();
    Geometry g;
    // fx scales screen pixels to device pixels: a 600 dpi device against a 96 dpi screen gives
    // 6.25, so the 3-pixel margin becomes 19.
    g.fx = device->logicalDpiX() / kScreenDpi;
    g.fy = device->logicalDpiY() / kScreenDpi;
    g.margin = static_cast<int>(std::lround(g.fx * 3));
    g.x0 = toDevice(PosX, device->logicalDpiX());
    g.y0 = toDevice(PosY + kTableTopTwips, device->logicalDpiY());
    g.rowHeight = toDevice(kRowHeightTwips, device->logicalDpiY());
    // The origin moves inward by the border distance, so the border drawn that far outside it
    // starts at PosX and PosY.
    if (DrawBorder) {
        g.x0 += static_cast<int>(std::lround(BorderDistance * g.fx));
        g.y0 += static_cast<int>(std::lround(BorderDistance * g.fy));
    }
    return g;
}

int ClassData::columnWidth(const Geometry& g, int column) const
{
    // A column index out of range gets a default PrintColumn and so a width of 0.
    return static_cast<int>(std::lround(m_columns.value(column).widthPx * g.fx));
}

int ClassData::tableRight(const Geometry& g) const
{
    int x = g.x0;
    for (int c : shownColumns())
        x += columnWidth(g, c);
    return x;
}

void ClassData::drawRow(QPainter& painter, const Geometry& g, int top, int row) const
{
    const QFontMetrics metrics(painter.font(), painter.device());
    int x = g.x0;
    for (int c : shownColumns()) {
        const int w = columnWidth(g, c);
        const QRect cell(x + g.margin, top, w - 2 * g.margin, g.rowHeight);
        // Cells narrower than their two margins, and columns the table lacks, draw nothing but
        // still move x, so the grid keeps its width.
        if (cell.width() > 0 && c < m_table->columnCount()) {
            const QString text = oneLine(row < 0 ? m_table->header(c) : m_table->cell(row, c));
            const int width = textWidth(metrics, text);
            if (width <= cell.width()) {
                // A text that fits is placed by hand on its baseline: laying out a box for each of a
                // report's cells costs more than drawing them.
                const Qt::Alignment align = m_columns[c].alignment;
                int left = cell.left();
                if (align & Qt::AlignRight)
                    left = cell.left() + cell.width() - width;
                else if (align & Qt::AlignHCenter)
                    left = cell.left() + (cell.width() - width) / 2;
                // Centres the font's line in the row: a row 40 high with a font 20 high and ascent
                // 16 puts the baseline at top + 10 + 16.
                const int baseline = cell.top() + (cell.height() - metrics.height()) / 2 + metrics.ascent();
                painter.drawText(QPoint(left, baseline), text);
            } else {
                // A text too wide is cut with an ellipsis at the cell's width and centred
                // vertically by drawText itself.
                const QString shown = metrics.elidedText(text, Qt::ElideRight, cell.width());
                painter.drawText(cell, static_cast<int>(m_columns[c].alignment | Qt::AlignVCenter), shown);
            }
        }
        x += w;
    }
}

int ClassData::textWidth(const QFontMetrics& metrics, const QString& text) const
{
    auto found = m_textWidths.constFind(text);
    if (found == m_textWidths.constEnd())
        found = m_textWidths.insert(text, metrics.horizontalAdvance(text));
    return *found;
}

void ClassData::horizontalLines(QPainter& painter, const Geometry& g, const QList<int>& ys) const
{
    const int extend = DrawBorder ? static_cast<int>(std::lround(BorderDistance * g.fx)) : 0;
    // The lines run past the table by the border distance on each side, so that they meet the
    // border.
    const int left = g.x0 - extend, right = tableRight(g) + extend;
    QList<QLine> lines;
    lines.reserve(ys.size());
    for (int y : ys)
        lines.append(QLine(left, y, right, y));
    painter.setPen(QPen(m_horizontalLineColor, m_horizontalLineWidth));
    painter.drawLines(lines);
}

void ClassData::TopData(QPainter& painter)
{
    const Geometry g = geometry(painter);
    painter.setPen(Qt::black);
    if (m_table)
        drawRow(painter, g, g.y0, -1);
    if (DrawHorizontalLines)
        horizontalLines(painter, g, {g.y0, g.y0 + g.rowHeight});
    // The next maindata starts its rows one row lower and leaves out its top line, which the
    // header's lines already hold.
    m_headerDrawn = true;
}

void ClassData::maindata(QPainter& painter)
{
    LastRowPrinted = false;
    const Geometry g = geometry(painter);
    const int rowCount = m_table ? m_table->rowCount() : 0;
    const int firstTop = m_headerDrawn ? g.y0 + g.rowHeight : g.y0;
    int bottom = firstTop;
    // The page's texts first, then its lines: a printer or PDF is told the pen once for each rather
    // than twice a row.
    QList<int> lineYs;
    if (!m_headerDrawn)
        lineYs.append(firstTop);
    painter.setPen(Qt::black);
    for (int r = m_pageFirstRow; r <= m_pageLastRow && r <= rowCount; ++r) {
        drawRow(painter, g, bottom, r - 1);
        bottom += g.rowHeight;
        lineYs.append(bottom);
        if (r == rowCount)
            LastRowPrinted = true;
    }
    // Nothing left to draw ends the run, whatever page it was asked for.
    if (m_pageFirstRow > rowCount)
        LastRowPrinted = true;
    if (DrawHorizontalLines)
        horizontalLines(painter, g, lineYs);
    if (DrawVerticalLines) {
        painter.setPen(QPen(m_verticalLineColor, m_verticalLineWidth));
        int x = g.x0;
        painter.drawLine(x, g.y0, x, bottom);
        // Vertical lines run from the table's top, including the header row, down to the last row
        // drawn.
        for (int c : shownColumns()) {
            x += columnWidth(g, c);
            painter.drawLine(x, g.y0, x, bottom);
        }
    }
    if (DrawBorder) {
        const int dx = static_cast<int>(std::lround(BorderDistance * g.fx));
        const int dy = static_cast<int>(std::lround(BorderDistance * g.fy));
        painter.setPen(QPen(m_borderColor, 1));
        painter.drawRect(QRect(QPoint(g.x0 - dx, g.y0 - dy), QPoint(tableRight(g) + dx, bottom + dy)));
    }
    // Each page needs another TopData before maindata if it is to have a header.
    m_headerDrawn = false;
}
