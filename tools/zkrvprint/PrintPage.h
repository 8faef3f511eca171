#pragma once
#include <QString>

#include <optional>

class QPrinter;
class QTextDocument;

// The page zkrvprint prints: zkrv.htm from the data directory, as the station and the reports window write it.
namespace PrintPage {

QString pagePath();

// The file's HTML, read as UTF-8; nothing (and *error set) when it is missing or unreadable.
std::optional<QString> read(const QString& path, QString* error);

// The HTML laid out for paper, in a sans-serif font.
void load(QTextDocument& document, const QString& html);

// The locale's paper with half-inch margins.
void setUp(QPrinter& printer);
// Prints the document: its tables as spreadsheets print them (TablePrint), anything else as laid out.
void paint(QTextDocument& document, QPrinter& printer);

// Writes the document as a PDF file; false (and *error) when the file cannot be written.
bool writePdf(QTextDocument& document, const QString& file, QString* error);

}  // namespace PrintPage
