/*
 * Shared fixtures for station tests: counting fakes for the main-menu and kiosk links, a
 * StationTest base with services on a fixed clock that can seed employees and count their rows,
 * and a DispatchedStationTest that builds a StationWindow wired to a real NotifyUser. Each SetUp
 * calls its base first and returns when the base skipped or failed fatally, so derived setup never
 * runs without a database.
 */
#pragma once
#include "DatabaseTest.h"
#include "TestServices.h"
#include "data/PasswordHash.h"
#include "station/StationWindow.h"
#include "station/NotifyUser.h"

#include <QStringList>
#include <QTimeZone>

// Counts each call so tests can check how often the station asked to open the menu, shut down or
// lock.
class FakeMainMenu final : public MainMenuLink {
public:
    void openMainMenu() override { ++opened; }
    void shutDown() override { ++shutDowns; }
    void lockClock() override { ++locks; }
    int opened = 0;
    int shutDowns = 0;
    int locks = 0;
};

class FakeKiosk final : public KioskLink {
public:
    void lockDown(QWidget*) override { ++lockDowns; }
    void release() override {}
    int lockDowns = 0;
};

// Everything a station needs, on a fresh database of the engine under test.
class StationTest : public DatabaseTest, protected TestServices {
protected:
    // The services share this fixture's db, and their clock starts at a fixed local instant.
    StationTest()
        : TestServices(db, QDateTime(QDate(2026, 12, 4), QTime(13, 5, 9), QTimeZone::systemTimeZone()), dataDir())
    {
    }
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Records the config that station services connect with; StationLoginTest later replaces
        // it with the station login's.
        connection = config();
    }

    void addEmployee(const QString& login, const QString& display = QString(), int disabled = 0,
                     const QString& password = QString())
    {
        // A null display text or an empty password is stored as a typed SQL NULL. A given password
        // is stored only as its hash, and .value() requires hashing to succeed.
        exec(QStringLiteral("INSERT INTO usertable (UserIDLogin, DisplayText, Disabled, Passwordf) VALUES (?, ?, ?, ?)"),
             {login, display.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(display), disabled,
              password.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(PasswordHash::hash(password).value())});
    }

    int rows(const QString& table, const QString& login, const QString& where = QStringLiteral("1 = 1"))
    {
        // The table and the condition go into the SQL text as written, so they must be fixed
        // strings from the test; only the login is bound. The default condition matches every row.
        return count(QStringLiteral("SELECT count(*) FROM %1 WHERE UserIDLogin = ? AND %2").arg(table, where), {login});
    }
};

// A station window with the real dispatcher, as main() wires them; waits step every millisecond.
class DispatchedStationTest : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        options.setOn(Opt::BlockMoving, false);
        station = std::make_unique<StationWindow>(services, dispatcher, mainMenu, nullptr);
        // The window and the dispatcher point at each other. The window is built first so that the
        // dispatcher is handed a live pointer.
        dispatcher.setStation(station.get());
        station->waiting().setStepMs(1);
    }
    void TearDown() override
    {
        // Destroys the window before the base's teardown, while the services it was built with
        // still exist.
        station.reset();
        StationTest::TearDown();
    }

    NotifyUser dispatcher{options, prompter};
    FakeMainMenu mainMenu;
    std::unique_ptr<StationWindow> station;
};
