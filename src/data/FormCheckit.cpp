/*
 * The Audit Log window: two date boxes, saved to the settings on each change and restored by open,
 * give a range whose audit records and time entry corrections fill two tabs. Run It parses the
 * range, lists the records from AuditLog, then the corrections from CorrectionsLog with each
 * employee's name found by user key. Database failures are shown through the notifier with the
 * last database error. Closing only hides the window, so its contents and callbacks last between
 * uses.
 */
#include "data/FormCheckit.h"

#include "core/DateText.h"
#include "core/Help.h"
#include "core/Product.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "core/WindowLinks.h"
#include "data/CorrectionsLog.h"
#include "data/Database.h"
#include "data/UserIds.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace {
// The settings section holding both date boxes.
const QString kSection = QStringLiteral("OptionsCheck");

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}
}  // namespace

FormCheckit::FormCheckit(Services& services, Notifier& notifier, QWidget* parent)
    : QWidget(parent, Qt::Window), m_s(services), m_notifier(notifier), m_log(services.db, services.options, services.clock)
{
    setObjectName(QStringLiteral("FormCheckit"));
    setWindowTitle(Product::windowTitle(QStringLiteral("Audit Log")));
    // Both boxes start with the placeholder text, which Run It treats as empty.
    Text1 = new QLineEdit(AuditRange::placeholder(), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(AuditRange::placeholder(), this);
    Text2->setObjectName(QStringLiteral("Text2"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    ListChanges = new QListWidget(this);
    ListChanges->setObjectName(QStringLiteral("ListChanges"));
    TabPages = new QTabWidget(this);
    TabPages->setObjectName(QStringLiteral("TabPages"));
    TabPages->addTab(List1, QStringLiteral("Audit Log"));
    TabPages->addTab(ListChanges, QStringLiteral("Record Changes"));
    Command1 = button(this, "Command1", QStringLiteral("Run It"));
    Command2 = button(this, "Command2", QStringLiteral("Close"));
    Command3 = button(this, "Command3", QStringLiteral("Delete All Audit Records"));
    Command4 = button(this, "Command4", QStringLiteral("Help"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Date Range 1:"), this), 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Date Range 2:"), this), 1, 0);
    grid->addWidget(Text2, 1, 1);
    grid->addWidget(Command1, 0, 2);
    grid->addWidget(Command4, 1, 2);
    grid->addWidget(TabPages, 2, 0, 1, 3);
    grid->addWidget(Command3, 3, 0, 1, 2);
    grid->addWidget(Command2, 3, 2);

    // Each change is written at once; open blocks these signals, so restoring the boxes writes
    // nothing back.
    connect(Text1, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_s.settings.write(kSection, QStringLiteral("Text1"), t); });
    connect(Text2, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_s.settings.write(kSection, QStringLiteral("Text2"), t); });
    connect(Command1, &QPushButton::clicked, this, &FormCheckit::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(Command3, &QPushButton::clicked, this, &FormCheckit::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, [this] { m_s.help.show(HelpTopic::AuditLog, this); });
}

void FormCheckit::open()
{
    // A missing key leaves the box as it is.
    for (auto [box, key] : {std::pair{Text1, "Text1"}, std::pair{Text2, "Text2"}}) {
        // The box's current text is the default, so a missing key keeps it.
        const QString saved = m_s.settings.read(kSection, QLatin1String(key), box->text());
        const QSignalBlocker quiet(box);
        box->setText(saved);
    }
    // A set m_show takes the place of show, raise and activate.
    if (m_show) {
        m_show(this);
        return;
    }
    show();
    raise();
    activateWindow();
}

void FormCheckit::Command1_Click()
{
    // The placeholder is cleared before parsing so that it counts as an empty box.
    if (Text1->text() == AuditRange::placeholder())
        Text1->clear();
    if (Text2->text() == AuditRange::placeholder())
        Text2->clear();
    const AuditRange range = AuditRange::parse(Text1->text(), Text2->text());
    // A range error stops the run before either list is cleared.
    if (!range.error.isEmpty()) {
        m_notifier.notifyUser(range.error);
        return;
    }
    // Disabled for the run, as processEvents below could otherwise deliver a second click and
    // start a run inside this one.
    Command1->setEnabled(false);
    List1->clear();
    const auto records = m_log.list(range.first, range.last);
    // A failed query reports the database error, yet the changes tab is still filled.
    if (!records) {
        m_notifier.notifyUser(m_s.db.lastError());
    } else {
        int shown = 0;
        for (const AuditLog::Record& r : *records) {
            List1->addItem(r.text + QStringLiteral(" at ") + DateText::general(r.when));
            // Pending events are handled every 2000 rows to keep the window painted: 5000 records
            // yield twice, after 2000 and 4000.
            if (++shown % 2000 == 0)
                QCoreApplication::processEvents();
        }
    }
    // Runs whether or not the audit records could be read.
    fillChanges(range);
    Command1->setEnabled(true);
}

void FormCheckit::fillChanges(const AuditRange& range)
{
    ListChanges->clear();
    const CorrectionsLog log(m_s.db);
    const auto changes = log.list(range.first, range.last);
    // Names are fetched only when the changes query succeeded; either failure reports the last
    // database error and leaves the tab empty.
    const auto names = changes ? log.employeeNames() : std::nullopt;
    if (!changes || !names) {
        m_notifier.notifyUser(m_s.db.lastError());
        return;
    }
    int shown = 0;
    for (const CorrectionsLog::Entry& e : *changes) {
        // Names are looked up by UserIds::key of the entry's user ID; an unknown key gives an
        // empty name.
        ListChanges->addItem(CorrectionsLog::describe(e, names->value(UserIds::key(e.userId))));
        if (++shown % 2000 == 0)
            QCoreApplication::processEvents();
    }
}

void FormCheckit::Command3_Click()
{
    // Nothing is deleted unless the answer is Yes; the lists are not refreshed afterwards.
    if (!m_s.prompter.yesNo(Product::title(),
                            QStringLiteral("Are you sure that you want to delete all of the Audit Records?")))
        return;
    if (!m_log.deleteAll())
        m_notifier.notifyUser(m_s.db.lastError());
}

void FormCheckit::closeEvent(QCloseEvent* event)
{
    // Created once: closing only hides the viewer.
    event->ignore();
    // Ignoring the event keeps the widget alive; hidden first, then m_onClosed runs.
    hide();
    if (m_onClosed)
        m_onClosed();
}
