/*
 * Exercises entering records in the time entry editor on both engines. It covers the employee and
 * record lists and the checks that refuse input with a message. It also covers inserts of worked
 * time, vacation and sick days with their stored instants, kind and total, the overlap and future
 * checks, and times around daylight-saving changes. A second tap during a message, and reopening
 * on a moved database file, are tested too. Buttons are found by object name, and input goes in
 * through the fixture's type helper, which fills the work date and both clock boxes.
 */
#include "TimeEntryEditorFixture.h"
#include "timerecords/TimeEntry.h"

#include <QCalendarWidget>
#include <QDir>
#include <QTextCharFormat>

class TimeEntryEditorEntryTest : public TimeEntryEditorTest {};
CHRONIVO_ON_BOTH_ENGINES(TimeEntryEditorEntryTest);

TEST_P(TimeEntryEditorEntryTest, ListsEmployeesAndTheirRecordsNewestFirstWithHiddenKeys)
{
    // The fixture's two employees, listed by last name, Jones before Smith.
    ASSERT_EQ(form->m_employees->count(), 2);
    // The work date is picked in a calendar that marks today, and starts on today.
    EXPECT_TRUE(form->m_date->calendarPopup());
    EXPECT_EQ(form->m_date->date(), QDate(2009, 12, 31));
    EXPECT_TRUE(form->m_date->calendarWidget()->dateTextFormat(QDate(2009, 12, 31)).font().bold());
    EXPECT_EQ(form->m_employees->item(0)->text(), "Jones, Bob  -  bob");
    EXPECT_EQ(form->m_employees->item(1)->text(), "Smith, Ann  -  ann");
    // Rows written with another letter case of the ID belong to the same employee.
    exec("INSERT INTO clocktable (RowDate, ClockedIn, ClockedOut, UserIDLogin) VALUES (?, ?, ?, ?)",
         {db.day(QDate(2009, 12, 1)), db.instant(local(2009, 12, 1, 9, 7, 27)), db.instant(local(2009, 12, 1, 17, 27, 47)), "ANN"});
    exec("INSERT INTO clocktable (RowDate, ClockedIn, UserIDLogin) VALUES (?, ?, ?)",
         {db.day(QDate(2009, 12, 2)), db.instant(local(2009, 12, 2, 0, 0)), "ann"});
    exec("INSERT INTO clocktable (RowDate, ClockedIn, UserIDLogin) VALUES (?, ?, ?)",
         {db.day(QDate(2009, 12, 3)), db.instant(local(2009, 12, 3, 8, 0)), "bob"});
    selectUser("ann");
    EXPECT_EQ(form->m_employee->text(), "Smith, Ann  -  ann");
    EXPECT_EQ(form->selectedUser(), "ann");
    // The 12/2 open record, with its clock-out empty, is listed above the 12/1 record written as
    // "ANN"; bob's 12/3 record is not listed.
    EXPECT_EQ(workList(), (QStringList{"12/2/2009 -- 12/2/2009 12:00:00 AM -- ", "12/1/2009 -- 12/1/2009 9:07:27 AM -- 12/1/2009 5:27:47 PM"}));
    selectRecord(0);
    EXPECT_EQ(boxes(), (QStringList{"12/2/2009", "12/2/2009 12:00:00 AM", ""})) << "a box always gets the time";
    selectRecord(1);
    EXPECT_EQ(boxes(), (QStringList{"12/1/2009", "12/1/2009 9:07:27 AM", "12/1/2009 5:27:47 PM"}));
    // The hidden key of the selected row is what selectedRecord returns.
    EXPECT_EQ(form->selectedRecord(), form->m_records->topLevelItem(1)->data(0, Qt::UserRole).toLongLong());
}

TEST_P(TimeEntryEditorEntryTest, EveryRefusalShowsItsMessageAndWritesNothing)
{
    struct Case {
        const char* button;
        QString date, in, out, message;
    };
    const QString clockOutMissing = "Enter the Clocked Out date and time, for example \"12/25/2007 4:00:00 PM\", or a time alone such as \"5:00 PM\".";
    // Refused in turn: a date with no time, free text, a clock-in off the work date, an unreadable
    // clock-out, equal or reversed times, and 7:15:27 PM to 12:15:27 AM four days on, which is 101
    // hours. Also refused are times skipped by daylight saving, a vacation with no clock-out, a
    // sick day with no clock-in, an update with no record selected and a delete with nothing
    // selected.
    const Case cases[] = {
        {"Command1", "12/25/2007", "12/25/2007", "", TimeEntry::clockedInMessage()},
        {"Command1", "12/25/2007", "nonsense text here", "", TimeEntry::clockedInMessage()},
        {"Command1", "12/26/2007", "12/25/2007 7:15:27 PM", "", TimeEntry::sameDayMessage()},
        {"Command1", "12/25/2007", "12/25/2007 7:15:27 PM", "later", TimeEntry::clockedOutMessage()},
        {"Command1", "12/25/2007", "12/25/2007 7:15:27 PM", "12/25/2007 7:15:27 PM", TimeEntry::orderMessage()},
        {"Command1", "12/25/2007", "12/25/2007 7:15:27 PM", "12/25/2007 7:15:26 PM", TimeEntry::orderMessage()},
        {"Command1", "12/25/2007", "12/25/2007 7:15:27 PM", "12/30/2007 12:15:27 AM", TimeEntry::over100HoursMessage()},
        // 2:00-3:00 AM does not exist on 3/10/2024 in this zone: well formed, yet skipped.
        {"Command1", "3/10/2024", "3/10/2024 2:30:00 AM", "", TimeEntry::skippedTimeMessage("3/10/2024 2:30:00 AM")},
        {"Command1", "3/10/2024", "3/10/2024 1:30:00 AM", "3/10/2024 2:15 AM", TimeEntry::skippedTimeMessage("3/10/2024 2:15 AM")},
        {"Command4", "12/25/2007", "12/25/2007 8:00:00 AM", "", clockOutMissing},
        {"Command5", "12/25/2007", "", "12/25/2007 4:00:00 PM", "Enter the Clocked In date and time, for example \"12/25/2007 8:00:00 AM\", or a time alone such as \"5:00 PM\"."},
        {"Command4", "12/25/2007", "12/25/2007 8:00:00 AM", "12/25/2007 8:00:00 AM", TimeEntry::orderMessage()},
        {"CommandOK", "12/25/2007", "12/25/2007 8:00:00 AM", "", "Select the record you want to change in the list, then press Update Hours."},
        {"Command2", "", "", "", "Select the record you want to delete in the list, then press Delete."},
    };
    selectUser("ann");
    for (const Case& c : cases) {
        notifier.messages.clear();
        // The padded work date still parses, since no case gets the work date message.
        type("  " + c.date + " ", c.in, c.out);
        form->findChild<QPushButton*>(c.button)->click();
        EXPECT_EQ(notifier.messages, QStringList{c.message}) << c.button << " " << c.date.toStdString() << " | "
                                                              << c.in.toStdString() << " | " << c.out.toStdString();
        if (QLatin1String(c.button) != QLatin1String("CommandOK")) {  // refused before it trims
            EXPECT_EQ(form->m_clockedIn->text(), c.in) << "boxes keep their trimmed text";
        }
    }
    // No refusal writes a record or a correction.
    EXPECT_EQ(clockRows(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM clockcorrections"), 0);
    // The format messages keep their examples and say that a time alone will do.
    EXPECT_EQ(TimeEntry::workDateMessage(), "The Work Date is not a valid date. Enter it as MM/DD/YYYY, for example \"12/25/2007\".");
    EXPECT_EQ(TimeEntry::clockedInMessage(),
              "The Clocked In time is not valid.\r\n\r\nEnter a date and time as MM/DD/YYYY HH:MM:SS AM or PM, for example "
              "\"12/25/2007 7:15:27 PM\", or a time alone such as \"5:00 PM\". A time alone is on the Work Date.");
    EXPECT_TRUE(TimeEntry::clockedOutMessage().contains("or a time alone such as \"5:00 PM\""));
    EXPECT_EQ(TimeEntry::skippedTimeMessage("3/10/2024 2:30:00 AM"),
              "The time 3/10/2024 2:30:00 AM does not exist: the clock moves forward at that hour for daylight saving "
              "time. Enter a time before or after that hour.");
}

TEST_P(TimeEntryEditorEntryTest, WithoutAnEmployeeNothingIsInserted)
{
    type("12/25/2007", "12/25/2007 8:00:00 AM", "12/25/2007 4:00:00 PM");
    form->m_insertHours->click();
    // Nothing is inserted while no employee is selected.
    EXPECT_EQ(notifier.messages, QStringList{"Choose an employee in the list first, then try again."});
    EXPECT_EQ(clockRows(), 0);
}

TEST_P(TimeEntryEditorEntryTest, InsertsStoreInstantsKindAndTotalThenEmptyTheBoxes)
{
    struct Case {
        const char* button;
        QString date, in, out;
        QVariant kind;
        QVariant total;
    };
    // 9:07:27 AM to 5:27:47 PM crosses 500 minute boundaries, 9:00 AM to 5:15 PM is 495, and 10 PM
    // to 6 AM is 480. 7:15:27 PM on 12/25 to 11:15:27 PM on 12/29 is exactly 100 hours, 6000
    // minutes, which is accepted where 101 hours was refused.
    const Case cases[] = {
        {"Command1", "1/2/2009", "1/2/2009 9:07:27 AM", "1/2/2009 5:27:47 PM", QVariant(), 500},
        // A time alone is on the work date; a clock-out before the clock-in is the next morning.
        {"Command1", "1/3/2009", " 9:00 AM", "5:15 PM", QVariant(), 495},
        {"Command1", "1/4/2009", "10:00 PM", "6:00 AM", QVariant(), 480},
        {"Command1", "1/5/2009", "1/5/2009 9:00:00 AM", "", QVariant(), QVariant()},  // open record
        {"Command1", "12/25/2007", "12/25/2007 7:15:27 PM", "12/29/2007 11:15:27 PM", QVariant(), 6000},  // 100 hours
        {"Command4", "12/24/2007", "12/24/2007 8:00:00 AM", "12/24/2007 4:00:00 PM", "VACATION", 480},
        {"Command5", "12/23/2007", "12/23/2007 8:00:00 AM", "12/23/2007 12:00:00 PM", "SICK", 240},
    };
    selectUser("bob");
    int rows = 0;
    for (const Case& c : cases) {
        notifier.messages.clear();
        type(c.date, c.in, c.out);
        form->findChild<QPushButton*>(c.button)->click();
        ASSERT_EQ(notifier.messages, QStringList{"The record was added."}) << c.in.toStdString();
        EXPECT_EQ(boxes(), (QStringList{c.date, "", ""})) << "the work date stays for the next record";
        EXPECT_EQ(clockRows(), ++rows);
        EXPECT_EQ(form->m_records->topLevelItemCount(), rows) << "the list shows the new record";
        const QSqlRecord r = lastRecord();
        // Both the row date and the clock-in's date equal the work date, for a time alone as well.
        EXPECT_EQ(Database::toDay(r.value(0)), *DateText::parseDate(c.date));
        EXPECT_EQ(Database::toInstant(r.value(1)).date(), *DateText::parseDate(c.date));
        // Only a full date and time can be compared exactly with the parsed text.
        if (c.in.contains('/')) {
            EXPECT_EQ(Database::toInstant(r.value(1)), *DateText::parseDateTime(c.in));
        }
        EXPECT_EQ(r.value(2).isNull(), c.out.isEmpty());
        EXPECT_EQ(r.value(3).isNull(), c.total.isNull());
        if (!c.total.isNull()) {
            EXPECT_EQ(r.value(3).toInt(), c.total.toInt()) << c.in.toStdString();
        }
        EXPECT_EQ(r.value(4).isNull(), c.kind.isNull());
        EXPECT_EQ(r.value(4).toString(), c.kind.toString());
        // The list marks days off in their own column; worked records leave it empty.
        // The hours worked show as hours and two-digit minutes.
        const QString shownKind = c.kind.toString() == "VACATION" ? "Vacation" : c.kind.toString() == "SICK" ? "Sick" : "";
        // A total of 495 shows as 8:15 and 480 as 8:00; an open record shows no hours.
        const QString shownHours =
            c.total.isNull() ? "" : QString("%1:%2").arg(c.total.toInt() / 60).arg(c.total.toInt() % 60, 2, 10, QChar('0'));
        const QTreeWidgetItem* item = form->m_records->topLevelItem(0);  // newest first
        EXPECT_EQ(item->text(1), DateText::general(Database::toInstant(r.value(1))));
        EXPECT_EQ(item->text(3), shownHours) << c.in.toStdString();
        EXPECT_EQ(item->text(4), shownKind);
        // Days off are italic in column 0.
        EXPECT_EQ(item->font(0).italic(), !c.kind.isNull());
    }
    EXPECT_EQ(form->m_records->headerItem()->text(3), "Hours");
    EXPECT_EQ(form->m_records->headerItem()->text(4), "Kind");
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE UserIDLogin = 'bob'"), rows);
}

// Worked time that has not happened yet, or that lies over another record of the employee (an open one runs
// until now), is refused with the other record named; days off may be entered ahead. The clock reads
// 12/31/2009 10:00 AM.
TEST_P(TimeEntryEditorEntryTest, ARecordInTheFutureOrOverAnotherIsRefusedNamingTheOther)
{
    // An open record is named as not clocked out yet, a closed one by both of its times.
    const QString overOpen = "These times overlap another record of bob: clocked in 1/3/2009 9:00:00 AM, not clocked "
                             "out yet. Change the times, or correct that record first.";
    const QString overClosed = "These times overlap another record of bob: clocked in 1/2/2009 9:00:00 AM, clocked "
                               "out 1/2/2009 5:00:00 PM. Change the times, or correct that record first.";
    struct Case {
        const char* button;
        QString date, in, out, message;
    };
    // The 1/3 open record runs until now, so a second open record on 1/2 overlaps it, yet a closed
    // 1/2 9–5 does not. 4:59 PM and 9:01 AM each reach a minute into 9–5, and the cases after
    // 12/31 at 10 AM end after the clock's time. The 1/4/2010 vacation is accepted.
    const Case cases[] = {
        {"Command1", "1/3/2009", "9:00 AM", "", "The record was added."},
        {"Command1", "1/2/2009", "9:00 AM", "", overOpen},  // two open records
        {"Command1", "1/2/2009", "9:00 AM", "5:00 PM", "The record was added."},
        {"Command1", "1/3/2009", "8:00 AM", "10:00 AM", overOpen},
        {"Command1", "1/2/2009", "4:59 PM", "6:00 PM", overClosed},
        {"Command1", "1/2/2009", "8:00 AM", "9:01 AM", overClosed},
        {"Command1", "1/2/2009", "5:00 PM", "6:00 PM", "The record was added."},  // meets it, does not overlap
        {"Command1", "12/31/2009", "9:00 AM", "11:00 AM",
         "The record would end at 12/31/2009 11:00:00 AM, which is still to come. Enter times that have passed."},
        {"Command1", "12/31/2009", "10:30 AM", "",
         "The record would end at 12/31/2009 10:30:00 AM, which is still to come. Enter times that have passed."},
        {"Command4", "1/4/2010", "8:00 AM", "4:00 PM", "The record was added."},
    };
    selectUser("bob");
    for (const Case& c : cases) {
        notifier.messages.clear();
        type(c.date, c.in, c.out);
        form->findChild<QPushButton*>(c.button)->click();
        EXPECT_EQ(notifier.messages, QStringList{c.message}) << c.date.toStdString() << " " << c.in.toStdString();
    }
    // Four of the ten cases add a record.
    EXPECT_EQ(clockRows(), 4);
    // Update checks the same, leaving the record itself aside: the 5-6 PM record moved onto 4 PM is refused.
    selectRecord(1);
    ASSERT_EQ(form->m_records->currentItem()->text(1), "1/2/2009 5:00:00 PM");
    notifier.messages.clear();
    type("1/2/2009", "4:00 PM", "6:00 PM");
    form->m_update->click();
    EXPECT_EQ(notifier.messages, QStringList{overClosed});
    notifier.messages.clear();
    type("1/2/2009", "5:30 PM", "6:00 PM");
    form->m_update->click();
    EXPECT_EQ(notifier.messages, QStringList()) << "a record does not overlap itself";
    // Five corrections: the four inserts and the one accepted update.
    EXPECT_EQ(count("SELECT count(*) FROM clockcorrections"), 5);
}

TEST_P(TimeEntryEditorEntryTest, ANightShiftAcrossEitherDaylightSavingChangeCountsTheMinutesWorked)
{
    // The clock moves to 2025, so the 2024 times have passed.
    clock.set(QDateTime(QDate(2025, 1, 1), QTime(12, 0)));
    selectUser("ann");
    // Spring forward: 10 PM to 6 AM is seven hours; fall back: nine.
    type("3/9/2024", "3/9/2024 10:00:00 PM", "3/10/2024 6:00:00 AM");
    form->m_insertHours->click();
    EXPECT_EQ(lastRecord().value(3).toInt(), 7 * 60);
    type("11/2/2024", "11/2/2024 10:00:00 PM", "11/3/2024 6:00:00 AM");
    form->m_insertHours->click();
    EXPECT_EQ(lastRecord().value(3).toInt(), 9 * 60);
    // The stored 6 AM after the fall-back reads 12:00 UTC, so the clock-out is kept as an instant
    // after the change.
    EXPECT_EQ(Database::toInstant(lastRecord().value(2)).toUTC(), QDateTime(QDate(2024, 11, 3), QTime(12, 0), QTimeZone::utc()));
}

TEST_P(TimeEntryEditorEntryTest, ARepeatedHourIsItsFirstOccurrenceAndStaysDistinguishable)
{
    clock.set(QDateTime(QDate(2025, 1, 1), QTime(12, 0)));
    selectUser("ann");
    // A plain 1:30 AM on the fall-back day is read as its first occurrence, while the CST suffix
    // picks the second 1:45, so 75 minutes lie between them.
    type("11/3/2024", "11/3/2024 1:30:00 AM", "11/3/2024 1:45:00 AM CST");
    form->m_insertHours->click();
    ASSERT_EQ(notifier.messages, QStringList{"The record was added."});
    EXPECT_EQ(lastRecord().value(3).toInt(), 75) << "1:30 CDT to 1:45 CST";
    // The list labels each instant of the repeated hour with its zone, so the two can be told
    // apart.
    EXPECT_EQ(workList(), QStringList{"11/3/2024 -- 11/3/2024 1:30:00 AM CDT -- 11/3/2024 1:45:00 AM CST"});
    // Selected and saved again unchanged, the record keeps both instants.
    selectRecord(0);
    form->m_update->click();
    EXPECT_EQ(lastRecord().value(3).toInt(), 75);
    // 1:30 AM CDT is 6:30 UTC, the first occurrence still.
    EXPECT_EQ(Database::toInstant(lastRecord().value(1)).toUTC(), QDateTime(QDate(2024, 11, 3), QTime(6, 30), QTimeZone::utc()));
}

TEST_P(TimeEntryEditorEntryTest, ASecondTapWhileTheMessageShowsDoesNotInsertAgain)
{
    // The dispatcher's box runs a nested event loop in which the button can be pressed again.
    class Retapping final : public Notifier {
    public:
        // Only the first message presses insert again, so the nested tap cannot repeat itself.
        void notifyUser(const QString& message) override
        {
            messages << message;
            if (messages.size() == 1)
                form->m_insertHours->click();
        }
        TimeEntryEditor* form = nullptr;
        QStringList messages;
    } retapping;
    // An editor of its own, so this notifier receives its messages.
    TimeEntryEditor editor(services, retapping);
    retapping.form = &editor;
    editor.open();
    editor.m_employees->setCurrentRow(0);
    // Called directly because setting the current row does not emit a click.
    editor.onEmployeeClicked();
    editor.m_date->setDate(QDate(2007, 12, 25));
    editor.m_clockedIn->setText("12/25/2007 8:00:00 AM");
    editor.m_clockedOut->setText("12/25/2007 4:00:00 PM");
    editor.m_insertHours->click();
    EXPECT_EQ(clockRows(), 1);
    // The first insert emptied the clock boxes before its message, so the nested tap is refused.
    EXPECT_EQ(retapping.messages, (QStringList{"The record was added.", TimeEntry::clockedInMessage()}))
        << "the second tap finds the clock boxes empty";
}

class TimeEntryEditorFileTest : public TimeEntryEditorEntryTest {};
// Runs only on the embedded file engine.
CHRONIVO_ON_SQLITE(TimeEntryEditorFileTest);

TEST_P(TimeEntryEditorFileTest, ReopeningFollowsAChangedDatabaseLocation)
{
    const QString moved = tempPath("moved");
    ASSERT_TRUE(QDir().mkpath(moved));
    // A second connection creates an embedded database in the new folder and adds one employee.
    Database other(QStringLiteral("other"));
    ASSERT_EQ(other.open(ConnectionConfig::embedded(moved), FileCreation::Allow), OpenStatus::Ok);
    ASSERT_TRUE(other.run("INSERT INTO usertable (LastName, FirstName, UserIDLogin, UserKey, Disabled) "
                          "VALUES ('Moved', 'Mo', 'mo', 'mo', 0)"));
    // The form reopens on the fixture's changed connection and lists only the moved file's
    // employee.
    connection = ConnectionConfig::embedded(moved);
    form->close();
    form->open();
    ASSERT_EQ(form->m_employees->count(), 1);
    selectUser("mo");
    type("12/25/2007", "12/25/2007 8:00:00 AM", "12/25/2007 4:00:00 PM");
    form->m_insertHours->click();
    EXPECT_EQ(other.scalar("SELECT count(*) FROM clocktable WHERE UserIDLogin = 'mo'")->toInt(), 1);
    // The original file is opened again to show it got no record.
    Database old(QStringLiteral("old"));
    ASSERT_EQ(old.open(config()), OpenStatus::Ok);
    EXPECT_EQ(old.scalar("SELECT count(*) FROM clocktable")->toInt(), 0) << "nothing written into the old file";
}
