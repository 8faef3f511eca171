/*
 * Reports window: a table view over a ReportModel, with menus, filter options, buttons and a
 * scrolling side column that holds the calendar, the printer options and a message frame. Each
 * entry of the Columns menu adds or removes one model column and stores its state in the "Reports"
 * settings section. open restores the dates, the columns and the printer options before showing
 * the window fitted to the screen. Closing only hides the window, stops any reading and calls the
 * closed callback; discard also drops the rows.
 */
#include "reports/Form4.h"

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

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QCloseEvent>
#include <QFont>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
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

// Creates a push button parented to `parent`, with its object name and caption taken from Latin-1
// literals.
QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

}  // namespace

Form4::Form4(Services& services, Notifier& notifier, QWidget* parent)
    : QWidget(parent, Qt::Window), m_s(services), m_notifier(notifier), m_model(new ReportModel(this))
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(Product::windowTitle(QStringLiteral("Reports")));
    ListView1 = named(new QTableView(this), "ListView1");
    ListView1->setModel(m_model);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->verticalHeader()->hide();
    // The row height is the font's line height plus 4 pixels.
    ListView1->verticalHeader()->setDefaultSectionSize(ListView1->fontMetrics().height() + 4);
    ListView1->horizontalHeader()->setSectionsMovable(false);  // on-screen order is the model's order
    // Widths reach the view through applyWidth both when a width changes and for each column as it
    // is inserted.
    connect(m_model, &ReportModel::widthChanged, this, &Form4::applyWidth);
    connect(m_model, &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                for (int c = first; c <= last; ++c)
                    applyWidth(c);
            });

    buildMenus();
    // Above the list: the dates and what to show, then the records kind and the buttons.
    auto* top = new QGridLayout;
    top->addWidget(buildDates(), 0, 0, Qt::AlignLeft | Qt::AlignTop);
    buildOptions();
    top->addWidget(FrameFilter, 0, 1, Qt::AlignLeft | Qt::AlignTop);
    top->addWidget(FrameBreak, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    top->addWidget(buildButtons(), 1, 1, Qt::AlignLeft | Qt::AlignTop);
    top->setColumnStretch(2, 1);
    // These run before buildSidePanels, which places FrameDateCheck, FramePrinter and Frame57 in
    // its column and needs them to exist.
    buildCalendar();
    buildFrames();
    buildPrinterFrame();
    buildSidePanels();

    auto* body = new QHBoxLayout;
    body->addWidget(ListView1, 1);
    body->addWidget(m_side);
    auto* page = new QVBoxLayout(this);
    page->setMenuBar(MenuBar);
    page->addLayout(top);
    page->addLayout(body, 1);
}

Form4::~Form4() = default;

void Form4::buildMenus()
{
    MenuBar = named(new QMenuBar(this), "MenuBar");
    QMenu* file = MenuBar->addMenu(QStringLiteral("File"));
    MenuMainMenu = named(file->addAction(QStringLiteral("Main Menu")), "MenuMainMenu");
    ExportReport = named(file->addAction(QStringLiteral("Export Report")), "ExportReport");
    MenuPrintOptions = named(file->addAction(QStringLiteral("Print Options")), "MenuPrintOptions");
    RunReport = named(file->addAction(QStringLiteral("Run Report")), "RunReport");
    SaveReport = named(file->addAction(QStringLiteral("Save Report")), "SaveReport");
    file->addSeparator();
    MenuProgramming = named(file->addAction(QStringLiteral("Custom Programming")), "MenuProgramming");
    MenuExportCustomData =
        named(file->addAction(QStringLiteral("Export to Payroll Application")), "MenuExportCustomData");
    MenuClose = named(file->addAction(QStringLiteral("Close Reports")), "MenuClose");
    connect(MenuMainMenu, &QAction::triggered, this, &Form4::returnToMainMenu);
    connect(MenuClose, &QAction::triggered, this, &Form4::returnToMainMenu);
    connect(RunReport, &QAction::triggered, this, &Form4::Command1_Click);
    connect(ExportReport, &QAction::triggered, this, &Form4::ExportReport_Click);
    connect(SaveReport, &QAction::triggered, this, &Form4::SaveReport_Click);
    connect(MenuPrintOptions, &QAction::triggered, this, &Form4::MenuPrintOptions_Click);
    connect(MenuProgramming, &QAction::triggered, this, &Form4::MenuProgramming_Click);
    connect(MenuExportCustomData, &QAction::triggered, this, &Form4::MenuExportCustomData_Click);

    QMenu* columns = MenuBar->addMenu(QStringLiteral("Columns"));
    const auto specs = ReportColumns::menu();
    // The entry number e indexes both ReportColumns::menu() and ColumnEntries, so the two lists
    // must stay in the same order.
    for (int e = 0; e < static_cast<int>(specs.size()); ++e) {
        QAction* a = named(columns->addAction(QLatin1String(specs[e].caption)), specs[e].control);
        a->setCheckable(true);
        // Qt has already flipped a checkable action's mark when triggered fires; flipping it back
        // lets ColumnMenu_Click set the new state itself.
        connect(a, &QAction::triggered, this, [this, a, e](bool checked) {
            a->setChecked(!checked);  // the handler decides from the state before the click
            ColumnMenu_Click(e);
        });
        ColumnEntries.append(a);
    }

    QMenu* help = MenuBar->addMenu(QStringLiteral("Help"));
    connect(named(help->addAction(QStringLiteral("Help")), "MenuHelp"), &QAction::triggered, this,
            [this] { m_s.help.show(HelpTopic::Reports, this); });
    connect(named(help->addAction(QStringLiteral("About")), "MenuAbout"), &QAction::triggered, this, [this] {
        m_s.prompter.ok(Product::title(), Product::nameAndVersion() + QStringLiteral(" - Reports\r\n")
                                              + Product::webAddress());
    });
}

void Form4::buildOptions()
{
    FrameFilter = named(new QGroupBox(QStringLiteral("Filtering Options"), this), "FrameFilter");
    auto* grid = new QGridLayout(FrameFilter);
    CheckWork = named(new QCheckBox(QStringLiteral("Show Hours Worked"), FrameFilter), "CheckWork");
    CheckVacation = named(new QCheckBox(QStringLiteral("Show Vacation"), FrameFilter), "CheckVacation");
    CheckOff = named(new QCheckBox(QStringLiteral("Show Sick Days"), FrameFilter), "CheckOff");
    Option1 = named(new QRadioButton(QStringLiteral("Only Show Who Worked"), FrameFilter), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Show All Employees"), FrameFilter), "Option2");
    // By default hours worked are shown, and only for employees who worked.
    CheckWork->setChecked(true);
    Option1->setChecked(true);
    grid->addWidget(CheckWork, 0, 0);
    grid->addWidget(CheckVacation, 1, 0);
    grid->addWidget(CheckOff, 2, 0);
    grid->addWidget(Option1, 0, 1);
    grid->addWidget(Option2, 1, 1);

    FrameBreak = named(new QGroupBox(this), "FrameBreak");
    auto* breaks = new QVBoxLayout(FrameBreak);
    Opt47 = named(new QRadioButton(QStringLiteral("Show Clock In/Out Records"), FrameBreak), "Opt47");
    Opt57 = named(new QRadioButton(QStringLiteral("Show Break In/Out Records"), FrameBreak), "Opt57");
    Opt47->setChecked(true);
    breaks->addWidget(Opt47);
    breaks->addWidget(Opt57);
    // Stays hidden until open shows it.
    FrameBreak->hide();
}

QWidget* Form4::buildButtons()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    Command1 = button(box, "Command1", "Run Report");
    Command20 = button(box, "Command20", "Only Show Total(s)");
    Command15 = button(box, "Command15", "Export Report");
    CommandColumnOptions = button(box, "CommandColumnOptions", "Column Options");
    Command2 = button(box, "Command2", "Print Report");
    Command14 = button(box, "Command14", "Show Clocked in Employees");
    CommandMainMenu = button(box, "CommandMainMenu", "Main Menu");
    const QList<QPushButton*> order{Command1, Command20, Command15, CommandColumnOptions,
                                    Command2, Command14, CommandMainMenu};
    // Four per row: the seventh button (i = 6) lands in row 1, column 2. The progress bar and
    // Cancel take row 2.
    for (int i = 0; i < order.size(); ++i)
        grid->addWidget(order[i], i / 4, i % 4);
    // Enabling and disabling never moves a button.
    for (QPushButton* b : {Command20, Command15, Command2})
        b->setEnabled(false);
    ProgressReport = named(new QProgressBar(box), "ProgressReport");
    // A range of 0 to 0 shows a busy indicator rather than a percentage.
    ProgressReport->setRange(0, 0);
    CommandCancel = button(box, "CommandCancel", "Cancel");
    grid->addWidget(ProgressReport, 2, 0, 1, 3);
    grid->addWidget(CommandCancel, 2, 3);
    ProgressReport->hide();
    CommandCancel->hide();

    connect(Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
    connect(Command20, &QPushButton::clicked, this, &Form4::Command20_Click);
    connect(Command15, &QPushButton::clicked, this, &Form4::Command15_Click);
    connect(Command2, &QPushButton::clicked, this, &Form4::Command2_Click);
    connect(CommandColumnOptions, &QPushButton::clicked, this, &Form4::CommandColumnOptions_Click);
    connect(Command14, &QPushButton::clicked, this, &Form4::Command14_Click);
    connect(CommandMainMenu, &QPushButton::clicked, this, &Form4::returnToMainMenu);
    connect(CommandCancel, &QPushButton::clicked, this, &Form4::stopReading);
    return box;
}

void Form4::buildFrames()
{
    Frame57 = named(new QFrame, "Frame57");
    Frame57->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(Frame57);
    LabelMessage = named(new QLabel(Frame57), "LabelMessage");
    LabelMessage->setTextFormat(Qt::PlainText);
    LabelMessage->setWordWrap(true);
    LabelMessage->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Command11 = button(Frame57, "Command11", "Close");
    layout->addWidget(LabelMessage);
    layout->addWidget(Command11, 0, Qt::AlignRight);
    Frame57->hide();
    // Closing through showPanel also hides the side column once it holds nothing.
    connect(Command11, &QPushButton::clicked, this, [this] { showPanel(Frame57, false); });
}

void Form4::buildSidePanels()
{
    // The calendar, the printer options and the message stand beside the list, never over it; the column
    // scrolls when a small screen cannot show them all at once.
    auto* panels = new QWidget;
    auto* column = new QVBoxLayout(panels);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(FrameDateCheck);
    column->addWidget(FramePrinter);
    column->addWidget(Frame57);
    column->addStretch(1);
    m_side = new FitScrollArea(this);
    m_side->setObjectName(QStringLiteral("SidePanels"));
    m_side->setFrameShape(QFrame::NoFrame);
    m_side->setWidgetResizable(true);
    m_side->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_side->setWidget(panels);
    m_side->hide();
}

void Form4::showPanel(QWidget* panel, bool on)
{
    panel->setVisible(on);
    // isHidden is used because isVisible is false for every child while the column itself is
    // hidden, which would keep it hidden for good.
    m_side->setVisible(!FrameDateCheck->isHidden() || !FramePrinter->isHidden() || !Frame57->isHidden());
    // The column's room follows what it now holds.
    m_side->widget()->layout()->activate();
    m_side->updateGeometry();
    if (on)
        m_side->verticalScrollBar()->setValue(panel->y());  // the panel just asked for starts in sight
}

QSize Form4::sizeHint() const
{
    // A report is as wide as its columns: the window asks for the whole screen and is fitted to it.
    return ScreenFit::room(this).expandedTo(QWidget::sizeHint());
}

void Form4::open()
{
    FrameBreak->show();
    restoreDates();
    // The hidden blank column at index 0 lets ColumnMenu_Click read position 0 as "not found",
    // since no real column sits there.
    if (m_model->columnCount() == 0) {
        m_model->appendColumn(QStringLiteral(" "), std::nullopt, 1);
        ListView1->setColumnHidden(0, true);
    }
    restoreColumns();
    loadPrinterOptions();
    // A connection that cannot be opened is reported by the first report that needs it.
    m_s.db.ensureOpen(m_s.connection);
    ScreenFit::showFitted(this);
}

void Form4::restoreColumns()
{
    for (int e : ReportColumns::loadOrder()) {
        const ReportColumnEntry& column = ReportColumns::menu()[e];
        // A column with no stored setting defaults to "True" and is shown.
        if (!ReportColumns::flagIsOn(m_s.settings.read(kSection, QLatin1String(column.flagKey), QStringLiteral("True"))))
            continue;
        // Opening again: a column already shown is moved into the load order.
        if (ColumnEntries[e]->isChecked())
            ColumnMenu_Click(e);
        ColumnMenu_Click(e);
    }
}

void Form4::ColumnMenu_Click(int entry)
{
    const ReportColumnEntry& column = ReportColumns::menu()[entry];
    QAction* action = ColumnEntries[entry];
    const QString header = QLatin1String(column.header);
    // A checked entry is removed; an unchecked one is appended at the right end with the default
    // width.
    if (action->isChecked()) {
        // A break report renamed the time headers: the column is found by what it shows.
        int position = m_model->ColumnIndex(header);
        if (position == 0)
            position = m_model->columnOf(column.field);
        m_model->removeColumn(position);
        action->setChecked(false);
    } else {
        m_model->appendColumn(header, column.field, ReportColumns::kDefaultWidth);
        action->setChecked(true);
    }
    // The new state is stored at once, so restoreColumns brings it back the next time the window
    // opens.
    m_s.settings.write(kSection, QLatin1String(column.flagKey), ReportColumns::flagText(action->isChecked()));
    // The list must be run again for the new column set; a report still running is dropped.
    if (m_running)
        stopReport();
    // Rows are dropped on either change, even when nothing was running.
    m_model->clearRows();
}

void Form4::CommandColumnOptions_Click()
{
    m_notifier.notifyUser(QStringLiteral("To Add and Remove Columns from the report \r\n"
                                         "Click the Columns Menu at the top of the form. \r\n"
                                         "Then Check the Columns you want displayed and \r\n"
                                         "uncheck the columns you do not want displayed."));
}

void Form4::applyWidth(int column)
{
    // Widths are kept in twips and converted to pixels; a column past the model's end is ignored.
    if (column < m_model->columnCount())
        ListView1->setColumnWidth(column, Twips::toPixels(m_model->columns()[column].width));
}

QList<int> Form4::shownColumns() const
{
    QList<int> out;
    const QHeaderView* header = ListView1->horizontalHeader();
    // Columns come in on-screen order, and hidden sections, such as the placeholder at 0, are
    // skipped.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            out.append(logical);
    }
    return out;
}

void Form4::returnToMainMenu()
{
    // Goes through closeEvent, which hides the window and calls the closed callback.
    close();
}

void Form4::discard()
{
    // A report still being read is dropped too, or its rows would appear once it ends.
    stopReport();
    // Unlike closeEvent, this does not call the closed callback.
    hide();
    m_model->clearRows();
}

void Form4::closeEvent(QCloseEvent* event)
{
    // Created once: closing only hides the window. A running report stops and keeps what it read.
    event->ignore();
    stopReading();
    hide();
    if (m_onClosed)
        m_onClosed();
}
