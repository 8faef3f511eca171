/*
 * Tests of the EmployeeEditor list, the Auto Fill button, Delete User and Main Menu, driven
 * through the fixture helpers and the form's slots.
 */
#include "EmployeeEditorFixture.h"

TEST_P(EmployeeEditorTest, TheListNamesEmployeesAndKeepsTheirKeysOutOfTheText)
{
    // Added out of name order: the list sorts by last name, shows "Last, First", and keeps each
    // employee's ID in Qt::UserRole, not in the text.
    const int zed = addRow("z", "Zed");
    const int adams = addRow("a", "Adams");
    form->LoadUsers();
    ASSERT_EQ(form->m_employees->count(), 2);
    EXPECT_EQ(form->m_employees->item(0)->text(), "Adams, Ann");
    EXPECT_EQ(form->m_employees->item(0)->data(Qt::UserRole).toInt(), adams);
    EXPECT_EQ(form->m_employees->item(1)->data(Qt::UserRole).toInt(), zed);
    // The administrator note shows until an administrator exists.
    EXPECT_TRUE(form->m_administratorNote->isVisibleTo(form.get()));
    // Once an employee at the administrator level exists, a reload hides the administrator note.
    addRow("boss", "Boss", 0, "5-Administrator User");
    form->LoadUsers();
    EXPECT_FALSE(form->m_administratorNote->isVisibleTo(form.get()));
}

TEST_P(EmployeeEditorTest, AutoFillGivesTheNextFreeNumericUserId)
{
    struct Case {
        QStringList ids;
        QString expected;
        QString message;
    };
    const QString disabled = "Auto Fill cannot give a number: the next free one is longer than a User ID may be. "
                            "Enter the User ID yourself.";
    // The expected values show that Auto Fill takes the largest numeric ID plus one, ignores
    // non-numeric IDs and leading zeros, and passes over numbers whose digits hold "66". So 65
    // gives 67, 659 gives 670 (660 to 669 all hold 66), and 1665 gives 1670 because 1666 to 1669
    // hold it too.
    const Case cases[] = {
        {{}, "1", ""},
        {{"abc"}, "1", ""},
        {{"65"}, "67", ""},
        {{"659", "12"}, "670", ""},
        {{"9", "10"}, "11", ""},  // the numeric maximum, not the text maximum "9"
        {{"0099", "x7"}, "100", ""},
        {{"6599999999999"}, "6700000000000", ""},  // one step past every number that holds "66"
        {{"1665", "8"}, "1670", ""},
        {{QString(50, '9')}, "", disabled},  // the next number no longer fits the column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids.join(",").toStdString());
        exec("DELETE FROM usertable");
        for (const QString& id : c.ids)
            addRow(id);
        notifier.messages.clear();
        // The box starts with text, so each case shows whether Auto Fill replaces it, or clears it
        // when no number fits.
        form->m_userId->setText("typed");
        form->onAutoFill();
        EXPECT_EQ(form->m_userId->text(), c.expected);
        // Only the too-long case posts a message, the disabled text above.
        EXPECT_EQ(notifier.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

TEST_P(EmployeeEditorTest, DeleteAsksFirstAndLeavesTheRecordsAlone)
{
    // With no employee selected, Delete only posts a message and asks nothing.
    form->onDeleteUser();
    EXPECT_EQ(notifier.last(), "No employee is selected. Choose the one to delete in the list, then press Delete User.");
    EXPECT_TRUE(prompter.boxes.isEmpty());

    const int id = addRow("bob");
    // One clock record for bob, counted in the prompt with 0 break records.
    exec("INSERT INTO clocktable (UserIDLogin, TotalClock) VALUES ('bob', 5)");
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        form->LoadUsers();
        choose(id);
        prompter.boxes.clear();
        // The No pass keeps the employee, and it stays the edited one; the Yes pass deletes it and
        // the edited ID becomes 0.
        prompter.answers = {yes};
        form->onDeleteUser();
        ASSERT_EQ(prompter.boxes.size(), 1);
        EXPECT_EQ(prompter.boxes[0].title, "");
        EXPECT_EQ(prompter.boxes[0].text, "Are You sure you want to Delete this User?\r\n\r\nThis User has 1 clock "
                                          "records and 0 break records. They stay in the database and in reports, "
                                          "and their User ID cannot be given to another User.");
        EXPECT_EQ(employees(), yes ? 0 : 1);
        EXPECT_EQ(form->editedId(), yes ? 0 : id);
    }
    // After the deletion the list is empty and the form is back in add mode, while bob's clock
    // record remains.
    EXPECT_EQ(form->m_employees->count(), 0);
    EXPECT_EQ(form->m_addUser->text(), "Add User");
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE UserIDLogin = 'bob'"), 1);
}

TEST_P(EmployeeEditorTest, MainMenuHidesTheEditorAndHandsBack)
{
    // Main Menu hides the form and calls the close callback once; after open() shows it again,
    // close() calls the callback a second time.
    form->onMainMenu();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(closed, 1);
    form->open();
    EXPECT_TRUE(form->isVisible());
    form->close();
    EXPECT_EQ(closed, 2);
}
