#include "../admin/AdminFakes.h"
#include "DatabaseTest.h"
#include "HostileText.h"
#include "TestServices.h"
#include "admin/AdminAccounts.h"
#include "admin/Form5.h"
#include "admin/KioskLockdown.h"
#include "admin/KioskPolicies.h"
#include "admin/LoginFrame.h"
#include "core/Options.h"
#include "core/SettingsStore.h"
#include "employees/Employee.h"
#include "employees/Form2.h"
#include "employees/FormFile.h"
#include "reports/Form4.h"
#include "reports/ReportModel.h"
#include "timerecords/Form9.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
class HostileInputTest : public DatabaseTest, protected TestServices {
protected:
    HostileInputTest() : TestServices(db, QDateTime(QDate(2026, 12, 4), QTime(10, 0))) {}
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        connection = config();
        session.userId = "boss";
        exec("INSERT INTO usertable (LastName, FirstName, UserIDLogin, Disabled) VALUES ('Lee', 'Ann', 'ann', 0)");
    }
    RecordingNotifier notifier;
};

TEST_P(HostileInputTest, TheEmployeeEditorStoresWhatWasTypedOrRefusesItWhole)
{
    Form2 form(services, notifier);
    form.open();
    for (const QString& text : hostileTexts()) {
        SCOPED_TRACE(text.left(30).toStdString());
        form.Command2_Click();
        QHash<QString, QString> typed;
        for (const EmployeeField& f : Employee::textFields()) {
            auto* box = form.findChild<QLineEdit*>(QLatin1String(f.control));
            ASSERT_NE(box, nullptr) << f.control;
            typeInto(box, text);
            typed.insert(QLatin1String(f.column), box->text());
        }
        typeInto(form.Text227, text);
        typeInto(form.Text2777, text);
        const int before = count("SELECT COUNT(*) FROM usertable");
        notifier.messages.clear();
        form.Command1_Click();
        expectOwnMessages(notifier.messages + prompter.texts());
        if (count("SELECT COUNT(*) FROM usertable") == before) {
            EXPECT_FALSE(notifier.messages.isEmpty() && prompter.texts().isEmpty()) << "refused without a word";
            continue;
        }
        const QSqlRecord row = select("SELECT * FROM usertable WHERE ID = (SELECT max(ID) FROM usertable)").value(0);
        for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
            if (it.key() == "HourlyRate" || it.key() == "OverTimeRate")
                continue;  // a rate that is not a number is stored as 0, by the editor's rule
            EXPECT_EQ(row.value(it.key()).toString(), it.value()) << it.key().toStdString();
        }
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM usertable WHERE UserIDLogin = 'ann'"), 1);
}

TEST_P(HostileInputTest, TheTimeEntryEditorAndTheReportDatesRefuseWhatIsNoDate)
{
    Form9 entries(services, notifier);
    entries.open();
    for (int i = 0; i < entries.ListUsers->count(); ++i)
        if (entries.ListUsers->item(i)->data(Qt::UserRole).toString() == "ann")
            entries.ListUsers->setCurrentRow(i);
    entries.ListUsers_Click();
    Form4 reports(services, notifier);
    reports.open();
    for (const QString& text : hostileTexts()) {
        SCOPED_TRACE(text.left(30).toStdString());
        for (QLineEdit* box : {entries.TextDate, entries.TextClockedIn, entries.TextClockedOut})
            typeInto(box, text);
        for (QPushButton* action : {entries.Command1, entries.Command4, entries.Command5, entries.CommandOK})
            action->click();
        for (QLineEdit* box : {reports.Text1, reports.Text2, reports.Text4, reports.Text5, reports.Text8, reports.Text9})
            typeInto(box, text);
        reports.Command1_Click();
    }
    expectOwnMessages(notifier.messages + prompter.texts());
    EXPECT_EQ(count("SELECT COUNT(*) FROM clocktable"), 0);
    EXPECT_EQ(reports.model().rowCount(), 0);
}

TEST_P(HostileInputTest, TheAdministratorLoginRefusesAnyTextWithItsOwnMessage)
{
    ASSERT_TRUE(AdminAccounts(db).create({"boss", "pw", "pw", "A", "B"}));
    for (const QString& text : hostileTexts()) {
        SCOPED_TRACE(text.left(30).toStdString());
        for (const auto& [id, password] : {std::pair{text, QStringLiteral("pw")}, std::pair{QStringLiteral("boss"), text}}) {
            const AdminAccounts::Login login = AdminAccounts(db).login(id, password);
            // A NUL cannot be looked up on any engine: refused by the database layer with its own words.
            if (text.contains(QChar(u'\0')) && id == text)
                EXPECT_TRUE(login == AdminAccounts::Login::Failed && db.lastError().contains("NUL character"));
            else
                EXPECT_EQ(login, AdminAccounts::Login::Refused);
        }
    }
    EXPECT_EQ(AdminAccounts(db).login("boss", "pw"), AdminAccounts::Login::Accepted);
}

TEST_P(HostileInputTest, MainMenuOptionBoxesAndTheFileChooserKeepAnyTextExactly)
{
    KioskPolicies policies{settings};
    KioskLockdown kiosk{policies};
    FakeStation station;
    Form5 menu(services, notifier, kiosk, policies, nullptr);
    menu.setStation(station);
    FormFile chooser(settings, notifier);
    int checked = 0;
    for (const QString& text : hostileTexts()) {
        SCOPED_TRACE(text.left(30).toStdString());
        for (const OptionDef& def : Options::table()) {
            auto* box = qobject_cast<QLineEdit*>(menu.control(QLatin1String(def.control)));
            if (def.kind != OptionKind::Text || !box || !def.section)
                continue;
            typeInto(box, text);
            // Boxes kept when their frame's OK is pressed hold the text until then.
            if (options.text(def.key) != box->text())
                continue;
            EXPECT_EQ(SettingsStore().read(QLatin1String(def.section), QLatin1String(def.settingsKey)), box->text())
                << def.control;
            ++checked;
        }
        chooser.Form_Load();
        typeInto(chooser.Text2, text);
        typeInto(chooser.Text1, text);
        chooser.Command1->click();
        // A relative path (a bare name) goes into the folder the chooser shows; the typed text stays whole.
        const QString typed = chooser.Text2->text();
        EXPECT_EQ(chooser.choice().path, QDir::isAbsolutePath(typed) ? typed : QDir(chooser.fileFolder()).filePath(typed));
        EXPECT_EQ(chooser.choice().delimiter, chooser.Text1->text());
        FormFile reopened(settings, notifier);
        reopened.Form_Load();
        EXPECT_EQ(reopened.Text2->text(), chooser.choice().path);
    }
    EXPECT_GT(checked, 0);
    expectOwnMessages(notifier.messages + prompter.texts());
}

CHRONIVO_ON_BOTH_ENGINES(HostileInputTest);
}  // namespace
