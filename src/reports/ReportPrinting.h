#pragma once
#include "reports/ClassData.h"

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QString>

class QPagedPaintDevice;

namespace ReportPrinting {
// Rows a page holds at most (fewer when the page is too short for them, as a landscape page is).
constexpr int kRowsPerPage = 42;
constexpr int kMaxCopies = 99;
// The font is 7 points; a wide table shrinks until its text is 6.
constexpr double kSmallestScale = 6.0 / 7.0;

// What a printed report says above its table, so that a page read on its own says what it is.
struct Heading {
    QString title;      // the report and its days: "Hours worked, 12/7/2026 - 12/13/2026"
    QString company;    // the company text; empty: none
    QDateTime printed;  // when it was printed (the program's clock); invalid: not said
};

struct Settings {
    bool headers = true;  // "Print the Column Headers"
    int copies = 1;       // "Number of Copies to Print"
    Heading heading = {};
};
// "Hours worked, 12/7/2026 - 12/13/2026"; a range of one day names that day alone.
QString title(const QString& report, const QDate& from, const QDate& to);
// "Printed 12/14/2026 3:05 PM" in the locale's forms.
QString printedText(const QDateTime& when);
// "Page 2 of 5"
QString pageText(int page, int pages);
// The copies as typed: a whole number from 1 to 99; anything else prints one, more than 99 prints 99.
int copiesFromText(const QString& text);

// Verdana 7, or the nearest sans-serif font of that size where Verdana is missing.
QFont font();

// The columns as printed: each at least as wide as on screen and as its widest text (header included),
// measured in the print font on `device`, so that no text is cut.
QList<PrintColumn> fittedColumns(const TableRows& table, const QList<PrintColumn>& columns, const QPaintDevice& device);

// Prints the report list onto `device`: each copy page by page, up to 42 rows and (when asked) the header
// row a page; the heading on each copy's first page, its title on the later ones, and "Page n of m" at the
// foot of every page (counted within a copy). No column is lost: the page turns landscape when the table is wider than a portrait page,
// the table shrinks to the page width down to 6-point text, and columns that still do not fit go on
// further pages across that repeat the first two columns (pages across, then down). False with `error`
// when the device cannot be drawn on or refuses a new page.
bool print(const TableRows& table, const QList<PrintColumn>& columns, QPagedPaintDevice& device,
           const Settings& settings, QString* error);

// The printed pages as a PDF file at `path` on the locale's paper, written through a temporary file
// renamed at the end.
bool writePdf(const TableRows& table, const QList<PrintColumn>& columns, const QString& path,
              const Settings& settings, QString* error);
}  // namespace ReportPrinting
