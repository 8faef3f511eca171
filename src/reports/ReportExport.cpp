#include "reports/ReportExport.h"

#include "core/PrintPageFile.h"
#include "core/Product.h"
#include "reports/ReportModel.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringEncoder>

#include <algorithm>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// A delimited field: a tab, a line break or the delimiter inside a cell would split the line and shift
// every later column of the import, so each becomes one space; everything else stays as shown.
QString delimitedField(const QString& text, const QString& delimiter)
{
    // Most cells hold none: one look (the delimiter is one character nearly always), instead of a search for each.
    const QChar one = delimiter.size() == 1 ? delimiter[0] : QChar(u'\t');
    // Tab, line feed and carriage return are all at or below 13.
    const bool plain = std::none_of(text.cbegin(), text.cend(), [one](QChar c) {
        return c.unicode() <= 13 || c == one;
    }) && (delimiter.size() == 1 || !text.contains(delimiter));
    if (plain)
        return text;
    QString split = text;
    for (const QString& splitter : {QStringLiteral("\r\n"), QStringLiteral("\t"), QStringLiteral("\r"),
                                    QStringLiteral("\n"), delimiter})
        split.replace(splitter, QStringLiteral(" "));
    return split;
}

// An RFC 4180 field: quoted when it holds a comma, a quote or a line break, quotes doubled.
QString csvField(const QString& text)
{
    const bool quote = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == u',' || c == u'"' || c == u'\r' || c == u'\n';
    });
    if (!quote)
        return text;
    QString doubled = text;
    doubled.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString withoutLeadingBlanks(const QString& text)
{
    qsizetype blanks = 0;
    while (blanks < text.size() && text[blanks] == u' ')
        ++blanks;
    return text.mid(blanks);
}

QStringList headerFields(const TableRows& table)
{
    QStringList out;
    for (int c = 0; c < table.columnCount(); ++c)
        out << table.header(c);
    return out;
}

// Hands the header line (when asked for) and then every row's fields to `line`, one line at a time. One
// list serves every row: half a million rows would otherwise make half a million lists.
void eachLine(const TableRows& table, bool withHeaders, const std::function<void(const QStringList&)>& line)
{
    if (withHeaders)
        line(headerFields(table));
    QStringList fields(table.columnCount());
    for (int r = 0, rows = table.rowCount(); r < rows; ++r) {
        for (int c = 0; c < table.columnCount(); ++c)
            fields[c] = table.cell(r, c);
        line(fields);
    }
}

// Whole lines encoded as UTF-8 straight into one buffer that goes to the device in large pieces.
class Utf8Lines {
public:
    explicit Utf8Lines(QIODevice& device) : m_device(device) {}
    void write(QStringView line)
    {
        const qsizetype used = m_buffer.size();
        m_buffer.resize(used + m_encoder.requiredSpace(line.size()));
        const char* end = m_encoder.appendToBuffer(m_buffer.data() + used, line);
        m_buffer.resize(end - m_buffer.constData());
        if (m_buffer.size() >= kPiece)
            flush();
    }
    // False once the device has refused a piece.
    bool flush()
    {
        m_ok = m_ok && m_device.write(m_buffer) == m_buffer.size();
        m_buffer.resize(0);
        return m_ok;
    }

private:
    static constexpr qsizetype kPiece = 256 * 1024;
    QIODevice& m_device;
    QStringEncoder m_encoder{QStringConverter::Utf8};
    QByteArray m_buffer;
    bool m_ok = true;
};

QString toText(const std::function<bool(QIODevice&)>& write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return QString::fromUtf8(buffer.data());
}
}  // namespace

QString ModelRows::header(int column) const
{
    return m_model.headerText(m_columns[column]);
}

int ModelRows::rowCount() const
{
    return m_model.rowCount();
}

QString ModelRows::cell(int row, int column) const
{
    return m_model.cellText(row, m_columns[column]);
}

namespace ReportExport {

QString delimitedText(const TableRows& table, bool withHeaders, const QString& delimiter)
{
    const QString d = delimiter.isEmpty() ? QStringLiteral("\t") : delimiter;
    QString out;
    eachLine(table, withHeaders, [&](const QStringList& fields) {
        for (const QString& f : fields)
            out += guarded(delimitedField(f, d)) + d;
        out += kCrLf;
    });
    return out;
}

QString guarded(const QString& field)
{
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d[\d,]*(\.\d*)?|\.\d+)([eE][+-]?\d+)?$)"));
    if (field.isEmpty())
        return field;
    const QChar first = field[0];
    if (first != u'=' && first != u'+' && first != u'-' && first != u'@')
        return field;
    if (first != u'=' && first != u'@' && number.match(field).hasMatch())
        return field;
    return QLatin1Char('\'') + field;
}

bool writeDelimited(const TableRows& table, QIODevice& device, bool withHeaders, const QString& delimiter)
{
    const QString d = delimiter.isEmpty() ? QStringLiteral("\t") : delimiter;
    Utf8Lines out(device);
    // The saved text loses the blanks (not tabs) that start it. The guard looks at the field as written,
    // after those blanks are gone, or "  =..." would go out as a live formula.
    bool atStart = true;
    QString line;
    eachLine(table, withHeaders, [&](const QStringList& fields) {
        line.resize(0);  // keeps its room for the next line
        for (const QString& f : fields) {
            if (!atStart) {
                line += guarded(delimitedField(f, d));
                line += d;
                continue;
            }
            const QString text = withoutLeadingBlanks(delimitedField(f, d));
            const QString piece = guarded(text) + d;
            line += text.isEmpty() ? withoutLeadingBlanks(piece) : piece;
            atStart = line.isEmpty();
        }
        line += kCrLf;
        out.write(line);
        atStart = false;
    });
    out.write(kCrLf);
    return out.flush();
}

bool writeCsv(const TableRows& table, QIODevice& device, bool withHeaders)
{
    Utf8Lines out(device);
    // Each line made whole before it is encoded: one write a line rather than two a cell.
    QString line;
    eachLine(table, withHeaders, [&](const QStringList& fields) {
        line.resize(0);
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i > 0)
                line += QLatin1Char(',');
            line += csvField(guarded(fields[i]));
        }
        line += kCrLf;
        out.write(line);
    });
    return out.flush();
}

QString savedText(const TableRows& table, bool withHeaders, const QString& delimiter)
{
    return toText([&](QIODevice& d) { return writeDelimited(table, d, withHeaders, delimiter); });
}

QString csvText(const TableRows& table, bool withHeaders)
{
    return toText([&](QIODevice& d) { return writeCsv(table, d, withHeaders); });
}

bool writeFile(const QString& path, const std::function<bool(QIODevice&)>& write, QString* error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && write(file) && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    file.cancelWriting();
    return false;
}

namespace {
void page(const TableRows& table, PrintPageWriter& out)
{
    out.beginTable();
    out.beginRow();
    for (int c = 0; c < table.columnCount(); ++c)
        out.headerCell(table.header(c).trimmed());
    out.endRow();
    for (int r = 0, rows = table.rowCount(); r < rows; ++r) {
        out.beginRow();
        for (int c = 0; c < table.columnCount(); ++c)
            out.cell(table.cell(r, c));
        out.endRow();
    }
    out.endTable();
}
}  // namespace

bool writeHtml(const TableRows& table, const QString& path, QString* error)
{
    return PrintPageWriter::writeFile(path, [&](PrintPageWriter& out) { page(table, out); }, error);
}

QByteArray html(const TableRows& table)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PrintPageWriter out(buffer);
    page(table, out);
    out.finish();
    return buffer.data();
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
