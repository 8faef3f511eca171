/*
 * A window that lists each employee's status as one text line, filtered by four check boxes, with
 * a fifth box for automatic refresh every minute. open() loads the saved box states, starts or
 * stops the timer, fills the list and shows the window. Every refresh clears the list and asks
 * StatusList::lines for fresh text. Closing only hides the window, and hiding stops the timer, so
 * automatic refresh starts again only through open().
 */
#include "timerecords/FormQuick.h"

#include "core/Clock.h"
#include "core/Product.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "core/WindowLinks.h"
#include "data/Database.h"
#include "ui/ScreenFit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace {
// One settings section holds both the box states and OpenLimitHours.
const QString kSection = QStringLiteral("Main");
// Index of the fifth box: the first four feed filter(), this one only drives the timer.
constexpr int kAutoRefresh = 4;
constexpr int kDefaultOpenLimitHours = 12;

// Settings key of one box, for example "check17-2" for the third box.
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

FormQuick::FormQuick(Services& services, Notifier& notifier, QWidget* parent)
    : QWidget(parent, Qt::Window), m_s(services), m_notifier(notifier), m_list(services.db)
{
    setObjectName(QStringLiteral("FormQuick"));
    setWindowTitle(Product::windowTitle(QStringLiteral("Employee Status")));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setUniformItemSizes(true);  // thousands of lines lay out at once
    auto* grid = new QGridLayout(this);
    grid->addWidget(List1, 0, 0, 1, 3);
    const char* const captions[] = {"Show Clocked In Employees", "Show Clocked Out Employees",
                                    "Show Employees on Break", "Show Employees that Never Clocked In",
                                    "Auto Refresh List"};
    for (int i = 0; i < 5; ++i) {
        auto* box = new QCheckBox(QLatin1String(captions[i]), this);
        box->setObjectName(QStringLiteral("Check17"));
        box->setProperty("index", i);
        Check17.append(box);
        // Three boxes per row under the list: box 4 lands in grid row 2, column 1.
        grid->addWidget(box, 1 + i / 3, i % 3);
        // clicked fires on a user's click but not on setChecked, so open() can set the boxes
        // without saving them back.
        connect(box, &QCheckBox::clicked, this, [this, i] { Check17_Click(i); });
    }
    Command1 = button(this, "Command1", QStringLiteral("Refresh Now"));
    Command2 = button(this, "Command2", QStringLiteral("Close"));
    Command3 = button(this, "Command3", QStringLiteral("Detailed Reports"));
    Command3->setEnabled(false);
    grid->addWidget(Command1, 3, 0);
    grid->addWidget(Command3, 3, 1);
    grid->addWidget(Command2, 3, 2);
    TimerData = new QTimer(this);
    TimerData->setObjectName(QStringLiteral("TimerData"));
    // Interval in milliseconds, one short of a minute.
    TimerData->setInterval(59999);

    connect(Command1, &QPushButton::clicked, this, &FormQuick::LoadUserData);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(Command3, &QPushButton::clicked, this, &FormQuick::Command3_Click);
    connect(TimerData, &QTimer::timeout, this, &FormQuick::LoadUserData);
}

void FormQuick::setReportsOpener(std::function<void()> open)
{
    m_openReports = std::move(open);
    // Reports stays disabled until a non-empty opener is given, and is disabled again if an empty
    // one is set.
    Command3->setEnabled(bool(m_openReports));
}

void FormQuick::open()
{
    // A failed open is reported but not fatal: the list load below still runs and reports its own
    // failure.
    if (!m_s.db.ensureOpen(m_s.connection))
        m_notifier.notifyUser(m_s.db.lastError());
    // Every switch first, then one list: each would otherwise rebuild it.
    for (int i = 0; i < Check17.size(); ++i) {
        const QSignalBlocker quiet(Check17[i]);
        // Default 1, so a box never saved starts checked.
        Check17[i]->setChecked(m_s.settings.readInt(kSection, switchKey(i), 1) != 0);
    }
    // Restarts the timer that hideEvent stopped when the window was last hidden.
    setAutoRefresh(Check17[kAutoRefresh]->isChecked());
    LoadUserData();
    ScreenFit::showFitted(this);
}

void FormQuick::setAutoRefresh(bool on)
{
    if (on)
        TimerData->start();
    else
        TimerData->stop();
}

StatusList::Filter FormQuick::filter() const
{
    // Same order as the captions and the Filter fields: in, out, on a break, never clocked in.
    return {Check17[0]->isChecked(), Check17[1]->isChecked(), Check17[2]->isChecked(), Check17[3]->isChecked()};
}

void FormQuick::LoadUserData()
{
    // Cleared first, so a failed read leaves an empty list rather than stale lines.
    List1->clear();
    const int limit = m_s.settings.readInt(kSection, QStringLiteral("OpenLimitHours"), kDefaultOpenLimitHours);
    // Zero or a negative setting falls back to 12 hours: OpenLimitHours=0 gives a limit of 12.
    const auto lines = m_list.lines(filter(), m_s.clock.now(), limit > 0 ? limit : kDefaultOpenLimitHours);
    if (!lines) {
        m_notifier.notifyUser(m_s.db.lastError());
        return;
    }
    List1->addItems(*lines);
}

void FormQuick::Check17_Click(int index)
{
    const bool on = Check17[index]->isChecked();
    // Stored as "1" or "0"; open() reads it back as an integer, non-zero meaning checked.
    m_s.settings.write(kSection, switchKey(index), on ? QStringLiteral("1") : QStringLiteral("0"));
    if (index == kAutoRefresh)
        setAutoRefresh(on);
    LoadUserData();
}

void FormQuick::Command3_Click()
{
    if (!m_openReports)
        return;
    // Hiding stops the refresh timer. The window stays hidden after the opener returns, until
    // open() runs again.
    Command3->setEnabled(false);
    hide();
    m_openReports();
    Command3->setEnabled(true);
}

void FormQuick::discard()
{
    // Unlike close, this does not call m_onClosed.
    hide();
    List1->clear();
}

void FormQuick::hideEvent(QHideEvent* event)
{
    // A hidden list is read by nobody: no refreshes, and no error boxes from them.
    TimerData->stop();
    QWidget::hideEvent(event);
}

void FormQuick::closeEvent(QCloseEvent* event)
{
    // Hidden, not destroyed: the main menu opens it again.
    event->ignore();
    // hide() runs hideEvent, which stops the timer; m_onClosed is called only when set.
    hide();
    if (m_onClosed)
        m_onClosed();
}
