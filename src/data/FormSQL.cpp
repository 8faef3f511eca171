/*
 * The login dialog that serves as the ServerLoginAsker: ask fills in the current user name, runs
 * the dialog modally, and hands back what was typed only on OK. The password box is cleared before
 * and after each run, so a typed password does not stay in the widget between asks.
 */
#include "data/FormSQL.h"

#include "core/Product.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FormSQL::FormSQL(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSQL"));
    setWindowTitle(Product::windowTitle(QStringLiteral("SQL Authentication")));
    auto* frame = new QGroupBox(QStringLiteral("SQL Authentication"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Text1 = new QLineEdit(frame);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(frame);
    Text2->setObjectName(QStringLiteral("Text2"));
    // The password is masked as it is typed.
    Text2->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout(frame);
    form->addRow(QStringLiteral("User Name:"), Text1);
    form->addRow(QStringLiteral("Password:"), Text2);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Enter in either box presses OK.
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Cancel It"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<ServerLoginAsker::Login> FormSQL::ask(const QString& currentUser)
{
    Text1->setText(currentUser);
    Text2->clear();
    // Blocks until OK or Cancel; closing the window counts as Cancel.
    const bool accepted = exec() == QDialog::Accepted;
    // Read before the password box is cleared, whichever button was pressed.
    Login login{Text1->text(), Text2->text()};
    Text2->clear();
    if (!accepted)
        return std::nullopt;
    // Empty names or passwords are returned as typed; DatabaseStartup::open tries them once.
    return login;
}
