/*
 * Tests of saving through EmployeeEditor. They cover each refusal and its message, how a new
 * employee's fields and password are stored, updates of a chosen employee, and renames that carry
 * the employee's records along. They also cover conflicts with IDs in another letter case or
 * accent, and changes another station made after the form loaded. Each test drives the form's
 * widgets and slots directly, then checks usertable, the record tables, the corrections log and
 * the messages the recording notifier caught.
 */
#include "EmployeeEditorFixture.h"
#include "data/CorrectionsLog.h"
#include "data/PasswordHash.h"
#include "data/StoredPassword.h"

#include <QTest>
#include <functional>

TEST_P(EmployeeEditorTest, EachRefusedSaveShowsItsMessageAndChangesNothing)
{
    // ann1 exists so the last case can collide with it in another case; employees() must stay at 1
    // after every refused save.
    addRow("ann1");
    const QString photo = "Enter the file of the photo to show in User Photo, for example /home/pictures/user1.jpg.\r\n\r\n"
                          "This is the employee's photo on file, not the one the camera takes at login. If no photo "
                          "should show, clear Enable Photo.";
    // Line breaks in both message texts are "\r\n", compared exactly.
    const QString camera =
        "Enter the folder for the camera's pictures in Snap Shot Storage Location, for example /srv/ClockInAndOut/ "
        "or a network share such as /mnt/office/ClockInAndOut/. Each employee may have a folder of their own, for "
        "example /srv/ClockInAndOut/UserName/.\r\n\r\n"
        "The camera is optional. If no pictures should be taken, clear Take Snap Shot of this user at Clock In and "
        "Clock Out.";
    struct Case {
        const char* name;
        std::function<void(EmployeeEditor&)> change;
        QString message;
    };
    // Each case starts from a form fillNew made valid and breaks one thing; the lambdas use the
    // comma operator to make two setter calls in one statement.
    const Case cases[] = {
        {"first name", [](EmployeeEditor& f) { f.m_firstName->clear(); }, "The First Name is Required"},
        {"last name", [](EmployeeEditor& f) { f.m_lastName->clear(); }, "The Last Name is Required"},
        {"user id", [](EmployeeEditor& f) { f.m_userId->clear(); }, "The UserID is Required"},
        {"level", [](EmployeeEditor& f) { f.m_security->setCurrentIndex(-1); }, "The Security Level is Required"},
        {"photo", [](EmployeeEditor& f) { f.m_enablePhoto->setChecked(true), f.m_photo->setText("   "); }, photo},
        {"camera", [](EmployeeEditor& f) { f.m_takeSnapshot->setChecked(true), f.m_photoLocation->setText(" "); }, camera},
        {"passwords", [](EmployeeEditor& f) { f.m_password->setText("a"), f.m_passwordAgain->setText("A"); }, "The Passwords do not match"},
        {"admin", [](EmployeeEditor& f) { f.m_security->setCurrentText("5-Administrator User"); },
         "A Password is Required for Administrator Accounts"},
        {"short admin password",
         [](EmployeeEditor& f) {
             // "seven77" has seven characters and matches in both boxes, yet is refused for an
             // administrator with the text from shortAdminPassword().
             f.m_security->setCurrentText("5-Administrator User");
             f.m_password->setText("seven77"), f.m_passwordAgain->setText("seven77");
         },
         shortAdminPassword()},
        {"hourly rate", [](EmployeeEditor& f) { f.m_hourlyRate->setText("abc"); },
         "The hourly rate \"abc\" is not a number. Please enter it as 15.25, or leave it empty."},
        {"overtime rate", [](EmployeeEditor& f) { f.m_overtimeRate->setText("1,5"); },
         "The overtime rate \"1,5\" is not a number. Please enter it as 15.25, or leave it empty."},
        {"taken in another case", [](EmployeeEditor& f) { f.m_userId->setText("ANN1"); },
         "User ID ANN1 is already in use or not valid. Enter another one, or press Auto Fill for the next free number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillNew("new1");
        c.change(*form);
        const QString typedId = form->m_userId->text();
        notifier.messages.clear();
        form->onAddUser();
        EXPECT_EQ(notifier.messages, QStringList{c.message});
        EXPECT_EQ(employees(), 1);
        EXPECT_EQ(form->m_userId->text(), typedId);  // the form stays as typed
        // Unchecked after each case, so a later case is not refused on the photo or camera check
        // instead of its own.
        form->m_enablePhoto->setChecked(false);
        form->m_takeSnapshot->setChecked(false);
    }
}

TEST_P(EmployeeEditorTest, ANewEmployeeIsStoredAsTypedWithAHashedPassword)
{
    // The apostrophes and the SQL-like memo must come back unchanged, and the table must survive.
    fillNew("o'neil", "Ann", "O'Neil");
    form->m_security->setCurrentText("5-Administrator User");
    form->m_disabled->setChecked(true);
    form->m_password->setText("s3cret-pw");
    form->m_passwordAgain->setText("s3cret-pw");
    form->m_hourlyRate->setText("");
    form->m_overtimeRate->setText("12.50");
    form->m_memos->setText("x'); DROP TABLE usertable; --");
    form->m_enablePhoto->setChecked(true);
    form->m_photo->setText("/photos/ann.jpg");
    form->m_photoSeconds->setText("7");
    form->m_takeSnapshot->setChecked(true);
    form->m_photoLocation->setText(" /snaps ");
    // Finishing the edit trims " /snaps " and appends a trailing slash.
    emit form->m_photoLocation->editingFinished();
    EXPECT_EQ(form->m_photoLocation->text(), "/snaps/");
    form->m_bmp->setChecked(true);
    form->onAddUser();
    ASSERT_EQ(notifier.messages, QStringList());

    const int id = idOf("o'neil");
    ASSERT_GT(id, 0);
    // An empty hourly rate is stored as an empty string, not as 0, while the overtime rate keeps
    // its two decimals.
    EXPECT_EQ(stored(id, "HourlyRate").toString(), "") << "an empty rate stays empty, never 0";
    EXPECT_EQ(stored(id, "OverTimeRate").toString(), "12.50");
    EXPECT_EQ(stored(id, "LastName").toString(), "O'Neil");
    EXPECT_EQ(stored(id, "Memos").toString(), "x'); DROP TABLE usertable; --");
    EXPECT_EQ(stored(id, "Disabled").toInt(), 1);
    EXPECT_EQ(stored(id, "PhotoEnabled").toInt(), 1);
    EXPECT_EQ(stored(id, "PhotoDisplay").toInt(), 7);
    EXPECT_EQ(stored(id, "PhotoOnOff").toInt(), 1);
    EXPECT_EQ(stored(id, "SoundEnabled").toInt(), 0);
    // With m_bmp chosen, PhotoType is stored as the text "False".
    EXPECT_EQ(stored(id, "PhotoType").toString(), "False");
    // The stored value is not the typed password, yet PasswordHash::verify accepts it against that
    // password.
    const QString hash = stored(id, "Passwordf").toString();
    EXPECT_NE(hash, "s3cret-pw");
    EXPECT_TRUE(PasswordHash::verify(hash, "s3cret-pw"));
    // Still a new-employee form: the same User ID again is refused, not stored twice.
    EXPECT_EQ(form->m_addUser->text(), "Add User");
}

TEST_P(EmployeeEditorTest, ADoubleTapOnSaveStoresOneEmployee)
{
    fillNew("42");
    // Two real clicks: the first stores the employee and the form stays in add mode, so the second
    // is refused as a taken ID with exactly one message.
    QTest::mouseClick(form->m_addUser, Qt::LeftButton);
    QTest::mouseClick(form->m_addUser, Qt::LeftButton);
    EXPECT_EQ(employees(), 1);
    EXPECT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.last().startsWith("User ID 42 is already in use"));
}

TEST_P(EmployeeEditorTest, AnUnchangedPasswordIsNeverRewrittenAndANewOneIsHashed)
{
    const int id = addRow("bob");
    // A hash set by hand, so the test can tell whether a later save rewrites it.
    const QString original = PasswordHash::hash("old").value();
    exec("UPDATE usertable SET Passwordf = ? WHERE ID = ?", {original, id});
    form->LoadUsers();
    choose(id);
    // A stored password shows as seven asterisks in both boxes, and the chosen employee puts the
    // form in update mode with Delete visible.
    EXPECT_EQ(form->m_password->text(), "*******");
    EXPECT_EQ(form->m_passwordAgain->text(), "*******");
    EXPECT_EQ(form->m_addUser->text(), "Update User");
    EXPECT_TRUE(form->m_deleteUser->isVisibleTo(form.get()));

    form->m_firstName->setText("Bobby");
    form->onAddUser();
    EXPECT_EQ(stored(id, "FirstName").toString(), "Bobby");
    // Saving with the asterisks untouched keeps the exact stored hash.
    EXPECT_EQ(stored(id, "Passwordf").toString(), original);

    // The same new text in both boxes replaces the hash with one of "new1".
    form->m_password->setText("new1");
    form->m_passwordAgain->setText("new1");
    form->onAddUser();
    EXPECT_TRUE(PasswordHash::verify(stored(id, "Passwordf").toString(), "new1"));
    // The boxes hide the new password again, so the next Update leaves it alone.
    EXPECT_EQ(form->m_password->text(), "*******");
    EXPECT_EQ(notifier.messages, QStringList());
}

TEST_P(EmployeeEditorTest, LevelsReadCorrectlySpelledAndAreStoredAsBefore)
{
    // The level is stored as "4-Manger User"; the form shows "4-Manager User" and writes the
    // stored spelling back. Choosing "1-Temporary User" stores "1-Tempory User".
    const int manager = addRow("m", "Adams", 0, "4-Manger User");
    form->LoadUsers();
    choose(manager);
    EXPECT_EQ(form->m_security->currentText(), "4-Manager User");
    form->onAddUser();
    EXPECT_EQ(stored(manager, "AdminLevel").toString(), "4-Manger User");
    form->m_security->setCurrentText("1-Temporary User");
    form->onAddUser();
    EXPECT_EQ(stored(manager, "AdminLevel").toString(), "1-Tempory User");
}

TEST_P(EmployeeEditorTest, TheStatusChoiceFollowsTheSelectedEmployee)
{
    // The status buttons follow each chosen employee, and saving the disabled one keeps it
    // disabled without touching the other.
    const int off = addRow("off", "Adams", 1);
    const int on = addRow("on", "Baker", 0);
    form->LoadUsers();
    choose(off);
    EXPECT_TRUE(form->m_disabled->isChecked());
    choose(on);
    EXPECT_TRUE(form->m_enabled->isChecked());
    choose(off);
    form->m_firstName->setText("Still off");
    form->onAddUser();
    EXPECT_EQ(stored(off, "Disabled").toInt(), 1);
    EXPECT_EQ(stored(on, "Disabled").toInt(), 0);
}

TEST_P(EmployeeEditorTest, ChangingTheUserIdTakesTheEmployeesRecordsAlong)
{
    const int bob = addRow("bob", "Adams");
    addRow("carl", "Baker");
    // Closed records: an employee has one open record at most.
    const QVariant out = db.instant(QDateTime(QDate(2026, 1, 5), QTime(17, 0)));
    // Each table gets two bob rows in different case and one carl row, all with a clock-out time.
    for (const char* table : {"clocktable", "BreakTable"}) {
        exec(QString("INSERT INTO %1 (UserIDLogin, TotalClock, ClockedOut) VALUES ('bob', 1, ?), ('BOB', 2, ?), "
                     "('carl', 3, ?)")
                 .arg(table),
             {out, out, out});
    }
    // A pay figures row for bob, which must follow the rename.
    exec("INSERT INTO payfigures (PeriodID, UserIDLogin, RegularMinutes) VALUES (1, 'bob', 480)");
    form->LoadUsers();
    choose(bob);
    form->m_userId->setText("CARL");  // another employee's, in another case
    form->onAddUser();
    // The ID of another employee in another case is refused, and bob keeps his ID.
    EXPECT_TRUE(notifier.last().contains(" is already in use or not valid."));
    EXPECT_EQ(stored(bob, "UserIDLogin").toString(), "bob");

    // The rename moves both spellings of bob in both tables, two rows each, while carl's rows
    // stay.
    form->m_userId->setText("robert");
    form->onAddUser();
    EXPECT_EQ(stored(bob, "UserIDLogin").toString(), "robert");
    for (const char* table : {"clocktable", "BreakTable"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(count(QString("SELECT count(*) FROM %1 WHERE UserIDLogin = 'robert'").arg(table)), 2);
        EXPECT_EQ(count(QString("SELECT count(*) FROM %1 WHERE UserIDLogin = 'carl'").arg(table)), 1);
    }
    // The figures of a closed period follow, and the rename is in the corrections log.
    EXPECT_EQ(count("SELECT count(*) FROM payfigures WHERE UserIDLogin = 'robert'"), 1);
    const auto log = CorrectionsLog(db).list(std::nullopt, std::nullopt);
    ASSERT_TRUE(log && !log->isEmpty());
    // The newest log entry comes first in the list, and it names the rename with its count of
    // moved records.
    EXPECT_TRUE(CorrectionsLog::describe(log->first()).contains("User ID bob renamed to robert (4 records moved) by"))
        << CorrectionsLog::describe(log->first()).toStdString();

    // Only the letter case changes: the employee's own ID is no conflict.
    form->m_userId->setText("Robert");
    // A change of case alone is not refused and moves the records, and the message count stays at
    // the one from CARL.
    form->onAddUser();
    EXPECT_EQ(stored(bob, "UserIDLogin").toString(), "Robert");
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE UserIDLogin = 'Robert'"), 2);
    EXPECT_EQ(notifier.messages.size(), 1);

    // An older database with two employees under one ID in two cases: only this one's own records move.
    const int sam = addRow("sam", "Cole");
    addRow("SAM", "Dunn");
    exec("INSERT INTO clocktable (UserIDLogin, TotalClock, ClockedOut) VALUES ('sam', 1, ?), ('SAM', 2, ?)",
         {out, out});
    form->LoadUsers();
    choose(sam);
    form->m_userId->setText("samuel");
    form->onAddUser();
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE UserIDLogin = 'samuel'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE UserIDLogin = 'SAM'"), 1);
}

TEST_P(EmployeeEditorTest, UpdatingAnEmployeeDeletedElsewhereIsReportedAndWritesNothing)
{
    const int id = addRow("bob");
    addRow("carl");
    exec("INSERT INTO clocktable (UserIDLogin, TotalClock) VALUES ('bob', 1)");
    form->LoadUsers();
    choose(id);
    // Deleted after the form loaded the employee, as another station might.
    exec("DELETE FROM usertable WHERE ID = ?", {id});
    form->m_userId->setText("robert");
    // The save is refused with that message, writes no row, and moves no record of bob's.
    form->onAddUser();
    EXPECT_EQ(notifier.messages, QStringList{"This User no longer exists: another station deleted it."});
    EXPECT_EQ(employees(), 1);
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE UserIDLogin = 'bob'"), 1);
}

TEST_P(EmployeeEditorTest, TheClearSwitchIsStoredAndClearsTheFormAfterASave)
{
    // Each click on the switch is written at once to the setting reports/checkbox1.
    EXPECT_FALSE(form->m_clearAfterAdd->isChecked());
    form->m_clearAfterAdd->click();
    EXPECT_EQ(settings.read("reports", "checkbox1"), "1");
    fillNew("7");
    form->onAddUser();
    EXPECT_EQ(employees(), 1);
    EXPECT_EQ(form->m_userId->text(), "");
    // After a save with the switch on, the form is reset: an empty ID, 5 photo seconds and the
    // standard level.
    EXPECT_EQ(form->m_photoSeconds->text(), "5");
    EXPECT_EQ(form->m_security->currentText(), "2-Standard User");

    form->m_clearAfterAdd->click();
    EXPECT_EQ(settings.read("reports", "checkbox1"), "0");
    // Written behind the form's back, the setting is read again when the form opens.
    settings.write("reports", "checkbox1", "1");
    form->open();
    EXPECT_TRUE(form->m_clearAfterAdd->isChecked());
}

TEST_P(EmployeeEditorTest, TextBoxesTakeNoMoreThanTheirColumnsHold)
{
    fillNew("");
    form->m_firstName->clear();
    // Sixty characters are typed into each box, which keeps 50, and the saved row holds exactly 50
    // of each.
    QTest::keyClicks(form->m_userId, QString(60, 'u'));
    QTest::keyClicks(form->m_firstName, QString(60, 'f'));
    form->onAddUser();
    ASSERT_EQ(notifier.messages, QStringList());
    EXPECT_EQ(count("SELECT count(*) FROM usertable WHERE UserIDLogin = ?", {QString(50, 'u')}), 1);
    EXPECT_EQ(count("SELECT count(*) FROM usertable WHERE FirstName = ?", {QString(50, 'f')}), 1);
}

CHRONIVO_ON_BOTH_ENGINES(EmployeeEditorTest);

TEST_P(EmployeeEditorTest, AUserIdWithRecordsOfADeletedEmployeeIsNotGivenToAnother)
{
    // A user row spelled "ÁLVARO", an open clock record under that spelling and a break record
    // under "álvaro".
    const int old = addRow("ÁLVARO");
    exec("INSERT INTO clocktable (UserIDLogin, ClockedIn, RowDate) VALUES ('ÁLVARO', ?, ?)",
         {db.instant(QDateTime(QDate(2026, 11, 2), QTime(8, 0))), db.day(QDate(2026, 11, 2))});
    exec("INSERT INTO BreakTable (UserIDLogin, TotalClock) VALUES ('álvaro', 15)");
    form->LoadUsers();
    choose(old);
    // Delete is confirmed; the two records stay.
    prompter.answers = {true};
    form->onDeleteUser();
    ASSERT_EQ(employees(), 0);

    // The same ID in another case, the accents folded too: the old open record would become the new hire's.
    fillNew("álvaro");
    // "álvaro" folds to the same key as both records, so both are counted and the new employee is
    // refused.
    form->onAddUser();
    EXPECT_EQ(notifier.last(), "This User ID still has 1 clock records and 1 break records of a deleted employee. "
                               "Please choose another User ID.");
    EXPECT_EQ(employees(), 0);

    // An existing employee cannot move onto that ID either; another ID is fine.
    const int other = addRow("ana");
    form->LoadUsers();
    choose(other);
    // Renaming ana onto "Álvaro" is refused for the same reason, so ana keeps her ID.
    form->m_userId->setText("Álvaro");
    form->onAddUser();
    EXPECT_EQ(stored(other, "UserIDLogin").toString(), "ana");
    // An ID with no records is accepted, and the deleted employee's clock record is still the only
    // open one.
    fillNew("alvaro2");
    form->onAddUser();
    EXPECT_EQ(idOf("alvaro2") > 0, true);
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE ClockedOut IS NULL"), 1);
}

TEST_P(EmployeeEditorTest, AStaleFormIsCheckedAgainstTheUserIdAsStoredNow)
{
    const int ann = addRow("ann", "Adams");
    form->LoadUsers();
    choose(ann);
    // Meanwhile another station renames Ann and gives her old ID to a new hire with records of his own.
    exec("UPDATE usertable SET UserIDLogin = 'anna', UserKey = 'anna' WHERE ID = ?", {ann});
    // A new row takes "ann", with a clock record under it.
    const int carl = addRow("ann", "Baker");
    exec("INSERT INTO clocktable (UserIDLogin, TotalClock) VALUES ('ann', 5)");
    form->m_firstName->setText("Annie");
    // The save compares the typed "ann" with the ID as stored now, "anna", so it is a rename onto
    // carl's ID and is refused. Neither row nor carl's record changes.
    form->onAddUser();
    EXPECT_TRUE(notifier.last().contains(" is already in use or not valid."));
    EXPECT_EQ(stored(ann, "UserIDLogin").toString(), "anna");
    EXPECT_EQ(stored(carl, "UserIDLogin").toString(), "ann");
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE UserIDLogin = 'ann'"), 1);
}
