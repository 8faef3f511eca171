/*
 * Checks ManualPages, which takes markdown pages by name, gives each heading an anchor, and turns
 * links to .md pages into links to the matching .html pages. It also reports any link that leads
 * nowhere. A first test renders a small valid manual and inspects the HTML. A second test feeds
 * links that point at missing pages or sections and compares the report.
 */
#include "TestEnvironment.h"
#include "manual/ManualPages.h"

#include <gtest/gtest.h>

TEST(ManualPagesTest, HeadingsGetAnchorsAndPageLinksPointAtTheHtmlPages)
{
    ManualPages pages;
    // Anchors are the heading in lower case, with punctuation dropped and spaces turned to
    // hyphens: "Only totals: per employee (Ctrl+T)" gives only-totals-per-employee-ctrlt. A
    // repeated heading gets "-1" added, so both copies stay reachable.
    pages.add("index", "# Chronivo user manual\n\nSee [Reports](reports.md) and [totals](reports.md#only-totals-per-employee-ctrlt), "
                       "or [the web](https://www.example.com/help).\n\n## Where things are kept\n\n"
                       "## Where things are kept\n\n[Up](#where-things-are-kept)\n");
    pages.add("reports", "# Reports\n\n## Only totals: per employee (Ctrl+T)\n\ntext\n");
    // The manual links only to pages and sections it has, to the web, and to its own anchors, so
    // nothing is reported.
    EXPECT_EQ(pages.brokenLinks(), QStringList());
    EXPECT_EQ(pages.names(), (QStringList{"index", "reports"}));
    EXPECT_EQ(pages.anchors("index"),
              (QSet<QString>{"chronivo-user-manual", "where-things-are-kept", "where-things-are-kept-1"}));
    EXPECT_EQ(pages.anchors("reports"), (QSet<QString>{"reports", "only-totals-per-employee-ctrlt"}));

    const QString html = pages.html("index");
    EXPECT_TRUE(html.contains("<a name=\"where-things-are-kept-1\">"));
    EXPECT_TRUE(html.contains("href=\"reports.html\""));
    EXPECT_TRUE(html.contains("href=\"reports.html#only-totals-per-employee-ctrlt\""));
    EXPECT_TRUE(html.contains("href=\"https://www.example.com/help\""));
    EXPECT_FALSE(html.contains(".md")) << html.toStdString();
    EXPECT_TRUE(html.contains("<title>Chronivo user manual</title>"));
    // The index page's title is its own heading, while another page's title puts its heading in
    // front of the index title.
    EXPECT_TRUE(pages.html("reports").contains("<title>Reports - Chronivo user manual</title>"));
    EXPECT_FALSE(html.contains("<body style=")) << "the reader's font, not the build machine's";
}

TEST(ManualPagesTest, LinksThatLeadNowhereAreReported)
{
    ManualPages pages;
    // Links are given in order: a missing page, a missing section, a missing local anchor, a path
    // outside the manual, then a good section link and a mail link.
    pages.add("index", "# Manual\n\n[a](missing.md) [b](payroll.md#no-such-part) [c](#nowhere) [d](../README.md) "
                       "[e](payroll.md#pay-rules) [f](mailto:support@example.com)\n");
    pages.add("payroll", "# Payroll\n\n## Pay rules\n");
    // The report follows link order, one line per bad link, each prefixed by its page name. The
    // good section link and the mailto link do not appear.
    EXPECT_EQ(pages.brokenLinks(), (QStringList{"index: no page missing.md", "index: no section payroll.md#no-such-part",
                                                "index: no section #nowhere",
                                                "index: not a page of the manual: ../README.md"}));
}
