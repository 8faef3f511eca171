#pragma once
#include <QList>
#include <QLocale>
#include <QPageSize>
#include <QSizeF>

// How a table goes onto paper without losing a column or breaking a word, the way spreadsheets print it:
// the page turns landscape when the table is wider than a portrait page; the table shrinks to the page
// width, but never below a smallest scale (so its text stays readable); columns that still do not fit
// continue on further pages that repeat the first columns. Pages go across, then down. Only a single
// column wider than a whole page is cut to the page.
namespace TablePages {

struct Plan {
    bool landscape = false;
    double scale = 1;          // device units per table unit
    QList<double> widths;      // each column's width in table units, none wider than a page
    QList<QList<int>> groups;  // the columns of each page across, left to right
    QSizeF page;               // the area a page gives the table, in table units
};

// `widths`: each column's natural width; `portrait`: the area a portrait page gives the table. Both in
// table units (device units at scale 1). `repeated`: how many leading columns each page across repeats,
// unless they would take more than half of a page.
Plan plan(const QList<double>& widths, const QSizeF& portrait, double minScale, int repeated = 2);

// How many rows of one height fit below a top part of a page; at least one.
int rowsPerPage(double pageHeight, double top, double rowHeight);

// The paper of the locale's territory: Letter where Letter is the custom (the United States, Canada,
// Mexico, ...), A4 elsewhere.
QPageSize paperFor(const QLocale& locale = QLocale());

}  // namespace TablePages
