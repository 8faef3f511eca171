#include "TestEnvironment.h"
#include "reports/ReportExport.h"
#include "reports/ReportModel.h"

#include <QDir>
#include <QFile>

namespace {
// A report the way people fill it: padded header, commas, tabs, quotes, line breaks, markup, accents.
ReportTable sample()
{
    ReportTable t;
    t.headers = {" First Name ", "Notes", "Last Name"};
    t.rows = {{"Zoë", "late, bus\tstrike", "O\"Neil"},
              {"<script>", "line one\r\nline two", "Smith & Sons"},
              {"Łukasz", "", "它's"}};
    return t;
}

// A reader of delimited text as a spreadsheet reads it: quoted fields may hold anything, "" is a quote.
QList<QStringList> parse(const QString& text, QChar delimiter)
{
    QList<QStringList> lines;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == delimiter) {
            fields << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            fields << field;  // the empty field after the closing delimiter
            lines << fields;
            fields.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return lines;
}

TEST(ReportExportTest, TabTextKeepsTheWrittenLayoutAndQuotesOnlyWhatWouldSplitIt)
{
    EXPECT_EQ(ReportExport::delimitedText(sample(), true),
              " First Name \tNotes\tLast Name\t\r\n"
              "Zoë\t\"late, bus\tstrike\"\t\"O\"\"Neil\"\t\r\n"
              "<script>\t\"line one\r\nline two\"\tSmith & Sons\t\r\n"
              "Łukasz\t\t它's\t\r\n");
    EXPECT_EQ(ReportExport::delimitedText(sample(), false).left(5), "Zoë\t\"");
    EXPECT_EQ(ReportExport::delimitedText(ReportTable{{"A"}, {}}, true, QString()), "A\t\r\n");  // empty: a tab
}

TEST(ReportExportTest, EveryCellSurvivesTheRoundTripWhateverTheDelimiter)
{
    const ReportTable t = sample();
    for (QChar d : {u'\t', u',', u';', u'|'}) {
        const QList<QStringList> back = parse(ReportExport::delimitedText(t, true, QString(d)), d);
        ASSERT_EQ(back.size(), 4) << int(d.unicode());
        QList<QStringList> expected{t.headers};
        expected += t.rows;
        for (int line = 0; line < 4; ++line)
            EXPECT_EQ(back[line], expected[line] + QStringList{QString()}) << int(d.unicode()) << " line " << line;
    }
}

TEST(ReportExportTest, HtmlIsOneEscapedUtf8LineWithTrimmedHeaders)
{
    const QByteArray html = ReportExport::html(sample());
    EXPECT_EQ(QString::fromUtf8(html),
              "<!DOCTYPE html><html><head><meta charset='utf-8'></head><body>"
              "<table border='1' cellpadding='2' style='border-collapse: collapse' bordercolor='#111111' width='100%' "
              "id='AutoNumber1'><tr><td><b>First Name</b></td><td><b>Notes</b></td><td><b>Last Name</b></td></tr>"
              "<tr><td nowrap>Zoë</td><td nowrap>late, bus\tstrike</td><td nowrap>O&quot;Neil</td></tr>"
              "<tr><td nowrap>&lt;script&gt;</td><td nowrap>line one<br>line two</td><td nowrap>Smith &amp; Sons</td></tr>"
              "<tr><td nowrap>Łukasz</td><td nowrap></td><td nowrap>它&#39;s</td></tr>"
              "</table></body></html>\r\n");
    EXPECT_TRUE(html.contains("Zo\xc3\xab"));  // written as UTF-8
    EXPECT_EQ(html.count('\n'), 1);
    EXPECT_TRUE(ReportExport::html(ReportTable{{"A"}, {}}).contains("<tr><td><b>A</b></td></tr></table>"));
}

class ReportExportFileTest : public FreshDirsTest {};

TEST_F(ReportExportFileTest, HtmlFileReplacesTheOldOneOrSaysWhyNot)
{
    const QString path = tempPath("zkrv.htm");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(10000, 'x'));  // longer than the new file
    old.close();
    QString error;
    ASSERT_TRUE(ReportExport::writeHtml(sample(), path, &error)) << error.toStdString();
    QFile back(path);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), ReportExport::html(sample()));

    EXPECT_FALSE(ReportExport::writeHtml(sample(), tempPath("no/such/dir/zkrv.htm"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ReportExportTest, TableReadsTheShownColumnsInTheirOrder)
{
    ReportModel model;
    model.appendColumn(" ", std::nullopt, 1);
    model.appendColumn("First Name", ReportField::FirstName, 100);
    model.appendColumn("Last Name", ReportField::LastName, 100);
    model.appendColumn("Notes", ReportField::Notes, 100);
    ReportData rows;
    std::array<QString, kEmployeeFieldCount> ann;
    ann[static_cast<int>(ReportField::FirstName)] = "Ann";
    ann[static_cast<int>(ReportField::LastName)] = "Lee";
    ann[static_cast<int>(ReportField::Notes)] = "a, \"b\"";
    ReportData::Record r;
    r.employee = rows.addEmployee(ann);
    rows.addRecord(r);
    model.showRows(std::move(rows));

    const ReportTable t = ReportTable::fromModel(model, {3, 1});
    EXPECT_EQ(t.headers, (QStringList{"Notes", "First Name"}));
    EXPECT_EQ(t.rows, (QList<QStringList>{{"a, \"b\"", "Ann"}}));
}

TEST(ReportExportTest, MailLinkIsEncoded)
{
    EXPECT_EQ(ReportExport::mailLink("sales@chronivo.com", "Chronivo Custom Programming & more?").toEncoded(),
              "mailto:sales@chronivo.com?subject=Chronivo%20Custom%20Programming%20%26%20more%3F");
}
}  // namespace
