/*
 * Builds the main menu on the database engine under test, pointing the settings at that database
 * (a directory for SQLite, server fields otherwise) and wiring in the station and a pause
 * recorder, then offers helpers to add an administrator, switch maindata rows, log in, read the
 * audit table, find a control by name and tell whether a control would be shown.
 */
#pragma once
#include "AdminFakes.h"
#include "DatabaseTest.h"
#include "admin/DatabaseFrames.h"
#include "admin/FirstAdminFrame.h"
#include "admin/MainMenu.h"
#include "admin/KioskLockdown.h"
#include "admin/KioskPolicies.h"
#include "admin/LoginFrame.h"
#include "admin/MenuFrame.h"
#include "admin/OptionFrames.h"
#include "data/PasswordHash.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QPushButton>

// The main menu on the engine under test, with a fake station, a recording dispatcher and a real kiosk.
class MainMenuTest : public DatabaseTest, protected TestServices {
protected:
    MainMenuTest() : TestServices(db, QDateTime(QDate(2007, 12, 25), QTime(19, 15, 27))) {}
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Stops when the base fixture skipped this engine or failed, so no menu is built on an
        // unusable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Written before the menu is made, so it finds the database on its first load.
        if (sqlite()) {
            settings.write("Main", "db", config().databaseDirectory);
        } else {
            // checkbox20 at "1" chooses the server, and L1, L3 and L4 give its user, database and
            // address.
            settings.write("Main", "checkbox20", "1");
            settings.write("Data", "L1", config().server.user);
            settings.write("Data", "L3", config().server.database);
            settings.write("Data", "L4", config().server.address);
        }
        form = std::make_unique<MainMenu>(services, notifier, kiosk, policies, nullptr);
        form->setStation(station);
        // Each pause the menu asks for is appended to pauses as a number of seconds.
        form->setPause([this](int seconds) { pauses << seconds; });
    }
    void TearDown() override
    {
        // The menu goes before DatabaseTest::TearDown runs, since members are only destroyed after
        // it.
        form.reset();
        DatabaseTest::TearDown();
    }

    void addAdmin(const QString& id = "boss", const QString& password = "pw")
    {
        exec("INSERT INTO usertable (UserIDLogin, Passwordf, AdminLevel, Disabled, FirstName, LastName) "
             "VALUES (?, ?, '5-Administrator User', 0, 'A', 'B')",
             {id, PasswordHash::hash(password).value()});
    }
    void setRow(int id, int enabled) { exec("UPDATE maindata SET Enabled = ? WHERE ID = ?", {enabled, id}); }
    // Fills both boxes and calls onOk directly, as the OK button would.
    void login(const QString& id = "boss", const QString& password = "pw")
    {
        form->login().m_userId->setText(id);
        form->login().m_password->setText(password);
        form->login().onOk();
    }
    QStringList audit()
    {
        QStringList texts;
        // Ordered by time and then by text, so events stamped with the same time come in a fixed
        // order.
        for (const QSqlRecord& r : select("SELECT DataText FROM holddata ORDER BY WhenCheck, DataText"))
            texts << r.value(0).toString();
        return texts;
    }
    template <class T = QWidget>
    T* widget(const QString& name)
    {
        // A missing control or one of another type gives null and records a failure naming it.
        auto* w = qobject_cast<T*>(form->control(name));
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Shown in the window it belongs to (the menu or its Settings window) were that window open and its tab
    // picked.
    static bool shown(QWidget* w)
    {
        // A hidden ancestor counts only when its parent is not a QStackedWidget, since a page not
        // picked is hidden; the window itself is not checked, so a closed window's controls still
        // count as shown.
        for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
            if (p->isHidden() && !qobject_cast<QStackedWidget*>(p->parentWidget()))
                return false;
        return true;
    }

    RecordingNotifier notifier;
    FakeStation station;
    // Declared before kiosk, which takes it by reference, because members are made in declaration
    // order.
    KioskPolicies policies{settings};
    KioskLockdown kiosk{policies};
    std::unique_ptr<MainMenu> form;
    QList<int> pauses;
};
