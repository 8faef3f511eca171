/*
 * Drives ReportsWindow, with no open database, through every way a report leaves it: clipboard
 * export, printing through an HTML file and an external program, saving as CSV, text or PDF
 * through a scripted file chooser, printing through a replaceable preview hook, and mail
 * questions. The fixture gives the window five columns, hides two and moves one, so each output is
 * checked against the on-screen order and for leaving hidden columns out. The launcher, prompter,
 * settings and options come from TestServices and record what they are asked, and
 * RecordingNotifier keeps every message, so assertions follow each action. Outputs have content
 * only after rows() fills the model.
 */
#include "DefaultReport.h"
#include "PdfText.h"
#include "ScriptedChooser.h"
#include "TestEnvironment.h"
#include "TestServices.h"
#include "core/AppPaths.h"
#include "core/Options.h"
#include "core/Product.h"
#include "core/SettingsStore.h"
#include "core/WindowLinks.h"
#include "reports/ReportsWindow.h"
#include "reports/ReportColumns.h"
#include "reports/ReportExport.h"
#include "reports/ReportModel.h"
#include "reports/ReportPrinting.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QComboBox>
#include <QGroupBox>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTableView>

namespace {
// The window without a database: a report list of its own, with a hidden column and a moved one.
class ReportsWindowExportTest : public FreshDirsTest, protected UnopenedDatabase, protected TestServices {
protected:
    // The clock is fixed so that the time stamp in the printed heading can be matched exactly.
    ReportsWindowExportTest() : TestServices(db, QDateTime(QDate(2026, 1, 15), QTime(10, 0))) {}
    void SetUp() override
    {
        session.userId = QStringLiteral("boss");  // reports are run by an administrator
        ReportModel& m = form.model();
        // Column 0 has a blank caption and no field. Column 1 has a padded caption, which the
        // clipboard and text outputs keep and the printed HTML trims.
        m.appendColumn(" ", std::nullopt, 1);
        m.appendColumn(" First Name ", ReportField::FirstName, 1500);
        m.appendColumn("Last Name", ReportField::LastName, 1500);
        m.appendColumn("Notes", ReportField::Notes, 1500);
        m.appendColumn("Title", ReportField::Title, 1500);
        // Hiding columns 0 and 4 leaves Notes, First Name and Last Name on screen. Title's
        // "secret" must never reach any output.
        form.m_list->setColumnHidden(0, true);
        form.m_list->setColumnHidden(4, true);
        form.m_list->horizontalHeader()->moveSection(3, 1);  // Notes first on screen
    }
    // The two employees carry a quote, a comma, a CRLF, a tab, markup and an ampersand, so each
    // output's escaping or flattening becomes visible.
    void rows()
    {
        ReportData data;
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
        // Filling the model is what enables Export, Save and Print, as the enabling test shows.
        form.model().showRows(std::move(data));
    }
    QString htmlFile() const { return QDir(services.applicationDirectory).filePath("zkrv.htm"); }
    RecordingNotifier notifier;
    ReportsWindow form{services, notifier};
};

TEST_F(ReportsWindowExportTest, ExportPutsTheShownColumnsOnTheClipboardOrSaysTheReportIsEmpty)
{
    QGuiApplication::clipboard()->setText("before");
    // Export starts disabled while the list has no rows.
    EXPECT_FALSE(form.m_exportAction->isEnabled());
    form.onExportToClipboard();  // a shortcut that reached it anyway
    EXPECT_EQ(notifier.last(), "The report is empty. Press Run Report first, then try again. For help, send an email to "
                               + Product::supportEmail() + ".");
    // The empty case leaves the clipboard untouched.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");

    rows();
    form.onExportReport();
    // Clipboard text is tab-separated with CRLF row ends, and a tab follows every cell, the last
    // one included. An in-cell CRLF or tab becomes a single space, so a cell cannot split a row or
    // a column.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "Notes\t First Name \tLast Name\t\r\n"
              "late, bus strike\tZoë\tO\"Neil\t\r\n"
              "a b\t<b>Ann</b>\tLee & Co\t\r\n");
    EXPECT_EQ(notifier.last(), "The report is on the clipboard. Paste it into a spreadsheet or another program with Ctrl+V.");
}

TEST_F(ReportsWindowExportTest, PrintWritesTheHtmlFileAndStartsThePrintProgramOrSaysWhyNot)
{
    rows();
    // A stale file is planted first, so the test can show that the print path replaces it rather
    // than keeping it.
    QFile stale(htmlFile());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old report");
    stale.close();

    form.onPrintReport();
    QFile file(htmlFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // Header cells are bold and trimmed. Data cells are HTML-escaped and nowrap, and the hidden
    // Title column is absent.
    EXPECT_TRUE(html.contains("<tr><td><b>Notes</b></td><td><b>First Name</b></td><td><b>Last Name</b></td></tr>"));
    EXPECT_TRUE(html.contains("<td nowrap>&lt;b&gt;Ann&lt;/b&gt;</td><td nowrap>Lee &amp; Co</td>"));
    EXPECT_FALSE(html.contains("secret"));
    EXPECT_FALSE(html.contains("old report"));
    // The print program is started exactly once, with no arguments, and nothing is reported on
    // success.
    ASSERT_EQ(launcher.calls.size(), 1);
    EXPECT_EQ(launcher.calls[0].program, AppPaths::programPath("zkrvprint"));
    EXPECT_TRUE(launcher.calls[0].arguments.isEmpty());
    EXPECT_TRUE(notifier.messages.isEmpty());

    // When the launcher reports failure, the message names the program path.
    launcher.startSucceeds = false;
    form.onPrintReport();
    EXPECT_EQ(notifier.last(), "The print program " + AppPaths::programPath("zkrvprint")
                                   + " could not be started. Please reinstall Chronivo and try again.");

    // A file that cannot be written is said, and no older file goes to the printer.
    launcher.calls.clear();
    // Putting a directory where the file was makes the write fail, and the launcher must then stay
    // uncalled.
    ASSERT_TRUE(QFile::remove(htmlFile()));
    ASSERT_TRUE(QDir().mkpath(htmlFile()));
    form.onPrintReport();
    EXPECT_TRUE(notifier.last().startsWith("The report could not be written to " + htmlFile() + ": "));
    EXPECT_TRUE(launcher.calls.isEmpty());
}

// Export, Save and Print follow the list: nothing to hand on while it is empty.
TEST_F(ReportsWindowExportTest, ExportSaveAndPrintAreEnabledWhileTheListHoldsRows)
{
    // The two buttons and the two actions should all switch on and off together.
    const auto enabled = [this] {
        return QList<bool>{form.m_exportReport->isEnabled(), form.m_printReport->isEnabled(),
                           form.m_exportAction->isEnabled(), form.m_saveAction->isEnabled()};
    };
    EXPECT_EQ(enabled(), QList<bool>(4, false));
    rows();
    EXPECT_EQ(enabled(), QList<bool>(4, true));
    // Clearing the rows turns them off again, so their state follows the rows held rather than a
    // one-time run.
    form.model().clearRows();
    EXPECT_EQ(enabled(), QList<bool>(4, false));

    // The missing filter check box ends the run before any database work.
    form.m_showWorked->setChecked(false);
    form.m_showVacation->setChecked(false);
    form.m_showSick->setChecked(false);
    form.m_runReport->click();
    EXPECT_EQ(enabled(), QList<bool>(4, false)) << "a run that read nothing leaves them off";
    // Only Totals stays usable after the aborted run.
    EXPECT_TRUE(form.m_onlyTotals->isEnabled());
}

// Returns an empty array when the file cannot be opened, so a missing file never equals the
// expected text.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(ReportsWindowExportTest, SaveReportWritesTheChosenFileInTheFormItsNameAsksFor)
{
    ScriptedChooser chooser;
    form.setFileChooser(&chooser);
    const QString text = tempPath("report.txt");
    // Nothing to save: no question; cancelled: no file and no message.
    EXPECT_FALSE(form.m_saveReport->isEnabled());
    form.onSaveReport();
    // With no rows, onSaveReport returns before it asks the chooser.
    EXPECT_EQ(chooser.asked, 0);
    rows();
    form.m_saveReport->click();
    EXPECT_EQ(chooser.asked, 1);
    // The chooser is asked with the window as parent, a fixed title and three filters in this
    // order.
    EXPECT_EQ(chooser.askedBy, &form);
    EXPECT_EQ(chooser.request.title, "Save Report");
    EXPECT_EQ(chooser.request.filters, (QStringList{"CSV (*.csv)", "Text (*.txt)", "PDF (*.pdf)"}));
    EXPECT_TRUE(notifier.messages.isEmpty());

    // The options beside the button: headers and the delimiter.
    chooser.answer = text;
    // Text output uses the delimiter field. Every row, the header included, ends with the
    // delimiter and then CRLF, a blank line closes the file, and in-cell CRLF and tab are
    // flattened as on the clipboard.
    form.m_delimiter->setText(";");
    form.m_saveAction->trigger();
    EXPECT_EQ(QString::fromUtf8(contents(text)), "Notes; First Name ;Last Name;\r\n"
                                                 "late, bus strike;Zoë;O\"Neil;\r\n"
                                                 "a b;<b>Ann</b>;Lee & Co;\r\n\r\n");
    EXPECT_EQ(notifier.last(), "The report was saved to " + text + ".");

    // An upper-case .CSV extension still selects CSV, which ignores the ";" delimiter. CSV writes
    // commas with no trailing one, quotes a cell that holds a comma or a line break, doubles inner
    // quotes and keeps tabs as they are. With headers off, the first line is data.
    chooser.answer = tempPath("report.CSV");
    form.m_saveHeaders->setChecked(false);
    form.m_saveAction->trigger();
    EXPECT_EQ(QString::fromUtf8(contents(chooser.answer)),
              "\"late, bus\r\nstrike\",Zoë,\"O\"\"Neil\"\r\n"
              "a\tb,<b>Ann</b>,Lee & Co\r\n");

    // With headers on again, the two rows fit on one PDF page.
    chooser.answer = tempPath("report.pdf");
    form.m_saveHeaders->setChecked(true);
    form.m_saveAction->trigger();
    int pages = 0;
    const QList<PdfWord> words = pdfWords(chooser.answer, &pages);
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(wordsOnPage(words, 1).contains("Zoë"));
    EXPECT_TRUE(wordsOnPage(words, 1).contains("Notes"));

    // A path inside a missing folder fails, and the message gives the path first and then the
    // reason.
    chooser.answer = tempPath("no/such/folder/report.txt");
    form.m_saveAction->trigger();
    EXPECT_TRUE(notifier.last().startsWith("The report could not be saved to " + chooser.answer + ": "))
        << notifier.last().toStdString();
}

// A file that is there already is replaced only after a Yes; No, the default, keeps it as it was.
TEST_F(ReportsWindowExportTest, SavingOverAFileAsksFirstAndNoKeepsIt)
{
    ScriptedChooser chooser;
    form.setFileChooser(&chooser);
    rows();
    chooser.answer = tempPath("hours.csv");
    QFile existing(chooser.answer);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("payroll\n");
    existing.close();
    // The first pass answers No, so the file keeps its old line and no message appears. The second
    // answers Yes, so the file is replaced and the saved message is the only notification.
    for (const bool replace : {false, true}) {
        prompter.boxes.clear();
        prompter.answers = {replace};
        notifier.messages.clear();
        form.m_saveReport->click();
        ASSERT_EQ(prompter.boxes.size(), 1);
        EXPECT_EQ(prompter.boxes[0].text,
                  "hours.csv already exists in " + QFileInfo(chooser.answer).absolutePath() + ". Replace it?");
        EXPECT_TRUE(prompter.boxes[0].defaultNo);
        EXPECT_EQ(contents(chooser.answer) == "payroll\n", !replace);
        EXPECT_EQ(notifier.messages.size(), replace ? 1 : 0);
    }
}

// With every column chosen the window shows all 30: the saved PDF and the printed pages hold every header and
// every cell, on landscape Letter pages across and down.
TEST_F(ReportsWindowExportTest, SavedAndPrintedPagesKeepEveryColumnOfTheWidestReportWithWholeWords)
{
    // Turning on every column flag in the Reports settings makes open() show all 30 columns.
    // DefaultReport then supplies 50 rows.
    for (const ReportColumnEntry& column : ReportColumns::menu())
        settings.write("Reports", column.flagKey, "True");
    // The company text becomes part of the printed heading and is listed among the words expected
    // around the table.
    options.setOn(Opt::ShowCompanyText, true);
    options.setText(Opt::CompanyText, "Acme Tools & Hardware");
    ReportsWindow window{services, notifier};
    window.open();
    ASSERT_EQ(window.shownColumns().size(), 30);
    window.model().showRows(DefaultReport::rows(50));
    // ModelRows is built from the shown columns, the same set that every PDF word is checked
    // against.
    const ModelRows shown(window.model(), window.shownColumns());

    ScriptedChooser chooser;
    window.setFileChooser(&chooser);
    chooser.answer = tempPath("report.pdf");
    window.m_saveAction->trigger();
    EXPECT_EQ(notifier.last(), "The report was saved to " + chooser.answer + ".");
    const QString printed = tempPath("printed.pdf");
    // The hook sends the printer to a PDF file and calls paint directly, so the printed pages can
    // be read back in the same way as the saved PDF.
    window.setPrintPreview([&](QPrinter& printer, const std::function<void(QPrinter&)>& paint) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        paint(printer);
    });
    // One copy keeps the printed file to a single set of pages.
    window.m_copies->setText("1");
    window.m_print->click();

    for (const QString& pdf : {chooser.answer, printed}) {
        SCOPED_TRACE(pdf.toStdString());
        int pages = 0;
        const QList<PdfWord> words = pdfWords(pdf, &pages);
        // The heading and the page numbers are the only words beside the table's.
        QStringList around{"Report", "Acme Tools & Hardware", "Printed 1/15/2026 10:00 AM"};
        for (int page = 1; page <= pages; ++page)
            around << ReportPrinting::pageText(page, pages);
        DefaultReport::expectEveryWordWhole(words, shown, around);
        const QList<QSizeF> sizes = pdfPageSizes(pdf);
        ASSERT_FALSE(sizes.isEmpty());
        for (const QSizeF& size : sizes) {
            EXPECT_NEAR(size.width(), 792, 1);  // Letter, turned
            EXPECT_NEAR(size.height(), 612, 1);
        }
        // Pages across, then down: the first rows' pages come before any later row, and each page across
        // repeats the first two columns.
        EXPECT_GT(pages, 2);
        // An even count with a half split means the rows fill two bands down, each spread over
        // pages/2 pages across. The first row appears only in the first half and the fiftieth only
        // in the second, while First, Last and "Page N of M" appear on every page.
        EXPECT_EQ(pages % 2, 0);
        for (int page = 1; page <= pages; ++page) {
            const QStringList texts = wordsOnPage(words, page);
            EXPECT_TRUE(texts.contains("First") && texts.contains("Last")) << "page " << page;
            EXPECT_TRUE(hasPhrase(texts, QStringLiteral("Page %1 of %2").arg(page).arg(pages))) << "page " << page;
            EXPECT_EQ(texts.contains("Annabelle1"), page <= pages / 2) << "page " << page;
            EXPECT_EQ(texts.contains("Annabelle50"), page > pages / 2) << "page " << page;
        }
    }
}

TEST_F(ReportsWindowExportTest, PrinterOptionsAreStoredAsGivenAndPrintHonoursThem)
{
    // The stored printercolumn 0 means the header row is off. Copies and the printer name are
    // shown just as stored.
    settings.write("Reports", "printercolumn", "0");
    settings.write("Reports", "printercopies", "2");
    settings.write("Reports", "printerselected", "Front Desk");
    // Only the fixture's columns: no stored column is switched on again.
    for (const ReportColumnEntry& column : ReportColumns::menu())
        settings.write("Reports", column.flagKey, "False");
    // Every stored column flag is False here, so the list keeps the fixture's columns after
    // open().
    form.open();
    EXPECT_FALSE(form.m_printHeaders->isChecked());
    EXPECT_EQ(form.m_copies->text(), "2");
    EXPECT_EQ(form.m_printerName->currentText(), "Front Desk");
    form.m_printOptionsAction->trigger();
    EXPECT_TRUE(form.m_printerPanel->isVisible());

    const QString pdf = tempPath("printed.pdf");
    int previews = 0;
    form.setPrintPreview([&](QPrinter& printer, const std::function<void(QPrinter&)>& paint) {
        ++previews;
        EXPECT_FALSE(form.m_print->isEnabled());  // a second tap cannot start a second run
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        paint(printer);
    });
    form.m_print->click();
    EXPECT_EQ(previews, 0);  // an empty report prints nothing

    rows();
    form.m_print->click();
    int pages = 0;
    const QList<PdfWord> words = pdfWords(pdf, &pages);
    EXPECT_EQ(pages, 2);  // two copies of one page
    for (int page : {1, 2}) {
        EXPECT_TRUE(wordsOnPage(words, page).contains("Zoë"));
        EXPECT_FALSE(wordsOnPage(words, page).contains("Notes"));  // without the header row
        EXPECT_FALSE(wordsOnPage(words, page).contains("secret"));
    }
    EXPECT_TRUE(form.m_print->isEnabled());

    // Copies are 1 to 99: nothing else can be typed, and a larger stored number shows as 99.
    form.m_copies->clear();
    // Keystrokes that would leave the value outside 1 to 99 are dropped: the leading 0 and the
    // final 0. That leaves 15, which is written to the settings at once.
    QTest::keyClicks(form.m_copies, "0150");
    EXPECT_EQ(form.m_copies->text(), "15");
    EXPECT_EQ(settings.read("Reports", "printercopies"), "15");
    settings.write("Reports", "printercopies", "500");
    // open() reads the stored 500 and shows it clamped to 99.
    form.open();
    EXPECT_EQ(form.m_copies->text(), "99");

    form.m_printHeaders->click();
    form.m_copies->clear();
    QTest::keyClicks(form.m_copies, "1");
    // Turning headers back on stores printercolumn as 1, and the new copy count is stored
    // immediately.
    EXPECT_EQ(settings.read("Reports", "printercolumn"), "1");
    EXPECT_EQ(settings.read("Reports", "printercopies"), "1");
    form.m_print->click();
    EXPECT_TRUE(wordsOnPage(pdfWords(pdf, &pages), 1).contains("Notes"));
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(notifier.messages.isEmpty());

    // A printer that fails is said.
    form.setPrintPreview([&](QPrinter& printer, const std::function<void(QPrinter&)>& paint) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // An output path inside a missing folder makes the printing fail, which the window
        // reports.
        printer.setOutputFileName(tempPath("no/such/folder/printed.pdf"));
        paint(printer);
    });
    form.m_print->click();
    EXPECT_TRUE(notifier.last().startsWith("The report could not be printed on ")) << notifier.last().toStdString();
}

// The opening of the custom-data question. The sales address and a blank CRLF line follow it.
const char* const kPayroll =
    "Most payroll programs accept a spreadsheet file: save the report as a CSV file with Save Report. If your payroll "
    "program needs an import file of its own, send an email to ";

// entry is the object name of the menu QAction, found with findChild. answer is the prompter's
// scripted reply.
struct MailCase {
    const char* entry;
    const char* opening;
    bool answer;
};
class ReportsWindowMailTest : public ReportsWindowExportTest, public testing::WithParamInterface<MailCase> {};

TEST_P(ReportsWindowMailTest, AsksAndOpensAnEncodedMailOnlyOnYes)
{
    const MailCase c = GetParam();
    prompter.answers = {c.answer};
    // No rows are needed: the mail entries work on an empty report.
    form.findChild<QAction*>(c.entry)->trigger();
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_TRUE(prompter.boxes[0].question);
    // Each question is a yes/no box that starts with its opening, the sales address and a blank
    // line.
    EXPECT_TRUE(prompter.boxes[0].text.startsWith(c.opening + ReportExport::salesAddress() + "\r\n\r\n"));
    // Only Yes opens a single mailto URL with a percent-encoded subject. No opens nothing.
    if (c.answer)
        EXPECT_EQ(launcher.urls, QList<QUrl>{QUrl("mailto:sales@chronivo.com?subject=Chronivo%20Custom%20Programming")});
    else
        EXPECT_TRUE(launcher.urls.isEmpty());
}

// The custom-data entry is run for both answers, and the programming entry for Yes only.
INSTANTIATE_TEST_SUITE_P(
    Entries, ReportsWindowMailTest,
    testing::Values(
        MailCase{"MenuExportCustomData", kPayroll, true}, MailCase{"MenuExportCustomData", kPayroll, false},
        MailCase{"MenuProgramming", "For custom programming, send an email to ", true}));
}  // namespace
