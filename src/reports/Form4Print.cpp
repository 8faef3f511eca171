/*
 * Builds the "Printer Options" panel and the printer the form owns, loads the panel from the
 * "Reports" settings and prints the report list. Each control writes its setting when the user
 * changes it, and loadPrinterOptions refills the panel without writing back. Command9_Click picks
 * the printer, collects the shown columns with their on-screen widths and hands a paint callback
 * to the preview hook set on the form, or to the standard preview dialog when none is set. Print
 * errors are collected while painting and reported once the preview closes.
 */
#include "reports/Form4.h"

#include "core/HeapReuse.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "core/TablePages.h"
#include "core/Twips.h"
#include "core/WindowLinks.h"
#include "reports/ReportModel.h"
#include "reports/ReportPrinting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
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
    // paint is captured by reference; it lives until exec returns, which is when the dialog
    // closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&paint](QPrinter* target) { paint(*target); });
    preview.exec();
}
}  // namespace

void Form4::buildPrinterFrame()
{
    m_printer = std::make_unique<QPrinter>();
    m_printer->setPageSize(TablePages::paperFor());
    FramePrinter = new QGroupBox(QStringLiteral("Printer Options"));
    FramePrinter->setObjectName(QStringLiteral("FramePrinter"));
    Combo1 = new QComboBox;
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // A long printer name scrolls in the box rather than widening the panel.
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Combo1->setMinimumContentsLength(18);
    Check1 = new QCheckBox(QStringLiteral("Print the Column Headers"));
    Check1->setObjectName(QStringLiteral("Check1"));
    Text10 = new QLineEdit;
    Text10->setObjectName(QStringLiteral("Text10"));
    // Accepts 1 to 99: a first digit of 1 to 9 and an optional second digit.
    Text10->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-9][0-9]?")), Text10));
    Text10->setMaximumWidth(Text10->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    Command9 = new QPushButton(QStringLiteral("Print"));
    Command9->setObjectName(QStringLiteral("Command9"));
    Command10 = new QPushButton(QStringLiteral("Close"));
    Command10->setObjectName(QStringLiteral("Command10"));
    auto* form = new QFormLayout(FramePrinter);
    form->addRow(QStringLiteral("Printer"), Combo1);
    form->addRow(Check1);
    form->addRow(QStringLiteral("Number of Copies to Print"), Text10);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command9);
    buttons->addWidget(Command10);
    form->addRow(buttons);
    FramePrinter->hide();

    // Stored as given, each when its control changes (a load does not count: it sets what is stored).
    connect(Combo1, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        m_s.settings.write(kSection, QStringLiteral("printerselected"), text);
    });
    connect(Check1, &QCheckBox::clicked, this, [this](bool checked) {
        m_s.settings.write(kSection, QStringLiteral("printercolumn"), checked ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(Text10, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_s.settings.write(kSection, QStringLiteral("printercopies"), text);
    });
    connect(Command9, &QPushButton::clicked, this, &Form4::Command9_Click);
    connect(Command10, &QPushButton::clicked, this, [this] { showPanel(FramePrinter, false); });
}

void Form4::loadPrinterOptions()
{
    // Without this block, clearing and refilling the editable list would fire currentTextChanged
    // and overwrite the stored printer. Check1 and Text10 store only on clicked and textEdited,
    // which the user's own changes fire and setChecked or setText do not.
    const QSignalBlocker blockCombo(Combo1);
    Combo1->clear();
    Combo1->addItems(QPrinterInfo::availablePrinterNames());
    Combo1->setCurrentText(m_s.settings.read(kSection, QStringLiteral("printerselected")));
    // With nothing stored, the column headers are printed.
    Check1->setChecked(m_s.settings.readInt(kSection, QStringLiteral("printercolumn"), 1) != 0);
    // A stored number outside 1 to 99 shows as the copies it prints.
    const QString copies = m_s.settings.read(kSection, QStringLiteral("printercopies"), QStringLiteral("1"));
    Text10->setText(QString::number(ReportPrinting::copiesFromText(copies)));
}

void Form4::MenuPrintOptions_Click()
{
    showPanel(FramePrinter, true);
}

QList<PrintColumn> Form4::printColumns() const
{
    QList<PrintColumn> out;
    for (int c : shownColumns())
        out.append({ListView1->columnWidth(c), Qt::AlignLeft});
    return out;
}

void Form4::Command9_Click()
{
    // The first printer of that name becomes current and stays so; otherwise the current one stays.
    if (QPrinterInfo::availablePrinterNames().contains(Combo1->currentText()))
        m_printer->setPrinterName(Combo1->currentText());
    // With an empty list the printer choice still takes effect but nothing is previewed.
    if (m_model->rowCount() == 0)
        return;
    const ModelRows table(*m_model, shownColumns());
    const QList<PrintColumn> columns = printColumns();
    // The rows, columns and settings are gathered once, so each time the preview asks for pages it
    // draws the same report.
    const ReportPrinting::Settings settings{Check1->isChecked(), ReportPrinting::copiesFromText(Text10->text())};
    QString error;
    const auto paint = [&](QPrinter& target) { ReportPrinting::print(table, columns, target, settings, &error); };
    // One print run at a time: the preview's own event loop would otherwise take a second tap.
    Command9->setEnabled(false);
    if (m_preview)
        m_preview(*m_printer, paint);
    else
        showPreview(this, *m_printer, paint);
    HeapReuse::giveBack();
    Command9->setEnabled(true);
    // An empty printer name is reported as "the printer".
    if (!error.isEmpty())
        m_notifier.notifyUser(QStringLiteral("The report could not be printed on %1: %2")
                                  .arg(m_printer->printerName().isEmpty() ? QStringLiteral("the printer")
                                                                          : m_printer->printerName(),
                                       error));
}
