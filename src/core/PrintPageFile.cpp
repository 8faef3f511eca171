/*
 * Writes the print page as one UTF-8 HTML line. writeFile prepares the path with owner-only mode,
 * streams the caller's body through a writer onto a QSaveFile, and commits only when the stream
 * reported no error. Text from data goes through escaped, while the table helpers emit fixed
 * markup around it.
 */
#include "core/PrintPageFile.h"

#include "core/PrivateFiles.h"

#include <QDir>
#include <QSaveFile>

namespace {
const QString kTable = QStringLiteral("<table border='1' cellpadding='2' style='border-collapse: collapse' "
                                      "bordercolor='#111111' width='100%' id='AutoNumber1'>");
}  // namespace

QString PrintPageWriter::path(const QString& applicationDirectory)
{
    return QDir(applicationDirectory).filePath(QStringLiteral("zkrv.htm"));
}

bool PrintPageWriter::writeFile(const QString& path, const std::function<void(PrintPageWriter&)>& body,
                                QString* error)
{
    QSaveFile file(path);
    // prepare runs first so that a new page is created 0600 and QSaveFile then keeps that mode.
    if (PrivateFiles::prepare(path) && file.open(QIODevice::WriteOnly)) {
        bool written = false;
        {
            PrintPageWriter page(file);
            body(page);
            written = page.finish();
        }
        if (written && file.commit())
            return true;
    }
    if (error)
        *error = file.errorString();
    // On any failure the write is cancelled and the page that was there before stays.
    file.cancelWriting();
    return false;
}

PrintPageWriter::PrintPageWriter(QIODevice& device) : m_out(&device)
{
    m_out.setEncoding(QStringConverter::Utf8);
    m_out << "<meta charset=\"utf-8\">";
}

QString PrintPageWriter::escaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        case u'\'': out += QLatin1String("&#39;"); break;
        // CR LF, a lone CR and a lone LF each become one <br>, e.g. "a\r\nb" gives "a<br>b".
        case u'\r':
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += QLatin1String("<br>");
            break;
        case u'\n': out += QLatin1String("<br>"); break;
        default: out += c;
        }
    }
    return out;
}

void PrintPageWriter::markup(QStringView html)
{
    m_out << html;
}

void PrintPageWriter::text(QStringView text)
{
    m_out << escaped(text);
}

void PrintPageWriter::beginTable()
{
    m_out << kTable;
}

void PrintPageWriter::beginRow()
{
    m_out << "<tr>";
}

void PrintPageWriter::headerCell(QStringView text)
{
    m_out << "<td><b>" << escaped(text) << "</b></td>";
}

void PrintPageWriter::cell(QStringView text)
{
    m_out << "<td nowrap>" << escaped(text) << "</td>";
}

void PrintPageWriter::endRow()
{
    m_out << "</tr>";
}

void PrintPageWriter::endTable()
{
    m_out << "</table>";
}

bool PrintPageWriter::finish()
{
    m_out << "\n";
    m_out.flush();
    // Reports only stream errors; writeFile's commit still decides whether the page is kept.
    return m_out.status() == QTextStream::Ok;
}
