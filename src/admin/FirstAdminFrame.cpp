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

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}  // namespace

FirstAdminFrame::FirstAdminFrame(MenuContext& context, QWidget* menu)
    : QObject(menu), m_ctx(context), m_accounts(context.services().db)
{
    using namespace MenuWidgets;
    const auto [box, setup] = frame(menu, "Frame47", QStringLiteral("First Administrator Account"));
    Frame47 = box;
    Label4 = new QLabel(QStringLiteral("You must Setup an Administrator account before using this Software."), box);
    Label4->setObjectName(QStringLiteral("Label4"));
    TextAdmin = edit(box, "TextAdmin");
    TextPassword = edit(box, "TextPassword", true);
    TextPassword2 = edit(box, "TextPassword2", true);
    TextFirstName = edit(box, "TextFirstName");
    TextLastName = edit(box, "TextLastName");
    // A box takes no more than its column holds, the same on both engines.
    TextAdmin->setMaxLength(Schema::columnLength("usertable", "UserIDLogin"));
    TextFirstName->setMaxLength(Schema::columnLength("usertable", "FirstName"));
    TextLastName->setMaxLength(Schema::columnLength("usertable", "LastName"));
    Command10 = button(box, "Command10", QStringLiteral("OK"));
    Command41 = button(box, "Command41", QStringLiteral("Exit Application"));
    setup->addWidget(Label4, 0, 0, 1, 2);
    int row = 1;
    for (auto [caption, field] : {std::pair{"Enter Admin User ID", TextAdmin}, std::pair{"Password", TextPassword},
                                 std::pair{"Confirm Password", TextPassword2},
                                 std::pair{"First Name", TextFirstName}, std::pair{"Last Name", TextLastName}}) {
        setup->addWidget(new QLabel(QLatin1String(caption), box), row, 0);
        setup->addWidget(field, row++, 1);
    }
    setup->addWidget(Command10, row, 0);
    setup->addWidget(Command41, row, 1);
    connect(Command10, &QPushButton::clicked, this, &FirstAdminFrame::Command10_Click);
    connect(Command41, &QPushButton::clicked, this, [this] {
        m_ctx.services().launcher.openUrl(QUrl(Product::helpPage()));
        m_ctx.services().programEnd.end(0);
    });
}

void FirstAdminFrame::Command10_Click()
{
    AdminAccounts::NewAdmin admin{TextAdmin->text(), TextPassword->text(), TextPassword2->text(),
                                  TextFirstName->text(), TextLastName->text()};
    const QString refusal = AdminAccounts::validate(admin);
    if (!refusal.isEmpty()) {
        if (admin.password != admin.confirmation && !admin.userId.isEmpty() && !admin.password.isEmpty()) {
            TextPassword->clear();
            TextPassword2->clear();
        }
        m_ctx.notifier().notifyUser(refusal);
        return;
    }
    if (!m_accounts.create(admin)) {
        m_ctx.reportInline(m_ctx.services().db.lastError());
        return;
    }
    // The new administrator goes on to add users: their changes carry this name.
    m_ctx.services().session.userId = admin.userId;
    Frame47->hide();
    emit created();
    TextAdmin->clear();
    TextPassword->clear();
    TextPassword2->clear();
    m_ctx.notifier().notifyUser(
        QStringLiteral("Congratulations!  The software is now ready to use. ") + kCrLf + kCrLf
        + QStringLiteral("Please do not forget your Admin User ID or your Admin Password. ") + kCrLf
        + QStringLiteral("If you forget them, please email %1 for help.").arg(Product::supportEmail()));
    if (m_ctx.services().prompter.yesNo(Product::title(),
                                        QStringLiteral("You should add users, would you like to add users now?")))
        m_ctx.openWindow(AdminWindow::EmployeeEditor, true);
}
