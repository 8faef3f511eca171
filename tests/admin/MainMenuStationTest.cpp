#include "TestEnvironment.h"
#include "TestServices.h"
#include "admin/FirstAdminFrame.h"
#include "admin/Form5.h"
#include "admin/KioskLockdown.h"
#include "admin/KioskPolicies.h"
#include "admin/LoginFrame.h"
#include "admin/MenuFrame.h"
#include "station/Form1.h"
#include "station/NotifyUser.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

// The main menu and the real station wired as the program wires them.
class MainMenuStationTest : public FreshDirsTest, protected UnopenedDatabase, protected TestServices {
protected:
    MainMenuStationTest() : TestServices(db, QDateTime(QDate(2024, 5, 6), QTime(9, 0))) {}
    std::unique_ptr<Form5> newMenu()
    {
        auto menu = std::make_unique<Form5>(services, notifier, kiosk, policies, nullptr);
        menu->setPause([](int) {});
        return menu;
    }
    NotifyUser notifier{options, prompter};
    KioskPolicies policies{settings};
    KioskLockdown kiosk{policies};
};

TEST_F(MainMenuStationTest, FromTheFirstAdministratorToTheStationAndBack)
{
    {
        auto first = newMenu();
        ASSERT_EQ(first->load(), Form5::LoadResult::StayInMenu);
        first->firstAdmin().TextAdmin->setText("boss");
        first->firstAdmin().TextPassword->setText("pw");
        first->firstAdmin().TextPassword2->setText("pw");
        first->firstAdmin().TextFirstName->setText("Ann");
        first->firstAdmin().TextLastName->setText("Lee");
        first->firstAdmin().Command10_Click();
        ASSERT_TRUE(first->login().Frame77777->isVisibleTo(first.get()));
    }

    // The next start launches the station.
    auto menu = newMenu();
    ASSERT_EQ(menu->load(), Form5::LoadResult::ShowStation);
    Form1 station(services, notifier, *menu, &kiosk);
    ASSERT_FALSE(station.loadFailed());
    notifier.setStation(&station);
    menu->setStation(station);
    menu->Command9_Click();
    EXPECT_TRUE(station.isVisible());
    EXPECT_FALSE(menu->isVisible());

    // "Main Menu" at the station loads the menu again, at its login frame.
    station.Command5->click();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(menu->menuFrame().Frame777->isVisibleTo(menu.get()));
    menu->login().Text1->setText("boss");
    menu->login().Text2->setText("pw");
    menu->login().Command5_Click();
    ASSERT_TRUE(menu->menuFrame().Frame777->isVisibleTo(menu.get()));

    // An option takes effect at the station at once, and the shutdown undoes the lockdown.
    auto* lockdown = qobject_cast<QCheckBox*>(menu->control("Check2"));
    ASSERT_NE(lockdown, nullptr);
    lockdown->click();
    EXPECT_TRUE(kiosk.isLocked());
    EXPECT_TRUE(policies.areOn());
    prompter.answers = {true};
    menu->menuFrame().Command4->click();
    EXPECT_EQ(programEnd.requests(), 1);
    EXPECT_FALSE(policies.areOn());
    EXPECT_FALSE(kiosk.isLocked());
}
