#include "reports/ReportExport.h"

#include "core/Product.h"
#include "reports/ReportModel.h"

#include <QSaveFile>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString field(const QString& text, const QString& delimiter)
{
    const bool quote = text.contains(delimiter) || text.contains(QLatin1Char('"'))
                       || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!quote)
        return text;
    QString doubled = text;
    doubled.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

void appendLine(QString& out, const QStringList& fields, const QString& delimiter)
{
    for (const QString& f : fields)
        out += field(f, delimiter) + delimiter;
    out += kCrLf;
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
        appendLine(out, table.headers, d);
    for (const QStringList& row : table.rows)
        appendLine(out, row, d);
    return out;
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
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(html(table));
        if (file.commit())
            return true;
    }
    if (error)
        *error = file.errorString();
    return false;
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
