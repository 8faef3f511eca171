#pragma once
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// Turns the Markdown pages of the user manual into HTML pages that link to each other: every heading gets
// an anchor named after its text, links to name.md become links to name.html, and a link to a page or
// section that does not exist is an error, so a broken manual fails the build.
class ManualPages {
public:
    // Adds one page; `name` is its file name without ".md".
    void add(const QString& name, const QString& markdown);
    // Links to pages or sections that do not exist, one line each ("reports: no page nowhere.md").
    QStringList brokenLinks() const;
    // The page as HTML.
    QString html(const QString& name) const;
    QStringList names() const { return m_html.keys(); }
    QSet<QString> anchors(const QString& name) const { return m_anchors.value(name); }

    // "Administrator login" -> "administrator-login".
    static QString anchorName(const QString& heading);

private:
    QMap<QString, QString> m_html;
    QMap<QString, QSet<QString>> m_anchors;
    QMap<QString, QStringList> m_links;  // each page's links to manual pages, as written
};
