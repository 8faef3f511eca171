/*
 * Runs pdftotext with -bbox on a PDF and scans its XML output with regular expressions, so tests
 * can check what a reader would see. pdfWords numbers the pages from 1 by counting page tags and
 * gives each later word the page opened last. wordsOnPage and hasPhrase then filter and search
 * that word list. pdfWords and pdfPageSizes each start the tool on their own. If the tool does not
 * finish within 60 seconds or exits non-zero, either one records a gtest failure and returns an
 * empty list.
 */
#pragma once
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <gtest/gtest.h>

// A PDF read back the way a reader sees it: its pages and each word with its box (points), through
// poppler's pdftotext, which the test command installs.
struct PdfWord {
    // The 1-based number of the last page tag that came before this word.
    int page = 0;
    // The tool also writes yMax, which the pattern matches but does not keep.
    double xMin = 0, xMax = 0, yMin = 0;
    QString text;
};

inline QList<PdfWord> pdfWords(const QString& path, int* pages = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // waitForFinished also returns false when the program cannot start, and errorString then says
    // why.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext could not read " << path.toStdString() << ": "
                      << p.readAllStandardError().toStdString() << p.errorString().toStdString();
        return {};
    }
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    // One alternation keeps page tags and words in document order, so each word meets its own page
    // first. Groups 1 to 3 are xMin, yMin and xMax, and group 4 is the still-escaped text, which
    // cannot hold '<'.
    static const QRegularExpression token(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
    QList<PdfWord> words;
    int page = 0;
    for (auto it = token.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == QStringLiteral("<page ")) {
            ++page;
            continue;
        }
        QString text = m.captured(4);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        // &amp; is decoded last, so a written "&lt;" (stored as "&amp;lt;") stays "&lt;" and is
        // not turned into "<".
        text.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        // Ligatures the font draws ("ﬁ") read back as their letters.
        for (const auto& [ligature, letters] : {std::pair{u'\uFB00', "ff"}, {u'\uFB01', "fi"}, {u'\uFB02', "fl"},
                                                {u'\uFB03', "ffi"}, {u'\uFB04', "ffl"}})
            text.replace(QChar(ligature), QLatin1String(letters));
        // The groups are reordered to the field order: capture 3 is xMax and capture 2 is yMin.
        words.append({page, m.captured(1).toDouble(), m.captured(3).toDouble(), m.captured(2).toDouble(), text});
    }
    // On failure the function returns before this line, so the caller's page count is left as it
    // was.
    if (pages)
        *pages = page;
    return words;
}

// The size of each page in points, as pdftotext reads it.
inline QList<QSizeF> pdfPageSizes(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext could not read " << path.toStdString();
        return {};
    }
    // The pattern matches only when width comes before height, and the sizes come in page order.
    static const QRegularExpression page(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    QList<QSizeF> sizes;
    for (auto it = page.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        sizes.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    return sizes;
}

inline QStringList wordsOnPage(const QList<PdfWord>& words, int page)
{
    QStringList out;
    for (const PdfWord& w : words) {
        if (w.page == page)
            out << w.text;
    }
    return out;
}

// Whether the words of `phrase` stand one after another among `words` ("Page 2 of 5").
inline bool hasPhrase(const QStringList& words, const QString& phrase)
{
    const QStringList wanted = phrase.split(u' ', Qt::SkipEmptyParts);
    // The window of wanted.size() words never runs past the end. For example, "2 of 5" matches
    // words {"Page","2","of","5"} at i = 1. A phrase of only blanks gives an empty window, which
    // matches at once.
    for (qsizetype i = 0; i + wanted.size() <= words.size(); ++i) {
        if (words.mid(i, wanted.size()) == wanted)
            return true;
    }
    return false;
}
