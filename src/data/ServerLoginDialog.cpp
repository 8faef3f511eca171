/*
 * Builds a modal dialog that asks for a user name and password for the SQL server. ask() fills in
 * the given user, empties the password box, runs the dialog and returns both fields only if OK was
 * pressed.
 */
#include "data/ServerLoginDialog.h"

#include "core/Product.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ServerLoginDialog::ServerLoginDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSQL"));
    setWindowTitle(Product::windowTitle(QStringLiteral("SQL Authentication")));
    auto* frame = new QGroupBox(QStringLiteral("SQL Authentication"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_user = new QLineEdit(frame);
    m_user->setObjectName(QStringLiteral("Text1"));
    m_password = new QLineEdit(frame);
    m_password->setObjectName(QStringLiteral("Text2"));
    m_password->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout(frame);
    form->addRow(QStringLiteral("User Name:"), m_user);
    form->addRow(QStringLiteral("Password:"), m_password);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    // As the default button, OK is pressed by Enter in either box, which accepts the dialog.
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel It"), this);
    m_cancel->setObjectName(QStringLiteral("Command2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<ServerLoginAsker::Login> ServerLoginDialog::ask(const QString& currentUser)
{
    m_user->setText(currentUser);
    // Emptied first so that a password from an earlier ask is never shown again.
    m_password->clear();
    const bool accepted = exec() == QDialog::Accepted;
    // Both fields are read before the password box is emptied, so the login keeps the typed text.
    Login login{m_user->text(), m_password->text()};
    m_password->clear();
    // Cancel or closing the window rejects the dialog, so no login is returned and the read
    // password is dropped.
    if (!accepted)
        return std::nullopt;
    return login;
}
