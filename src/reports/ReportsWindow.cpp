/*
 * The reports window: filters, dates, buttons and a table over a ReportModel, with printer options
 * and a message panel in a scrolling column beside it. Model column 0 is a hidden placeholder
 * created on the first open(), so every real report column sits at index 1 or above. The Columns
 * menu adds and removes model columns and writes each column's on/off flag to settings.
 * restoreColumns() replays those flags in the stored load order. Changing columns or closing stops
 * a running report. Closing only hides the window and calls the close callback.
 */
#include "reports/ReportsWindow.h"

#include "core/Help.h"
#include "core/Product.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "core/Twips.h"
#include "core/WindowLinks.h"
#include "data/Database.h"
#include "reports/ReportColumns.h"
#include "reports/ReportModel.h"
#include "ui/FitScrollArea.h"
#include "ui/Named.h"
#include "ui/ScreenFit.h"
#include "ui/WindowKeys.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QCloseEvent>
#include <QFont>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QUrl>

namespace {
const QString kSection = QStringLiteral("Reports");

QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

}  // namespace

// The model is parented to the window, so it lives exactly as long as the window does.
ReportsWindow::ReportsWindow(Services& services, Notifier& notifier, QWidget* parent)
    : QWidget(parent, Qt::Window), m_s(services), m_notifier(notifier), m_model(new ReportModel(this))
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(Product::windowTitle(QStringLiteral("Reports")));
    m_list = named(new QTableView(this), "ListView1");
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    // Rows are one line of the list's font plus 4 pixels high.
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 4);
    m_list->horizontalHeader()->setSectionsMovable(false);  // on-screen order is the model's order
    connect(m_model, &ReportModel::widthChanged, this, &ReportsWindow::applyWidth);
    // Both slots run on each reset in the order they are connected: followRows first, then
    // fitColumns.
    connect(m_model, &QAbstractItemModel::modelReset, this, &ReportsWindow::followRows);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ReportsWindow::fitColumns);
    // Newly inserted columns get their widths one by one, from first to last.
    connect(m_model, &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                for (int c = first; c <= last; ++c)
                    applyWidth(c);
            });

    buildMenus();
    // Above the list: the dates and what to show, then the records kind and the buttons.
    auto* top = new QGridLayout;
    QWidget* dates = buildDates();
    top->addWidget(dates, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    buildOptions();
    top->addWidget(m_filter, 0, 1, Qt::AlignLeft | Qt::AlignTop);
    top->addWidget(m_recordKind, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    top->addWidget(buildButtons(), 1, 1, Qt::AlignLeft | Qt::AlignTop);
    top->setColumnStretch(2, 1);
    // The frames must exist before buildSidePanels(), which places the printer and message panels
    // into the side column.
    buildFrames();
    buildPrinterFrame();
    buildSidePanels();

    auto* body = new QHBoxLayout;
    body->addWidget(m_list, 1);
    body->addWidget(m_side);
    auto* page = new QVBoxLayout(this);
    page->setMenuBar(m_menuBar);
    page->addLayout(top);
    page->addLayout(body, 1);
    // Run once here, as well as on every model reset.
    followRows();
    // Enter in a date box runs the report; Escape goes back to the main menu.
    WindowKeys::enterPresses(dates, m_runReport);
    WindowKeys::escapeCloses(this);
}

ReportsWindow::~ReportsWindow() = default;

void ReportsWindow::buildMenus()
{
    m_menuBar = named(new QMenuBar(this), "MenuBar");
    QMenu* file = m_menuBar->addMenu(QStringLiteral("File"));
    m_mainMenuAction = named(file->addAction(QStringLiteral("Main Menu")), "MenuMainMenu");
    m_exportAction = named(file->addAction(QStringLiteral("Export Report")), "ExportReport");
    m_printOptionsAction = named(file->addAction(QStringLiteral("Print Options")), "MenuPrintOptions");
    m_runReportAction = named(file->addAction(QStringLiteral("Run Report")), "RunReport");
    m_saveAction = named(file->addAction(QStringLiteral("Save Report")), "SaveReport");
    file->addSeparator();
    m_programmingAction = named(file->addAction(QStringLiteral("Custom Programming")), "MenuProgramming");
    m_payrollExportAction =
        named(file->addAction(QStringLiteral("Export to Payroll Application")), "MenuExportCustomData");
    m_closeAction = named(file->addAction(QStringLiteral("Close Reports")), "MenuClose");
    // "Main Menu" and "Close Reports" both end in returnToMainMenu(), that is, in close().
    connect(m_mainMenuAction, &QAction::triggered, this, &ReportsWindow::returnToMainMenu);
    connect(m_closeAction, &QAction::triggered, this, &ReportsWindow::returnToMainMenu);
    connect(m_runReportAction, &QAction::triggered, this, &ReportsWindow::onRunReport);
    // The menu's Export Report goes to onExportToClipboard, while the button of the same caption
    // goes to onExportReport.
    connect(m_exportAction, &QAction::triggered, this, &ReportsWindow::onExportToClipboard);
    connect(m_saveAction, &QAction::triggered, this, &ReportsWindow::onSaveReport);
    connect(m_printOptionsAction, &QAction::triggered, this, &ReportsWindow::onPrintOptions);
    connect(m_programmingAction, &QAction::triggered, this, &ReportsWindow::onCustomProgramming);
    connect(m_payrollExportAction, &QAction::triggered, this, &ReportsWindow::onPayrollExport);

    QMenu* columns = m_menuBar->addMenu(QStringLiteral("Columns"));
    const auto specs = ReportColumns::menu();
    // Entry `e` indexes both ReportColumns::menu() and m_columnEntries, since actions are appended
    // in menu order; onColumnMenu depends on that match.
    for (int e = 0; e < static_cast<int>(specs.size()); ++e) {
        QAction* a = named(columns->addAction(QLatin1String(specs[e].caption)), specs[e].control);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a, e](bool checked) {
            a->setChecked(!checked);  // the handler decides from the state before the click
            // onColumnMenu sets the final checked state itself, the same way whether it comes from
            // a click or from restoreColumns().
            onColumnMenu(e);
        });
        m_columnEntries.append(a);
    }

    QMenu* help = m_menuBar->addMenu(QStringLiteral("Help"));
    connect(named(help->addAction(QStringLiteral("Help")), "MenuHelp"), &QAction::triggered, this,
            [this] { m_s.help.show(HelpTopic::Reports, this); });
    connect(named(help->addAction(QStringLiteral("About")), "MenuAbout"), &QAction::triggered, this, [this] {
        m_s.prompter.ok(Product::title(), Product::nameAndVersion() + QStringLiteral(" - Reports\r\n")
                                              + Product::webAddress());
    });
}

void ReportsWindow::buildOptions()
{
    m_filter = named(new QGroupBox(QStringLiteral("Filtering Options"), this), "FrameFilter");
    auto* grid = new QGridLayout(m_filter);
    m_showWorked = named(new QCheckBox(QStringLiteral("Show Hours Worked"), m_filter), "CheckWork");
    m_showVacation = named(new QCheckBox(QStringLiteral("Show Vacation"), m_filter), "CheckVacation");
    m_showSick = named(new QCheckBox(QStringLiteral("Show Sick Days"), m_filter), "CheckOff");
    m_onlyWhoWorked = named(new QRadioButton(QStringLiteral("Only Show Who Worked"), m_filter), "Option1");
    m_allEmployees = named(new QRadioButton(QStringLiteral("Show All Employees"), m_filter), "Option2");
    // By default only worked hours are shown, and only for employees who worked.
    m_showWorked->setChecked(true);
    m_onlyWhoWorked->setChecked(true);
    grid->addWidget(m_showWorked, 0, 0);
    grid->addWidget(m_showVacation, 1, 0);
    grid->addWidget(m_showSick, 2, 0);
    grid->addWidget(m_onlyWhoWorked, 0, 1);
    grid->addWidget(m_allEmployees, 1, 1);

    m_recordKind = named(new QGroupBox(this), "FrameBreak");
    auto* breaks = new QVBoxLayout(m_recordKind);
    m_clockRecords = named(new QRadioButton(QStringLiteral("Show Clock In/Out Records"), m_recordKind), "Opt47");
    m_breakRecords = named(new QRadioButton(QStringLiteral("Show Break In/Out Records"), m_recordKind), "Opt57");
    m_clockRecords->setChecked(true);
    breaks->addWidget(m_clockRecords);
    breaks->addWidget(m_breakRecords);
    // Hidden until open() shows it.
    m_recordKind->hide();
}

QWidget* ReportsWindow::buildSaveRow(QWidget* parent)
{
    // The options of a saved file beside the button that saves it.
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    m_saveReport = button(row, "CommandSaveReport", "Save Report...");
    m_saveHeaders = named(new QCheckBox(QStringLiteral("Column headers"), row), "CheckSaveHeaders");
    m_saveHeaders->setChecked(true);
    m_delimiter = named(new QLineEdit(row), "TextDelimiter");
    // An empty box shows "Tab" as its placeholder; the text is cut at 5 characters.
    m_delimiter->setPlaceholderText(QStringLiteral("Tab"));
    m_delimiter->setMaxLength(5);
    m_delimiter->setToolTip(QStringLiteral("Between the values of a saved text file; make sure it is not in the data"));
    auto* delimiterLabel = new QLabel(QStringLiteral("&Delimiter:"), row);
    delimiterLabel->setBuddy(m_delimiter);
    m_delimiter->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    line->addWidget(m_saveReport);
    line->addWidget(m_saveHeaders);
    line->addWidget(delimiterLabel);
    line->addWidget(m_delimiter);
    line->addStretch(1);
    return row;
}

QWidget* ReportsWindow::buildButtons()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    m_runReport = button(box, "Command1", "Run Report");
    m_onlyTotals = button(box, "Command20", "Only Show Total(s)");
    m_exportReport = button(box, "Command15", "Export Report");
    m_columnOptions = button(box, "CommandColumnOptions", "Column Options");
    m_printReport = button(box, "Command2", "Print Report");
    m_showClockedIn = button(box, "Command14", "Show Clocked in Employees");
    m_mainMenu = button(box, "CommandMainMenu", "Main Menu");
    const QList<QPushButton*> order{m_runReport, m_onlyTotals, m_exportReport, m_columnOptions,
                                    m_printReport, m_showClockedIn, m_mainMenu};
    // Seven buttons in rows of four: index 4 (Print Report) starts row 1 at column 0, and Main
    // Menu lands at row 1, column 2.
    for (int i = 0; i < order.size(); ++i)
        grid->addWidget(order[i], i / 4, i % 4);
    // Enabling and disabling never moves a button.
    m_onlyTotals->setEnabled(false);
    m_progress = named(new QProgressBar(box), "ProgressReport");
    // A range of 0 to 0 makes the bar a busy indicator with no percentage.
    m_progress->setRange(0, 0);
    m_cancel = button(box, "CommandCancel", "Cancel");
    // The save row fills row 2; the progress bar and Cancel share row 3 and stay hidden until
    // needed.
    grid->addWidget(buildSaveRow(box), 2, 0, 1, 4);
    grid->addWidget(m_progress, 3, 0, 1, 3);
    grid->addWidget(m_cancel, 3, 3);
    m_progress->hide();
    m_cancel->hide();

    connect(m_runReport, &QPushButton::clicked, this, &ReportsWindow::onRunReport);
    connect(m_onlyTotals, &QPushButton::clicked, this, &ReportsWindow::onOnlyTotals);
    connect(m_exportReport, &QPushButton::clicked, this, &ReportsWindow::onExportReport);
    connect(m_printReport, &QPushButton::clicked, this, &ReportsWindow::onPrintReport);
    connect(m_columnOptions, &QPushButton::clicked, this, &ReportsWindow::onColumnOptions);
    connect(m_showClockedIn, &QPushButton::clicked, this, &ReportsWindow::onShowClockedIn);
    connect(m_mainMenu, &QPushButton::clicked, this, &ReportsWindow::returnToMainMenu);
    connect(m_cancel, &QPushButton::clicked, this, &ReportsWindow::stopReading);
    connect(m_saveReport, &QPushButton::clicked, this, &ReportsWindow::onSaveReport);
    return box;
}

void ReportsWindow::buildFrames()
{
    // Created without a parent; the side column's layout takes it in buildSidePanels().
    m_messagePanel = named(new QFrame, "Frame57");
    m_messagePanel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(m_messagePanel);
    m_message = named(new QLabel(m_messagePanel), "LabelMessage");
    // Plain text, so a message is never read as markup; the fixed-width font keeps laid-out text
    // aligned.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_closeMessage = button(m_messagePanel, "Command11", "Close");
    layout->addWidget(m_message);
    layout->addWidget(m_closeMessage, 0, Qt::AlignRight);
    m_messagePanel->hide();
    // Going through showPanel() also hides the side column when no panel is left in it.
    connect(m_closeMessage, &QPushButton::clicked, this, [this] { showPanel(m_messagePanel, false); });
}

void ReportsWindow::buildSidePanels()
{
    // The printer options and the message stand beside the list, never over it; the column
    // scrolls when a small screen cannot show them all at once.
    auto* panels = new QWidget;
    auto* column = new QVBoxLayout(panels);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_printerPanel);
    column->addWidget(m_messagePanel);
    column->addStretch(1);
    m_side = new FitScrollArea(this);
    m_side->setObjectName(QStringLiteral("SidePanels"));
    m_side->setFrameShape(QFrame::NoFrame);
    m_side->setWidgetResizable(true);
    m_side->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the parentless panels widget.
    m_side->setWidget(panels);
    m_side->hide();
}

void ReportsWindow::showPanel(QWidget* panel, bool on)
{
    panel->setVisible(on);
    // isHidden() rather than isVisible(), because isVisible() is false for every panel while the
    // window itself is hidden.
    m_side->setVisible(!m_printerPanel->isHidden() || !m_messagePanel->isHidden());
    // The column's room follows what it now holds.
    m_side->widget()->layout()->activate();
    m_side->updateGeometry();
    if (on)
        m_side->verticalScrollBar()->setValue(panel->y());  // the panel just asked for starts in sight
}

QSize ReportsWindow::sizeHint() const
{
    // A report is as wide as its columns: the window asks for the whole screen and is fitted to it.
    return ScreenFit::room(this).expandedTo(QWidget::sizeHint());
}

void ReportsWindow::open()
{
    m_recordKind->show();
    restoreDates();
    // Only on the first open: column 0, one unit wide and hidden, is a placeholder that never
    // holds report data.
    if (m_model->columnCount() == 0) {
        m_model->appendColumn(QStringLiteral(" "), std::nullopt, 1);
        m_list->setColumnHidden(0, true);
    }
    restoreColumns();
    loadPrinterOptions();
    // A connection that cannot be opened is reported by the first report that needs it.
    m_s.db.ensureOpen(m_s.connection);
    ScreenFit::showFitted(this);
}

void ReportsWindow::restoreColumns()
{
    // Columns are appended in the stored load order; entries whose flag is off are skipped.
    for (int e : ReportColumns::loadOrder()) {
        const ReportColumnEntry& column = ReportColumns::menu()[e];
        const QString shown = ReportColumns::flagText(ReportColumns::shownByDefault(column));
        if (!ReportColumns::flagIsOn(m_s.settings.read(kSection, QLatin1String(column.flagKey), shown)))
            continue;
        // Opening again: a column already shown is moved into the load order.
        if (m_columnEntries[e]->isChecked())
            onColumnMenu(e);
        // With [A, B] shown and load order [B, A]: B is removed and appended, giving [A, B]; then
        // A, giving [B, A]. Each call also writes the column's flag back and clears the rows.
        onColumnMenu(e);
    }
}

void ReportsWindow::onColumnMenu(int entry)
{
    const ReportColumnEntry& column = ReportColumns::menu()[entry];
    QAction* action = m_columnEntries[entry];
    const QString header = QLatin1String(column.header);
    // Checked means the column is shown right now.
    if (action->isChecked()) {
        // A break report renamed the time headers: the column is found by what it shows.
        int position = m_model->ColumnIndex(header);
        // Index 0 means the header was not found, since the placeholder occupies column 0; the
        // column is then looked up by its field.
        if (position == 0)
            position = m_model->columnOf(column.field);
        m_model->removeColumn(position);
        action->setChecked(false);
    } else {
        m_model->appendColumn(header, column.field, ReportColumns::kDefaultWidth);
        action->setChecked(true);
    }
    // The flag written is the new state, so the next open restores it.
    m_s.settings.write(kSection, QLatin1String(column.flagKey), ReportColumns::flagText(action->isChecked()));
    // The list must be run again for the new column set; a report still running is dropped.
    if (m_running)
        stopReport();
    // Rows are cleared even when no report was running, so no old rows are left under the new
    // column set.
    m_model->clearRows();
}

void ReportsWindow::onColumnOptions()
{
    m_notifier.notifyUser(QStringLiteral("To Add and Remove Columns from the report \r\n"
                                         "Click the Columns Menu at the top of the form. \r\n"
                                         "Then Check the Columns you want displayed and \r\n"
                                         "uncheck the columns you do not want displayed."));
}

void ReportsWindow::applyWidth(int column)
{
    // Skips indexes past the end and hidden columns, which includes the placeholder.
    if (column >= m_model->columnCount() || m_list->isColumnHidden(column))
        return;
    // Never narrower than the header (a cut header reads as another column) or than the first rows' cells;
    // a long report is not measured whole.
    int widest = std::max(Twips::toPixels(m_model->columns()[column].width),
                          m_list->horizontalHeader()->sectionSizeHint(column));
    const int rows = std::min(m_model->rowCount(), 100);
    const QFontMetrics metrics = m_list->fontMetrics();
    // Room for the focus frame's margin on both sides, plus 8 pixels.
    const int margin = 2 * m_list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_list) + 8;
    for (int r = 0; r < rows; ++r)
        widest = std::max(widest, metrics.horizontalAdvance(m_model->index(r, column).data().toString()) + margin);
    m_list->setColumnWidth(column, widest);
}

void ReportsWindow::fitColumns()
{
    // Starts at 1, past the placeholder column.
    for (int c = 1; c < m_model->columnCount(); ++c)
        applyWidth(c);
}

QList<int> ReportsWindow::shownColumns() const
{
    QList<int> out;
    const QHeaderView* header = m_list->horizontalHeader();
    // Walks in on-screen order; since sections cannot be moved, this matches model order, and
    // hidden columns such as the placeholder are left out.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            out.append(logical);
    }
    return out;
}

void ReportsWindow::returnToMainMenu()
{
    // Goes through closeEvent(), which hides the window instead of destroying it.
    close();
}

void ReportsWindow::discard()
{
    // A report still being read is dropped too, or its rows would appear once it ends.
    stopReport();
    hide();
    m_model->clearRows();
}

void ReportsWindow::closeEvent(QCloseEvent* event)
{
    // Created once: closing only hides the window. A running report stops and keeps what it read.
    event->ignore();
    stopReading();
    hide();
    if (m_onClosed)
        m_onClosed();
}
