/*
 * Runs the employee editor window: a list of employees, a form of text boxes keyed by usertable
 * column, and buttons to add or update, clear, delete, suggest a User ID and return to the menu.
 * Every read and write goes through EmployeeStore, and its failures reach the user as
 * Database::lastError() through the Notifier. m_editedId carries the state between handlers: 0
 * means the form adds a new employee, any other value is the row showEmployee loaded, and
 * resetForm puts it back to 0. The window is hidden rather than destroyed on close, and open()
 * reloads the checkbox, the connection and the list each time it is shown.
 */
#include "employees/Form2.h"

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

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {
const QString kSection = QStringLiteral("reports");
// Settings key that remembers Check1, stored as "1" or "0".
const QString kClearAfterAdd = QStringLiteral("checkbox1");
}  // namespace

Form2::Form2(Services& services, Notifier& notifier, QWidget* parent)
    : QWidget(parent, Qt::Window), m_s(services), m_notifier(notifier), m_store(services.db)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(Product::windowTitle(QStringLiteral("Add/Edit Users")));
    buildControls();
    buildLayout();
    connectControls();
}

void Form2::connectControls()
{
    // currentRowChanged also fires with -1 when the list empties; the guard keeps that from
    // loading anything.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            List1_Click();
    });
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form2::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &Form2::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form2::Command5_Click);
    connect(Command8, &QPushButton::clicked, this, &Form2::Command8_Click);
    connect(Check1, &QCheckBox::clicked, this, [this](bool on) {
        // Written the moment it is clicked, not on save; a failed write leaves the box as clicked
        // and only reports.
        if (!m_s.settings.write(kSection, kClearAfterAdd, on ? QStringLiteral("1") : QStringLiteral("0")))
            m_notifier.notifyUser(m_s.settings.lastError());
    });
    connect(TextPhoto, &QLineEdit::editingFinished, this, [this] {
        // Only a non-blank location is rewritten by EmployeeRules::folderWithSeparator; whitespace
        // alone is left as typed.
        if (!TextPhoto->text().trimmed().isEmpty())
            TextPhoto->setText(EmployeeRules::folderWithSeparator(TextPhoto->text()));
    });
}

void Form2::open()
{
    const QSignalBlocker quiet(Check1);
    Check1->setChecked(m_s.settings.readInt(kSection, kClearAfterAdd, 0) == 1);
    // The window shows before the connection check, so on failure it stays up without a list
    // refresh.
    ScreenFit::showFitted(this);
    if (!m_s.db.ensureOpen(m_s.connection)) {
        m_notifier.notifyUser(m_s.db.lastError());
        return;
    }
    resetForm();
}

void Form2::discard()
{
    hide();
    m_editedId = 0;
    ClearBoxes();
    List1->clear();
}

void Form2::LoadUsers()
{
    const auto entries = m_store.list();
    // Administrators are counted only when the list loaded, so a failed list leaves admins empty
    // and reaches the error report below.
    const auto admins = entries ? m_store.administratorCount() : std::nullopt;
    {
        // Signals stay blocked while refilling, so clear() and the new items never trigger
        // List1_Click.
        const QSignalBlocker quiet(List1);
        List1->clear();
        for (const EmployeeStore::Entry& entry : entries.value_or(QList<EmployeeStore::Entry>())) {
            auto* item = new QListWidgetItem(entry.name, List1);
            item->setData(Qt::UserRole, entry.id);
        }
    }
    if (!admins) {
        m_notifier.notifyUser(m_s.db.lastError());
        return;
    }
    // Frame1's hint about setting up an administrator shows only while none exists.
    Frame1->setVisible(*admins == 0);
}

void Form2::ClearBoxes()
{
    for (QLineEdit* edit : std::as_const(m_boxes))
        edit->clear();
    Text227->clear();
    Text2777->clear();
    // Text317 returns to the default of 5 seconds it starts with in buildControls.
    Text317->setText(QStringLiteral("5"));
    // Index -1 leaves no security level chosen; resetForm picks the standard level afterwards.
    ComboData->setCurrentIndex(-1);
}

void Form2::List1_Click()
{
    const QListWidgetItem* item = List1->currentItem();
    if (!item)
        return;
    const int id = item->data(Qt::UserRole).toInt();
    // The boxes are cleared before the load, so a failed load leaves them empty.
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

void Form2::showEmployee(const Employee& e)
{
    m_editedId = e.id;
    // Each box takes its column's value from e.texts; a column missing there shows empty.
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        it.value()->setText(e.texts.value(it.key()));
    Text317->setText(e.photoSeconds);
    ComboData->setCurrentIndex(ComboData->findData(e.adminLevel));
    (e.disabled ? Option2 : Option1)->setChecked(true);
    // The stored hash is never shown: a stored password appears as the unchanged-password
    // placeholder in both boxes, an empty one as empty.
    const QString shownPassword = e.storedPassword.isEmpty() ? QString() : EmployeeRules::unchangedPassword();
    Text227->setText(shownPassword);
    Text2777->setText(shownPassword);
    Check27->setChecked(e.photoEnabled);
    Check87->setChecked(e.soundEnabled);
    CheckPhoto->setChecked(e.snapShots);
    // With no jpeg value, the photo type buttons stay as they were.
    if (e.jpeg)
        (*e.jpeg ? Option4 : Option5)->setChecked(true);
    Command4->setVisible(true);
    Command1->setText(QStringLiteral("Update User"));
}

Employee Form2::typed() const
{
    Employee e;
    // EmployeeStore::save inserts when this is 0 and updates otherwise.
    e.id = m_editedId;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        e.texts.insert(it.key(), it.value()->text());
    e.adminLevel = ComboData->currentData().toString();
    e.disabled = Option2->isChecked();
    e.photoSeconds = Text317->text();
    e.photoEnabled = Check27->isChecked();
    e.snapShots = CheckPhoto->isChecked();
    e.soundEnabled = Check87->isChecked();
    // Only Option4 is read; Option5 checked means jpeg is false.
    e.jpeg = Option4->isChecked();
    return e;
}

void Form2::Command1_Click()
{
    Employee e = typed();
    const QString refusal = EmployeeRules::refusal(e, Text227->text(), Text2777->text());
    if (!refusal.isEmpty()) {
        m_notifier.notifyUser(refusal);
        return;
    }
    // An update keeps the stored password while the confirmation box still shows the placeholder.
    std::optional<QString> password;
    // When adding, the first box is always passed, so an empty password is written as empty.
    if (e.id == 0 || Text2777->text() != EmployeeRules::unchangedPassword())
        password = Text227->text();
    const EmployeeStore::Saved saved = [&] {
        // Busy covers Command1 only for the save itself; the messages below come after it ends.
        const Busy busy({Command1});
        return m_store.save(e, password, {m_s.session.userId, m_s.clock.now()});
    }();
    switch (saved) {
    case EmployeeStore::Saved::Ok:
        // Tells afterSave whether the password boxes may switch to the placeholder.
        afterSave(e, password.has_value());
        break;
    case EmployeeStore::Saved::IdInUse:
        m_notifier.notifyUser(QStringLiteral(
            "The UserID Selected is already in use or not valid please select another userid. You may want to hit "
            "the Auto Fill button to find the next available userid."));
        break;
    case EmployeeStore::Saved::IdHasRecords:
    case EmployeeStore::Saved::Failed:
        m_notifier.notifyUser(m_s.db.lastError());
        break;
    }
}

void Form2::afterSave(const Employee& saved, bool passwordWritten)
{
    // With Check1 on, resetForm empties the form for the next employee and reloads the list.
    if (Check1->isChecked()) {
        resetForm();
        return;
    }
    // Only an update puts the placeholder back; after adding, the boxes keep what was typed.
    if (saved.id != 0) {
        // The form now shows what is stored: a second Update changes nothing more.
        if (passwordWritten && !Text227->text().isEmpty()) {
            Text227->setText(EmployeeRules::unchangedPassword());
            Text2777->setText(EmployeeRules::unchangedPassword());
        }
    }
    LoadUsers();
}

void Form2::Command2_Click()
{
    resetForm();
}

void Form2::resetForm()
{
    m_editedId = 0;
    ClearBoxes();
    Option1->setChecked(true);
    Command1->setText(QStringLiteral("Add User"));
    Command4->setVisible(false);
    // findData gives -1 when the standard level is not in the combo, which leaves no level chosen.
    ComboData->setCurrentIndex(ComboData->findData(Employee::standardLevel()));
    LoadUsers();
}

void Form2::Command4_Click()
{
    if (m_editedId == 0) {
        m_notifier.notifyUser(QStringLiteral("No User Selected, Could you please select a User you would like to "
                                             "delete from the User List and try again"));
        return;
    }
    // The employee asked about is the one deleted, whatever is selected while the question is open.
    const int id = m_editedId;
    const auto records = m_store.recordCountsOf(id);
    if (!records) {
        m_notifier.notifyUser(m_s.db.lastError());
        return;
    }
    QString question = QStringLiteral("Are You sure you want to Delete this User?");
    // The warning is added whenever any record exists; 3 clock and 0 break records still add it.
    if (records->clock + records->breaks > 0)
        question += QStringLiteral("\r\n\r\nThis User has %1 clock records and %2 break records. They stay in the "
                                   "database and in reports, and their User ID cannot be given to another User.")
                        .arg(records->clock)
                        .arg(records->breaks);
    const bool yes = [&] {
        const Busy busy({Command4});
        // Busy covers Command4 while the question is open; No is the default answer.
        return m_s.prompter.yesNoDefaultNo(QString(), question);
    }();
    if (!yes)
        return;
    if (!m_store.remove(id)) {
        m_notifier.notifyUser(m_s.db.lastError());
        return;
    }
    // On success the form empties and the list reloads without the removed employee.
    resetForm();
}

void Form2::Command5_Click()
{
    const auto ids = m_store.userIds();
    if (!ids) {
        m_notifier.notifyUser(m_s.db.lastError());
        return;
    }
    // nextUserId gets every taken ID and the column's length, so the suggestion fits the box; its
    // message, when set, follows the filled-in ID.
    const auto next = EmployeeRules::nextUserId(*ids, Schema::columnLength("usertable", "UserIDLogin"));
    Text127->setText(next.userId);
    if (!next.message.isEmpty())
        m_notifier.notifyUser(next.message);
}

void Form2::Command8_Click()
{
    close();
}

void Form2::closeEvent(QCloseEvent* event)
{
    // Created once: closing only hides the editor.
    event->ignore();
    hide();
    // Runs on every close, whether from the window frame or through Command8.
    if (m_onClosed)
        m_onClosed();
}
