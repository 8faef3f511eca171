/*
 * Shows a live status table built from StatusList rows, sorted through a proxy, with a
 * StatusTimeline beside it in a splitter. Five check boxes persist in settings under "Main": the
 * first four form the row filter and the fifth drives a refresh timer. LoadUserData reads rows for
 * the current filter, time and open-record limit and hands them to StatusModel. Closing only hides
 * the window, and open() restores the switches from settings and reloads.
 */
#include "timerecords/EmployeeStatusWindow.h"

#include "core/Clock.h"
#include "core/Product.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "core/WindowLinks.h"
#include "data/Database.h"
#include "timerecords/StatusModel.h"
#include "timerecords/StatusTimeline.h"
#include "ui/ScreenFit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QTimer>

namespace {
const QString kSection = QStringLiteral("Main");
// The index of the "Auto Refresh List" switch within m_switches.
constexpr int kAutoRefresh = 4;
// Used when the OpenLimitHours setting is missing or not positive.
constexpr int kDefaultOpenLimitHours = 12;

// Example: index 2 gives the key "check17-2".
QString switchKey(int index)
{
    return QStringLiteral("check17-") + QString::number(index);
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}
}  // namespace

EmployeeStatusWindow::EmployeeStatusWindow(Services& services, Notifier& notifier, QWidget* parent)
    : QWidget(parent, Qt::Window), m_s(services), m_notifier(notifier), m_list(services.db)
{
    setObjectName(QStringLiteral("FormQuick"));
    setWindowTitle(Product::windowTitle(QStringLiteral("Employee Status")));
    auto* grid = new QGridLayout(this);
    grid->addWidget(buildTable(), 0, 0, 1, 3);
    grid->setRowStretch(0, 1);
    // The order matters: filter() reads indices 0 to 3 as its four fields, and index 4 is
    // kAutoRefresh.
    const char* const captions[] = {"Show Clocked In Employees", "Show Clocked Out Employees",
                                    "Show Employees on Break", "Show Employees that Never Clocked In",
                                    "Auto Refresh List"};
    for (int i = 0; i < 5; ++i) {
        auto* box = new QCheckBox(QLatin1String(captions[i]), this);
        box->setObjectName(QStringLiteral("Check17"));
        box->setProperty("index", i);
        m_switches.append(box);
        // Switches 0 to 2 fill row 1 and switches 3 and 4 fill row 2, leaving row 3 for the
        // buttons.
        grid->addWidget(box, 1 + i / 3, i % 3);
        // clicked fires only on user action, so setChecked in open() never writes settings back.
        connect(box, &QCheckBox::clicked, this, [this, i] { onSwitchClicked(i); });
    }
    m_refresh = button(this, "Command1", QStringLiteral("Refresh Now"));
    m_close = button(this, "Command2", QStringLiteral("Close"));
    m_detailedReports = button(this, "Command3", QStringLiteral("Detailed Reports"));
    // Stays disabled until setReportsOpener supplies a non-empty opener.
    m_detailedReports->setEnabled(false);
    grid->addWidget(m_refresh, 3, 0);
    grid->addWidget(m_detailedReports, 3, 1);
    grid->addWidget(m_close, 3, 2);
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setObjectName(QStringLiteral("TimerData"));
    // The timer starts only through setAutoRefresh.
    m_refreshTimer->setInterval(59999);

    connect(m_refresh, &QPushButton::clicked, this, &EmployeeStatusWindow::LoadUserData);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_detailedReports, &QPushButton::clicked, this, &EmployeeStatusWindow::onDetailedReports);
    connect(m_refreshTimer, &QTimer::timeout, this, &EmployeeStatusWindow::LoadUserData);
}

QSplitter* EmployeeStatusWindow::buildTable()
{
    m_model = new StatusModel(this);
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_model);
    // Rows sort by the model's SortRole values, case-insensitively and in locale order, not by the
    // shown text.
    m_sorted->setSortRole(StatusModel::SortRole);
    m_sorted->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_sorted->setSortLocaleAware(true);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    m_statusList = new QTableView(split);
    m_statusList->setObjectName(QStringLiteral("List1"));
    m_statusList->setModel(m_sorted);
    m_statusList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_statusList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_statusList->setWordWrap(false);
    m_statusList->verticalHeader()->hide();
    // Rows of one height, so thousands lay out at once and the timeline's lanes match them.
    m_statusList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The window opens wide and tall enough for every column and row (up to the screen); the timeline
    // takes the width left over.
    m_statusList->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_statusList->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_statusList->setSortingEnabled(true);
    m_statusList->sortByColumn(StatusModel::Name, Qt::AscendingOrder);
    m_timeline = new StatusTimeline(*m_statusList, *m_sorted, *m_model, split);
    // The table keeps its width and the timeline absorbs any extra width.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    return split;
}

void EmployeeStatusWindow::setReportsOpener(std::function<void()> open)
{
    m_openReports = std::move(open);
    m_detailedReports->setEnabled(bool(m_openReports));
}

void EmployeeStatusWindow::open()
{
    // A failed connection is only reported; the switches are still restored and the load is still
    // tried.
    if (!m_s.db.ensureOpen(m_s.connection))
        m_notifier.notifyUser(m_s.db.lastError());
    // Every switch first, then one list: each would otherwise rebuild it.
    for (int i = 0; i < m_switches.size(); ++i) {
        const QSignalBlocker quiet(m_switches[i]);
        // A switch with no stored value defaults to 1, so it starts checked.
        m_switches[i]->setChecked(m_s.settings.readInt(kSection, switchKey(i), 1) != 0);
    }
    // The timer is set to match the switch before the first load.
    setAutoRefresh(m_switches[kAutoRefresh]->isChecked());
    LoadUserData();
    ScreenFit::showFitted(this);
}

void EmployeeStatusWindow::setAutoRefresh(bool on)
{
    if (on)
        m_refreshTimer->start();
    else
        m_refreshTimer->stop();
}

StatusList::Filter EmployeeStatusWindow::filter() const
{
    return {m_switches[0]->isChecked(), m_switches[1]->isChecked(), m_switches[2]->isChecked(), m_switches[3]->isChecked()};
}

void EmployeeStatusWindow::LoadUserData()
{
    const int limit = m_s.settings.readInt(kSection, QStringLiteral("OpenLimitHours"), kDefaultOpenLimitHours);
    const QDateTime now = m_s.clock.now();
    // A stored limit of 0 or less falls back to 12 hours.
    auto rows = m_list.rows(filter(), now, limit > 0 ? limit : kDefaultOpenLimitHours);
    // The table is in its finished state (emptied) before the message shows.
    m_model->setRows(rows ? std::move(*rows) : QList<StatusList::Row>(), now);
    if (!rows)
        m_notifier.notifyUser(m_s.db.lastError());
}

void EmployeeStatusWindow::onSwitchClicked(int index)
{
    const bool on = m_switches[index]->isChecked();
    // Stored as "1" or "0" text, which readInt in open() reads back.
    m_s.settings.write(kSection, switchKey(index), on ? QStringLiteral("1") : QStringLiteral("0"));
    if (index == kAutoRefresh)
        setAutoRefresh(on);
    LoadUserData();
}

void EmployeeStatusWindow::onDetailedReports()
{
    if (!m_openReports)
        return;
    // The button is disabled and the window hidden for the length of the call, then the button is
    // enabled again after m_openReports returns.
    m_detailedReports->setEnabled(false);
    hide();
    m_openReports();
    m_detailedReports->setEnabled(true);
}

void EmployeeStatusWindow::discard()
{
    hide();
    // The model is emptied, and m_onClosed is not called, so the menu is not shown again.
    m_model->setRows({}, m_s.clock.now());
}

void EmployeeStatusWindow::hideEvent(QHideEvent* event)
{
    // A hidden list is read by nobody: no refreshes, and no error boxes from them.
    m_refreshTimer->stop();
    QWidget::hideEvent(event);
}

void EmployeeStatusWindow::keyPressEvent(QKeyEvent* event)
{
    // A plain Escape goes through close(), so closeEvent still hides the window and notifies the
    // menu.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void EmployeeStatusWindow::closeEvent(QCloseEvent* event)
{
    // Hidden, not destroyed: the main menu opens it again.
    event->ignore();
    // Only a real close runs m_onClosed; discard() and hide() do not.
    hide();
    if (m_onClosed)
        m_onClosed();
}
