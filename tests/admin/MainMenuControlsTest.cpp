#include "MainMenuFixture.h"
#include "admin/SettingsWindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QRegularExpression>

// Tests and people find a control by its name: each frame's control is the one the menu's lookup gives.
TEST_P(MainMenuTest, EveryFrameControlIsFoundByItsNameInAnyLetterCase)
{
    const std::pair<const char*, QWidget*> controls[] = {
        {"Frame7777", form->m_menuBox},
        {"Frame77777", form->login().m_box},
        {"Text1", form->login().m_userId},
        {"Text2", form->login().m_password},
        {"Command9", form->login().m_showClock},
        {"LabelShowClock", form->login().m_clockLockNote},
        {"Frame47", form->firstAdmin().m_box},
        {"TextPassword2", form->firstAdmin().m_passwordAgain},
        {"Command41", form->firstAdmin().m_exit},
        {"Frame777", form->menuFrame().m_box},
        {"CommandEdit", form->menuFrame().m_editUsers},
        {"Command34", form->menuFrame().m_viewAudit},
        {"CheckMessage", form->menuFrame().m_notificationOptions},
        {"FrameDisplayOptions", form->optionFrames().m_displayBox},
        {"CommandPrintOK", form->optionFrames().m_scannerClose},
        {"Command1", form->optionFrames().m_addFingerprints},
        {"Label3", form->optionFrames().m_timeSyncLocationCaption},
        {"Frame8", form->optionFrames().m_fontBox},
        {"Frame3", form->databaseFrames().m_locationBox},
        {"TextDBLocation", form->databaseFrames().m_location},
        {"Textq11", form->databaseFrames().m_serverPassword},
        {"Check25", form->databaseFrames().m_savePassword},
        {"Command31", form->databaseFrames().m_serverOk},
    };
    for (const auto& [name, widget] : controls) {
        SCOPED_TRACE(name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->objectName(), QLatin1String(name));
        EXPECT_EQ(form->control(QLatin1String(name)), widget);
        EXPECT_EQ(form->control(QString::fromLatin1(name).toUpper()), widget);
        EXPECT_TRUE(form->isAncestorOf(widget) || form->settingsWindow().isAncestorOf(widget))
            << "inside the main menu window or its Settings window";
    }
    EXPECT_EQ(form->control("no such control"), nullptr);
}

// After a login the login boxes give way and the menu says who is logged in; the start-password hint shows
// only while that option hides "Show Clock"; no frame is titled with a placeholder.
TEST_P(MainMenuTest, TheLoginFrameShowsWhoIsLoggedInAndHintsOnlyWhenItApplies)
{
    addAdmin();
    setRow(5, 1);  // "Require a Password to Start Punch Clock"
    ASSERT_EQ(form->load(), MainMenu::LoadResult::StayInMenu);
    LoginFrame& l = form->login();
    EXPECT_TRUE(shown(l.m_userId));
    EXPECT_TRUE(shown(l.m_clockLockNote));
    EXPECT_FALSE(shown(l.m_showClock));
    EXPECT_FALSE(shown(l.m_loggedInAs));

    login();
    EXPECT_FALSE(shown(l.m_userId));
    EXPECT_FALSE(shown(l.m_password));
    EXPECT_FALSE(shown(l.m_ok));
    EXPECT_FALSE(shown(l.m_clockLockNote)) << "Show Clock is back";
    EXPECT_TRUE(shown(l.m_showClock));
    EXPECT_TRUE(shown(l.m_loggedInAs));
    EXPECT_EQ(l.m_loggedInAs->text(), "Logged in as boss");
    // Help and Shut Down show once: the menu's own take over from the login's.
    EXPECT_FALSE(shown(l.m_help));
    EXPECT_FALSE(shown(l.m_shutDown));
    EXPECT_TRUE(shown(form->menuFrame().m_help));
    EXPECT_TRUE(shown(form->menuFrame().m_shutDown));
    EXPECT_TRUE(shown(form->menuFrame().m_viewAudit)) << "the audit log is always at hand";

    form->menuFrame().m_hideMenu->click();  // "Hide Menu"
    EXPECT_TRUE(shown(l.m_userId));
    EXPECT_FALSE(shown(l.m_loggedInAs));

    setRow(5, 0);
    ASSERT_EQ(form->load(), MainMenu::LoadResult::StayInMenu);
    EXPECT_FALSE(shown(l.m_clockLockNote));
    for (const QGroupBox* frame : form->findChildren<QGroupBox*>())
        EXPECT_FALSE(QRegularExpression("^Frame[0-9]+$").match(frame->title()).hasMatch()) << frame->objectName().toStdString();
}

// The options live in the Settings window, one tab each, with a hint; changing one, or opening the frame a
// switch opens, leaves the main menu where and as large as it was.
TEST_P(MainMenuTest, SettingsHoldTheOptionsOnTabsAndTheMenuStaysPut)
{
    addAdmin();
    settings.write("Main", "checkboxstart", "0");
    ASSERT_EQ(form->load(), MainMenu::LoadResult::StayInMenu);
    login();
    QCoreApplication::processEvents();
    const QRect before = form->geometry();
    SettingsWindow& settingsWindow = form->settingsWindow();
    form->menuFrame().m_openSettings->click();
    ASSERT_TRUE(settingsWindow.isVisible());
    EXPECT_EQ(settingsWindow.windowTitle(), "Settings - Chronivo");
    QStringList tabs;
    for (int t = 0; t < settingsWindow.m_tabs->count(); ++t)
        tabs << settingsWindow.m_tabs->tabText(t);
    EXPECT_EQ(tabs, (QStringList{"Station", "Security", "Database", "Notifications", "Appearance"}));
    // Each option on its tab, with its hint under it.
    const struct {
        const char* control;
        int tab;
        const char* hint;
    } placed[] = {{"Check1577", 0, "The clock fills the screen: for a kiosk or a touch screen."},
                  {"Check27", 1, "Employees type their password with each punch."},
                  {"Check20", 2, "Keep the records on a PostgreSQL server that many stations share."},
                  {"CheckMessage", 3, "How the station shows its messages and for how long."},
                  {"Check12", 4, "The clock's font and its size."}};
    for (const auto& p : placed) {
        SCOPED_TRACE(p.control);
        QWidget* control = widget(p.control);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(settingsWindow.m_tabs->widget(p.tab)->isAncestorOf(control));
        QStringList hints;
        for (const QLabel* l : control->parentWidget()->findChildren<QLabel*>())
            hints << l->text();
        EXPECT_TRUE(hints.contains(p.hint));
    }
    widget<QCheckBox>("Check22")->click();  // Spanish Text
    EXPECT_TRUE(options.isOn(Opt::SpanishText)) << "a change takes effect at once";
    widget<QAbstractButton>("Check12")->click();  // Font Settings opens its frame under the tabs
    EXPECT_TRUE(shown(form->optionFrames().m_fontBox));
    EXPECT_TRUE(settingsWindow.isAncestorOf(form->optionFrames().m_fontBox));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->geometry(), before);
    QTest::keyClick(&settingsWindow, Qt::Key_Escape);
    EXPECT_FALSE(settingsWindow.isVisible()) << "Escape closes it";
}
