/*
 * Builds a time entry editor over a test database with two employees, Ann ("ann") and Bob ("bob"),
 * signed in as "boss", and gives tests small steps that act on the editor's widgets directly.
 * selectUser and selectRecord set the list's current row and then call the editor's click handler
 * themselves. type, boxes and workList write and read the entry boxes and the record list as text.
 * clockRows and lastRecord read clocktable back to check what was stored.
 */
#pragma once
#include "DatabaseTest.h"
#include "TestServices.h"
#include "core/DateText.h"
#include "timerecords/TimeEntryEditor.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QPushButton>
#include <QSqlRecord>
#include <QTimeZone>
#include <memory>

// The time entry editor on the engine under test, opened by an administrator on 12/31/2009.
class TimeEntryEditorTest : public DatabaseTest, protected TestServices {
protected:
    // The clock handed to the services is fixed at 10:00 local time, so anything the editor
    // derives from "now" is the same on every run.
    TimeEntryEditorTest() : TestServices(db, QDateTime(QDate(2009, 12, 31), QTime(10, 0))) {}
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // When the engine is skipped or setup failed, stop before building a form on a database
        // that is not there.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The session user and the employees must exist before open(), which loads the employee
        // list.
        session.userId = "boss";
        connection = config();
        addEmployee("Smith", "Ann", "ann");
        addEmployee("Jones", "Bob", "bob");
        form = std::make_unique<TimeEntryEditor>(services, notifier);
        form->open();
    }
    void TearDown() override
    {
        // The editor is destroyed before the database teardown, so it never outlives the
        // connection it was built on.
        form.reset();
        DatabaseTest::TearDown();
    }
    void addEmployee(const QString& last, const QString& first, const QString& id)
    {
        exec("INSERT INTO usertable (LastName, FirstName, UserIDLogin, Disabled) VALUES (?, ?, ?, 0)", {last, first, id});
    }
    void selectUser(const QString& id)
    {
        // Matches the login kept in Qt::UserRole, not the shown name. With no match the current
        // row stays as it was, and the handler still runs.
        for (int i = 0; i < form->m_employees->count(); ++i)
            if (form->m_employees->item(i)->data(Qt::UserRole).toString() == id)
                form->m_employees->setCurrentRow(i);
        form->onEmployeeClicked();
    }
    void selectRecord(int row)
    {
        form->m_records->setCurrentItem(form->m_records->topLevelItem(row));
        form->onRecordClicked();
    }
    void type(const QString& date, const QString& in, const QString& out)
    {
        // A date that does not parse leaves the date box unchanged, while both time boxes always
        // take the raw text.
        if (const auto day = DateText::parseDate(date.trimmed()))
            form->m_date->setDate(*day);
        form->m_clockedIn->setText(in);
        form->m_clockedOut->setText(out);
    }
    QStringList boxes() const
    {
        // The date comes back through DateText::shortDate, so it can be compared with what type()
        // was given.
        return {DateText::shortDate(form->m_date->date()), form->m_clockedIn->text(), form->m_clockedOut->text()};
    }
    QStringList workList() const
    {
        QStringList texts;
        // Work date, clock-in and clock-out, as the columns show them.
        for (int i = 0; i < form->m_records->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = form->m_records->topLevelItem(i);
            texts << item->text(0) + " -- " + item->text(1) + " -- " + item->text(2);
        }
        return texts;
    }
    int clockRows() { return count("SELECT count(*) FROM clocktable"); }
    // The one record of the employee, as stored: RowDate, ClockedIn, ClockedOut (local), TotalClock, MiscData.
    QSqlRecord lastRecord() { return select("SELECT RowDate, ClockedIn, ClockedOut, TotalClock, MiscData FROM clocktable ORDER BY ID DESC").value(0); }
    // No time zone is given, so the value is in local time, like the editor's fixed clock.
    static QDateTime local(int y, int mo, int d, int h, int mi, int s = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s)); }

    RecordingNotifier notifier;
    std::unique_ptr<TimeEntryEditor> form;
};
