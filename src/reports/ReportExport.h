#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QIODevice;
class ReportModel;

// The report list as every export reads it: headers and cell texts of the shown columns, left to right,
// one cell at a time. Exports read the report through it, never the database, and never hold the whole
// report's text: a year's report is half a million rows.
class TableRows {
public:
    virtual ~TableRows() = default;
    virtual int columnCount() const = 0;
    virtual QString header(int column) const = 0;
    virtual int rowCount() const = 0;
    virtual QString cell(int row, int column) const = 0;
};

// A small table held as texts.
class ReportTable final : public TableRows {
public:
    ReportTable(QStringList headers = {}, QList<QStringList> rows = {})
        : headers(std::move(headers)), rows(std::move(rows))
    {
    }
    int columnCount() const override { return static_cast<int>(headers.size()); }
    QString header(int column) const override { return headers.value(column); }
    int rowCount() const override { return static_cast<int>(rows.size()); }
    QString cell(int row, int column) const override { return rows[row].value(column); }

    QStringList headers;
    QList<QStringList> rows;
};

// The report list itself: `columns` are model columns in on-screen order (the hidden counter left out);
// each cell's text is made when it is read.
class ModelRows final : public TableRows {
public:
    ModelRows(const ReportModel& model, QList<int> columns) : m_model(model), m_columns(std::move(columns)) {}
    int columnCount() const override { return static_cast<int>(m_columns.size()); }
    QString header(int column) const override;
    int rowCount() const override;
    QString cell(int row, int column) const override;

private:
    const ReportModel& m_model;
    QList<int> m_columns;
};

namespace ReportExport {
// Delimited text for the clipboard: every field followed by the delimiter (the last one too), lines ended
// by CR LF. A tab, line break or delimiter inside a cell becomes one space; nothing is quoted. Fields are
// guarded: the text is meant to be pasted into a spreadsheet, and notes typed at the kiosk ride along.
// An empty delimiter means a tab.
QString delimitedText(const TableRows& table, bool withHeaders, const QString& delimiter = QStringLiteral("\t"));

// A field a spreadsheet would run as a formula (it starts with =, +, - or @ and is not a number) gets a
// leading ' in saved files and on the clipboard, so that opening the file shows the text instead of running it.
QString guarded(const QString& field);

// "Save Report" as delimited text: the delimited text (fields guarded) without the blanks that start it,
// then one more CR LF. Written to `device` row by row, as UTF-8; false when the device failed.
bool writeDelimited(const TableRows& table, QIODevice& device, bool withHeaders, const QString& delimiter);
// Comma-separated values as RFC 4180 reads them (fields guarded; fields with commas, quotes or line breaks
// quoted), row by row as UTF-8.
bool writeCsv(const TableRows& table, QIODevice& device, bool withHeaders);
// The same as texts (small tables).
QString savedText(const TableRows& table, bool withHeaders, const QString& delimiter);
QString csvText(const TableRows& table, bool withHeaders);

// Writes a file through a temporary file renamed at the end, so no reader ever sees half a file and a
// failed write leaves the old one. On failure `error` names the reason.
bool writeFile(const QString& path, const std::function<bool(QIODevice&)>& write, QString* error);

// The report as the page the print program reads (see PrintPageWriter): headers trimmed, every text escaped.
bool writeHtml(const TableRows& table, const QString& path, QString* error);
// The same page as bytes (small tables).
QByteArray html(const TableRows& table);

// The address offered for custom export formats and programming.
QString salesAddress();
// A URL-encoded mailto: link to `address` with `subject`.
QUrl mailLink(const QString& address, const QString& subject);
}  // namespace ReportExport
