#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;
class QTextDocument;

// The tables of a page, printed the way spreadsheets print: no cell text is wrapped or broken inside a
// word, no column is lost. A table wider than a portrait page turns the page to landscape, shrinks to the
// page width down to 6-point text, and continues on further pages across that repeat its first two
// columns (pages across, then down); a bold first row (the header) repeats on every page down.
namespace TablePrint {

struct Cell {
    QStringList lines;  // the text, one entry per line break
    bool bold = false;
    int column = 0;
    int span = 1;
};

struct Table {
    int columns = 0;
    QList<QList<Cell>> rows;
};

// Every table of the document, in order, as grids of texts.
QList<Table> tables(const QTextDocument& document);

// Prints the tables onto `printer`, each from a new page. Sets the printer's orientation, so it is called
// before anything is painted on it.
void print(const QList<Table>& tables, QPrinter& printer);

}  // namespace TablePrint
