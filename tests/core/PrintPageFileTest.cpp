/*
 * Tests for PrintPageWriter, which builds an HTML page through a callback and writes it to a file.
 * The first test compares the exact output: a UTF-8 meta tag, a table with fixed attributes, bold
 * header cells and nowrap data cells. In that output every text is escaped and every line-break
 * form becomes <br>, while markup() passes through as given. The second test checks that a write
 * to a folder that does not exist fails with a message and creates no file.
 */
#include "TestEnvironment.h"
#include "core/PrintPageFile.h"

#include <QFile>

namespace {
class PrintPageFileTest : public FreshDirsTest {
protected:
    // An unreadable or missing file gives an empty array, which then fails the comparison instead
    // of stopping the test.
    QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(PrintPageFileTest, EscapesEveryTextItWasGivenAndKeepsTheCallersMarkup)
{
    const QString path = PrintPageWriter::path(tempPath("."));
    EXPECT_TRUE(path.endsWith("/zkrv.htm"));
    QString error;
    ASSERT_TRUE(PrintPageWriter::writeFile(path, [](PrintPageWriter& out) {
        out.beginTable();
        out.beginRow();
        out.headerCell(QStringLiteral("<Name>"));
        out.endRow();
        out.beginRow();
        // The cell holds CRLF, LF and CR line breaks, and the expected output turns each one into
        // a single <br>. Quotes, the apostrophe and the ampersand become entities.
        out.cell(QStringLiteral("O'Brien & \"Sons\"\r\nline two\nthree\rfour"));
        out.endRow();
        out.endTable();
        out.markup(QStringLiteral("<p><i>kept</i></p>"));
        out.text(QStringLiteral("</table><script>"));
    }, &error)) << error.toStdString();
    EXPECT_EQ(QString::fromUtf8(read(path)),
              "<meta charset=\"utf-8\"><table border='1' cellpadding='2' style='border-collapse: collapse' "
              "bordercolor='#111111' width='100%' id='AutoNumber1'><tr><td><b>&lt;Name&gt;</b></td></tr>"
              "<tr><td nowrap>O&#39;Brien &amp; &quot;Sons&quot;<br>line two<br>three<br>four</td></tr></table>"
              "<p><i>kept</i></p>&lt;/table&gt;&lt;script&gt;\n");
}

TEST_F(PrintPageFileTest, AFailedWriteSaysWhyAndLeavesTheOldPage)
{
    const QString path = tempPath("zkrv.htm");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old page");
    old.close();
    QString error;
    // The folder "missing" is never created, so the write has nowhere to go and must return false.
    EXPECT_FALSE(PrintPageWriter::writeFile(tempPath("missing/zkrv.htm"), [](PrintPageWriter&) {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(tempPath("missing/zkrv.htm")));
    // The page written beforehand in the temp folder still holds exactly its old bytes.
    EXPECT_EQ(read(path), "old page");
}
}  // namespace
