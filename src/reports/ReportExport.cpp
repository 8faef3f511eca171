#include "reports/ReportExport.h"

#include "core/Product.h"
#include "reports/ReportModel.h"

#include <QSaveFile>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// A delimited field: a tab, a line break or the delimiter inside a cell would split the line and shift
// every later column of the import, so each becomes one space; everything else stays as shown.
QString delimitedField(QString text, const QString& delimiter)
{
    for (const QString& splitter : {QStringLiteral("\r\n"), QStringLiteral("\t"), QStringLiteral("\r"),
                                    QStringLiteral("\n"), delimiter})
        text.replace(splitter, QStringLiteral(" "));
    return text;
}

// An RFC 4180 field: quoted when it holds a comma, a quote or a line break, quotes doubled.
QString csvField(const QString& text)
{
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'))
                       || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!quote)
        return text;
    QString doubled = text;
    doubled.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

void appendDelimited(QString& out, const QStringList& fields, const QString& delimiter)
{
    for (const QString& f : fields)
        out += delimitedField(f, delimiter) + delimiter;
    out += kCrLf;
}

void appendCsv(QString& out, const QStringList& fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& f : fields)
        quoted << csvField(f);
    out += quoted.join(QLatin1Char(',')) + kCrLf;
}

// Escaped cell text; a line break becomes <br> so the file stays one line and the note keeps its lines.
QString escaped(const QString& text)
{
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    out.replace(kCrLf, QStringLiteral("<br>"));
    out.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
    out.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return out;
}
}  // namespace

ReportTable ReportTable::fromModel(const ReportModel& model, const QList<int>& columns)
{
    ReportTable table;
    for (int c : columns)
        table.headers << model.headerText(c);
    const int rows = model.rowCount();
    table.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        cells.reserve(columns.size());
        for (int c : columns)
            cells << model.cellText(r, c);
        table.rows.append(std::move(cells));
    }
    return table;
}

namespace ReportExport {

QString delimitedText(const ReportTable& table, bool withHeaders, const QString& delimiter)
{
    const QString d = delimiter.isEmpty() ? QStringLiteral("\t") : delimiter;
    QString out;
    if (withHeaders)
        appendDelimited(out, table.headers, d);
    for (const QStringList& row : table.rows)
        appendDelimited(out, row, d);
    return out;
}

QString csvText(const ReportTable& table, bool withHeaders)
{
    QString out;
    if (withHeaders)
        appendCsv(out, table.headers);
    for (const QStringList& row : table.rows)
        appendCsv(out, row);
    return out;
}

QString savedText(const ReportTable& table, bool withHeaders, const QString& delimiter)
{
    // The saved text loses its surrounding blanks (not tabs) and ends with one more line end.
    QString text = delimitedText(table, withHeaders, delimiter);
    qsizetype first = 0;
    while (first < text.size() && text[first] == u' ')
        ++first;
    qsizetype end = text.size();
    while (end > first && text[end - 1] == u' ')
        --end;
    return text.mid(first, end - first) + kCrLf;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
        if (file.commit())
            return true;
    }
    if (error)
        *error = file.errorString();
    return false;
}

QByteArray html(const ReportTable& table)
{
    QString out = QStringLiteral(
        "<!DOCTYPE html><html><head><meta charset='utf-8'></head><body>"
        "<table border='1' cellpadding='2' style='border-collapse: collapse' bordercolor='#111111' width='100%' "
        "id='AutoNumber1'><tr>");
    for (const QString& h : table.headers)
        out += QStringLiteral("<td><b>") + escaped(h.trimmed()) + QStringLiteral("</b></td>");
    out += QStringLiteral("</tr>");
    for (const QStringList& row : table.rows) {
        out += QStringLiteral("<tr>");
        for (const QString& cell : row)
            out += QStringLiteral("<td nowrap>") + escaped(cell) + QStringLiteral("</td>");
        out += QStringLiteral("</tr>");
    }
    out += QStringLiteral("</table></body></html>") + kCrLf;
    return out.toUtf8();
}

bool writeHtml(const ReportTable& table, const QString& path, QString* error)
{
    return writeFile(path, html(table), error);
}

QString salesAddress()
{
    return Product::salesEmail();
}

QUrl mailLink(const QString& address, const QString& subject)
{
    const QByteArray link = "mailto:" + QUrl::toPercentEncoding(address, "@") + "?subject="
                            + QUrl::toPercentEncoding(subject);
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

}  // namespace ReportExport
