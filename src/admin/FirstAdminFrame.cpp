/*
 * Builds the frame that creates the first administrator of a database that has none. OK gathers
 * the five boxes into a NewAdmin and, if AdminAccounts::validate refuses it, shows that message.
 * Otherwise it stores the administrator through m_accounts, makes them the session's user and the
 * database's actor, hides the frame and emits created. Exit Application opens the help page and
 * ends the program with code 0.
 */
#include "admin/FirstAdminFrame.h"

#include "admin/MenuContext.h"
#include "admin/MenuWidgets.h"
#include "core/AdminSession.h"
#include "core/Launcher.h"
#include "core/Product.h"
#include "core/ProgramEnd.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/WindowLinks.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "ui/WindowKeys.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

namespace {
// Line breaks for the congratulation message.
const QString kCrLf = QStringLiteral("\r\n");
}  // namespace

FirstAdminFrame::FirstAdminFrame(MenuContext& context, QWidget* menu)
    : QObject(menu), m_ctx(context), m_accounts(context.services().db)
{
    using namespace MenuWidgets;
    const auto [box, setup] = frame(menu, "Frame47", QStringLiteral("First Administrator Account"));
    m_box = box;
    m_note = new QLabel(QStringLiteral("You must Setup an Administrator account before using this Software."), box);
    m_note->setObjectName(QStringLiteral("Label4"));
    m_userId = edit(box, "TextAdmin");
    m_password = edit(box, "TextPassword", true);
    m_passwordAgain = edit(box, "TextPassword2", true);
    m_firstName = edit(box, "TextFirstName");
    m_lastName = edit(box, "TextLastName");
    // A box takes no more than its column holds, the same on both engines.
    m_userId->setMaxLength(Schema::columnLength("usertable", "UserIDLogin"));
    m_firstName->setMaxLength(Schema::columnLength("usertable", "FirstName"));
    m_lastName->setMaxLength(Schema::columnLength("usertable", "LastName"));
    m_ok = button(box, "Command10", QStringLiteral("OK"));
    m_exit = button(box, "Command41", QStringLiteral("Exit Application"));
    setup->addWidget(m_note, 0, 0, 1, 2);
    int row = 1;
    // Each caption and box fills one row from row 1 down, so row ends at 6 and the buttons go
    // below the last box.
    for (auto [caption, field] : {std::pair{"Enter Admin User ID", m_userId}, std::pair{"Password", m_password},
                                 std::pair{"Confirm Password", m_passwordAgain},
                                 std::pair{"First Name", m_firstName}, std::pair{"Last Name", m_lastName}}) {
        setup->addWidget(new QLabel(QLatin1String(caption), box), row, 0);
        setup->addWidget(field, row++, 1);
    }
    setup->addWidget(m_ok, row, 0);
    setup->addWidget(m_exit, row, 1);
    connect(m_ok, &QPushButton::clicked, this, &FirstAdminFrame::onOk);
    WindowKeys::enterPresses(box, m_ok);
    connect(m_exit, &QPushButton::clicked, this, [this] {
        // The help page opens before the program ends.
        m_ctx.services().launcher.openUrl(QUrl(Product::helpPage()));
        m_ctx.services().programEnd.end(0);
    });
}

void FirstAdminFrame::onOk()
{
    AdminAccounts::NewAdmin admin{m_userId->text(), m_password->text(), m_passwordAgain->text(),
                                  m_firstName->text(), m_lastName->text()};
    const QString refusal = AdminAccounts::validate(admin);
    if (!refusal.isEmpty()) {
        // Both password boxes are emptied only when the passwords differ and a user ID and
        // password were typed; for example, password "a1" with confirmation "a2" clears both and
        // keeps the ID. When the passwords match, a refusal keeps every box as typed.
        if (admin.password != admin.confirmation && !admin.userId.isEmpty() && !admin.password.isEmpty()) {
            m_password->clear();
            m_passwordAgain->clear();
        }
        m_ctx.notifier().notifyUser(refusal);
        return;
    }
    // A failed store shows the database's last error and leaves the frame open with its boxes
    // filled.
    if (!m_accounts.create(admin)) {
        m_ctx.reportInline(m_ctx.services().db.lastError());
        return;
    }
    // The new administrator goes on to add users: their changes carry this name.
    m_ctx.services().session.userId = admin.userId;
    m_ctx.services().db.setActor(admin.userId);
    m_box->hide();
    emit created();
    // Only the ID and password boxes are emptied; the name boxes keep their text.
    m_userId->clear();
    m_password->clear();
    m_passwordAgain->clear();
    m_ctx.notifier().notifyUser(
        QStringLiteral("Congratulations!  The software is now ready to use. ") + kCrLf + kCrLf
        + QStringLiteral("Please do not forget your Admin User ID or your Admin Password. ") + kCrLf
        + QStringLiteral("If you forget them, please email %1 for help.").arg(Product::supportEmail()));
    // A yes opens the employee editor and hides the menu window.
    if (m_ctx.services().prompter.yesNo(Product::title(),
                                        QStringLiteral("You should add users, would you like to add users now?")))
        m_ctx.openWindow(AdminWindow::EmployeeEditor, true);
}
