/*
 * Runs the Printer Options panel and the two paged outputs of the report list, printing through a
 * preview and saving a PDF file. buildPrinterFrame makes the panel and the QPrinter once,
 * loadPrinterOptions fills the panel from the installed printers and the stored choices, and each
 * user change is written back under the Reports section. onPrint and onSavePdf both lay out the
 * rows with printColumns() and printHeading(), so the pages take the on-screen column widths and
 * order.
 */
#include "reports/ReportsWindow.h"

#include "core/Clock.h"
#include "core/HeapReuse.h"
#include "core/Options.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "core/TablePages.h"
#include "core/Twips.h"
#include "core/WindowLinks.h"
#include "reports/ReportModel.h"
#include "reports/ReportPrinting.h"
#include "ui/DesktopFileChooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>

namespace {
const QString kSection = QStringLiteral("Reports");

// The standard preview: the user prints from it or closes it.
void showPreview(QWidget* owner, QPrinter& printer, const std::function<void(QPrinter&)>& paint)
{
    QPrintPreviewDialog preview(&printer, owner);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&paint](QPrinter* target) { paint(*target); });
    preview.exec();
}
}  // namespace

void ReportsWindow::buildPrinterFrame()
{
    // One printer object lives as long as the window, so a printer picked in onPrint stays current
    // for later prints.
    m_printer = std::make_unique<QPrinter>();
    m_printer->setPageSize(TablePages::paperFor());
    m_printerPanel = new QGroupBox(QStringLiteral("Printer Options"));
    m_printerPanel->setObjectName(QStringLiteral("FramePrinter"));
    m_printerName = new QComboBox;
    m_printerName->setObjectName(QStringLiteral("Combo1"));
    m_printerName->setEditable(true);
    // A long printer name scrolls in the box rather than widening the panel.
    m_printerName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_printerName->setMinimumContentsLength(18);
    m_printHeaders = new QCheckBox(QStringLiteral("Print the Column Headers"));
    m_printHeaders->setObjectName(QStringLiteral("Check1"));
    m_copies = new QLineEdit;
    m_copies->setObjectName(QStringLiteral("Text10"));
    // Accepts 1 to 99: a leading digit 1 to 9 and at most one more digit, so 0 or 100 cannot be
    // typed.
    m_copies->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-9][0-9]?")), m_copies));
    m_copies->setMaximumWidth(m_copies->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    m_print = new QPushButton(QStringLiteral("Print"));
    m_print->setObjectName(QStringLiteral("Command9"));
    m_closePrinter = new QPushButton(QStringLiteral("Close"));
    m_closePrinter->setObjectName(QStringLiteral("Command10"));
    m_noPrinter = new QLabel(QStringLiteral("No printer is installed on this computer. Save the report as a PDF "
                                            "file and print it from a computer that has one, or send it on."));
    m_noPrinter->setObjectName(QStringLiteral("LabelNoPrinter"));
    m_noPrinter->setWordWrap(true);
    m_noPrinter->hide();
    m_savePdf = new QPushButton(QStringLiteral("Save as PDF..."));
    m_savePdf->setObjectName(QStringLiteral("CommandSavePdf"));
    auto* form = new QFormLayout(m_printerPanel);
    form->addRow(m_noPrinter);
    form->addRow(QStringLiteral("Printer"), m_printerName);
    form->addRow(m_printHeaders);
    form->addRow(QStringLiteral("Number of Copies to Print"), m_copies);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_savePdf);
    buttons->addStretch(1);
    buttons->addWidget(m_print);
    buttons->addWidget(m_closePrinter);
    form->addRow(buttons);
    m_printerPanel->hide();

    // Stored as given, each when its control changes (a load does not count: it sets what is stored).
    connect(m_printerName, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        m_s.settings.write(kSection, QStringLiteral("printerselected"), text);
    });
    connect(m_printHeaders, &QCheckBox::clicked, this, [this](bool checked) {
        m_s.settings.write(kSection, QStringLiteral("printercolumn"), checked ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(m_copies, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_s.settings.write(kSection, QStringLiteral("printercopies"), text);
    });
    connect(m_print, &QPushButton::clicked, this, &ReportsWindow::onPrint);
    connect(m_savePdf, &QPushButton::clicked, this, &ReportsWindow::onSavePdf);
    // Close only hides the panel; the stored choices stay as they are.
    connect(m_closePrinter, &QPushButton::clicked, this, [this] { showPanel(m_printerPanel, false); });
}

void ReportsWindow::loadPrinterOptions()
{
    // Blocks currentTextChanged for the whole load, so clearing and refilling the combo cannot
    // overwrite the stored printer name before it is read below.
    const QSignalBlocker blockCombo(m_printerName);
    m_printerName->clear();
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    m_printerName->addItems(printers);
    // Without a printer the panel says so and a PDF file is the way to paper.
    m_noPrinter->setVisible(printers.isEmpty());
    // setRowVisible hides the Printer label and box together; the cast holds because
    // buildPrinterFrame gave the panel a QFormLayout.
    static_cast<QFormLayout*>(m_printerPanel->layout())->setRowVisible(m_printerName, !printers.isEmpty());
    // With no printer installed, Save as PDF becomes the default button.
    m_savePdf->setDefault(printers.isEmpty());
    // The combo is editable, so a stored name that matches no installed printer still shows as
    // typed text.
    m_printerName->setCurrentText(m_s.settings.read(kSection, QStringLiteral("printerselected")));
    // A missing setting counts as 1, so column headers print unless turned off.
    m_printHeaders->setChecked(m_s.settings.readInt(kSection, QStringLiteral("printercolumn"), 1) != 0);
    // A stored number outside 1 to 99 shows as the copies it prints.
    const QString copies = m_s.settings.read(kSection, QStringLiteral("printercopies"), QStringLiteral("1"));
    m_copies->setText(QString::number(ReportPrinting::copiesFromText(copies)));
}

void ReportsWindow::onPrintOptions()
{
    showPanel(m_printerPanel, true);
}

QList<PrintColumn> ReportsWindow::printColumns() const
{
    QList<PrintColumn> out;
    // One entry per shown column, in the same order ModelRows takes from shownColumns(), each with
    // the column's current pixel width on screen and left alignment.
    for (int c : shownColumns())
        out.append({m_list->columnWidth(c), Qt::AlignLeft});
    return out;
}

ReportPrinting::Heading ReportsWindow::printHeading() const
{
    // The company text is used only when its option is on, and then trimmed; otherwise the heading
    // carries an empty string.
    const QString company =
        m_s.options.isOn(Opt::ShowCompanyText) ? m_s.options.text(Opt::CompanyText).trimmed() : QString();
    return {m_title, company, m_s.clock.now()};
}

void ReportsWindow::onPrint()
{
    // The first printer of that name becomes current and stays so; otherwise the current one stays.
    if (QPrinterInfo::availablePrinterNames().contains(m_printerName->currentText()))
        m_printer->setPrinterName(m_printerName->currentText());
    // The printer choice above still applies when the list is empty; only the printing is skipped.
    if (m_model->rowCount() == 0)
        return;
    const ModelRows table(*m_model, shownColumns());
    const QList<PrintColumn> columns = printColumns();
    const ReportPrinting::Settings settings{m_printHeaders->isChecked(), ReportPrinting::copiesFromText(m_copies->text()),
                                            printHeading()};
    QString error;
    // paint captures table, columns, settings and error by reference; it is called only while the
    // preview runs inside this function, so those locals outlive every call.
    const auto paint = [&](QPrinter& target) { ReportPrinting::print(table, columns, target, settings, &error); };
    // One print run at a time: the preview's own event loop would otherwise take a second tap.
    m_print->setEnabled(false);
    // A preview set through setPrintPreview takes the place of the standard dialog.
    if (m_preview)
        m_preview(*m_printer, paint);
    else
        showPreview(this, *m_printer, paint);
    HeapReuse::giveBack();
    m_print->setEnabled(true);
    // error is filled by ReportPrinting::print during paint; the message names the printer, or
    // says "the printer" when its name is empty.
    if (!error.isEmpty())
        m_notifier.notifyUser(QStringLiteral("The report could not be printed on %1: %2")
                                  .arg(m_printer->printerName().isEmpty() ? QStringLiteral("the printer")
                                                                          : m_printer->printerName(),
                                       error));
}

void ReportsWindow::onSavePdf()
{
    if (!m_fileChooser || m_model->rowCount() == 0)
        return;
    const QString path = m_fileChooser->chooseFile(
        this, {QStringLiteral("Save as PDF"), m_fileName + QStringLiteral(".pdf"), {QStringLiteral("PDF (*.pdf)")}});
    // The list may have changed while the dialog was open.
    if (path.isEmpty() || m_model->rowCount() == 0 || !FileReplace::confirmed(m_s.prompter, {path}))
        return;
    QString error;
    // One copy: a file is copied by printing it as often as needed.
    const bool saved = ReportPrinting::writePdf(ModelRows(*m_model, shownColumns()), printColumns(), path,
                                                {m_printHeaders->isChecked(), 1, printHeading()}, &error);
    HeapReuse::giveBack();
    if (!saved) {
        m_notifier.notifyUser(QStringLiteral("The report could not be saved to %1: %2").arg(path, error));
        return;
    }
    m_notifier.notifyUser(QStringLiteral("The report was saved to %1.").arg(path));
}
