/*
 * Tests ReportExport's writers: clipboard text, saved text, CSV and HTML. Each works from one
 * sample table whose cells hold separators, quotes, line breaks, markup and non-Latin letters. A
 * local CSV parser and a plain splitter read the output back the way a spreadsheet or an import
 * would. Other tests check that formula-like cells get a leading apostrophe, that an HTML file
 * replaces a longer old one, that ModelRows picks model columns in a chosen order, and that a mail
 * link is percent-encoded.
 */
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

// A CSV reader as a spreadsheet reads it: quoted fields may hold anything, "" is a quote.
QList<QStringList> parse(const QString& text, QChar delimiter)
{
    // Only lines closed by CR LF outside quotes are returned, and anything after the last such
    // line is dropped.
    QList<QStringList> lines;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote stands for one quote, and the second one is skipped.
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
            fields << field;  // the line's last field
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

// Delimited text as an import reads it: nothing is quoted.
QList<QStringList> split(const QString& text, const QString& delimiter)
{
    QList<QStringList> lines;
    // SkipEmptyParts drops the blank line that saved text ends with. Nothing is unquoted, so a
    // delimiter inside a cell would split that cell.
    for (const QString& line : text.split("\r\n", Qt::SkipEmptyParts))
        lines << line.split(delimiter);
    return lines;
}

TEST(ReportExportTest, DelimitedTextKeepsTheWrittenLayoutAndBlanksOnlyWhatWouldSplitALine)
{
    // Every cell is followed by a tab, the last one too. A tab or a CR LF inside a cell turns into
    // a blank, which keeps each row on one line.
    EXPECT_EQ(ReportExport::delimitedText(sample(), true),
              " First Name \tNotes\tLast Name\t\r\n"
              "Zoë\tlate, bus strike\tO\"Neil\t\r\n"
              "<script>\tline one line two\tSmith & Sons\t\r\n"
              "Łukasz\t\t它's\t\r\n");
    EXPECT_EQ(ReportExport::delimitedText(sample(), false).left(4), "Zoë\t");
    EXPECT_EQ(ReportExport::delimitedText(ReportTable{{"A"}, {}}, true, QString()), "A\t\r\n");  // empty: a tab
    // With a comma as the delimiter, the comma in "late, bus" also becomes a blank, which leaves
    // two blanks in "late  bus".
    EXPECT_EQ(ReportExport::delimitedText(sample(), false, ",").section("\r\n", 0, 0), "Zoë,late  bus strike,O\"Neil,");
    // Saved text: blanks around the whole text go, tabs stay, one more line end follows.
    EXPECT_EQ(ReportExport::savedText(sample(), true, QString()),
              "First Name \tNotes\tLast Name\t\r\n"
              "Zoë\tlate, bus strike\tO\"Neil\t\r\n"
              "<script>\tline one line two\tSmith & Sons\t\r\n"
              "Łukasz\t\t它's\t\r\n\r\n");
}

TEST(ReportExportTest, CsvGivesEveryCellBackUnchanged)
{
    const ReportTable t = sample();
    // CSV keeps the header padding and writes no delimiter after the last cell. It quotes a cell
    // only when needed, such as for a comma, or for a quote, which it doubles.
    const QString csv = ReportExport::csvText(t, true);
    EXPECT_TRUE(csv.startsWith(" First Name ,Notes,Last Name\r\nZoë,"));
    EXPECT_TRUE(csv.contains("\"late, bus\tstrike\",\"O\"\"Neil\"\r\n"));
    QList<QStringList> expected{t.headers};
    expected += t.rows;
    // Parsing back gives the headers and then the rows, cell for cell, so the quoted CR LF inside
    // "line one" comes back whole.
    EXPECT_EQ(parse(csv, u','), expected);
    EXPECT_EQ(parse(ReportExport::csvText(t, false), u','), t.rows);
}

TEST(ReportExportTest, HtmlIsOneEscapedUtf8LineWithTrimmedHeaders)
{
    // Header cells are trimmed and bold. Cells escape quotes, angle brackets, ampersands and
    // apostrophes, turn CR LF into <br> and keep tabs.
    const QByteArray html = ReportExport::html(sample());
    EXPECT_EQ(QString::fromUtf8(html),
              "<meta charset=\"utf-8\">"
              "<table border='1' cellpadding='2' style='border-collapse: collapse' bordercolor='#111111' width='100%' "
              "id='AutoNumber1'><tr><td><b>First Name</b></td><td><b>Notes</b></td><td><b>Last Name</b></td></tr>"
              "<tr><td nowrap>Zoë</td><td nowrap>late, bus\tstrike</td><td nowrap>O&quot;Neil</td></tr>"
              "<tr><td nowrap>&lt;script&gt;</td><td nowrap>line one<br>line two</td><td nowrap>Smith &amp; Sons</td></tr>"
              "<tr><td nowrap>Łukasz</td><td nowrap></td><td nowrap>它&#39;s</td></tr>"
              "</table>\n");
    EXPECT_TRUE(html.contains("Zo\xc3\xab"));  // written as UTF-8
    EXPECT_EQ(html.count('\n'), 1);
    // A table with no rows still writes its header row.
    EXPECT_TRUE(ReportExport::html(ReportTable{{"A"}, {}}).contains("<tr><td><b>A</b></td></tr></table>"));
}

// Cells a spreadsheet would run as formulas, and cells that only look close to one.
struct FormulaCase {
    const char* cell;
    const char* saved;
};
// Cells starting with =, +, - or @ get an apostrophe unless they read as a number ("-7.5", "+12",
// "-1,234.50"). A lone "-" is guarded. A sign that is not the first character ("a=b", " =1") is
// left alone.
const FormulaCase kFormulaCases[] = {
    {"=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"},
    {"+1 555 0100", "'+1 555 0100"},
    {"-2+3", "'-2+3"},
    {"@SUM(A1)", "'@SUM(A1)"},
    {"=1", "'=1"},
    {"-", "'-"},
    {"-7.5", "-7.5"},
    {"+12", "+12"},
    {"-1,234.50", "-1,234.50"},
    {"7:30", "7:30"},
    {"a=b", "a=b"},
    {" =1", " =1"},
    {"", ""},
};

TEST(ReportExportTest, SavedFilesAndTheClipboardKeepSpreadsheetsFromRunningACellAsAFormula)
{
    ReportTable t{{"Name", "Note"}, {}};
    for (const FormulaCase& c : kFormulaCases)
        t.rows.append(QStringList{"Ann", QString::fromUtf8(c.cell)});
    // With no headers, each case is one line in every output, and index 1 is the Note cell.
    const QList<QStringList> csv = parse(ReportExport::csvText(t, false), u',');
    const QList<QStringList> text = split(ReportExport::savedText(t, false, ";"), ";");
    const QList<QStringList> clipboard = split(ReportExport::delimitedText(t, false), "\t");
    ASSERT_EQ(csv.size(), std::size(kFormulaCases));
    ASSERT_EQ(text.size(), std::size(kFormulaCases));
    ASSERT_EQ(clipboard.size(), std::size(kFormulaCases));
    for (size_t i = 0; i < std::size(kFormulaCases); ++i) {
        const FormulaCase& c = kFormulaCases[i];
        EXPECT_EQ(csv[i].value(1), QString::fromUtf8(c.saved)) << c.cell;
        EXPECT_EQ(text[i].value(1), QString::fromUtf8(c.saved)) << c.cell;
        EXPECT_EQ(clipboard[i].value(1), QString::fromUtf8(c.saved)) << c.cell;
    }
}

// A saved text drops the blanks that start it: a first cell that only becomes a formula once they are gone
// is guarded too, whether the first line is a header or a row.
TEST(ReportExportTest, SavedTextGuardsTheFirstCellAfterItsBlanksAreGone)
{
    // Saved text trims the blanks at the start of the whole text. "  =cmd…" then begins with "="
    // and is guarded, while the second row's "  =2" keeps its blanks and stays as it is.
    const ReportTable t{{"  =HEADER()", "B"}, {{"  =cmd|' /C calc'!A0", "x"}, {"  =2", "y"}}};
    EXPECT_EQ(ReportExport::savedText(t, false, QString()),
              "'=cmd|' /C calc'!A0\tx\t\r\n  =2\ty\t\r\n\r\n");
    EXPECT_TRUE(ReportExport::savedText(t, true, QString()).startsWith("'=HEADER()\tB\t\r\n"));
    // Blank first cells vanish with the blanks, and the guard reaches the first cell that is left.
    const ReportTable blankFirst{{"A", "B"}, {{"   ", " -x"}}};
    // The blank cell, the " " delimiter and the blank before "-x" all trim away. That leaves "-x
    // ", which starts with "-" and so gets the apostrophe.
    EXPECT_EQ(ReportExport::savedText(blankFirst, false, " "), "'-x \r\n\r\n");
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
    // The read-back must equal the new bytes exactly, so none of the old file's 10000 x's may
    // remain after it.
    ASSERT_TRUE(ReportExport::writeHtml(sample(), path, &error)) << error.toStdString();
    QFile back(path);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), ReportExport::html(sample()));

    // When the folder is missing, the call returns false and fills the error text.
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

    // The indices pick model columns in the order given, so column 3 (Notes) comes before column 1
    // (First Name). Column 0, the blank column with no field, is left out.
    const ModelRows t(model, {3, 1});
    ASSERT_EQ(t.columnCount(), 2);
    EXPECT_EQ(t.header(0), "Notes");
    EXPECT_EQ(t.header(1), "First Name");
    ASSERT_EQ(t.rowCount(), 1);
    // ModelRows gives the raw cell text, with no CSV quoting.
    EXPECT_EQ(t.cell(0, 0), "a, \"b\"");
    EXPECT_EQ(t.cell(0, 1), "Ann");
}

TEST(ReportExportTest, MailLinkIsEncoded)
{
    // The subject's blanks, "&" and "?" are percent-encoded, so they cannot end the subject or
    // start another query field.
    EXPECT_EQ(ReportExport::mailLink("sales@chronivo.com", "Chronivo Custom Programming & more?").toEncoded(),
              "mailto:sales@chronivo.com?subject=Chronivo%20Custom%20Programming%20%26%20more%3F");
}
}  // namespace
