#pragma once
#include "reports/ReportExport.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <Qt>

class QFontMetrics;
class QPainter;

// One column of the report list as printed: its on-screen width and how its cells are aligned.
struct PrintColumn {
    int widthPx = 0;  // screen pixels (96 dpi)
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Draws the report list page by page onto any paint device: a header row, a number of rows per page,
// grid lines and a border, each cell cut with an ellipsis when it does not fit. Positions are given in
// twips and screen pixels and scaled to the device's resolution. A page shows all columns, or those set
// for it when the table continues on pages across.
class ClassData {
public:
    void ViewData(const TableRows& table, QList<PrintColumn> columns);
    // The columns the next pages draw, left to right (0-based); empty: every column.
    void PageColumns(QList<int> columns) { m_pageColumns = std::move(columns); }

    qint16 NumOfRowsPerPage = 10;
    bool DrawHorizontalLines = true;
    bool DrawVerticalLines = true;
    bool DrawBorder = true;
    qint16 BorderDistance = 1;  // screen pixels
    qint32 PosX = 0;            // twips
    qint32 PosY = 0;            // twips; the table starts 2,500 below
    bool LastRowPrinted = false;

    // Moves to the next page of rows.
    void SRow();
    // Draws the header row of the current page.
    void TopData(QPainter& painter);
    // Draws the rows of the current page, its grid and border.
    void maindata(QPainter& painter);

    int pageFirstRow() const { return m_pageFirstRow; }
    int pageLastRow() const { return m_pageLastRow; }

private:
    struct Geometry {
        double fx = 1;  // device pixels per screen pixel
        double fy = 1;
        int margin = 3;  // cell margin, device pixels
        int x0 = 0;      // table origin
        int y0 = 0;
        int rowHeight = 0;
    };
    Geometry geometry(const QPainter& painter) const;
    QList<int> shownColumns() const;
    int columnWidth(const Geometry& g, int column) const;
    int tableRight(const Geometry& g) const;
    // `row` -1 is the header row.
    void drawRow(QPainter& painter, const Geometry& g, int top, int row) const;
    void horizontalLines(QPainter& painter, const Geometry& g, const QList<int>& ys) const;
    int textWidth(const QFontMetrics& metrics, const QString& text) const;

    static constexpr int kRowHeightTwips = 250;
    static constexpr int kTableTopTwips = 2500;

    const TableRows* m_table = nullptr;
    QList<PrintColumn> m_columns;
    QList<int> m_pageColumns;
    int m_nextRow = 1;
    int m_pageFirstRow = 0;
    int m_pageLastRow = 0;
    bool m_headerDrawn = false;
    int m_horizontalLineWidth = 1;
    int m_verticalLineWidth = 1;
    QColor m_horizontalLineColor = Qt::black;
    QColor m_verticalLineColor = Qt::black;
    QColor m_borderColor = Qt::black;
    // Each text's width in the print font, measured once: a report repeats most of its texts (names,
    // kinds, dates, totals) from row to row.
    mutable QHash<QString, int> m_textWidths;
};
