/*
 * Shows payroll by pay period and runs its actions. listPeriods reads the stored rules, the
 * earliest record and the closed periods to fill the period box. showSheet then computes the
 * chosen period, its closed state and its notices, and fillTable lays them out with a totals row.
 * m_periods runs parallel to the box's items and m_noticeUsers to the notice rows, so an index in
 * one picks the matching entry in the other. Closing, reopening, exporting and changing rules all
 * end by reading the sheet again, and closing the window only hides it.
 */
#include "payroll/PayrollWindow.h"

#include "core/AdminSession.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Product.h"
#include "core/Services.h"
#include "core/WindowLinks.h"
#include "data/ClosedPeriods.h"
#include "data/Database.h"
#include "payroll/PayrollFiles.h"
#include "payroll/PayRulesDialog.h"
#include "payroll/PeriodClose.h"
#include "ui/Busy.h"
#include "ui/DesktopFileChooser.h"
#include "ui/ScreenFit.h"
#include "ui/WindowKeys.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
template <typename W>
W* named(W* w, const char* name)
{
    // Sets the object name and returns the widget, so it can be made, named and stored in one
    // line.
    w->setObjectName(QLatin1String(name));
    return w;
}

// fillTable writes by index: columns 3 to 7 hold the minutes, 8 and 9 the rates, 10 the gross and
// 11 the figures at close.
const QStringList kColumns{QStringLiteral("User ID"),     QStringLiteral("Last Name"),  QStringLiteral("First Name"),
                           QStringLiteral("Regular"),     QStringLiteral("Overtime"),   QStringLiteral("Double Time"),
                           QStringLiteral("Vacation"),    QStringLiteral("Sick"),       QStringLiteral("Hourly Rate"),
                           QStringLiteral("Overtime Rate"), QStringLiteral("Gross Pay"), QStringLiteral("At Close")};

QString closedText(const PeriodClose::Figures& f)
{
    // A blank gross at close shows as "?".
    return Payroll::hoursText(f.minutes.worked()) + QStringLiteral(", ") + (f.gross.isEmpty() ? QStringLiteral("?") : f.gross);
}
}  // namespace

PayrollWindow::PayrollWindow(Services& services, Notifier& notifier, QWidget* parent)
    : QWidget(parent, Qt::Window), m_s(services), m_notifier(notifier), m_rules(new PayRulesDialog(services, notifier, this))
{
    setObjectName(QStringLiteral("FormPayroll"));
    setWindowTitle(Product::windowTitle(QStringLiteral("Payroll")));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Pay period:"), this));
    m_period = named(new QComboBox(this), "ComboPeriod");
    top->addWidget(m_period);
    m_state = named(new QLabel(this), "LabelState");
    m_state->setTextFormat(Qt::PlainText);
    top->addWidget(m_state, 1);

    m_notices = named(new QListWidget(this), "ListNotices");
    // The list is about six text lines high, so the table keeps most of the room.
    m_notices->setMaximumHeight(fontMetrics().height() * 6);
    m_editRecords = named(new QPushButton(QStringLiteral("Open in Time Edit"), this), "CommandEditRecords");
    auto* notices = new QHBoxLayout;
    notices->addWidget(m_notices, 1);
    notices->addWidget(m_editRecords, 0, Qt::AlignTop);

    TableEmployees = named(new QTableWidget(0, int(kColumns.size()), this), "TableEmployees");
    TableEmployees->setHorizontalHeaderLabels(kColumns);
    TableEmployees->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TableEmployees->setSelectionBehavior(QAbstractItemView::SelectRows);
    TableEmployees->verticalHeader()->hide();

    m_closePeriod = named(new QPushButton(QStringLiteral("Close Pay Period"), this), "CommandClose");
    m_reopen = named(new QPushButton(QStringLiteral("Reopen"), this), "CommandReopen");
    m_export = named(new QPushButton(QStringLiteral("Export Payroll"), this), "CommandExport");
    m_payRules = named(new QPushButton(QStringLiteral("Pay Rules"), this), "CommandRules");
    m_mainMenu = named(new QPushButton(QStringLiteral("Main Menu"), this), "CommandMainMenu");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_closePeriod, m_reopen, m_export, m_payRules})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_mainMenu);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(notices);
    layout->addWidget(TableEmployees, 1);
    layout->addLayout(buttons);

    // activated fires only on a user's choice, so refilling the box does not recompute the sheet
    // by itself.
    connect(m_period, &QComboBox::activated, this, &PayrollWindow::onPeriodChosen);
    connect(m_closePeriod, &QPushButton::clicked, this, &PayrollWindow::onClosePeriod);
    connect(m_reopen, &QPushButton::clicked, this, &PayrollWindow::onReopen);
    connect(m_export, &QPushButton::clicked, this, &PayrollWindow::onExport);
    connect(m_payRules, &QPushButton::clicked, this, &PayrollWindow::onRules);
    connect(m_editRecords, &QPushButton::clicked, this, &PayrollWindow::onEditRecords);
    // Main Menu goes through close, so closeEvent hides the window rather than destroying it.
    connect(m_mainMenu, &QPushButton::clicked, this, &QWidget::close);
    WindowKeys::escapeCloses(this);
}

void PayrollWindow::open()
{
    // Nothing is listed unless the database opens.
    if (!m_s.db.ensureOpen(m_s.connection)) {
        m_notifier.notifyUser(m_s.db.lastError());
        return;
    }
    listPeriods();
    ScreenFit::showFitted(this);
}

void PayrollWindow::discard()
{
    hide();
    discardSheet();
}

void PayrollWindow::listPeriods()
{
    // Each read runs only if the one before it succeeded, so a failure anywhere leaves closed
    // empty and lands in the branch below.
    const auto rules = PayRulesStore(m_s.db).loadForPay();
    const auto earliest = rules ? PayrollQuery(m_s.db).earliestRecord() : std::nullopt;
    const auto closed = earliest ? ClosedPeriods::all(m_s.db) : std::nullopt;
    if (!closed) {
        // Nothing is computed from rules that cannot be used; Pay Rules stays open to correct them.
        const QString error = m_s.db.lastError();
        // Clearing disables Close, Reopen, Export and Open in Time Edit, but not Pay Rules.
        discardSheet();
        m_notifier.notifyUser(error);
        return;
    }
    // Kept so that later sheets and closes use the rules these periods were listed with.
    m_current = *rules;
    QList<PayPeriod> closedPeriods;
    for (const ClosedPeriods::Period& p : *closed)
        closedPeriods << PayPeriod{p.first, p.last};
    m_periods = PayPeriods::withClosed(PayPeriods::listed(*rules, m_s.clock.now().date(), *earliest), closedPeriods);
    // Signals are blocked while the box is rebuilt, and showSheet is then called once for the
    // first entry.
    const QSignalBlocker quiet(m_period);
    m_period->clear();
    for (qsizetype i = 0; i < m_periods.size(); ++i)
        m_period->addItem(m_periods[i].text() + (i == 0 ? QStringLiteral(" (current)") : QString()));
    m_period->setCurrentIndex(0);
    showSheet();
}

void PayrollWindow::discardSheet()
{
    m_sheet.reset();
    m_periods.clear();
    m_period->clear();
    TableEmployees->setRowCount(0);
    m_notices->clear();
    m_noticeUsers.clear();
    m_state->clear();
    for (QPushButton* b : {m_closePeriod, m_reopen, m_export, m_editRecords})
        b->setEnabled(false);
}

std::optional<PayPeriod> PayrollWindow::chosenPeriod() const
{
    const int i = m_period->currentIndex();
    // currentIndex is -1 when the box is empty.
    if (i < 0 || i >= m_periods.size())
        return std::nullopt;
    return m_periods[i];
}

void PayrollWindow::onPeriodChosen()
{
    showSheet();
}

void PayrollWindow::showSheet()
{
    const auto period = chosenPeriod();
    if (!period)
        return;
    m_sheet = PayrollQuery(m_s.db).run(m_current, *period);
    const auto closed = PeriodClose(m_s.db, {}).isClosed(*period);
    // On a failed read, the table, notices and buttons keep what they showed before.
    if (!m_sheet || !closed) {
        m_notifier.notifyUser(m_s.db.lastError());
        return;
    }
    m_state->setText(*closed ? QStringLiteral("Closed") : QStringLiteral("Open"));
    m_export->setEnabled(true);
    // Only an open period can be closed, and only a closed one can be reopened.
    m_closePeriod->setEnabled(!*closed);
    m_reopen->setEnabled(*closed);
    m_notices->clear();
    m_noticeUsers.clear();
    for (const PayrollSheet::Notice& n : m_sheet->notices()) {
        m_notices->addItem(n.text);
        // Row i of the notice list belongs to m_noticeUsers[i].
        m_noticeUsers << n.userId;
    }
    m_editRecords->setEnabled(m_notices->count() > 0);
    fillTable();
}

void PayrollWindow::fillTable()
{
    // m_sheet must be set here. When the figures at close cannot be read, the At Close column
    // stays blank.
    const auto atClose = PeriodClose(m_s.db, {}).figuresAtClose(m_sheet->period);
    // One extra row holds the totals.
    TableEmployees->setRowCount(int(m_sheet->employees.size()) + 1);
    const auto put = [this](int row, int column, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        // Numbers are right-aligned; the At Close column holds text and stays left-aligned.
        if (column >= 3 && column != 11)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        TableEmployees->setItem(row, column, item);
    };
    const auto minutes = [&put](int row, const PayMinutes& m) {
        const qint64 values[] = {m.regular, m.overtime, m.doubleTime, m.vacation, m.sick};
        for (int i = 0; i < 5; ++i)
            put(row, 3 + i, Payroll::hoursText(values[i]));
    };
    int row = 0;
    for (const EmployeePay& e : m_sheet->employees) {
        put(row, 0, e.employee.userId);
        put(row, 1, e.employee.lastName);
        put(row, 2, e.employee.firstName);
        minutes(row, e.minutes);
        put(row, 8, e.employee.hourlyRate);
        put(row, 9, e.employee.overtimeRate);
        put(row, 10, e.gross ? Payroll::moneyText(*e.gross) : QStringLiteral("?"));
        // A period changed after a reopen shows what was paid at its close beside what it is now.
        put(row, 11, atClose && atClose->contains(e.employee.userId) ? closedText(atClose->value(e.employee.userId)) : QString());
        ++row;
    }
    put(row, 0, QStringLiteral("Totals"));
    minutes(row, m_sheet->totals);
    // An incomplete total reads like "1234.50 + ?".
    put(row, 10, Payroll::moneyText(m_sheet->grossTotal) + (m_sheet->grossComplete ? QString() : QStringLiteral(" + ?")));
    TableEmployees->resizeColumnsToContents();
}

bool PayrollWindow::loggedIn()
{
    // Close and reopen are recorded under the session's user ID, so an empty ID stops them.
    if (!m_s.session.userId.isEmpty())
        return true;
    m_notifier.notifyUser(QStringLiteral("Please log in at the main menu as an administrator first."));
    return false;
}

void PayrollWindow::onClosePeriod()
{
    if (!loggedIn())
        return;
    PeriodClose::Result result = PeriodClose::Result::Failed;
    PayPeriod period;
    {
        // The guard lives only in this block, so it has ended before showSheet sets the buttons
        // again.
        const Busy busy({m_closePeriod, m_reopen});
        if (!m_sheet)
            return;
        // Closed with the figures as the records are inside the close, not as the window last read them.
        period = m_sheet->period;
        result = PeriodClose(m_s.db, m_s.session.userId).close(m_current, period, m_s.clock.now());
    }
    // The error is taken before showSheet runs its own queries on the same database.
    const QString error = m_s.db.lastError();
    showSheet();
    m_notifier.notifyUser(result == PeriodClose::Result::Closed
                              ? QStringLiteral("The pay period %1 is closed.").arg(period.text())
                              : error);
}

void PayrollWindow::onReopen()
{
    if (!m_sheet || !loggedIn())
        return;
    bool reopened = false;
    {
        const Busy busy({m_closePeriod, m_reopen});
        // The same pattern as closing: the guarded call comes first, and the error is captured
        // before the sheet is reread.
        reopened = PeriodClose(m_s.db, m_s.session.userId).reopen(m_sheet->period, m_s.clock.now());
    }
    const QString error = m_s.db.lastError();
    showSheet();
    // Success needs no message, because the state label shows Open again.
    if (!reopened)
        m_notifier.notifyUser(error);
}

void PayrollWindow::onExport()
{
    if (!m_sheet || !m_chooser)
        return;
    const Busy busy({m_export});
    // Suggests a file name built from the period's first and last ISO dates.
    const QString path = m_chooser->chooseFile(
        this, {QStringLiteral("Export Payroll"),
               QStringLiteral("payroll-%1-to-%2.csv")
                   .arg(m_sheet->period.first.toString(Qt::ISODate), m_sheet->period.last.toString(Qt::ISODate)),
               {QStringLiteral("CSV (*.csv)")}});
    const QString detail = PayrollFiles::detailPath(path);
    // An empty path means no file was chosen. Both files are confirmed before either is written.
    if (path.isEmpty() || !FileReplace::confirmed(m_s.prompter, {path, detail}))
        return;
    // The summary's last row carries these ends.
    const auto ends = PeriodClose(m_s.db, {}).chainEnds(m_sheet->period);
    if (!ends) {
        m_notifier.notifyUser(m_s.db.lastError());
        return;
    }
    QString error;
    // The detail is written only after the summary was written.
    if (!PayrollFiles::writeSummary(*m_sheet, *ends, path, &error)
        || !PayrollFiles::writeDetail(*m_sheet, detail, &error)) {
        m_notifier.notifyUser(error);
        return;
    }
    m_notifier.notifyUser(QStringLiteral("The payroll was written to %1 and its days to %2.").arg(path, detail));
}

void PayrollWindow::onRules()
{
    // load reports its own failure, so nothing more is said here.
    if (!m_rules->load())
        return;
    if (m_rules->exec() == QDialog::Accepted)
        listPeriods();
}

void PayrollWindow::onEditRecords()
{
    // With no notice selected, the first one is used.
    const int row = m_notices->currentRow() >= 0 ? m_notices->currentRow() : 0;
    // Returns when the list is empty or no handler is set.
    if (row >= m_noticeUsers.size() || !m_openTimeEntries)
        return;
    m_openTimeEntries(m_noticeUsers[row]);
}

void PayrollWindow::closeEvent(QCloseEvent* event)
{
    // Created once: closing only hides the window.
    event->ignore();
    hide();
    // m_onClosed, when set, is called on every close.
    if (m_onClosed)
        m_onClosed();
}
