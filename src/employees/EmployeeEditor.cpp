/*
 * A top-level window that lists, adds, updates and deletes employees. open() applies the
 * clear-after-add setting and shows the window, and once the database is open it resets the form,
 * which reloads the list. Picking an entry loads that row through m_store and shows it, and
 * m_editedId holds the employee being edited (0 for a new one). Saves and deletes go through
 * m_store with the session's user and the clock's time, then reload the list or reset the form.
 * Closing only hides the window and runs m_onClosed.
 */
#include "employees/EmployeeEditor.h"

#include "core/AdminSession.h"
#include "core/Clock.h"
#include "core/Product.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "core/WindowLinks.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "employees/EmployeeRules.h"
#include "ui/Busy.h"
#include "ui/ScreenFit.h"
#include "ui/WindowKeys.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {
// The clear-after-add check box is stored under this section and key in the settings store, as "1"
// or "0".
const QString kSection = QStringLiteral("reports");
const QString kClearAfterAdd = QStringLiteral("checkbox1");
}  // namespace

EmployeeEditor::EmployeeEditor(Services& services, Notifier& notifier, QWidget* parent)
    : QWidget(parent, Qt::Window), m_s(services), m_notifier(notifier), m_store(services.db)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(Product::windowTitle(QStringLiteral("Employees")));
    buildControls();
    buildLayout();
    connectControls();
}

void EmployeeEditor::connectControls()
{
    // An emptied list reports row -1; only a real row loads an employee.
    connect(m_employees, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            onEmployeeClicked();
    });
    connect(m_addUser, &QPushButton::clicked, this, &EmployeeEditor::onAddUser);
    connect(m_clearForm, &QPushButton::clicked, this, &EmployeeEditor::onClearForm);
    connect(m_deleteUser, &QPushButton::clicked, this, &EmployeeEditor::onDeleteUser);
    connect(m_autoFill, &QPushButton::clicked, this, &EmployeeEditor::onAutoFill);
    connect(m_mainMenu, &QPushButton::clicked, this, &EmployeeEditor::onMainMenu);
    // Enter saves the form; Escape leaves as Main Menu does.
    WindowKeys::enterPresses(this, m_addUser);
    WindowKeys::escapeCloses(this);
    // A failed write only shows the settings store's error; the box stays as clicked for this
    // session.
    connect(m_clearAfterAdd, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_s.settings.write(kSection, kClearAfterAdd, on ? QStringLiteral("1") : QStringLiteral("0")))
            m_notifier.notifyUser(m_s.settings.lastError());
    });
    // A non-empty photo folder is given a trailing separator by EmployeeRules; an empty one is
    // left alone.
    connect(m_photoLocation, &QLineEdit::editingFinished, this, [this] {
        if (!m_photoLocation->text().trimmed().isEmpty())
            m_photoLocation->setText(EmployeeRules::folderWithSeparator(m_photoLocation->text()));
    });
}

void EmployeeEditor::open()
{
    // The box's signals are blocked while the stored state is applied, so that applying it is not
    // treated as a click.
    const QSignalBlocker quiet(m_clearAfterAdd);
    m_clearAfterAdd->setChecked(m_s.settings.readInt(kSection, kClearAfterAdd, 0) == 1);
    // The window shows even when the database cannot be opened; the form then keeps its contents
    // and only the error is reported.
    ScreenFit::showFitted(this);
    if (!m_s.db.ensureOpen(m_s.connection)) {
        m_notifier.notifyUser(m_s.db.lastError());
        return;
    }
    resetForm();
}

// Unlike closing, this hides the window without running m_onClosed, and it forgets the edited
// employee and the list.
void EmployeeEditor::discard()
{
    hide();
    m_editedId = 0;
    ClearBoxes();
    m_employees->clear();
}

void EmployeeEditor::LoadUsers()
{
    const auto entries = m_store.list();
    // When the list fails, the administrator count is not asked and the list is emptied; if either
    // read fails, the error is shown and the note keeps its visibility.
    const auto admins = entries ? m_store.administratorCount() : std::nullopt;
    {
        const QSignalBlocker quiet(m_employees);
        m_employees->clear();
        for (const EmployeeStore::Entry& entry : entries.value_or(QList<EmployeeStore::Entry>())) {
            auto* item = new QListWidgetItem(entry.name, m_employees);
            item->setData(Qt::UserRole, entry.id);
        }
    }
    if (!admins) {
        m_notifier.notifyUser(m_s.db.lastError());
        return;
    }
    // The note shows only while no administrator exists.
    m_administratorNote->setVisible(*admins == 0);
}

void EmployeeEditor::ClearBoxes()
{
    for (QLineEdit* edit : std::as_const(m_boxes))
        edit->clear();
    m_password->clear();
    m_passwordAgain->clear();
    // Photo seconds go back to 5 and no security level is selected; resetForm then selects the
    // standard one.
    m_photoSeconds->setText(QStringLiteral("5"));
    m_security->setCurrentIndex(-1);
}

void EmployeeEditor::onEmployeeClicked()
{
    const QListWidgetItem* item = m_employees->currentItem();
    if (!item)
        return;
    // The row's id, which LoadUsers stored in the item's UserRole.
    const int id = item->data(Qt::UserRole).toInt();
    ClearBoxes();
    const auto employee = m_store.load(id);
    if (!employee) {
        m_notifier.notifyUser(m_s.db.lastError());
        return;
    }
    if (employee->id == 0) {
        // Deleted at another station meanwhile.
        resetForm();
        return;
    }
    showEmployee(*employee);
}

void EmployeeEditor::showEmployee(const Employee& e)
{
    m_editedId = e.id;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        it.value()->setText(e.texts.value(it.key()));
    m_photoSeconds->setText(e.photoSeconds);
    // findData gives -1 for a level missing from the combo box, which leaves none selected.
    m_security->setCurrentIndex(m_security->findData(e.adminLevel));
    (e.disabled ? m_disabled : m_enabled)->setChecked(true);
    // The stored password never reaches the form: both boxes get the placeholder, which onAddUser
    // reads as unchanged, or stay empty when nothing is stored.
    const QString shownPassword = e.storedPassword.isEmpty() ? QString() : EmployeeRules::unchangedPassword();
    m_password->setText(shownPassword);
    m_passwordAgain->setText(shownPassword);
    m_enablePhoto->setChecked(e.photoEnabled);
    m_enableSounds->setChecked(e.soundEnabled);
    m_takeSnapshot->setChecked(e.snapShots);
    // A null jpeg leaves both radio buttons as they were.
    if (e.jpeg)
        (*e.jpeg ? m_jpeg : m_bmp)->setChecked(true);
    m_deleteUser->setVisible(true);
    m_addUser->setText(QStringLiteral("Update User"));
}

Employee EmployeeEditor::typed() const
{
    // The password boxes are not part of it, because onAddUser reads them itself; jpeg is always
    // set here, true only when the JPEG button is checked.
    Employee e;
    e.id = m_editedId;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        e.texts.insert(it.key(), it.value()->text());
    e.adminLevel = m_security->currentData().toString();
    e.disabled = m_disabled->isChecked();
    e.photoSeconds = m_photoSeconds->text();
    e.photoEnabled = m_enablePhoto->isChecked();
    e.snapShots = m_takeSnapshot->isChecked();
    e.soundEnabled = m_enableSounds->isChecked();
    e.jpeg = m_jpeg->isChecked();
    return e;
}

void EmployeeEditor::onAddUser()
{
    Employee e = typed();
    const QString refusal = EmployeeRules::refusal(e, m_password->text(), m_passwordAgain->text());
    if (!refusal.isEmpty()) {
        m_notifier.notifyUser(refusal);
        return;
    }
    // An update keeps the stored password while the confirmation box still shows the placeholder.
    std::optional<QString> password;
    // For example, an update whose confirmation box still shows the placeholder sends nullopt, and
    // the stored password stays; a new employee always sends the typed text, even when it is
    // empty.
    if (e.id == 0 || m_passwordAgain->text() != EmployeeRules::unchangedPassword())
        password = m_password->text();
    // Busy covers only the save, so the button is free again before any message is shown.
    const EmployeeStore::Saved saved = [&] {
        const Busy busy({m_addUser});
        return m_store.save(e, password, {m_s.session.userId, m_s.clock.now()});
    }();
    switch (saved) {
    case EmployeeStore::Saved::Ok:
        afterSave(e, password.has_value());
        break;
    case EmployeeStore::Saved::IdInUse:
        m_notifier.notifyUser(QStringLiteral("User ID %1 is already in use or not valid. Enter another one, or press "
                                             "Auto Fill for the next free number.")
                                  .arg(e.text("UserIDLogin")));
        break;
    case EmployeeStore::Saved::IdHasRecords:
    // Both outcomes show the database's last error text.
    case EmployeeStore::Saved::Failed:
        m_notifier.notifyUser(m_s.db.lastError());
        break;
    }
}

void EmployeeEditor::afterSave(const Employee& saved, bool passwordWritten)
{
    if (m_clearAfterAdd->isChecked()) {
        resetForm();
        return;
    }
    if (saved.id != 0) {
        // The form now shows what is stored: a second Update changes nothing more.
        if (passwordWritten && !m_password->text().isEmpty()) {
            m_password->setText(EmployeeRules::unchangedPassword());
            m_passwordAgain->setText(EmployeeRules::unchangedPassword());
        }
    }
    // The form keeps what was typed; only the list and the administrator note are reloaded, so a
    // new or renamed employee appears in the list.
    LoadUsers();
}

void EmployeeEditor::onClearForm()
{
    resetForm();
}

void EmployeeEditor::resetForm()
{
    // Returns the form to Add mode: no employee edited, the standard level selected, Delete
    // hidden, and the list and note reloaded.
    m_editedId = 0;
    ClearBoxes();
    m_enabled->setChecked(true);
    m_addUser->setText(QStringLiteral("Add User"));
    m_deleteUser->setVisible(false);
    m_security->setCurrentIndex(m_security->findData(Employee::standardLevel()));
    LoadUsers();
}

void EmployeeEditor::onDeleteUser()
{
    if (m_editedId == 0) {
        m_notifier.notifyUser(QStringLiteral("No employee is selected. Choose the one to delete in the list, then "
                                             "press Delete User."));
        return;
    }
    // The employee asked about is the one deleted, whatever is selected while the question is open.
    const int id = m_editedId;
    // The records are counted before the question, so it can warn that they stay; a failed count
    // ends here without asking.
    const auto records = m_store.recordCountsOf(id);
    if (!records) {
        m_notifier.notifyUser(m_s.db.lastError());
        return;
    }
    QString question = QStringLiteral("Are You sure you want to Delete this User?");
    // With 3 clock records and 0 break records the question gains a paragraph naming both counts;
    // with none it is the bare question.
    if (records->clock + records->breaks > 0)
        question += QStringLiteral("\r\n\r\nThis User has %1 clock records and %2 break records. They stay in the "
                                   "database and in reports, and their User ID cannot be given to another User.")
                        .arg(records->clock)
                        .arg(records->breaks);
    const bool yes = [&] {
        const Busy busy({m_deleteUser});
        // The question defaults to No.
        return m_s.prompter.yesNoDefaultNo(QString(), question);
    }();
    if (!yes)
        return;
    // The session's user and the clock's time go with the removal, as they do with a save.
    if (!m_store.remove(id, {m_s.session.userId, m_s.clock.now()})) {
        m_notifier.notifyUser(m_s.db.lastError());
        return;
    }
    resetForm();
}

void EmployeeEditor::onAutoFill()
{
    const auto ids = m_store.userIds();
    if (!ids) {
        m_notifier.notifyUser(m_s.db.lastError());
        return;
    }
    // The column's length bounds the generated ID; any message from the rules is shown after the
    // box is filled.
    const auto next = EmployeeRules::nextUserId(*ids, Schema::columnLength("usertable", "UserIDLogin"));
    m_userId->setText(next.userId);
    if (!next.message.isEmpty())
        m_notifier.notifyUser(next.message);
}

void EmployeeEditor::onMainMenu()
{
    close();
}

// Escape and Main Menu both come here, so m_onClosed, when set, hears of every close.
void EmployeeEditor::closeEvent(QCloseEvent* event)
{
    // Created once: closing only hides the editor.
    event->ignore();
    hide();
    if (m_onClosed)
        m_onClosed();
}
