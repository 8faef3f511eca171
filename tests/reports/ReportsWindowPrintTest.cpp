#include "DatabaseTest.h"
#include "PdfText.h"
#include "ScriptedChooser.h"
#include "TestServices.h"
#include "reports/ReportsWindow.h"
#include "reports/ReportModel.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>

namespace {
// The window on a database with one employee's week, as an administrator runs and prints it.
class ReportsWindowPrintTest : public DatabaseTest, protected TestServices {
protected:
    ReportsWindowPrintTest() : TestServices(db, QDateTime(QDate(2026, 1, 15), QTime(10, 0))) {}
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        connection = config();
        exec("INSERT INTO usertable (UserIDLogin, FirstName, LastName, Disabled) VALUES ('ann', 'Ann', 'Lee', 0)");
        // Two days' work and a break in the week; clocked in since the day before the clock's today.
        for (auto [table, day, hours] :
             {std::tuple{"clocktable", 5, 8}, {"clocktable", 6, 8}, {"BreakTable", 6, 1}, {"clocktable", 14, 0}}) {
            const QDateTime in(QDate(2026, 1, day), QTime(8, 0));
            exec(QStringLiteral("INSERT INTO %1 (UserIDLogin, ClockedIn, ClockedOut, RowDate) VALUES ('ann', ?, ?, ?)")
                     .arg(QLatin1String(table)),
                 {db.instant(in), db.instant(hours ? in.addSecs(hours * 3600) : QDateTime()), db.day(in.date())});
        }
        options.setOn(Opt::ShowCompanyText, true);
        options.setText(Opt::CompanyText, "Acme Tools");
        form = std::make_unique<ReportsWindow>(services, notifier);
        form->setFileChooser(&chooser);
        form->open();
        form->m_printOptionsAction->trigger();
    }
    void runWeek(bool breaks = false)
    {
        form->m_from->setDate(QDate(2026, 1, 5));
        form->m_to->setDate(QDate(2026, 1, 11));
        (breaks ? form->m_breakRecords : form->m_clockRecords)->setChecked(true);
        form->m_runReport->click();
    }
    // Save as PDF into `path`; the words of its first page.
    QStringList savePdf(const QString& path)
    {
        chooser.answer = path;
        form->m_savePdf->click();
        return wordsOnPage(pdfWords(path), 1);
    }
    RecordingNotifier notifier;
    ScriptedChooser chooser;
    std::unique_ptr<ReportsWindow> form;
};
CHRONIVO_ON_BOTH_ENGINES(ReportsWindowPrintTest);

// Without a printer the panel says so in words and offers a PDF file in its place; with one it shows the
// printers as before. Either way Save as PDF follows the list.
TEST_P(ReportsWindowPrintTest, PrintOptionsSayWhenNoPrinterIsInstalledAndOfferAPdf)
{
    ASSERT_TRUE(form->m_printerPanel->isVisible());
    const bool none = QPrinterInfo::availablePrinterNames().isEmpty();
    EXPECT_EQ(form->m_noPrinter->isVisible(), none);
    EXPECT_EQ(form->m_noPrinter->text(), "No printer is installed on this computer. Save the report as a PDF file and "
                                         "print it from a computer that has one, or send it on.");
    EXPECT_EQ(form->m_printerName->isVisible(), !none);
    EXPECT_EQ(form->m_savePdf->isDefault(), none);
    EXPECT_TRUE(form->m_savePdf->isVisible());
    EXPECT_TRUE(form->m_print->isVisible());

    EXPECT_FALSE(form->m_savePdf->isEnabled());
    form->onSavePdf();  // reached anyway: nothing is asked
    EXPECT_EQ(chooser.asked, 0);
    runWeek();
    EXPECT_TRUE(form->m_savePdf->isEnabled());
}

TEST_P(ReportsWindowPrintTest, SaveAsPdfWritesThePrintedPagesUnderTheReportsHeadingWithADatedName)
{
    runWeek();
    const QString path = tempPath("week.pdf");
    const QStringList words = savePdf(path);
    EXPECT_EQ(chooser.askedBy, form.get());
    EXPECT_EQ(chooser.request.title, "Save as PDF");
    EXPECT_EQ(chooser.request.suggestedName, "hours-2026-01-05-to-2026-01-11.pdf");
    EXPECT_EQ(chooser.request.filters, QStringList{"PDF (*.pdf)"});
    EXPECT_EQ(notifier.last(), "The report was saved to " + path + ".");
    for (const char* line : {"Hours worked, 1/5/2026 - 1/11/2026", "Acme Tools", "Printed 1/15/2026 10:00 AM",
                             "Page 1 of 1", "Ann Lee ann 1/5/2026"})
        EXPECT_TRUE(hasPhrase(words, line)) << line << " in " << words.join(' ').toStdString();

    // Each report names itself; the company text goes with its option.
    options.setOn(Opt::ShowCompanyText, false);
    runWeek(true);
    EXPECT_TRUE(hasPhrase(savePdf(tempPath("breaks.pdf")), "Breaks, 1/5/2026 - 1/11/2026"));
    EXPECT_EQ(chooser.request.suggestedName, "breaks-2026-01-05-to-2026-01-11.pdf");
    form->m_showClockedIn->click();
    const QStringList clockedIn = savePdf(tempPath("in.pdf"));
    EXPECT_TRUE(hasPhrase(clockedIn, "Clocked in employees, 1/15/2026")) << clockedIn.join(' ').toStdString();
    EXPECT_FALSE(clockedIn.contains("Acme"));
    EXPECT_EQ(chooser.request.suggestedName, "clocked-in-2026-01-15.pdf");

    // A folder that is not there is said.
    chooser.answer = tempPath("no/such/folder/week.pdf");
    form->m_savePdf->click();
    EXPECT_TRUE(notifier.last().startsWith("The report could not be saved to " + chooser.answer + ": "))
        << notifier.last().toStdString();
}

// A file that is there is replaced only after a Yes; No, the default, keeps it.
TEST_P(ReportsWindowPrintTest, SaveAsPdfOverAFileAsksFirst)
{
    runWeek();
    chooser.answer = tempPath("payroll.pdf");
    const auto contents = [this] {
        QFile f(chooser.answer);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QFile existing(chooser.answer);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("kept");
    existing.close();
    for (const bool replace : {false, true}) {
        prompter.boxes.clear();
        prompter.answers = {replace};
        form->m_savePdf->click();
        ASSERT_EQ(prompter.boxes.size(), 1);
        EXPECT_EQ(prompter.boxes[0].text,
                  "payroll.pdf already exists in " + QFileInfo(chooser.answer).absolutePath() + ". Replace it?");
        EXPECT_TRUE(prompter.boxes[0].defaultNo);
        EXPECT_EQ(contents() == "kept", !replace);
        EXPECT_EQ(contents().startsWith("%PDF"), replace);
    }
}
}  // namespace
