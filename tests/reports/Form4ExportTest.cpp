/*
 * Tests the report window's clipboard export, its printed HTML file with the print program that
 * takes it, the buttons that running a report turns on, and the mail offers under the export menu,
 * all without a database. The fixture's SetUp builds five columns, hides the blank first one and
 * Title, and moves Notes to the front, so every export must follow what the screen shows rather
 * than the model's order. rows() fills two employees whose texts hold quotes, markup, ampersands,
 * a tab and a line break, and the recorded notifier, prompter and launcher let each test read what
 * the window said and started.
 */
#include "TestEnvironment.h"
#include "TestServices.h"
#include "core/AppPaths.h"
#include "core/Product.h"
#include "reports/Form4.h"
#include "reports/ReportExport.h"
#include "reports/ReportModel.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {
// The window without a database: a report list of its own, with a hidden column and a moved one.
class Form4ExportTest : public FreshDirsTest, protected UnopenedDatabase, protected TestServices {
protected:
    Form4ExportTest() : TestServices(db, QDateTime(QDate(2026, 1, 15), QTime(10, 0))) {}
    void SetUp() override
    {
        ReportModel& m = form.model();
        m.appendColumn(" ", std::nullopt, 1);
        m.appendColumn(" First Name ", ReportField::FirstName, 100);
        m.appendColumn("Last Name", ReportField::LastName, 100);
        m.appendColumn("Notes", ReportField::Notes, 100);
        m.appendColumn("Title", ReportField::Title, 100);
        // Hiding Title matters because every row sets it to "secret", which the exports are then
        // checked never to carry.
        form.ListView1->setColumnHidden(0, true);
        form.ListView1->setColumnHidden(4, true);
        // Model column 3 becomes visual position 1, just after the hidden blank column.
        form.ListView1->horizontalHeader()->moveSection(3, 1);  // Notes first on screen
    }
    void rows()
    {
        ReportData data;
        // addRecord gets a record with only its employee set, so the rows carry no clocking times.
        for (auto [first, last, notes] : {std::tuple{"Zoë", "O\"Neil", "late, bus\r\nstrike"},
                                          std::tuple{"<b>Ann</b>", "Lee & Co", "a\tb"}}) {
            std::array<QString, kEmployeeFieldCount> e;
            e[static_cast<int>(ReportField::FirstName)] = first;
            e[static_cast<int>(ReportField::LastName)] = last;
            e[static_cast<int>(ReportField::Notes)] = notes;
            e[static_cast<int>(ReportField::Title)] = "secret";
            ReportData::Record r;
            r.employee = data.addEmployee(e);
            data.addRecord(r);
        }
        form.model().showRows(std::move(data));
    }
    QString htmlFile() const { return QDir(services.applicationDirectory).filePath("zkrv.htm"); }
    RecordingNotifier notifier;
    Form4 form{services, notifier};
};

TEST_F(Form4ExportTest, ExportPutsTheShownColumnsOnTheClipboardOrSaysTheReportIsEmpty)
{
    // A marker on the clipboard shows that an empty report leaves it untouched.
    QGuiApplication::clipboard()->setText("before");
    form.ExportReport->trigger();
    EXPECT_EQ(notifier.last(), "The report is empty, Could you please run a report and then try again.  If you still "
                               "need help please send and email to " + Product::supportEmail() + " ");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");

    rows();
    form.Command15_Click();
    // Rows follow the on-screen order, and every line ends with a tab before CR LF. The header
    // keeps its spaces, and the line break and tab inside cells become single spaces, so they
    // cannot split a row or a column.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "Notes\t First Name \tLast Name\t\r\n"
              "late, bus strike\tZoë\tO\"Neil\t\r\n"
              "a b\t<b>Ann</b>\tLee & Co\t\r\n");
    EXPECT_EQ(notifier.last(), "Export to Clipboard Complete, The Data can be pasted into other windows applications "
                               "includeing Excel with a Ctrl-V");
}

TEST_F(Form4ExportTest, PrintWritesTheHtmlFileAndStartsThePrintProgramOrSaysWhyNot)
{
    rows();
    // A stale file is put in place first, so reading "old report" afterwards would show the write
    // did not replace it.
    QFile stale(htmlFile());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old report");
    stale.close();

    form.Command2_Click();
    QFile file(htmlFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // Unlike the clipboard, the HTML header holds the trimmed "First Name".
    EXPECT_TRUE(html.contains("<tr><td><b>Notes</b></td><td><b>First Name</b></td><td><b>Last Name</b></td></tr>"));
    // Markup and ampersands from cells are escaped, not written raw.
    EXPECT_TRUE(html.contains("<td nowrap>&lt;b&gt;Ann&lt;/b&gt;</td><td nowrap>Lee &amp; Co</td>"));
    EXPECT_FALSE(html.contains("secret"));
    EXPECT_FALSE(html.contains("old report"));
    ASSERT_EQ(launcher.calls.size(), 1);
    EXPECT_EQ(launcher.calls[0].program, AppPaths::programPath("zkrvprint"));
    // The program is started with no arguments.
    EXPECT_TRUE(launcher.calls[0].arguments.isEmpty());
    EXPECT_TRUE(notifier.messages.isEmpty());

    launcher.startSucceeds = false;
    form.Command2_Click();
    EXPECT_EQ(notifier.last(), "The print program " + AppPaths::programPath("zkrvprint")
                                   + " could not be started. Please reinstall Chronivo and try again.");

    // A file that cannot be written is said, and no older file goes to the printer.
    launcher.calls.clear();
    ASSERT_TRUE(QFile::remove(htmlFile()));
    // A directory at the file's path makes the write fail, and the file removed just before leaves
    // no older report that could still be printed.
    ASSERT_TRUE(QDir().mkpath(htmlFile()));
    form.Command2_Click();
    EXPECT_TRUE(notifier.last().startsWith("The report could not be written to " + htmlFile() + ": "));
    EXPECT_TRUE(launcher.calls.isEmpty());
}

TEST_F(Form4ExportTest, RunReportEnablesPrintAndExport)
{
    for (QPushButton* b : {form.Command15, form.Command2})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // The date range is read first; the missing filter check box ends the run before any database work.
    for (QLineEdit* box : {form.Text1, form.Text2, form.Text5, form.Text8})
        box->setText("1");
    form.Text4->setText("2026");
    form.Text9->setText("2026");
    form.CheckWork->setChecked(false);
    form.CheckVacation->setChecked(false);
    form.CheckOff->setChecked(false);
    form.Command1->click();
    for (QPushButton* b : {form.Command15, form.Command2})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

const char* const kPayroll =
    "There are many different pay roll applications, if your payroll application will accept execl documents, then "
    "just click the export option and you can move the data to an execel file, if the payroll programm needs a "
    "custom improt file, then please email ";

struct MailCase {
    const char* entry;
    const char* opening;
    bool answer;
};
class Form4MailTest : public Form4ExportTest, public testing::WithParamInterface<MailCase> {};

TEST_P(Form4MailTest, AsksAndOpensAnEncodedMailOnlyOnYes)
{
    const MailCase c = GetParam();
    prompter.answers = {c.answer};
    form.findChild<QAction*>(c.entry)->trigger();
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(prompter.boxes[0].question);
    // The question opens with the entry's own text, then the sales address and a blank line.
    EXPECT_TRUE(prompter.boxes[0].text.startsWith(c.opening + ReportExport::salesAddress() + "\r\n\r\n"));
    if (c.answer)
        EXPECT_EQ(launcher.urls, QList<QUrl>{QUrl("mailto:sales@chronivo.com?subject=Chronivo%20Custom%20Programming")});
    else
        EXPECT_TRUE(launcher.urls.isEmpty());
}

// The payroll entry is tried with both answers, and the programming entry only with Yes.
INSTANTIATE_TEST_SUITE_P(
    Entries, Form4MailTest,
    testing::Values(
        MailCase{"MenuExportCustomData", kPayroll, true}, MailCase{"MenuExportCustomData", kPayroll, false},
        MailCase{"MenuProgramming", "If you would like to have Custom Programming, Could you please send an email to ",
                 true}));
}  // namespace
