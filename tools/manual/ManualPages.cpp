/*
 * Builds the manual's HTML pages from Markdown. add parses one page, gives each heading an anchor,
 * rewrites relative links to point at .html and sets the title. It then stores the HTML, the
 * page's anchors and its links as written in three maps keyed by page name. brokenLinks checks
 * those recorded links against the pages and anchors added so far, so its answer is complete only
 * after every page has been added.
 */
#include "manual/ManualPages.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

namespace {
bool isOutside(const QUrl& link)
{
    // Any link with a scheme, http or mailto alike, counts as outside and is left alone; relative
    // paths and bare fragments are manual links.
    return !link.scheme().isEmpty();
}

void nameHeadings(QTextDocument& doc, QSet<QString>& anchors)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // A block's length counts its separator, so a length of 1 is a heading with no text, which
        // gets no anchor.
        if (block.blockFormat().headingLevel() == 0 || block.length() <= 1)
            continue;
        QString name = ManualPages::anchorName(block.text());
        // Repeated headings get numbered suffixes: a second "Setup" becomes setup-1 and a third
        // becomes setup-2.
        for (int n = 1; anchors.contains(name); ++n)
            name = ManualPages::anchorName(block.text()) + QLatin1Char('-') + QString::number(n);
        anchors.insert(name);
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat anchor;
        anchor.setAnchor(true);
        anchor.setAnchorNames({name});
        // Merging keeps the heading's own formatting and adds the anchor name across the whole
        // block.
        cursor.mergeCharFormat(anchor);
    }
}

// Points links to name.md at name.html; returns the links to manual pages as written.
QStringList relink(QTextDocument& doc)
{
    struct Link {
        int from, to;
        QTextCharFormat format;
    };
    // Changes are collected first and applied after the walk, because setting formats while
    // iterating would split or merge the fragments being walked.
    QList<Link> links;
    QStringList written;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            QTextCharFormat format = f.charFormat();
            const QUrl href(format.anchorHref());
            if (!format.isAnchor() || format.anchorHref().isEmpty() || isOutside(href))
                continue;
            // The link is kept as written, in its .md form, for brokenLinks to check.
            written << format.anchorHref();
            QString path = href.path();
            if (path.endsWith(QStringLiteral(".md")))
                path = path.chopped(3) + QStringLiteral(".html");
            QUrl target;
            // The target is rebuilt from path and fragment only, so any query is dropped:
            // pay.md#rules becomes pay.html#rules.
            target.setPath(path);
            target.setFragment(href.fragment());
            format.setAnchorHref(target.toString());
            links.append({f.position(), f.position() + f.length(), format});
        }
    for (const Link& link : links) {
        QTextCursor cursor(&doc);
        cursor.setPosition(link.from);
        cursor.setPosition(link.to, QTextCursor::KeepAnchor);
        cursor.setCharFormat(link.format);
    }
    return written;
}
}  // namespace

QString ManualPages::anchorName(const QString& heading)
{
    QString name;
    // Letters and digits are kept in lower case. A run of spaces and hyphens becomes one hyphen,
    // leading ones are dropped and other characters vanish, so "Pay rules (2)" gives pay-rules-2.
    for (const QChar c : heading.toLower()) {
        if (c.isLetterOrNumber())
            name += c;
        else if ((c.isSpace() || c == u'-') && !name.isEmpty() && !name.endsWith(u'-'))
            name += u'-';
    }
    while (name.endsWith(u'-'))
        name.chop(1);
    return name;
}

void ManualPages::add(const QString& name, const QString& markdown)
{
    QTextDocument doc;
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    // Anchors are kept per page, so the same heading text may appear on different pages without a
    // suffix.
    QSet<QString>& anchors = m_anchors[name];
    nameHeadings(doc, anchors);
    m_links[name] = relink(doc);
    // The first block's text becomes the title, with the manual's suffix added unless the text
    // already contains the product name.
    const QString heading = doc.begin().text();
    doc.setMetaInformation(QTextDocument::DocumentTitle, heading.contains(QStringLiteral("Chronivo"))
                                                             ? heading
                                                             : heading + QStringLiteral(" - Chronivo user manual"));
    QString html = doc.toHtml();
    // The reader's own font, not the one of the machine that built the page.
    html.replace(QRegularExpression(QStringLiteral("<body style=\"[^\"]*\">")), QStringLiteral("<body>"));
    m_html[name] = html;
}

QStringList ManualPages::brokenLinks() const
{
    QStringList broken;
    for (auto it = m_links.cbegin(); it != m_links.cend(); ++it)
        for (const QString& written : it.value()) {
            const QUrl link(written);
            const QString path = link.path();
            QString page = it.key();
            // A link with only a fragment points at a section of its own page, so page stays the
            // linking page's name.
            if (!path.isEmpty()) {
                // Only a bare name.md in the same folder counts as a manual page; a subfolder or
                // any other file type is reported.
                if (!path.endsWith(QStringLiteral(".md")) || path.contains(u'/')) {
                    broken << it.key() + QStringLiteral(": not a page of the manual: ") + written;
                    continue;
                }
                page = path.chopped(3);
            }
            if (!m_html.contains(page))
                broken << it.key() + QStringLiteral(": no page ") + written;
            else if (link.hasFragment() && !m_anchors.value(page).contains(link.fragment()))
                broken << it.key() + QStringLiteral(": no section ") + written;
        }
    return broken;
}

QString ManualPages::html(const QString& name) const
{
    return m_html.value(name);
}
