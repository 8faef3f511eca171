/*
 * Checks the corrections log lines that EmployeeStore writes when an employee is added, changed,
 * renamed and deleted. The fixture reads every log entry back through CorrectionsLog and keeps
 * each entry's text after its time. The test walks one employee through several saves and a
 * removal, compares the whole list of lines, and then searches the stored details for fragments of
 * the passwords and social security numbers.
 */
#include "DatabaseTest.h"
#include "data/CorrectionsLog.h"
#include "employees/EmployeeStore.h"

namespace {
class EmployeeChangesTest : public DatabaseTest {
protected:
    // CorrectionsLog::list with two nullopt bounds reads every entry; a failed read is reported as
    // a test failure and yields an empty list.
    QStringList logged()
    {
        QStringList lines;
        const auto entries = CorrectionsLog(db).list(std::nullopt, std::nullopt);
        // section(": ", 1) keeps everything after the first ": ", so separators later in a line
        // stay; prepend turns the list's order around.
        EXPECT_TRUE(entries) << db.lastError().toStdString();
        // Oldest first, without the time.
        for (const CorrectionsLog::Entry& e : entries.value_or(QList<CorrectionsLog::Entry>{}))
            lines.prepend(CorrectionsLog::describe(e).section(QStringLiteral(": "), 1));
        return lines;
    }
    // One editor for every save and the removal, so each logged line ends "by boss".
    const EmployeeStore::Editor editor{QStringLiteral("boss"), QDateTime(QDate(2026, 12, 1), QTime(9, 0))};
};
CHRONIVO_ON_BOTH_ENGINES(EmployeeChangesTest);
}  // namespace

TEST_P(EmployeeChangesTest, EveryChangeToAnEmployeeIsLoggedWithoutThePasswordOrTheWholeNumber)
{
    EmployeeStore store(db);
    Employee ana;
    ana.setText("FirstName", "Ana");
    ana.setText("LastName", "Diaz");
    ana.setText("UserIDLogin", "ana");
    ana.setText("HourlyRate", "12.00");
    ana.setText("SSNumber", "123-45-6789");
    ana.adminLevel = Employee::standardLevel();
    ASSERT_EQ(store.save(ana, QStringLiteral("secret-pw"), editor), EmployeeStore::Saved::Ok) << db.lastError().toStdString();
    // count reads the first value of the query, here the new employee's ID.
    Employee stored = store.load(count("SELECT ID FROM usertable WHERE UserIDLogin = 'ana'")).value();

    // Saved as loaded: nothing to log.
    ASSERT_EQ(store.save(stored, std::nullopt, editor), EmployeeStore::Saved::Ok);
    // Four field changes, a status change, a new SSN and a new password in one save must give one
    // log line listing them in that order.
    stored.setText("HourlyRate", "13.50");
    stored.setText("OverTimeRate", "20.25");
    stored.adminLevel = Employee::administratorLevel();
    stored.disabled = true;
    stored.setText("SSNumber", "987-65-4321");
    ASSERT_EQ(store.save(stored, QStringLiteral("other-pw"), editor), EmployeeStore::Saved::Ok) << db.lastError().toStdString();
    // Reloaded so the next save is compared against what is now stored.
    stored = store.load(stored.id).value();
    stored.disabled = false;
    // The SSN cleared logs "removed", the empty password "Password removed", and the User ID
    // change gets its own line, before the employee line, with 0 records moved since ana has none.
    stored.setText("SSNumber", "");
    stored.setText("UserIDLogin", "adiaz");
    ASSERT_EQ(store.save(stored, QStringLiteral(""), editor), EmployeeStore::Saved::Ok) << db.lastError().toStdString();
    ASSERT_TRUE(store.remove(stored.id, editor)) << db.lastError().toStdString();

    EXPECT_EQ(logged(),
              (QStringList{"Employee Ana Diaz (ana) added: Hourly rate 12.00; Security level 2-Standard User; Password "
                           "set; Social security number set (ending 6789) by boss",
                           "Employee Ana Diaz (ana): Hourly rate changed from 12.00 to 13.50; Overtime rate changed from "
                           "none to 20.25; Security level changed from 2-Standard User to 5-Administrator User; "
                           "Disabled; Password reset; Social security number changed (ending 4321) by boss",
                           "User ID ana renamed to adiaz (0 records moved) by boss",
                           "Employee Ana Diaz (adiaz): Enabled again; Password removed; Social security number removed "
                           "by boss",
                           "Employee Ana Diaz (adiaz) deleted by boss"}));
    // The first five SSN digits never appear, because only the last four are logged, and neither
    // password reaches Detail.
    EXPECT_EQ(count("SELECT count(*) FROM clockcorrections WHERE Detail LIKE '%123-45%' OR Detail LIKE '%987-65%' OR "
                    "Detail LIKE '%pw%'"),
              0);
}
