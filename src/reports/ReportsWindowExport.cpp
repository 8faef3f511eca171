/*
 * Hands the report list to the outside: delimited text on the clipboard, an HTML page for a
 * separate print program, a file saved in a chosen format, or an offer to mail the sales address.
 * Every path reads the rows through ModelRows with shownColumns(), so the output follows the
 * on-screen column order.
 */
#include "reports/ReportsWindow.h"

#include "core/AppPaths.h"
#include "core/Launcher.h"
#include "core/PrintPageFile.h"
#include "core/Product.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/WindowLinks.h"
#include "reports/ReportExport.h"
#include "reports/ReportModel.h"
#include "reports/ReportPrinting.h"
#include "reports/ReportSave.h"
#include "ui/DesktopFileChooser.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QCoreApplication>
#include <QGuiApplication>

namespace {
const QString kMailSubject = QStringLiteral("Chronivo Custom Programming");
const QString kMailQuestion = QStringLiteral("\r\n\r\nWould you like to send an email now?");
}  // namespace

void ReportsWindow::onExportToClipboard()
{
    // An empty list leaves the clipboard untouched and only tells the user to run a report first.
    if (m_model->rowCount() == 0) {
        m_notifier.notifyUser(QStringLiteral("The report is empty. Press Run Report first, then try again. For help, send an "
                                             "email to ")
                              + Product::supportEmail() + QLatin1Char('.'));
        return;
    }
    const QString text = ReportExport::delimitedText(ModelRows(*m_model, shownColumns()), true);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
    m_notifier.notifyUser(QStringLiteral("The report is on the clipboard. Paste it into a spreadsheet or another program "
                                         "with Ctrl+V."));
}

void ReportsWindow::onPrintReport()
{
    const QString file = PrintPageWriter::path(m_s.applicationDirectory);
    QString error;
    // Printing an older file in place of this report would be worse than printing nothing.
    if (!ReportExport::writeHtml(ModelRows(*m_model, shownColumns()), file, &error)) {
        m_notifier.notifyUser(QStringLiteral("The report could not be written to %1: %2").arg(file, error));
        return;
    }
    QCoreApplication::processEvents();
    // It finds zkrv.htm in the data directory by itself.
    const QString program = AppPaths::programPath(QStringLiteral("zkrvprint"));
    if (!m_s.launcher.start(program, {}))
        m_notifier.notifyUser(QStringLiteral("The print program %1 could not be started. "
                                             "Please reinstall Chronivo and try again.")
                                  .arg(program));
}

void ReportsWindow::onSaveReport()
{
    if (!m_fileChooser || m_model->rowCount() == 0)
        return;
    const QString path = m_fileChooser->chooseFile(
        this, {QStringLiteral("Save Report"), m_fileName + QStringLiteral(".csv"),
               {QStringLiteral("CSV (*.csv)"), QStringLiteral("Text (*.txt)"), QStringLiteral("PDF (*.pdf)")}});
    // Rows are counted again because the list can change while the chooser is open; a cancelled
    // chooser gives an empty path, and a refused overwrite also ends here.
    if (path.isEmpty() || m_model->rowCount() == 0 || !FileReplace::confirmed(m_s.prompter, {path}))
        return;
    QString error;
    // ReportSave gets both the text options (headers, delimiter) and the print columns and
    // heading, since the chooser offers CSV, text and PDF and only the path tells which was
    // picked.
    if (!ReportSave::save(ModelRows(*m_model, shownColumns()), printColumns(), path, m_saveHeaders->isChecked(),
                          m_delimiter->text(), &error, printHeading())) {
        m_notifier.notifyUser(QStringLiteral("The report could not be saved to %1: %2").arg(path, error));
        return;
    }
    m_notifier.notifyUser(QStringLiteral("The report was saved to %1.").arg(path));
}

void ReportsWindow::onPayrollExport()
{
    offerMail(QStringLiteral("Most payroll programs accept a spreadsheet file: save the report as a CSV file with Save "
                             "Report. If your payroll program needs an import file of its own, send an email to "));
}

void ReportsWindow::onCustomProgramming()
{
    offerMail(QStringLiteral("For custom programming, send an email to "));
}

// Asks yes or no with the given text, the sales address and the question; only a yes opens a mail
// link with the fixed subject through the launcher.
void ReportsWindow::offerMail(const QString& text)
{
    const QString address = ReportExport::salesAddress();
    if (m_s.prompter.yesNo(Product::title(), text + address + kMailQuestion))
        m_s.launcher.openUrl(ReportExport::mailLink(address, kMailSubject));
}
