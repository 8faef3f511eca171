/*
 * Runs the save tests against Form2 with its own widget names and message texts. They cover the
 * same refusals, stored fields and hash, double click, password masking, level spellings and
 * status choice. They also cover renames that carry records, IDs still held by a deleted
 * employee's records, and stale forms. Each test drives Form2's widgets and Command1_Click, then
 * checks usertable, the record tables, the corrections log and the recording notifier.
 */
#include "Form2Fixture.h"
#include "data/CorrectionsLog.h"
#include "data/PasswordHash.h"

#include <QTest>
#include <functional>

TEST_P(Form2Test, EachRefusedSaveShowsItsMessageAndChangesNothing)
{
    // ann1 is there for the last case, which types it as ANN1; every refused save must leave the
    // count at 1.
    addRow("ann1");
    // These texts use "\r\n" breaks and are compared exactly, spaces before the breaks included.
    const QString photo = "Could you please enter a file name of the photo you would like to display.\r\n"
                          "For Example: /home/pictures/user1.jpg\r\n\r\n"
                          "Note: This option will not display the photo taken by the camera at login\r\n"
                          "This is an optional feature, if you do not want a photo to be displayed then uncheck "
                          "the enable photo check box";
    const QString camera =
        "Could you please enter a location to store the pictures. \r\n"
        "For Example /srv/ClockInAndOut/ or a mounted network share such as /mnt/office/ClockInAndOut/\r\n"
        "Each user can have their own directory. For Example: /srv/ClockInAndOut/UserName/\r\n\r\n"
        "Note: This is an optional feature you do not need a camera to use the Chronivo, if you do not want to "
        "take picture of people clocking in and out then uncheck Take Snap Shot of this user at Clock In and "
        "Clock Out check box";
    struct Case {
        const char* name;
        std::function<void(Form2&)> change;
        QString message;
    };
    // Each case breaks one field of a form fillNew made valid; the messages show which box each
    // widget is, for example clearing Text127 gives "The UserID is Required".
    const Case cases[] = {
        {"first name", [](Form2& f) { f.Text1->clear(); }, "The First Name is Required"},
        {"last name", [](Form2& f) { f.Text2->clear(); }, "The Last Name is Required"},
        {"user id", [](Form2& f) { f.Text127->clear(); }, "The UserID is Required"},
        {"level", [](Form2& f) { f.ComboData->setCurrentIndex(-1); }, "The Security Level is Required"},
        {"photo", [](Form2& f) { f.Check27->setChecked(true), f.Text287->setText("   "); }, photo},
        {"camera", [](Form2& f) { f.CheckPhoto->setChecked(true), f.TextPhoto->setText(" "); }, camera},
        {"passwords", [](Form2& f) { f.Text227->setText("a"), f.Text2777->setText("A"); }, "The Passwords do not match"},
        {"admin", [](Form2& f) { f.ComboData->setCurrentText("5-Administrator User"); },
         "A Password is Required for Administrator Accounts"},
        {"hourly rate", [](Form2& f) { f.Text397->setText("abc"); },
         "The hourly rate \"abc\" is not a number. Please enter it as 15.25, or leave it empty."},
        {"overtime rate", [](Form2& f) { f.Text257->setText("1,5"); },
         "The overtime rate \"1,5\" is not a number. Please enter it as 15.25, or leave it empty."},
        {"taken in another case", [](Form2& f) { f.Text127->setText("ANN1"); },
         "The UserID Selected is already in use or not valid please select another userid. You may want to hit the "
         "Auto Fill button to find the next available userid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillNew("new1");
        c.change(*form);
        const QString typedId = form->Text127->text();
        notifier.messages.clear();
        form->Command1_Click();
        EXPECT_EQ(notifier.messages, QStringList{c.message});
        EXPECT_EQ(employees(), 1);
        EXPECT_EQ(form->Text127->text(), typedId);  // the form stays as typed
        // Check27 and CheckPhoto, the boxes the photo and camera cases check, are cleared so the
        // next case is refused only for its own change.
        form->Check27->setChecked(false);
        form->CheckPhoto->setChecked(false);
    }
}

TEST_P(Form2Test, ANewEmployeeIsStoredAsTypedWithAHashedPassword)
{
    // The apostrophes in the ID and name, and the SQL-like memo, must come back unchanged, and the
    // table must survive.
    fillNew("o'neil", "Ann", "O'Neil");
    form->ComboData->setCurrentText("5-Administrator User");
    form->Option2->setChecked(true);
    // "s3cret" has six characters and is accepted here for an administrator.
    form->Text227->setText("s3cret");
    form->Text2777->setText("s3cret");
    form->Text397->setText("");
    form->Text257->setText("12.50");
    form->Text107->setText("x'); DROP TABLE usertable; --");
    form->Check27->setChecked(true);
    form->Text287->setText("/photos/ann.jpg");
    form->Text317->setText("7");
    form->CheckPhoto->setChecked(true);
    form->TextPhoto->setText(" /snaps ");
    // Finishing the edit on TextPhoto trims " /snaps " and appends "/".
    emit form->TextPhoto->editingFinished();
    EXPECT_EQ(form->TextPhoto->text(), "/snaps/");
    // With Option5 chosen, PhotoType is stored as "False".
    form->Option5->setChecked(true);
    form->Command1_Click();
    ASSERT_EQ(notifier.messages, QStringList());

    const int id = idOf("o'neil");
    ASSERT_GT(id, 0);
    // An empty Text397 is stored as an empty string, not 0; Text257 keeps "12.50" as typed.
    EXPECT_EQ(stored(id, "HourlyRate").toString(), "") << "an empty rate stays empty, never 0";
    EXPECT_EQ(stored(id, "OverTimeRate").toString(), "12.50");
    EXPECT_EQ(stored(id, "LastName").toString(), "O'Neil");
    EXPECT_EQ(stored(id, "Memos").toString(), "x'); DROP TABLE usertable; --");
    // Option2 stores the employee as disabled (1).
    EXPECT_EQ(stored(id, "Disabled").toInt(), 1);
    EXPECT_EQ(stored(id, "PhotoEnabled").toInt(), 1);
    EXPECT_EQ(stored(id, "PhotoDisplay").toInt(), 7);
    EXPECT_EQ(stored(id, "PhotoOnOff").toInt(), 1);
    EXPECT_EQ(stored(id, "SoundEnabled").toInt(), 0);
    EXPECT_EQ(stored(id, "PhotoType").toString(), "False");
    // The stored value differs from the typed password, but PasswordHash::verify accepts it.
    const QString hash = stored(id, "Passwordf").toString();
    EXPECT_NE(hash, "s3cret");
    EXPECT_TRUE(PasswordHash::verify(hash, "s3cret"));
    // Still a new-employee form: the same User ID again is refused, not stored twice.
    EXPECT_EQ(form->Command1->text(), "Add User");
}

TEST_P(Form2Test, ADoubleTapOnSaveStoresOneEmployee)
{
    fillNew("42");
    // The first click stores the employee and leaves the form in add mode, so the second click is
    // refused as a taken ID with one message.
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    EXPECT_EQ(employees(), 1);
    EXPECT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.last().startsWith("The UserID Selected is already in use"));
}

TEST_P(Form2Test, AnUnchangedPasswordIsNeverRewrittenAndANewOneIsHashed)
{
    const int id = addRow("bob");
    // A hash set by hand, so the test can tell whether a later save rewrites it.
    const QString original = PasswordHash::hash("old").value();
    exec("UPDATE usertable SET Passwordf = ? WHERE ID = ?", {original, id});
    form->LoadUsers();
    choose(id);
    // The stored password is masked as seven asterisks in both boxes, Command1 reads "Update User"
    // and Command4 is visible.
    EXPECT_EQ(form->Text227->text(), "*******");
    EXPECT_EQ(form->Text2777->text(), "*******");
    EXPECT_EQ(form->Command1->text(), "Update User");
    EXPECT_TRUE(form->Command4->isVisibleTo(form.get()));

    form->Text1->setText("Bobby");
    form->Command1_Click();
    EXPECT_EQ(stored(id, "FirstName").toString(), "Bobby");
    // Saving with the asterisks unchanged keeps the exact stored hash.
    EXPECT_EQ(stored(id, "Passwordf").toString(), original);

    // Matching new text in both password boxes replaces the hash with one of "new1".
    form->Text227->setText("new1");
    form->Text2777->setText("new1");
    form->Command1_Click();
    EXPECT_TRUE(PasswordHash::verify(stored(id, "Passwordf").toString(), "new1"));
    // The boxes hide the new password again, so the next Update leaves it alone.
    EXPECT_EQ(form->Text227->text(), "*******");
    EXPECT_EQ(notifier.messages, QStringList());
}

TEST_P(Form2Test, LevelsReadCorrectlySpelledAndAreStoredAsBefore)
{
    // Stored as "4-Manger User", the level shows as "4-Manager User" and is written back in the
    // stored spelling; "1-Temporary User" is stored as "1-Tempory User".
    const int manager = addRow("m", "Adams", 0, "4-Manger User");
    form->LoadUsers();
    choose(manager);
    EXPECT_EQ(form->ComboData->currentText(), "4-Manager User");
    form->Command1_Click();
    EXPECT_EQ(stored(manager, "AdminLevel").toString(), "4-Manger User");
    form->ComboData->setCurrentText("1-Temporary User");
    form->Command1_Click();
    EXPECT_EQ(stored(manager, "AdminLevel").toString(), "1-Tempory User");
}

TEST_P(Form2Test, TheStatusChoiceFollowsTheSelectedEmployee)
{
    // Option2 is checked for the disabled employee and Option1 for the enabled one; saving the
    // disabled one keeps it disabled and leaves the other alone.
    const int off = addRow("off", "Adams", 1);
    const int on = addRow("on", "Baker", 0);
    form->LoadUsers();
    choose(off);
    EXPECT_TRUE(form->Option2->isChecked());
    choose(on);
    EXPECT_TRUE(form->Option1->isChecked());
    choose(off);
    form->Text1->setText("Still off");
    form->Command1_Click();
    EXPECT_EQ(stored(off, "Disabled").toInt(), 1);
    EXPECT_EQ(stored(on, "Disabled").toInt(), 0);
}

TEST_P(Form2Test, ChangingTheUserIdTakesTheEmployeesRecordsAlong)
{
    const int bob = addRow("bob", "Adams");
    addRow("carl", "Baker");
    // Closed records: an employee has one open record at most.
    const QVariant out = db.instant(QDateTime(QDate(2026, 1, 5), QTime(17, 0)));
    // Each table gets two bob rows in different case and one carl row, all closed.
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
    form->Text127->setText("CARL");  // another employee's, in another case
    form->Command1_Click();
    // CARL is another employee's ID in another case, so the save is refused and bob keeps his ID.
    EXPECT_TRUE(notifier.last().startsWith("The UserID Selected is already in use"));
    EXPECT_EQ(stored(bob, "UserIDLogin").toString(), "bob");

    form->Text127->setText("robert");
    // The rename moves both spellings of bob, two rows per table, and carl's rows stay put.
    form->Command1_Click();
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
    // The newest log entry is first, and it reports the rename with its moved-record count and
    // editor.
    EXPECT_TRUE(CorrectionsLog::describe(log->first()).contains("User ID bob renamed to robert (4 records moved) by"))
        << CorrectionsLog::describe(log->first()).toStdString();

    // Only the letter case changes: the employee's own ID is no conflict.
    form->Text127->setText("Robert");
    // Only the case differs from the employee's own ID, so the save goes through, and the message
    // count stays at the one from CARL.
    form->Command1_Click();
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
    form->Text127->setText("samuel");
    form->Command1_Click();
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE UserIDLogin = 'samuel'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE UserIDLogin = 'SAM'"), 1);
}

TEST_P(Form2Test, UpdatingAnEmployeeDeletedElsewhereIsReportedAndWritesNothing)
{
    const int id = addRow("bob");
    addRow("carl");
    exec("INSERT INTO clocktable (UserIDLogin, TotalClock) VALUES ('bob', 1)");
    form->LoadUsers();
    choose(id);
    // Deleted behind the open form, as another station might.
    exec("DELETE FROM usertable WHERE ID = ?", {id});
    form->Text127->setText("robert");
    // The save is refused with that one message, adds no row, and moves no record of bob's.
    form->Command1_Click();
    EXPECT_EQ(notifier.messages, QStringList{"This User no longer exists: another station deleted it."});
    EXPECT_EQ(employees(), 1);
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE UserIDLogin = 'bob'"), 1);
}

TEST_P(Form2Test, TheClearSwitchIsStoredAndClearsTheFormAfterASave)
{
    // Each click on Check1 is written straight to the setting reports/checkbox1.
    EXPECT_FALSE(form->Check1->isChecked());
    form->Check1->click();
    EXPECT_EQ(settings.read("reports", "checkbox1"), "1");
    fillNew("7");
    form->Command1_Click();
    EXPECT_EQ(employees(), 1);
    EXPECT_EQ(form->Text127->text(), "");
    // After a save with Check1 on, the form is reset: an empty ID, 5 in Text317 and the standard
    // level.
    EXPECT_EQ(form->Text317->text(), "5");
    EXPECT_EQ(form->ComboData->currentText(), "2-Standard User");

    form->Check1->click();
    EXPECT_EQ(settings.read("reports", "checkbox1"), "0");
    // Set behind the form's back, the setting is read again by open().
    settings.write("reports", "checkbox1", "1");
    form->open();
    EXPECT_TRUE(form->Check1->isChecked());
}

TEST_P(Form2Test, TextBoxesTakeNoMoreThanTheirColumnsHold)
{
    fillNew("");
    form->Text1->clear();
    // Sixty characters are typed into each box, which keeps 50, and the stored row holds exactly
    // 50.
    QTest::keyClicks(form->Text127, QString(60, 'u'));
    QTest::keyClicks(form->Text1, QString(60, 'f'));
    form->Command1_Click();
    ASSERT_EQ(notifier.messages, QStringList());
    EXPECT_EQ(count("SELECT count(*) FROM usertable WHERE UserIDLogin = ?", {QString(50, 'u')}), 1);
    EXPECT_EQ(count("SELECT count(*) FROM usertable WHERE FirstName = ?", {QString(50, 'f')}), 1);
}

CHRONIVO_ON_BOTH_ENGINES(Form2Test);

TEST_P(Form2Test, AUserIdWithRecordsOfADeletedEmployeeIsNotGivenToAnother)
{
    // An open clock record under "ÁLVARO" and a break record under "álvaro", both left when this
    // employee is deleted.
    const int old = addRow("ÁLVARO");
    exec("INSERT INTO clocktable (UserIDLogin, ClockedIn, RowDate) VALUES ('ÁLVARO', ?, ?)",
         {db.instant(QDateTime(QDate(2026, 11, 2), QTime(8, 0))), db.day(QDate(2026, 11, 2))});
    exec("INSERT INTO BreakTable (UserIDLogin, TotalClock) VALUES ('álvaro', 15)");
    form->LoadUsers();
    choose(old);
    prompter.answers = {true};
    // Command4_Click deletes the employee once the prompt is answered yes; the records stay.
    form->Command4_Click();
    ASSERT_EQ(employees(), 0);

    // The same ID in another case, the accents folded too: the old open record would become the new hire's.
    fillNew("álvaro");
    // "álvaro" folds to the key of both records, so both are counted and the new employee is
    // refused.
    form->Command1_Click();
    EXPECT_EQ(notifier.last(), "This User ID still has 1 clock records and 1 break records of a deleted employee. "
                               "Please choose another User ID.");
    EXPECT_EQ(employees(), 0);

    // An existing employee cannot move onto that ID either; another ID is fine.
    const int other = addRow("ana");
    form->LoadUsers();
    choose(other);
    // Moving ana onto "Álvaro" is refused the same way, so ana keeps her ID.
    form->Text127->setText("Álvaro");
    form->Command1_Click();
    EXPECT_EQ(stored(other, "UserIDLogin").toString(), "ana");
    // An ID with no records is accepted, and the old open clock record stays the only one.
    fillNew("alvaro2");
    form->Command1_Click();
    EXPECT_EQ(idOf("alvaro2") > 0, true);
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE ClockedOut IS NULL"), 1);
}

TEST_P(Form2Test, AStaleFormIsCheckedAgainstTheUserIdAsStoredNow)
{
    const int ann = addRow("ann", "Adams");
    form->LoadUsers();
    choose(ann);
    // Meanwhile another station renames Ann and gives her old ID to a new hire with records of his own.
    exec("UPDATE usertable SET UserIDLogin = 'anna', UserKey = 'anna' WHERE ID = ?", {ann});
    const int carl = addRow("ann", "Baker");
    exec("INSERT INTO clocktable (UserIDLogin, TotalClock) VALUES ('ann', 5)");
    form->Text1->setText("Annie");
    // The save checks the typed "ann" against the stored "anna", so it is a rename onto carl's ID
    // and is refused, leaving both rows and carl's record as they were.
    form->Command1_Click();
    EXPECT_TRUE(notifier.last().startsWith("The UserID Selected is already in use"));
    EXPECT_EQ(stored(ann, "UserIDLogin").toString(), "anna");
    EXPECT_EQ(stored(carl, "UserIDLogin").toString(), "ann");
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE UserIDLogin = 'ann'"), 1);
}
