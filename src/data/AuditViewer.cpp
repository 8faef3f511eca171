/*
 * A window that shows audit entries and record corrections for a chosen range of days, together
 * with chain verdicts and a full record check. open restores the last range from the settings and
 * shows the window. Show saves the range, lists the audit entries, then fills the corrections tab
 * and the chain line. Verify runs RecordCheck into its own tab, and Delete asks first, then clears
 * the audit log. The viewer is built once: closing only hides it, and an optional show hook and
 * close callback let the caller place it and follow it.
 */
#include "data/AuditViewer.h"

#include "core/AdminSession.h"
#include "core/Clock.h"
#include "core/DateBox.h"
#include "core/DateText.h"
#include "core/Help.h"
#include "core/Product.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "core/WindowLinks.h"
#include "data/CorrectionsLog.h"
#include "data/Database.h"
#include "data/LogChain.h"
#include "data/RecordCheck.h"
#include "data/UserIds.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

namespace {
// The settings section that keeps the last shown range under Text1 and Text2.
const QString kSection = QStringLiteral("OptionsCheck");

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}
}  // namespace

AuditViewer::AuditViewer(Services& services, Notifier& notifier, QWidget* parent)
    : QWidget(parent, Qt::Window), m_s(services), m_notifier(notifier), m_log(services.db, services.options, services.clock)
{
    setObjectName(QStringLiteral("FormCheckit"));
    setWindowTitle(Product::windowTitle(QStringLiteral("Audit Log")));
    // Days are picked in date boxes with a calendar; "All dates" shows every record.
    m_allDates = new QCheckBox(QStringLiteral("All dates"), this);
    m_allDates->setObjectName(QStringLiteral("CheckAllDates"));
    m_from = DateBox::make(this, "Text1");
    m_to = DateBox::make(this, "Text2");
    m_entries = new QListWidget(this);
    m_entries->setObjectName(QStringLiteral("List1"));
    m_changes = new QListWidget(this);
    m_changes->setObjectName(QStringLiteral("ListChanges"));
    TabPages = new QTabWidget(this);
    TabPages->setObjectName(QStringLiteral("TabPages"));
    TabPages->addTab(m_entries, QStringLiteral("Audit Log"));
    TabPages->addTab(m_changes, QStringLiteral("Record Changes"));
    m_verification = new QListWidget(this);
    m_verification->setObjectName(QStringLiteral("ListVerify"));
    // A finding names both values of a record: long lines wrap rather than scroll.
    m_verification->setWordWrap(true);
    m_verification->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TabPages->addTab(m_verification, QStringLiteral("Verify Records"));
    m_chains = new QLabel(this);
    m_chains->setObjectName(QStringLiteral("LabelChains"));
    m_chains->setWordWrap(true);
    m_run = button(this, "Command1", QStringLiteral("Show"));
    m_close = button(this, "Command2", QStringLiteral("Close"));
    m_deleteAll = button(this, "Command3", QStringLiteral("Delete All Audit Records"));
    m_help = button(this, "Command4", QStringLiteral("Help"));
    m_verify = button(this, "CommandVerify", QStringLiteral("Verify Records"));

    auto* grid = new QGridLayout(this);
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("From:"), this));
    dates->addWidget(m_from);
    dates->addWidget(new QLabel(QStringLiteral("To:"), this));
    dates->addWidget(m_to);
    dates->addWidget(m_allDates);
    dates->addStretch(1);
    grid->addLayout(dates, 0, 0, 1, 2);
    grid->addWidget(m_run, 0, 2);
    grid->addWidget(m_help, 1, 2);
    grid->addWidget(m_chains, 2, 0, 1, 3);
    grid->addWidget(TabPages, 3, 0, 1, 3);
    grid->addWidget(m_deleteAll, 4, 0);
    grid->addWidget(m_verify, 4, 1);
    grid->addWidget(m_close, 4, 2);

    // Disabled boxes show that their days are ignored; onRun reads them only while All dates is
    // off.
    connect(m_allDates, &QCheckBox::toggled, this, [this](bool all) {
        m_from->setEnabled(!all);
        m_to->setEnabled(!all);
    });
    connect(m_run, &QPushButton::clicked, this, &AuditViewer::onRun);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_deleteAll, &QPushButton::clicked, this, &AuditViewer::onDeleteAll);
    connect(m_verify, &QPushButton::clicked, this, &AuditViewer::onVerify);
    // Enter in a date box shows the range; Escape closes, as in a dialog.
    for (QDateEdit* box : {m_from, m_to})
        box->installEventFilter(this);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    connect(m_help, &QPushButton::clicked, this, [this] { m_s.help.show(HelpTopic::AuditLog, this); });
}

QSize AuditViewer::sizeHint() const
{
    // Wide enough for a finding's two values on two lines, in the window's own font; ScreenFit keeps it
    // inside a small screen.
    const QFontMetrics metrics = fontMetrics();
    return QWidget::sizeHint().expandedTo(QSize(metrics.averageCharWidth() * 110, metrics.height() * 30));
}

bool AuditViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The filter is installed only on the two date boxes, so this cast holds;
            // interpretText commits a half-typed date before Show reads it.
            static_cast<QAbstractSpinBox*>(watched)->interpretText();
            m_run->click();
            // Returning true keeps the Enter from reaching the date box.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AuditViewer::open()
{
    // The days last shown, kept as dates ("12/26/2007"); none kept, or the format once kept as text,
    // means every record. A new range offers the last 30 days.
    const QDate today = m_s.clock.now().date();
    // parseDate gives nullopt for an empty or unreadable value, which is also what onRun stores
    // for All dates.
    const auto from = DateText::parseDate(m_s.settings.read(kSection, QStringLiteral("Text1")));
    const auto to = DateText::parseDate(m_s.settings.read(kSection, QStringLiteral("Text2")));
    m_from->setDate(from.value_or(today.addDays(-30)));
    m_to->setDate(to.value_or(today));
    // Only a missing From day selects All dates; a missing To day just offers today.
    m_allDates->setChecked(!from);
    // Emitted by hand because setChecked signals only on a change, and the boxes must match the
    // state even when it did not change.
    emit m_allDates->toggled(m_allDates->isChecked());
    for (QDateEdit* box : {m_from, m_to})
        DateBox::markToday(box, today);
    // When a show hook is set, it places and shows the window instead of show, raise and activate.
    if (m_show) {
        m_show(this);
        return;
    }
    show();
    raise();
    activateWindow();
}

void AuditViewer::onRun()
{
    AuditRange range;
    if (!m_allDates->isChecked()) {
        // Checked before saving, so a reversed range is neither stored nor queried.
        if (m_from->date() > m_to->date()) {
            m_notifier.notifyUser(
                QStringLiteral("The range starts after it ends. Pick a From day on or before the To day."));
            return;
        }
        range.first = m_from->date();
        range.last = m_to->date();
    }
    // Kept as DateText writes and reads dates, as the boxes held them before.
    m_s.settings.write(kSection, QStringLiteral("Text1"), range.first ? DateText::shortDate(*range.first) : QString());
    m_s.settings.write(kSection, QStringLiteral("Text2"), range.last ? DateText::shortDate(*range.last) : QString());
    // Show stays disabled during the read, because processEvents below could otherwise let a
    // second click start another run.
    m_run->setEnabled(false);
    m_entries->clear();
    const auto records = m_log.list(range.first, range.last);
    // A failed read only reports the error; the corrections tab and the chain verdicts are still
    // refreshed below.
    if (!records) {
        m_notifier.notifyUser(m_s.db.lastError());
    } else if (records->isEmpty()) {
        m_entries->addItem(range.first ? QStringLiteral("No audit records in this date range.")
                                       : QStringLiteral("The audit log holds no records."));
    } else {
        int shown = 0;
        for (const AuditLog::Record& r : *records) {
            m_entries->addItem(r.text + QStringLiteral(" at ") + DateText::general(r.when));
            // Events are processed every 2000 lines so the window keeps painting during a long
            // list.
            if (++shown % 2000 == 0)
                QCoreApplication::processEvents();
        }
    }
    fillChanges(range);
    showChains();
    m_run->setEnabled(true);
}

void AuditViewer::showChains()
{
    QStringList verdicts;
    // Both chains are always walked in full, whatever range is shown; a failed walk shows the
    // database error in its place.
    for (const LogChain::Log* log : {&LogChain::auditLog(), &LogChain::correctionsLog()}) {
        const auto walk = LogChain::walk(m_s.db, *log, {});
        verdicts << (walk ? LogChain::verdict(*log, *walk) : m_s.db.lastError());
    }
    m_chains->setText(verdicts.join(QLatin1Char('\n')));
}

void AuditViewer::onVerify()
{
    // A long read: the window shows its finished state before it.
    for (QPushButton* b : {m_verify, m_run, m_deleteAll})
        b->setEnabled(false);
    m_verification->clear();
    TabPages->setCurrentWidget(m_verification);
    // The buttons stay off and the wait cursor shows while RecordCheck::run holds the event loop.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto report = RecordCheck::run(m_s.db);
    // The cursor and buttons are restored before the result is checked, so a failure does not
    // leave them locked.
    QGuiApplication::restoreOverrideCursor();
    for (QPushButton* b : {m_verify, m_run, m_deleteAll})
        b->setEnabled(true);
    if (!report) {
        m_notifier.notifyUser(m_s.db.lastError());
        return;
    }
    m_verification->addItems(report->lines);
    // The summary goes above the findings: one sentence when nothing is wrong, otherwise a count,
    // such as "3 problems found: ...".
    m_verification->insertItem(0, report->problems == 0
                                      ? QStringLiteral("Every record and log entry is as the program wrote it.")
                                      : (report->problems == 1 ? QStringLiteral("1 problem found")
                                                               : QStringLiteral("%1 problems found").arg(report->problems))
                                            + QStringLiteral(": the records or logs were changed outside the program."));
}

void AuditViewer::fillChanges(const AuditRange& range)
{
    m_changes->clear();
    const CorrectionsLog log(m_s.db);
    const auto changes = log.list(range.first, range.last);
    // Names are read only when the changes were; if either read fails, the error is reported and
    // the tab stays empty.
    const auto names = changes ? log.employeeNames() : std::nullopt;
    if (!changes || !names) {
        m_notifier.notifyUser(m_s.db.lastError());
        return;
    }
    int shown = 0;
    for (const CorrectionsLog::Entry& e : *changes) {
        m_changes->addItem(CorrectionsLog::describe(e, names->value(UserIds::key(e.userId))));
        if (++shown % 2000 == 0)
            QCoreApplication::processEvents();
    }
}

void AuditViewer::onDeleteAll()
{
    // The count is read first so the question can say how many entries go; a failed count asks
    // nothing.
    const auto count = m_log.count();
    if (!count) {
        m_notifier.notifyUser(m_s.db.lastError());
        return;
    }
    // A hasty Enter keeps the records.
    if (!m_s.prompter.yesNoDefaultNo(Product::title(),
                                     QStringLiteral("Are you sure that you want to delete all %1 Audit Records? An "
                                                    "entry saying who deleted them takes their place.")
                                         .arg(QLocale().toString(*count))))
        return;
    // The entry that takes their place names the logged-in session's user ID.
    if (!m_log.clear(m_s.session.userId)) {
        m_notifier.notifyUser(m_s.db.lastError());
        return;
    }
    // Only the audit tab is emptied; the entry that clear added appears at the next Show.
    m_entries->clear();
    showChains();
}

void AuditViewer::closeEvent(QCloseEvent* event)
{
    // Created once: closing only hides the viewer.
    event->ignore();
    hide();
    if (m_onClosed)
        m_onClosed();
}
