/*
 * Runs the shipped zkrvprint tool, which reads the report page from Chronivo/zkrv.htm in the data
 * folder and writes it as a PDF at the path given after --pdf. Each test first places a page
 * there, either the handwritten kPage or a table written by ReportExport from the default report
 * model. It then reads the PDF back through pdftotext, pdfWords and pdfPageSizes, or checks the
 * exit code and message when the page or the arguments are wrong.
 */
#include "../reports/DefaultReport.h"
#include "ShippedProgram.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

// A report page as the reports window writes it, with texts that HTML, encodings and fonts can get wrong.
const char kPage[] =
    "<html><head><meta charset=\"utf-8\"></head><body>"
    "<table border='1' cellpadding='2' style='border-collapse: collapse' bordercolor='#111111' width='100%' "
    "id='AutoNumber1'><tr><td><b>Name</b></td><td><b>Note</b></td><td><b>Hours</b></td>"
    "<tr><td nowrap>Zoë Łukasz</td><td nowrap>&lt;script&gt;alert(1)&lt;/script&gt;</td><td nowrap>7.5</td></tr>"
    "<tr><td nowrap>東京 branch</td><td nowrap>Tom &amp; Jerry said \"hi\" to O'Brien</td><td nowrap>8</td></tr>"
    "</table></body></html>\r\n";

class ZkrvprintTest : public FreshDirsTest {
protected:
    // The tool gets no page argument, so the page has to be written to this path under the fresh
    // data folder.
    QString pagePath() const { return dataDir() + QStringLiteral("/Chronivo/zkrv.htm"); }
    void writePage(const QByteArray& html)
    {
        // The Chronivo folder does not exist yet in a fresh data directory.
        QDir().mkpath(QFileInfo(pagePath()).absolutePath());
        QFile file(pagePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html);
    }
    // The text of a PDF as pdftotext reads it back; empty when pdftotext is not installed.
    static QString pdfText(const QString& pdf)
    {
        // Returning empty leaves it to the caller whether a missing pdftotext fails the test.
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            return {};
        QProcess p;
        // -enc UTF-8 keeps the accented and CJK cells intact, and - sends the text to standard
        // output.
        p.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

}  // namespace

TEST_F(ZkrvprintTest, TheReportPageBecomesAPdfWithEveryCellAsText)
{
    writePage(kPage);
    const QString pdf = tempPath("page.pdf");
    const ProgramRun run = runShipped(QStringLiteral("zkrvprint"), {"--pdf", pdf});
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Every PDF starts with the five bytes %PDF-.
    EXPECT_TRUE(file.read(5) == "%PDF-");

    // The test command installs poppler-utils: without it the page's text would go unchecked.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) << "pdftotext is not installed";
    const QString text = pdfText(pdf);
    // The cells are searched for in decoded form: the entities in kPage must come out as <, > and
    // &, not as markup or entity text.
    for (const char* cell : {"Name", "Hours", "Zoë Łukasz", "<script>alert(1)</script>", "東京 branch",
                             "Tom & Jerry said \"hi\" to O'Brien", "7.5"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(cell))) << cell << "\n" << text.toStdString();
}

// The default 29-column report as Print Report writes it: every header and cell on landscape Letter pages,
// no word broken, the header and the first two columns on every page, pages across before pages down.
TEST_F(ZkrvprintTest, TheDefaultReportKeepsEveryColumnWithWholeWords)
{
    ReportModel model;
    DefaultReport::addColumns(model);
    model.showRows(DefaultReport::rows(60));
    QList<int> columns;
    // Column 0 is left out; every other column goes into the table.
    for (int c = 1; c < model.columnCount(); ++c)
        columns << c;
    const ModelRows table(model, columns);
    QString error;
    QDir().mkpath(QFileInfo(pagePath()).absolutePath());
    ASSERT_TRUE(ReportExport::writeHtml(table, pagePath(), &error)) << error.toStdString();

    const QString pdf = tempPath("page.pdf");
    const ProgramRun run = runShipped(QStringLiteral("zkrvprint"), {"--pdf", pdf});
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    int pages = 0;
    const QList<PdfWord> words = pdfWords(pdf, &pages);
    DefaultReport::expectEveryWordWhole(words, table);
    for (const QSizeF& size : pdfPageSizes(pdf)) {
        // 792 by 612 points is 11 by 8.5 inches, Letter turned landscape.
        EXPECT_NEAR(size.width(), 792, 1);
        EXPECT_NEAR(size.height(), 612, 1);
    }
    // More than two pages and an even count: the 60 rows fill two bands down, each spread over the
    // same number of pages across.
    EXPECT_GT(pages, 2);
    EXPECT_EQ(pages % 2, 0);
    for (int page = 1; page <= pages; ++page) {
        const QStringList texts = wordsOnPage(words, page);
        for (const char* repeated : {"First", "Last", "Featherstonehaugh"})
            EXPECT_TRUE(texts.contains(repeated)) << repeated << " on page " << page;
        // Pages across come first, so the first half holds the band with row 1 and the second half
        // the band with row 60.
        EXPECT_EQ(texts.contains("Annabelle1"), page <= pages / 2) << "page " << page;
        EXPECT_EQ(texts.contains("Annabelle60"), page > pages / 2) << "page " << page;
    }
}

TEST_F(ZkrvprintTest, WithoutAPageNothingIsWrittenAndTheReasonIsGiven)
{
    const QString pdf = tempPath("page.pdf");
    ProgramRun run = runShipped(QStringLiteral("zkrvprint"), {"--pdf", pdf});
    ASSERT_TRUE(run.ended);
    // With no page file the tool exits 2, names the path it looked for and writes no PDF.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errors.contains(pagePath())) << run.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));

    QDir().mkpath(pagePath());  // a folder where the page should be
    run = runShipped(QStringLiteral("zkrvprint"), {"--pdf", pdf});
    // A directory at the page's path is refused the same way.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(ZkrvprintTest, BadArgumentsAndAnUnwritablePdfFail)
{
    writePage(kPage);
    // --pdf with no path and an unknown option are usage errors; a PDF in a missing folder is a
    // write error, also with exit 2.
    const std::pair<QStringList, const char*> cases[] = {
        {{"--pdf"}, "usage: zkrvprint"},
        {{"--print", "x.pdf"}, "usage: zkrvprint"},
        {{"--pdf", tempPath("no/such/folder/page.pdf")}, "zkrvprint: cannot write"},
    };
    for (const auto& [arguments, message] : cases) {
        const ProgramRun run = runShipped(QStringLiteral("zkrvprint"), arguments);
        ASSERT_TRUE(run.ended) << message;
        EXPECT_EQ(run.exitCode, 2) << message;
        EXPECT_TRUE(run.errors.contains(message)) << run.errors.toStdString();
    }
}
