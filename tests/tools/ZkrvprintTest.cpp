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
    QString pagePath() const { return dataDir() + QStringLiteral("/Chronivo/zkrv.htm"); }
    void writePage(const QByteArray& html)
    {
        QDir().mkpath(QFileInfo(pagePath()).absolutePath());
        QFile file(pagePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html);
    }
    // The text of a PDF as pdftotext reads it back; empty when pdftotext is not installed.
    static QString pdfText(const QString& pdf)
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            return {};
        QProcess p;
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
    EXPECT_TRUE(file.read(5) == "%PDF-");

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed; the page's text was not read back";
    const QString text = pdfText(pdf);
    for (const char* cell : {"Name", "Hours", "Zoë Łukasz", "<script>alert(1)</script>", "東京 branch",
                             "Tom & Jerry said \"hi\" to O'Brien", "7.5"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(cell))) << cell << "\n" << text.toStdString();
}

TEST_F(ZkrvprintTest, WithoutAPageNothingIsWrittenAndTheReasonIsGiven)
{
    const QString pdf = tempPath("page.pdf");
    ProgramRun run = runShipped(QStringLiteral("zkrvprint"), {"--pdf", pdf});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errors.contains(pagePath())) << run.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));

    QDir().mkpath(pagePath());  // a folder where the page should be
    run = runShipped(QStringLiteral("zkrvprint"), {"--pdf", pdf});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(ZkrvprintTest, BadArgumentsAndAnUnwritablePdfFail)
{
    writePage(kPage);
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
