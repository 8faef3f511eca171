/*
 * Builds the Prepare Server form: boxes for the owner's login and for the administrator, a check
 * box for a new station password, and Prepare and Cancel buttons. Prepare reads every box, empties
 * the form, accepts the dialog and only then emits prepareRequested with what it read. Cancel
 * empties the form and rejects. Both paths go through clear(), so a reopened dialog starts blank
 * with the check box off.
 */
#include "admin/PrepareServerDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Makes a line edit under the given object name. A secret one echoes as password dots, which hides
// the text on screen but not from text().
QLineEdit* box(QWidget* parent, const char* name, bool secret = false)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    if (secret)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// A word-wrapping label for the explanations in the dialog and the form.
QLabel* note(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}
}  // namespace

PrepareServerDialog::PrepareServerDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrepareServerDialog"));
    setWindowTitle(QStringLiteral("Prepare Server"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note(QStringLiteral("Makes the server's logins: a station login that punches but cannot read or "
                                          "change the records, and a login of their own for each administrator. The "
                                          "tables are made, or handed to the new owner role when they are there."),
                           this));
    auto* form = new QFormLayout;
    m_ownerUser = box(this, "PrepareOwnerUser");
    m_ownerPassword = box(this, "PrepareOwnerPassword", true);
    m_adminUser = box(this, "PrepareAdminUser");
    m_adminPassword = box(this, "PrepareAdminPassword", true);
    m_adminConfirm = box(this, "PrepareAdminConfirm", true);
    m_firstName = box(this, "PrepareFirstName");
    m_lastName = box(this, "PrepareLastName");
    form->addRow(QStringLiteral("Owner's login"), m_ownerUser);
    form->addRow(QStringLiteral("Owner's password"), m_ownerPassword);
    // A note passed alone to addRow spans both columns of the form.
    form->addRow(note(QStringLiteral("The login of the database's owner with the right to create roles, or a "
                                     "superuser's. It is used once and not stored."),
                      this));
    form->addRow(QStringLiteral("Administrator User ID"), m_adminUser);
    form->addRow(QStringLiteral("Password"), m_adminPassword);
    form->addRow(QStringLiteral("Confirm Password"), m_adminConfirm);
    form->addRow(QStringLiteral("First Name"), m_firstName);
    form->addRow(QStringLiteral("Last Name"), m_lastName);
    form->addRow(note(QStringLiteral("Your own administrator ID and password. The names make you the first "
                                     "administrator when the database has none yet."),
                      this));
    layout->addLayout(form);
    m_newStationPassword = new QCheckBox(QStringLiteral("Give the station login a new password (every station must "
                                                        "then be given it)"),
                                         this);
    m_newStationPassword->setObjectName(QStringLiteral("PrepareNewStationPassword"));
    layout->addWidget(m_newStationPassword);
    auto* buttons = new QDialogButtonBox(this);
    m_prepare = buttons->addButton(QStringLiteral("Prepare"), QDialogButtonBox::AcceptRole);
    m_prepare->setObjectName(QStringLiteral("PrepareServerRun"));
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_cancel->setObjectName(QStringLiteral("PrepareServerCancel"));
    layout->addWidget(buttons);
    connect(m_prepare, &QPushButton::clicked, this, &PrepareServerDialog::onPrepare);
    // Cancel clears before rejecting, so the passwords typed are not left in the hidden dialog.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        clear();
        reject();
    });
}

void PrepareServerDialog::onPrepare()
{
    // User IDs and names are trimmed, but passwords are taken as typed, so leading or trailing
    // spaces stay part of them.
    const QString ownerUser = m_ownerUser->text().trimmed();
    const QString ownerPassword = m_ownerPassword->text();
    const AdminAccounts::NewAdmin admin{m_adminUser->text().trimmed(), m_adminPassword->text(), m_adminConfirm->text(),
                                        m_firstName->text().trimmed(), m_lastName->text().trimmed()};
    const bool newPassword = m_newStationPassword->isChecked();
    // Nothing typed stays in the window while the server works (or after).
    clear();
    // Every value is read into locals before clear() empties the boxes. The dialog is closed
    // before the signal goes out, so the receiver's work runs with the window already hidden.
    accept();
    emit prepareRequested(ownerUser, ownerPassword, admin, newPassword);
}

void PrepareServerDialog::clear()
{
    // Empties all seven line edits and unticks the station password box, which is the state the
    // constructor leaves them in.
    for (QLineEdit* edit : {m_ownerUser, m_ownerPassword, m_adminUser, m_adminPassword, m_adminConfirm, m_firstName,
                            m_lastName})
        edit->clear();
    m_newStationPassword->setChecked(false);
}
