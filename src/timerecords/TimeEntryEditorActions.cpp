/*
 * Handles the Time Edit window's actions: choosing an employee, listing and selecting records,
 * inserting worked, vacation and sick records, updating, deleting and removing old ones. Selection
 * lives in two members. m_userId comes from the clicked employee's hidden key, and m_recordId from
 * the clicked record's. The insert paths need only the employee, while Update and Delete need the
 * record. Each write goes through TimeEntry's checks and a fresh ClockRecords, passed the clock's
 * current time. The record list is then reloaded from the database, making the selected record
 * current again when it is still listed.
 */
#include "timerecords/TimeEntryEditor.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Help.h"
#include "core/Options.h"
#include "core/Product.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/WindowLinks.h"
#include "data/Database.h"
#include "timerecords/LocalTime.h"
#include "timerecords/PunchReviewPanel.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// The hidden keys of the list entries.
constexpr int kKeyRole = Qt::UserRole;
// Column 0 carries the record's id and its texts as listed, so clicking a row refills the boxes
// without reading the database.
constexpr int kDateRole = Qt::UserRole + 1;
constexpr int kInRole = Qt::UserRole + 2;
constexpr int kOutRole = Qt::UserRole + 3;
const QString kSelectToUpdate = QStringLiteral("Select the record you want to change in the list, then press Update Hours.");

// Stored kinds are shown as words. An empty kind, meaning worked hours, stays empty, and any other
// stored text shows as stored.
QString kindText(const QString& kind)
{
    if (kind == TimeEntry::vacation())
        return QStringLiteral("Vacation");
    if (kind == TimeEntry::sick())
        return QStringLiteral("Sick");
    return kind;
}

}  // namespace

void TimeEntryEditor::reportFailure(const QString& error)
{
    m_notifier.notifyUser(error);
}

void TimeEntryEditor::trimBoxes()
{
    // Trimmed in the boxes themselves, so the user sees the text that was checked.
    for (QLineEdit* b : {m_clockedIn, m_clockedOut})
        b->setText(b->text().trimmed());
}

QString TimeEntryEditor::workDate() const
{
    return DateText::shortDate(m_date->date());
}

void TimeEntryEditor::clearBoxes()
{
    // The work date stays: the next record is often of the same day.
    for (QLineEdit* b : {m_clockedIn, m_clockedOut})
        b->clear();
}

void TimeEntryEditor::loadEmployees()
{
    m_employees->clear();
    // Each employee becomes an entry with its stored user id as the hidden key. A failure is
    // reported after the loop, and whatever entries were added stay listed.
    const bool ok = records().forEachEmployee([this](const ClockRecords::Employee& e) {
        auto* item = new QListWidgetItem(e.entryText(), m_employees);
        item->setData(kKeyRole, e.userId);
    });
    if (!ok)
        reportFailure(m_s.db.lastError());
}

void TimeEntryEditor::openOn(const QString& userId)
{
    open();
    int found = -1;
    // Finds the first entry whose hidden key matches, and stops there.
    for (int row = 0; row < m_employees->count() && found < 0; ++row)
        if (m_employees->item(row)->data(kKeyRole).toString() == userId)
            found = row;
    if (found < 0) {
        // A deleted employee's records (payroll names them): listed here too, so that an open one can be
        // closed and the pay period with it.
        auto* item = new QListWidgetItem(QStringLiteral("Deleted employee (%1)").arg(userId), m_employees);
        item->setData(kKeyRole, userId);
        found = m_employees->row(item);
    }
    // setCurrentRow does not emit itemClicked, so the click handler is called directly to list the
    // records and load the review panel.
    m_employees->setCurrentRow(found);
    onEmployeeClicked();
}

void TimeEntryEditor::onEmployeeClicked()
{
    m_records->clear();
    const QListWidgetItem* item = m_employees->currentItem();
    // With no current item, the label, the user id and therefore the record list all end up empty.
    m_employee->setText(item ? item->text() : QString());
    m_userId = item ? item->data(kKeyRole).toString() : QString();
    // A record of the previous employee must not stay the target of Update or Delete.
    m_recordId.reset();
    refreshRecords();
    m_review->load(m_userId);
}

void TimeEntryEditor::refreshRecords()
{
    m_records->clear();
    if (m_userId.isEmpty())
        return;
    // Added to the list all at once: one by one, each would lay the columns out again.
    QList<QTreeWidgetItem*> items;
    QTreeWidgetItem* current = nullptr;
    QFont italic = m_records->font();
    italic.setItalic(true);
    const bool ok = records().forEachRecord(m_userId, [&](const ClockRecords::Record& r) {
        auto* item = new QTreeWidgetItem({r.workDate, r.clockedIn, r.clockedOut, r.hours, kindText(r.kind)});
        // Column 3 is Hours, right-aligned so the numbers line up.
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
        item->setData(0, kKeyRole, r.id);
        item->setData(0, kDateRole, r.workDate);
        item->setData(0, kInRole, r.clockedIn);
        item->setData(0, kOutRole, r.clockedOut);
        if (!r.kind.isEmpty()) {
            // Days off stand out from worked records.
            for (int column = 0; column < m_records->columnCount(); ++column)
                item->setFont(column, italic);
        }
        // m_recordId survives the reload, so after an update the edited row is made current again.
        // Delete resets it first, so nothing is reselected.
        if (m_recordId && *m_recordId == r.id)
            current = item;
    });
    // The tree takes ownership of the items.
    m_records->addTopLevelItems(items);
    if (current)
        m_records->setCurrentItem(current);
    // Reported after the list is filled, so any records read before the failure still show.
    if (!ok)
        reportFailure(m_s.db.lastError());
}

void TimeEntryEditor::onRecordClicked()
{
    const QTreeWidgetItem* item = m_records->currentItem();
    if (!item)
        return;
    // A stored date that does not parse leaves the date box as it was.
    if (const auto day = DateText::parseDate(item->data(0, kDateRole).toString()))
        m_date->setDate(*day);
    m_clockedIn->setText(item->data(0, kInRole).toString());
    m_clockedOut->setText(item->data(0, kOutRole).toString());
    // The id was stored as r.id under kKeyRole and is read back as a 64-bit integer.
    m_recordId = item->data(0, kKeyRole).toLongLong();
}

void TimeEntryEditor::onInsertHours()
{
    trimBoxes();
    // An empty kind marks worked hours.
    insertChecked(TimeEntry::validate(workDate(), m_clockedIn->text(), m_clockedOut->text()), QString());
}

void TimeEntryEditor::insertPeriod(const QString& kind)
{
    trimBoxes();
    insertChecked(TimeEntry::validatePeriod(workDate(), m_clockedIn->text(), m_clockedOut->text()), kind);
}

void TimeEntryEditor::insertChecked(const TimeEntry::Checked& checked, const QString& kind)
{
    // The boxes are checked before the employee, so a bad box is reported even when no employee is
    // chosen.
    if (!checked.entry) {
        m_notifier.notifyUser(checked.error);
        return;
    }
    if (m_userId.isEmpty()) {
        m_notifier.notifyUser(QStringLiteral("Choose an employee in the list first, then try again."));
        return;
    }
    ClockRecords clock = records();
    if (!clock.insert(m_userId, *checked.entry, kind, m_s.clock.now())) {
        reportFailure(clock.lastError());
        return;
    }
    // Finished before the message: a second tap meanwhile finds empty boxes, not the same record again.
    refreshRecords();
    clearBoxes();
    m_notifier.notifyUser(QStringLiteral("The record was added."));
}

void TimeEntryEditor::onUpdate()
{
    const QTreeWidgetItem* current = m_records->currentItem();
    // Both conditions are required, since the tree can keep a current item that the user has
    // deselected.
    if (!current || !current->isSelected()) {
        m_notifier.notifyUser(kSelectToUpdate);
        return;
    }
    trimBoxes();
    const auto checked = TimeEntry::validate(workDate(), m_clockedIn->text(), m_clockedOut->text());
    if (!checked.entry) {
        m_notifier.notifyUser(checked.error);
        return;
    }
    // Checked after validation, so an error in a box is reported first.
    if (!m_recordId) {
        m_notifier.notifyUser(kSelectToUpdate);
        return;
    }
    ClockRecords clock = records();
    const bool ok = clock.update(*m_recordId, *checked.entry, m_s.clock.now());
    // Reloaded whether or not the write succeeded, so the list shows what the database holds.
    refreshRecords();
    if (!ok)
        reportFailure(clock.lastError());
}

void TimeEntryEditor::onDelete()
{
    trimBoxes();
    if (!m_recordId) {
        m_notifier.notifyUser(QStringLiteral("Select the record you want to delete in the list, then press Delete."));
        return;
    }
    // Taken before asking: a second tap while the question shows has no row to delete.
    const qint64 id = *m_recordId;
    m_recordId.reset();
    // No is the default. Answering no leaves ok true, removes nothing, and still reloads the list.
    const bool yes =
        m_s.prompter.yesNoDefaultNo(Product::title(), QStringLiteral("Are you sure you would like to Delete this Entry?"));
    ClockRecords clock = records();
    const bool ok = !yes || clock.remove(id, m_s.clock.now());
    refreshRecords();
    if (!ok)
        reportFailure(clock.lastError());
}

void TimeEntryEditor::onHelp()
{
    m_s.help.show(HelpTopic::TimeEdit, this);
}

void TimeEntryEditor::onRemoveOld()
{
    const int years = m_s.options.keptYears();
    const QDate kept = ClockRecords::keptFrom(m_s.clock.now().date(), years);
    const QDate before = m_removeBefore->date();
    // A cut-off equal to the kept day passes, and only a later one is refused. The confirmation
    // states that records dated before the cut-off are removed.
    if (before > kept) {
        m_notifier.notifyUser(ClockRecords::keptRefusal(kept, years));
        return;
    }
    const QString cutOff = DateText::shortDate(before);
    // Two confirmations in a row, both defaulting to no; either no stops here with nothing
    // removed.
    if (!m_s.prompter.yesNoDefaultNo(Product::title(),
                                     QStringLiteral("This removes every employee's clock records, vacation and sick "
                                                    "days dated before %1 from the database. Records are kept for %2 "
                                                    "years.")
                                             .arg(cutOff)
                                             .arg(years)
                                         + kCrLf + QStringLiteral("Would you like to delete the old records now?")))
        return;
    if (!m_s.prompter.yesNoDefaultNo(Product::title(),
                                     QStringLiteral("Deleting the old records can not be undone!") + kCrLf + kCrLf
                                         + QStringLiteral("Are you sure that you want to delete the records dated "
                                                          "before %1?")
                                               .arg(cutOff)))
        return;
    ClockRecords clock = records();
    // Success is judged only by purge returning a value; what the value holds is not used here.
    const bool ok = clock.purge(before, m_s.clock.now()).has_value();
    refreshRecords();
    // Handles pending events, such as the repaint of the reloaded list, before the outcome is
    // reported.
    QCoreApplication::processEvents();
    if (!ok) {
        reportFailure(clock.lastError());
        return;
    }
    m_notifier.notifyUser(QStringLiteral("The old records were deleted."));
}
