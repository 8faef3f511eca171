/*
 * A "Time Edit" window listing employees, the selected employee's clock records in a four-column
 * tree, three edit boxes, and buttons for inserting, vacation, sick, update, delete, help and
 * purging old records. Changes go through a ClockRecords from records(), bound to the session's
 * user as the admin in its log entries. open() resets the selection and boxes, shows the window
 * and reloads the employee list. Closing only hides the window and calls m_onClosed, while
 * discard() hides it and also empties the employee list without that call.
 */
#include "timerecords/Form9.h"

#include "core/AdminSession.h"
#include "core/Product.h"
#include "core/Services.h"
#include "data/Database.h"
#include "ui/ScreenFit.h"

#include <QCloseEvent>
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

Form9::Form9(Services& services, Notifier& notifier, QWidget* parent)
    : QWidget(parent, Qt::Window), m_s(services), m_notifier(notifier)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(Product::windowTitle(QStringLiteral("Time Edit")));
    build();
    buildLayout();
    connect(ListUsers, &QListWidget::itemClicked, this, &Form9::ListUsers_Click);
    connect(ListWork, &QTreeWidget::itemClicked, this, &Form9::ListWork_Click);
    connect(Command1, &QPushButton::clicked, this, &Form9::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &Form9::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form9::Command5_Click);
    connect(CommandOK, &QPushButton::clicked, this, &Form9::CommandOK_Click);
    connect(Command2, &QPushButton::clicked, this, &Form9::Command2_Click);
    connect(Command8, &QPushButton::clicked, this, &Form9::Command8_Click);
    connect(Command3, &QPushButton::clicked, this, &Form9::Command3_Click);
    connect(CommandMenu, &QPushButton::clicked, this, &QWidget::close);
}

void Form9::build()
{
    ListUsers = new QListWidget(this);
    ListUsers->setObjectName(QStringLiteral("ListUsers"));
    LabelUser = new QLabel(this);
    LabelUser->setObjectName(QStringLiteral("LabelUser"));
    // Plain text, so a name is shown as written and never parsed as markup.
    LabelUser->setTextFormat(Qt::PlainText);
    ListWork = new QTreeWidget(this);
    ListWork->setObjectName(QStringLiteral("ListWork"));
    // Headings over their own columns; vacation and sick days are marked in theirs.
    ListWork->setHeaderLabels({QStringLiteral("Work Date"), QStringLiteral("Clocked In"), QStringLiteral("Clocked Out"),
                               QStringLiteral("Kind")});
    ListWork->setRootIsDecorated(false);
    ListWork->setUniformRowHeights(true);
    ListWork->setAllColumnsShowFocus(true);
    // Columns size to their contents and the last one, Kind, takes the remaining width.
    ListWork->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ListWork->header()->setStretchLastSection(true);
    // The tooltips show the text format each box expects.
    TextDate = box(this, "TextDate", QStringLiteral("Only the Date should be entered here, For Example 12/25/2007"));
    TextClockedIn = box(this, "TextClockedIn",
                        QStringLiteral("The Date and Time should be Entered, For Example: 12/27/2007 9:07:27 AM"));
    TextClockedOut = box(this, "TextClockedOut",
                         QStringLiteral("The Date and Time should be Entered, For Example: 12/27/2007 5:27:47 PM"));
    Command1 = button(this, "Command1", QStringLiteral("Insert Hours"));
    Command4 = button(this, "Command4", QStringLiteral("Add Vacation Days"));
    Command5 = button(this, "Command5", QStringLiteral("Add Sick Days"));
    CommandOK = button(this, "CommandOK", QStringLiteral("Update Hours"));
    Command2 = button(this, "Command2", QStringLiteral("Delete"));
    Command8 = button(this, "Command8", QStringLiteral("Help"));
    Command3 = button(this, "Command3", QStringLiteral("Remove Old Records"));
    CommandMenu = button(this, "CommandMenu", QStringLiteral("Main Menu"));
}

void Form9::buildLayout()
{
    auto* boxes = new QGridLayout;
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"Work Date", TextDate}, {"Clocked In", TextClockedIn}, {"Clocked Out", TextClockedOut}};
    int row = 0;
    for (const auto& [caption, edit] : rows) {
        boxes->addWidget(new QLabel(QLatin1String(caption), this), row, 0);
        // Captions go in column 0 and edits in column 1, one row each.
        boxes->addWidget(edit, row++, 1);
    }
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command1, Command4, Command5, CommandOK, Command2})
        buttons->addWidget(b);
    auto* bottom = new QHBoxLayout;
    for (QPushButton* b : {Command8, Command3, CommandMenu})
        bottom->addWidget(b);
    auto* main = new QVBoxLayout(this);
    // The records list gets twice the spare height the employee list gets.
    main->addWidget(ListUsers, 1);
    main->addWidget(LabelUser);
    main->addWidget(ListWork, 2);
    main->addLayout(boxes);
    main->addLayout(buttons);
    main->addLayout(bottom);
}

ClockRecords Form9::records()
{
    // Each call builds a new ClockRecords, so its lastError() lasts only as long as that object
    // does.
    return ClockRecords(m_s.db, m_s.session.userId);
}

void Form9::open()
{
    clearBoxes();
    m_userId.clear();
    m_recordId.reset();
    LabelUser->clear();
    ListWork->clear();
    // The window is shown before connecting, so a connection failure is reported over it; on
    // failure the employee list is not reloaded.
    ScreenFit::showFitted(this);
    // Opens the current configuration: the location or server may have changed since the last use.
    if (!m_s.db.ensureOpen(m_s.connection)) {
        reportFailure(m_s.db.lastError());
        return;
    }
    LoadUsersq();
}

void Form9::discard()
{
    hide();
    // Unlike open(), this also empties the employee list and does not hand back to the menu.
    clearBoxes();
    m_userId.clear();
    m_recordId.reset();
    LabelUser->clear();
    ListWork->clear();
    ListUsers->clear();
}

void Form9::closeEvent(QCloseEvent* event)
{
    // Created once: closing only hides the window.
    event->ignore();
    hide();
    if (m_onClosed)
        m_onClosed();
}
