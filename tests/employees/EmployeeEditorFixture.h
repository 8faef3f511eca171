/*
 * Fixture for the EmployeeEditor tests: it builds test services over the database with a fixed
 * time, creates and opens a new editor before each test, and destroys it before the database
 * teardown. Helpers insert employees by hand, fill the form for a new employee, select a listed
 * employee by ID and read stored columns back. closed counts calls of the editor's close callback,
 * and notifier collects its messages.
 */
#pragma once
#include "DatabaseTest.h"
#include "TestServices.h"
#include "employees/EmployeeEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

// The employee editor opened on the engine under test, with a recording dispatcher.
class EmployeeEditorTest : public DatabaseTest, protected TestServices {
protected:
    EmployeeEditorTest() : TestServices(db, QDateTime(QDate(2007, 12, 25), QTime(19, 15, 27))) {}
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Stops when the base setup skipped or failed, so no editor is made without a database.
        if (IsSkipped() || HasFatalFailure())
            return;
        connection = config();
        form = std::make_unique<EmployeeEditor>(services, notifier);
        form->setOnClosed([this] { ++closed; });
        form->open();
    }
    void TearDown() override
    {
        // The editor is destroyed before the base teardown, so it is gone before the database it
        // was given.
        form.reset();
        DatabaseTest::TearDown();
    }

    // An employee stored by hand (not through the editor); returns its ID.
    int addRow(const QString& userId, const QString& last = "Lee", int disabled = 0,
               const QString& level = "2-Standard User")
    {
        // Values bind in order: last name, User ID, level, disabled; the password column is
        // written empty.
        exec("INSERT INTO usertable (FirstName, LastName, UserIDLogin, AdminLevel, Disabled, Passwordf) "
             "VALUES ('Ann', ?, ?, ?, ?, '')",
             {last, userId, level, disabled});
        // The row just inserted has the largest ID.
        return count("SELECT max(ID) FROM usertable");
    }
    // The form filled for a new employee that may be saved.
    void fillNew(const QString& userId, const QString& first = "Ann", const QString& last = "Lee")
    {
        form->onClearForm();
        form->m_firstName->setText(first);
        form->m_lastName->setText(last);
        form->m_userId->setText(userId);
    }
    void choose(int id)
    {
        // Clearing the current item first makes setCurrentRow a real change, even when that row
        // was already current, so the form loads the employee again.
        form->m_employees->setCurrentItem(nullptr);
        for (int row = 0; row < form->m_employees->count(); ++row) {
            if (form->m_employees->item(row)->data(Qt::UserRole).toInt() == id) {
                form->m_employees->setCurrentRow(row);
                return;
            }
        }
        // An unlisted ID fails the test without stopping it, and the list stays with no current
        // item.
        ADD_FAILURE() << "employee " << id << " is not listed";
    }
    QVariant stored(int id, const QString& column)
    {
        const auto rows = select("SELECT " + column + " FROM usertable WHERE ID = ?", {id});
        // A missing row gives an invalid QVariant, whose toString() is empty and toInt() is 0.
        return rows.isEmpty() ? QVariant() : rows.first().value(0);
    }
    int idOf(const QString& userId) { return count("SELECT ID FROM usertable WHERE UserIDLogin = ?", {userId}); }
    int employees() { return count("SELECT count(*) FROM usertable"); }

    RecordingNotifier notifier;
    std::unique_ptr<EmployeeEditor> form;
    int closed = 0;
};
