#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class ReportModel;

// The report list as shown: headers and cell texts of the shown columns, left to right. Every export
// reads this snapshot, never the database.
struct ReportTable {
    QStringList headers;
    QList<QStringList> rows;

    // `columns` are model columns in on-screen order (the hidden counter left out).
    static ReportTable fromModel(const ReportModel& model, const QList<int>& columns);
};

namespace ReportExport {
// Delimited text: every field followed by the delimiter (the last one too), lines ended by CR LF. A tab,
// line break or delimiter inside a cell becomes one space; nothing is quoted. An empty delimiter means a tab.
QString delimitedText(const ReportTable& table, bool withHeaders, const QString& delimiter = QStringLiteral("\t"));
// Comma-separated values as RFC 4180 reads them: fields with commas, quotes or line breaks quoted.
QString csvText(const ReportTable& table, bool withHeaders);
// The text "Save Report" writes for a text file: the delimited text without surrounding blanks, then CR LF.
QString savedText(const ReportTable& table, bool withHeaders, const QString& delimiter);

// Writes `bytes` to `path` through a temporary file renamed at the end, so no reader ever sees half a
// file and a failed write leaves the old one. On failure `error` names the reason.
bool writeFile(const QString& path, const QByteArray& bytes, QString* error);

// The one-line HTML table the print program reads, as UTF-8. Headers are trimmed; every text is escaped.
QByteArray html(const ReportTable& table);

// Writes the HTML table to `path` (see writeFile).
bool writeHtml(const ReportTable& table, const QString& path, QString* error);

// The address offered for custom export formats and programming.
QString salesAddress();
// A URL-encoded mailto: link to `address` with `subject`.
QUrl mailLink(const QString& address, const QString& subject);
}  // namespace ReportExport
