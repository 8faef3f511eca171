/*
 * Runs the real main menu and station window together, wired as the program wires them, on fresh
 * directories and a database not yet opened. One test follows a station from creating the first
 * administrator, through a restart into the station, back to the menu via its button, to an option
 * change and the shutdown. The fixture builds a fresh menu for each start, and the station and
 * menu are linked to each other before the clock is shown.
 */
#include "TestEnvironment.h"
#include "TestServices.h"
#include "admin/FirstAdminFrame.h"
#include "admin/MainMenu.h"
#include "admin/KioskLockdown.h"
#include "admin/KioskPolicies.h"
#include "admin/LoginFrame.h"
#include "admin/MenuFrame.h"
#include "station/StationWindow.h"
#include "station/NotifyUser.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

// The main menu and the real station wired as the program wires them.
class MainMenuStationTest : public FreshDirsTest, protected UnopenedDatabase, protected TestServices {
protected:
    // TestServices gets the database and a fixed date and time for the test.
    MainMenuStationTest() : TestServices(db, QDateTime(QDate(2024, 5, 6), QTime(9, 0))) {}
    std::unique_ptr<MainMenu> newMenu()
    {
        auto menu = std::make_unique<MainMenu>(services, notifier, kiosk, policies, nullptr);
        // Pauses requested by the menu are replaced by a no-op so that the test does not wait.
        menu->setPause([](int) {});
        return menu;
    }
    // Members are built in declaration order: the notifier uses TestServices' options and
    // prompter, and kiosk needs policies already constructed above it.
    NotifyUser notifier{options, prompter};
    KioskPolicies policies{settings};
    KioskLockdown kiosk{policies};
};

TEST_F(MainMenuStationTest, FromTheFirstAdministratorToTheStationAndBack)
{
    {
        auto first = newMenu();
        ASSERT_EQ(first->load(), MainMenu::LoadResult::StayInMenu);
        first->firstAdmin().m_userId->setText("boss");
        first->firstAdmin().m_password->setText("pw-12345");
        first->firstAdmin().m_passwordAgain->setText("pw-12345");
        first->firstAdmin().m_firstName->setText("Ann");
        first->firstAdmin().m_lastName->setText("Lee");
        first->firstAdmin().onOk();
        // Once the first administrator is saved, the menu switches to its login box.
        ASSERT_TRUE(first->login().m_box->isVisibleTo(first.get()));
    }

    // The next start launches the station.
    auto menu = newMenu();
    // With an administrator in the database, the next load hands over to the station.
    ASSERT_EQ(menu->load(), MainMenu::LoadResult::ShowStation);
    StationWindow station(services, notifier, *menu, &kiosk);
    ASSERT_FALSE(station.loadFailed());
    // The notifier and the menu each take the station before onShowClock, which passes control to
    // it.
    notifier.setStation(&station);
    menu->setStation(station);
    menu->onShowClock();
    EXPECT_TRUE(station.isVisible());
    EXPECT_FALSE(menu->isVisible());

    // "Main Menu" at the station loads the menu again, at its login frame.
    station.m_mainMenu->click();
    EXPECT_TRUE(menu->isVisible());
    // Returning from the station shows the menu at its login; the menu frame stays hidden until a
    // login succeeds.
    EXPECT_FALSE(menu->menuFrame().m_box->isVisibleTo(menu.get()));
    menu->login().m_userId->setText("boss");
    menu->login().m_password->setText("pw-12345");
    menu->login().onOk();
    ASSERT_TRUE(menu->menuFrame().m_box->isVisibleTo(menu.get()));

    // An option takes effect at the station at once, and the shutdown undoes the lockdown.
    auto* lockdown = qobject_cast<QCheckBox*>(menu->control("Check2"));
    ASSERT_NE(lockdown, nullptr);
    lockdown->click();
    EXPECT_TRUE(kiosk.isLocked());
    EXPECT_TRUE(policies.areOn());
    // Yes to the shutdown question, so the click requests one program end and lifts the policies
    // and the lock.
    prompter.answers = {true};
    menu->menuFrame().m_shutDown->click();
    EXPECT_EQ(programEnd.requests(), 1);
    EXPECT_FALSE(policies.areOn());
    EXPECT_FALSE(kiosk.isLocked());
}
