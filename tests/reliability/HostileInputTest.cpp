/*
 * Feeds each string from hostileTexts() into the employee editor, the time entry editor, the
 * report dates, the administrator login and the main-menu text option boxes. Each form must either
 * store the text exactly or refuse it with a message. The fixture is both a DatabaseTest and
 * TestServices over the same db, so the forms work on the test database. SetUp points the
 * services' connection at that database, sets the session user to boss and seeds the employee ann.
 * The messages gathered by the notifier and the prompter during a test are passed to
 * expectOwnMessages.
 */
#include "../admin/AdminFakes.h"
#include "DatabaseTest.h"
#include "HostileText.h"
#include "TestServices.h"
#include "admin/AdminAccounts.h"
#include "admin/MainMenu.h"
#include "admin/KioskLockdown.h"
#include "admin/KioskPolicies.h"
#include "admin/LoginFrame.h"
#include "core/Options.h"
#include "core/SettingsStore.h"
#include "employees/Employee.h"
#include "employees/EmployeeEditor.h"
#include "reports/ReportsWindow.h"
#include "reports/ReportModel.h"
#include "timerecords/TimeEntryEditor.h"

#include <QCheckBox>
#include <QDir>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
class HostileInputTest : public DatabaseTest, protected TestServices {
protected:
    // DatabaseTest is constructed first, so db already exists when TestServices takes it, with a
    // clock fixed at 10:00.
    HostileInputTest() : TestServices(db, QDateTime(QDate(2026, 12, 4), QTime(10, 0))) {}
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // After a skip or a fatal failure the database is not usable, so nothing is seeded.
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
    EmployeeEditor form(services, notifier);
    form.open();
    for (const QString& text : hostileTexts()) {
        SCOPED_TRACE(text.left(30).toStdString());
        // The form is cleared for each text, so leftovers of the previous text are never stored
        // with it.
        form.onClearForm();
        QHash<QString, QString> typed;
        for (const EmployeeField& f : Employee::textFields()) {
            auto* box = form.findChild<QLineEdit*>(QLatin1String(f.control));
            ASSERT_NE(box, nullptr) << f.control;
            typeInto(box, text);
            // What the box holds after typing may differ from the typed text, and that is what
            // must be stored.
            typed.insert(QLatin1String(f.column), box->text());
        }
        typeInto(form.m_password, text);
        typeInto(form.m_passwordAgain, text);
        const int before = count("SELECT COUNT(*) FROM usertable");
        notifier.messages.clear();
        form.onAddUser();
        expectOwnMessages(notifier.messages + prompter.texts());
        // An unchanged row count means the editor refused the text, which must then come with at
        // least one message.
        if (count("SELECT COUNT(*) FROM usertable") == before) {
            EXPECT_FALSE(notifier.messages.isEmpty() && prompter.texts().isEmpty()) << "refused without a word";
            continue;
        }
        // The newest row, the one with the highest ID, is the one just added.
        const QSqlRecord row = select("SELECT * FROM usertable WHERE ID = (SELECT max(ID) FROM usertable)").value(0);
        for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
            if (it.key() == "HourlyRate" || it.key() == "OverTimeRate")
                continue;  // a rate that is not a number is stored as 0, by the editor's rule
            EXPECT_EQ(row.value(it.key()).toString(), it.value()) << it.key().toStdString();
        }
    }
    // After all attempts the seeded ann is still there exactly once.
    EXPECT_EQ(count("SELECT COUNT(*) FROM usertable WHERE UserIDLogin = 'ann'"), 1);
}

TEST_P(HostileInputTest, TheTimeEntryEditorAndTheReportDatesRefuseWhatIsNoDate)
{
    TimeEntryEditor entries(services, notifier);
    entries.open();
    // The row whose UserRole data is ann is selected, so the actions below work on her.
    for (int i = 0; i < entries.m_employees->count(); ++i)
        if (entries.m_employees->item(i)->data(Qt::UserRole).toString() == "ann")
            entries.m_employees->setCurrentRow(i);
    entries.onEmployeeClicked();
    ReportsWindow reports(services, notifier);
    reports.open();
    for (const QString& text : hostileTexts()) {
        SCOPED_TRACE(text.left(30).toStdString());
        for (QLineEdit* box : {entries.m_date->findChild<QLineEdit*>(), entries.m_clockedIn, entries.m_clockedOut})
            typeInto(box, text);
        // Every action is pressed with the hostile date and times, and the checks below require
        // that none of them stored a record.
        for (QPushButton* action : {entries.m_insertHours, entries.m_addVacation, entries.m_addSick, entries.m_update})
            action->click();
        for (QDateEdit* box : {reports.m_from, reports.m_to})
            typeInto(box->findChild<QLineEdit*>(), text);
        reports.onRunReport();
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
        // Each text is tried once as the login with the right password, and once as boss's
        // password.
        for (const auto& [id, password] : {std::pair{text, QStringLiteral("pw")}, std::pair{QStringLiteral("boss"), text}}) {
            const AdminAccounts::Login login = AdminAccounts(db).login(id, password);
            // A NUL cannot be looked up on any engine: refused by the database layer with its own words.
            if (text.contains(QChar(u'\0')) && id == text)
                EXPECT_TRUE(login == AdminAccounts::Login::Failed && db.lastError().contains("NUL character"));
            else
                EXPECT_EQ(login, AdminAccounts::Login::Refused);
        }
    }
    // The account still accepts its right password, so the refusals did not lock it.
    EXPECT_EQ(AdminAccounts(db).login("boss", "pw"), AdminAccounts::Login::Accepted);
}

TEST_P(HostileInputTest, MainMenuOptionBoxesKeepAnyTextExactly)
{
    KioskPolicies policies{settings};
    KioskLockdown kiosk{policies};
    FakeStation station;
    MainMenu menu(services, notifier, kiosk, policies, nullptr);
    menu.setStation(station);
    int checked = 0;
    for (const QString& text : hostileTexts()) {
        SCOPED_TRACE(text.left(30).toStdString());
        for (const OptionDef& def : Options::table()) {
            auto* box = qobject_cast<QLineEdit*>(menu.control(QLatin1String(def.control)));
            // Only text options with a control and a settings section are checked.
            if (def.kind != OptionKind::Text || !box || !def.section)
                continue;
            typeInto(box, text);
            // Boxes kept when their frame's OK is pressed hold the text until then.
            if (options.text(def.key) != box->text())
                continue;
            // A new SettingsStore reads what reached the settings file, not a value held in
            // memory.
            EXPECT_EQ(SettingsStore().read(QLatin1String(def.section), QLatin1String(def.settingsKey)), box->text())
                << def.control;
            ++checked;
        }
    }
    // At least one box must have been compared, so the loop cannot pass by skipping them all.
    EXPECT_GT(checked, 0);
    expectOwnMessages(notifier.messages + prompter.texts());
}

CHRONIVO_ON_BOTH_ENGINES(HostileInputTest);
}  // namespace
