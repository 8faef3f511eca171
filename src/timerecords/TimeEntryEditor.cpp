/*
 * Builds the Time Edit window and handles its opening and closing. The constructor creates every
 * widget, lays them out, and connects the list clicks and buttons to their handlers. open() resets
 * the selection and the boxes, then sets both date boxes from the clock and the kept-years option.
 * It shows the window, and only then opens the database and loads the employees and the punch
 * review panel. The window is reused: closing hides it and runs the closed callback, while
 * discard() clears everything without that callback.
 */
#include "timerecords/TimeEntryEditor.h"

#include "core/AdminSession.h"
#include "core/Clock.h"
#include "core/DateBox.h"
#include "core/Options.h"
#include "core/Product.h"
#include "core/Services.h"
#include "data/Database.h"
#include "timerecords/PunchReviewPanel.h"
#include "ui/ScreenFit.h"
#include "ui/WindowKeys.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Parented to the window so Qt deletes it with the window. The object name identifies the widget
// to findChild and style sheets.
QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLineEdit* box(QWidget* parent, const char* name, const QString& tip)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    return b;
}
}  // namespace

// Qt::Window makes this a top-level window of its own even though it has a parent.
TimeEntryEditor::TimeEntryEditor(Services& services, Notifier& notifier, QWidget* parent)
    : QWidget(parent, Qt::Window), m_s(services), m_notifier(notifier)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(Product::windowTitle(QStringLiteral("Time Edit")));
    build();
    buildLayout();
    connect(m_employees, &QListWidget::itemClicked, this, &TimeEntryEditor::onEmployeeClicked);
    connect(m_records, &QTreeWidget::itemClicked, this, &TimeEntryEditor::onRecordClicked);
    connect(m_insertHours, &QPushButton::clicked, this, &TimeEntryEditor::onInsertHours);
    connect(m_addVacation, &QPushButton::clicked, this, &TimeEntryEditor::onAddVacation);
    connect(m_addSick, &QPushButton::clicked, this, &TimeEntryEditor::onAddSick);
    connect(m_update, &QPushButton::clicked, this, &TimeEntryEditor::onUpdate);
    connect(m_delete, &QPushButton::clicked, this, &TimeEntryEditor::onDelete);
    connect(m_help, &QPushButton::clicked, this, &TimeEntryEditor::onHelp);
    connect(m_removeOld, &QPushButton::clicked, this, &TimeEntryEditor::onRemoveOld);
    connect(m_mainMenu, &QPushButton::clicked, this, &QWidget::close);
    // Enter saves the boxes: over the selected record, else as a new one.
    WindowKeys::enterRuns({m_date, m_clockedIn, m_clockedOut}, [this] { m_recordId ? onUpdate() : onInsertHours(); });
    WindowKeys::escapeCloses(this);
}

void TimeEntryEditor::build()
{
    m_employees = new QListWidget(this);
    m_employees->setObjectName(QStringLiteral("ListUsers"));
    m_employee = new QLabel(this);
    m_employee->setObjectName(QStringLiteral("LabelUser"));
    // Plain text, so an employee entry whose text looks like markup shows literally.
    m_employee->setTextFormat(Qt::PlainText);
    m_records = new QTreeWidget(this);
    m_records->setObjectName(QStringLiteral("ListWork"));
    // Headings over their own columns; vacation and sick days are marked in theirs.
    m_records->setHeaderLabels({QStringLiteral("Work Date"), QStringLiteral("Clocked In"), QStringLiteral("Clocked Out"),
                               QStringLiteral("Hours"), QStringLiteral("Kind")});
    m_records->setRootIsDecorated(false);
    m_records->setUniformRowHeights(true);
    m_records->setAllColumnsShowFocus(true);
    // ResizeToContents re-measures the rows whenever items change. For that reason refreshRecords
    // adds its items in one batch.
    m_records->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_records->header()->setStretchLastSection(true);
    m_date = DateBox::make(this, "TextDate");
    m_date->setToolTip(QStringLiteral("The day the record counts for; pick it in the calendar or type it"));
    m_clockedIn = box(this, "TextClockedIn",
                        QStringLiteral("The date and time, for example 12/27/2007 9:07:27 AM, or a time alone (9:07 AM) "
                                     "on the work date"));
    m_clockedOut = box(this, "TextClockedOut",
                         QStringLiteral("The date and time, for example 12/27/2007 5:27:47 PM, or a time alone (5:00 PM): "
                                      "the next day when it is before the clock-in"));
    m_clockedIn->setPlaceholderText(QStringLiteral("9:00 AM"));
    m_clockedOut->setPlaceholderText(QStringLiteral("5:00 PM"));
    m_insertHours = button(this, "Command1", QStringLiteral("Insert Hours"));
    m_addVacation = button(this, "Command4", QStringLiteral("Add Vacation Days"));
    m_addSick = button(this, "Command5", QStringLiteral("Add Sick Days"));
    m_update = button(this, "CommandOK", QStringLiteral("Update Hours"));
    m_delete = button(this, "Command2", QStringLiteral("Delete"));
    m_help = button(this, "Command8", QStringLiteral("Help"));
    m_removeOld = button(this, "Command3", QStringLiteral("Remove Old Records"));
    m_removeBefore = DateBox::make(this, "DateRemoveBefore");
    m_mainMenu = button(this, "CommandMenu", QStringLiteral("Main Menu"));
    // The review panel shares the window's services and notifier, and is loaded for the chosen
    // employee.
    m_review = new PunchReviewPanel(m_s, m_notifier, this);
}

void TimeEntryEditor::buildLayout()
{
    auto* boxes = new QGridLayout;
    // Caption and edit pairs in display order; row++ puts each pair on the next grid row.
    const std::pair<const char*, QWidget*> rows[] = {
        {"Work Date", m_date}, {"Clocked In", m_clockedIn}, {"Clocked Out", m_clockedOut}};
    int row = 0;
    for (const auto& [caption, edit] : rows) {
        boxes->addWidget(new QLabel(QLatin1String(caption), this), row, 0);
        boxes->addWidget(edit, row++, 1);
    }
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_insertHours, m_addVacation, m_addSick, m_update, m_delete})
        buttons->addWidget(b);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_help);
    bottom->addStretch();
    bottom->addWidget(new QLabel(QStringLiteral("Records dated before:"), this));
    bottom->addWidget(m_removeBefore);
    bottom->addWidget(m_removeOld);
    bottom->addStretch();
    bottom->addWidget(m_mainMenu);
    // Passing this makes the vertical layout the window's own. The stretch factors give the record
    // list and the review panel twice the employee list's share of spare height.
    auto* main = new QVBoxLayout(this);
    main->addWidget(m_employees, 1);
    main->addWidget(m_employee);
    main->addWidget(m_records, 2);
    main->addLayout(boxes);
    main->addLayout(buttons);
    main->addWidget(m_review, 2);
    main->addLayout(bottom);
}

ClockRecords TimeEntryEditor::records()
{
    // A fresh ClockRecords for each operation, bound to the database and the session's user id.
    return ClockRecords(m_s.db, m_s.session.userId);
}

void TimeEntryEditor::open()
{
    // Starts with nothing selected, so Update, Delete and the insert buttons all have no target
    // until an employee is clicked.
    clearBoxes();
    m_userId.clear();
    m_recordId.reset();
    m_employee->clear();
    m_records->clear();
    // The latest day Remove Old Records offers: records are kept the years the main menu says.
    const QDate today = m_s.clock.now().date();
    m_date->setDate(today);
    for (QDateEdit* d : {m_date, m_removeBefore})
        DateBox::markToday(d, today);
    // keptFrom gives the latest cut-off allowed. The box cannot go past it and starts on it.
    // onRemoveOld recomputes the limit when the button is pressed.
    const QDate kept = ClockRecords::keptFrom(today, m_s.options.keptYears());
    m_removeBefore->setMaximumDate(kept);
    m_removeBefore->setDate(kept);
    // Shown before the database is opened, so a connection failure is reported with the window
    // already up and its lists empty.
    ScreenFit::showFitted(this);
    // Opens the current configuration: the location or server may have changed since the last use.
    if (!m_s.db.ensureOpen(m_s.connection)) {
        reportFailure(m_s.db.lastError());
        return;
    }
    loadEmployees();
    // An empty user id, since no employee is chosen yet.
    m_review->load(QString());
}

// Unlike closing, this does not call m_onClosed. It also empties the employee list and the review
// panel's list.
void TimeEntryEditor::discard()
{
    hide();
    clearBoxes();
    m_userId.clear();
    m_recordId.reset();
    m_employee->clear();
    m_records->clear();
    m_employees->clear();
    m_review->hide();
    m_review->m_list->clear();
}

void TimeEntryEditor::closeEvent(QCloseEvent* event)
{
    // Created once: closing only hides the window.
    event->ignore();
    hide();
    if (m_onClosed)
        m_onClosed();
}
