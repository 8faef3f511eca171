/*
 * Drives the main menu through its start-up paths on both database engines: the first
 * administrator on an empty database, launching the station or staying in the menu, a server that
 * is away, idle logout, login waits, auditing, shutdown, the clock lock, time sync at launch and
 * the warning about a clock far from the server's. Each test sets state through the fixture
 * (settings, option rows, a test clock, and a notifier and prompter that record what they were
 * asked to show), calls load() first, then works the frames' widgets as a user would. The
 * ServerClock and LoginThrottle tests call their static rules directly with worked numbers.
 */
#include "MainMenuFixture.h"
#include "admin/LoginThrottle.h"
#include "admin/ServerClock.h"

#include <QFile>
#include <QLabel>
#include <QTest>

// With no user rows, load() stays in the menu and shows only the first-administrator frame. Each
// refused OK below leaves the frame up and says why, in the order the code checks: mismatched
// passwords before a missing first name, and a missing first name before a password that is too
// short.
TEST_P(MainMenuTest, AnEmptyDatabaseForcesTheFirstAdministratorWhoCanThenLogIn)
{
    ASSERT_EQ(form->load(), MainMenu::LoadResult::StayInMenu);
    EXPECT_TRUE(shown(form->firstAdmin().m_box));
    EXPECT_FALSE(shown(form->login().m_box));
    EXPECT_EQ(station.shown, 0) << "no automatic launch without an administrator";

    form->firstAdmin().m_userId->setText("boss");
    form->firstAdmin().m_password->setText("pw");
    form->firstAdmin().m_passwordAgain->setText("pX");
    form->firstAdmin().onOk();
    EXPECT_EQ(notifier.messages.last(),
              "The two passwords do not match. Type the same password in both boxes and try again.");
    // A mismatch empties both password boxes, so they are typed again before each retry.
    EXPECT_TRUE(form->firstAdmin().m_password->text().isEmpty());
    EXPECT_TRUE(form->firstAdmin().m_passwordAgain->text().isEmpty());

    form->firstAdmin().m_password->setText("pw");
    form->firstAdmin().m_passwordAgain->setText("pw");
    form->firstAdmin().onOk();
    EXPECT_EQ(notifier.messages.last(), "Enter a First Name and try again.");
    form->firstAdmin().m_firstName->setText("Ann");
    form->firstAdmin().m_lastName->setText("Lee");
    form->firstAdmin().m_password->setText("pw");
    form->firstAdmin().m_passwordAgain->setText("pw");
    form->firstAdmin().onOk();
    EXPECT_EQ(notifier.messages.last(), "An administrator's password must be at least 8 characters long.");
    form->firstAdmin().m_password->setText("pw-12345");
    form->firstAdmin().m_passwordAgain->setText("pw-12345");
    form->firstAdmin().onOk();
    // Eight characters is the minimum: "pw-12345" is exactly 8 and is accepted, and the frame
    // hands over to the login frame.
    EXPECT_TRUE(notifier.messages.last().startsWith("Congratulations!  The software is now ready to use. \r\n\r\n"));
    ASSERT_FALSE(prompter.boxes.isEmpty());
    EXPECT_EQ(prompter.boxes.last().text, "You should add users, would you like to add users now?");
    EXPECT_FALSE(shown(form->firstAdmin().m_box));
    EXPECT_TRUE(shown(form->login().m_box));
    // The typed password must not be found as stored text; the matching row count is 0.
    EXPECT_EQ(count("SELECT COUNT(*) FROM usertable WHERE Passwordf = 'pw-12345'"), 0) << "stored hashed";

    form->login().m_userId->setText("boss");
    form->login().m_password->setText("pw-12345");
    // Return in the password box submits the login. On success the idle timer starts and the ID
    // box is emptied for the next person.
    QTest::keyClick(form->login().m_password, Qt::Key_Return);
    EXPECT_TRUE(shown(form->menuFrame().m_box));
    EXPECT_TRUE(form->m_hideTimer->isActive());
    EXPECT_TRUE(form->login().m_userId->text().isEmpty());

    // Ten minutes without a key press or click anywhere end the session; a key press in any window (here
    // the menu's own box) counts again from there.
    for (int tick = 0; tick < 9; ++tick)
        form->onHideTick();
    QTest::keyClick(form->login().m_userId, Qt::Key_A);
    for (int tick = 0; tick < 9; ++tick)
        form->onHideTick();
    // Nine ticks after the key press are still under ten, so the session holds; the tenth tick
    // below reaches 10 and ends it.
    EXPECT_TRUE(shown(form->menuFrame().m_box));
    EXPECT_EQ(session.userId, "boss");
    form->onHideTick();
    EXPECT_FALSE(shown(form->menuFrame().m_box));
    EXPECT_FALSE(form->m_hideTimer->isActive());
    EXPECT_TRUE(session.userId.isEmpty()) << "the session ends, not only the menu";
    EXPECT_TRUE(form->login().m_loggedOutNote->isVisibleTo(form.get()));
    EXPECT_EQ(form->login().m_loggedOutNote->text(),
              "You were logged out after 10 minutes without a key press or click.");

    // The minutes are an option of the menu.
    options.setText(Opt::IdleMinutes, "3");
    form->login().m_userId->setText("boss");
    form->login().m_password->setText("pw-12345");
    QTest::keyClick(form->login().m_password, Qt::Key_Return);
    ASSERT_TRUE(shown(form->menuFrame().m_box));
    // With the option at 3, ticks one and two keep the session and the third ends it.
    form->onHideTick();
    form->onHideTick();
    EXPECT_EQ(session.userId, "boss");
    form->onHideTick();
    EXPECT_TRUE(session.userId.isEmpty());
    // The note is built from the option's number, so it now reads 3 minutes.
    EXPECT_EQ(form->login().m_loggedOutNote->text(), LoginFrame::idleText(3));
}

// Three cases: auto launch with no start password shows the station, while a start password or
// auto launch switched off keeps the menu up. A fresh MainMenu per case makes each load a first
// load.
TEST_P(MainMenuTest, TheFirstLoadLaunchesTheStationUnlessAStartPasswordIsRequired)
{
    addAdmin();
    struct Case {
        bool autoLaunch;
        bool startPassword;
        MainMenu::LoadResult expected;
    };
    const Case cases[] = {
        {true, false, MainMenu::LoadResult::ShowStation},
        {true, true, MainMenu::LoadResult::StayInMenu},
        {false, false, MainMenu::LoadResult::StayInMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.autoLaunch << c.startPassword);
        // checkboxstart in Main carries the case's auto launch, and setRow(5, …) carries its start
        // password.
        settings.write("Main", "checkboxstart", c.autoLaunch ? "1" : "0");
        setRow(5, c.startPassword ? 1 : 0);
        station.shown = 0;
        station.visible = false;
        MainMenu fresh(services, notifier, kiosk, policies, nullptr);
        fresh.setStation(station);
        fresh.setPause([](int) {});
        EXPECT_EQ(fresh.load(), c.expected);
        EXPECT_EQ(station.shown, c.expected == MainMenu::LoadResult::ShowStation ? 1 : 0);
        EXPECT_EQ(fresh.isVisible(), c.expected == MainMenu::LoadResult::StayInMenu);
        // Show Clock is hidden only when a start password is required; the login frame is always
        // up and the menu frame waits for a login.
        EXPECT_EQ(fresh.login().m_showClock->isVisibleTo(&fresh), !c.startPassword);
        EXPECT_TRUE(fresh.login().m_box->isVisibleTo(&fresh));
        EXPECT_FALSE(fresh.menuFrame().m_box->isVisibleTo(&fresh));
        // "Main Menu" at the station loads again but stays in the menu.
        fresh.openMainMenu();
        EXPECT_TRUE(fresh.isVisible());
        // openMainMenu leaves station.shown as it was, so a return from the station never launches
        // it again.
        EXPECT_EQ(station.shown, c.expected == MainMenu::LoadResult::ShowStation ? 1 : 0);
    }
}

TEST_P(MainMenuTest, AServerAwayAtStartLaunchesAStationThatHasPunchedOnItBefore)
{
    // The embedded SQLite file has no server to lose, so this case runs only on the server engine.
    if (sqlite())
        GTEST_SKIP() << "a server's outage";
    addAdmin();
    setRow(4, 1);  // a password at the clock
    ASSERT_EQ(form->load(), MainMenu::LoadResult::ShowStation);
    // An empty journal file in the application directory is enough for the load to treat the
    // station as one that has punched before.
    QFile journal(services.applicationDirectory + "/punch-journal.sqlite");
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.close();
    // The server address is pointed at port 1 on the local machine, where the test expects nothing
    // to answer.
    settings.write("Data", "L4", "127.0.0.1:1");
    options.setOn(Opt::PasswordToClock, false);
    station.shown = 0;
    MainMenu away(services, notifier, kiosk, policies, nullptr);
    away.setStation(station);
    away.setPause([](int) {});
    EXPECT_EQ(away.load(), MainMenu::LoadResult::ShowStation);
    EXPECT_EQ(station.shown, 1);
    // The station starts without raising any question box.
    EXPECT_TRUE(prompter.boxes.isEmpty());
    EXPECT_TRUE(options.isOn(Opt::PasswordToClock)) << "the rule as last read from the server";
    // The warning label is found by its object name and must name the unreachable address.
    auto* warning = away.findChild<QLabel*>("LabelClockWarning");
    ASSERT_TRUE(warning);
    EXPECT_TRUE(warning->text().contains("127.0.0.1:1")) << warning->text().toStdString();
    EXPECT_TRUE(warning->text().contains("keeps them until the server is back"));
}

// load() may run before a station is attached. It reports ShowStation and leaves the menu visible;
// only onShowClock() after setStation() launches the station and hides the menu.
TEST_P(MainMenuTest, AtStartTheStationIsAttachedAfterTheLoadAndThenLaunched)
{
    addAdmin();
    MainMenu menu(services, notifier, kiosk, policies, nullptr);
    ASSERT_EQ(menu.load(), MainMenu::LoadResult::ShowStation);
    EXPECT_TRUE(menu.isVisible());
    menu.setStation(station);
    menu.onShowClock();
    EXPECT_EQ(station.shown, 1);
    EXPECT_FALSE(menu.isVisible());
}

TEST_P(MainMenuTest, LoginsAreAuditedOneByOneWithoutPasswordsAndOnlyWhileAuditingIsOn)
{
    addAdmin();
    settings.write("Main", "checkboxstart", "0");
    ASSERT_EQ(form->load(), MainMenu::LoadResult::StayInMenu);
    login("boss", "wrong");
    login("boss", "pw");
    // Before setRow(2, 1), neither the failed nor the good login leaves an audit record.
    EXPECT_TRUE(audit().isEmpty());

    setRow(2, 1);
    ASSERT_EQ(form->load(), MainMenu::LoadResult::StayInMenu);
    EXPECT_FALSE(shown(form->menuFrame().m_viewAudit)) << "the menu frame is hidden until a login";
    clock.advance(1);
    // An ID and password made of quote characters fail like any other unknown login: one more
    // failure record and no session.
    login("x' OR '1'='1", "x' OR '1'='1");
    clock.advance(1);
    login("boss", "wrong");
    EXPECT_EQ(notifier.messages.last(), "Invalid Login");
    EXPECT_FALSE(shown(form->menuFrame().m_box));
    clock.advance(1);
    login("boss", "pw");
    EXPECT_TRUE(shown(form->menuFrame().m_box));
    EXPECT_TRUE(form->menuFrame().m_viewAudit->isVisibleTo(form.get()));
    // Each failing ID counts from 1. Boss's earlier failure was ended by the good login before
    // auditing, so it reads 1 again. The start record is written by the second load(), the first
    // one made with auditing on.
    EXPECT_EQ(audit(), (QStringList{"Time Clock Started", "Admin Login Failed (1 in a row)",
                                    "Admin Login Failed (1 in a row)", "Admin Login Successful"}));
    // Neither typed password appears anywhere in the audit text.
    EXPECT_EQ(count("SELECT COUNT(*) FROM holddata WHERE DataText LIKE '%wrong%' OR DataText LIKE '%pw%'"), 0);

    // Returning from the station loads the menu again, but the program started once.
    clock.advance(1);
    // Two returns to the menu still leave a single start record.
    form->openMainMenu();
    form->openMainMenu();
    EXPECT_EQ(audit().count("Time Clock Started"), 1);
}

TEST_P(MainMenuTest, ShutdownAsksSwitchesThePoliciesOffAndWritesTheStopRecord)
{
    addAdmin();
    setRow(2, 1);
    settings.write("Main", "checkbox2", "1");
    settings.write("Main", "checkboxstart", "0");
    ASSERT_EQ(form->load(), MainMenu::LoadResult::StayInMenu);
    // Policies are switched on by hand so that the shutdown can be seen switching them off.
    policies.switchOn();

    // Not logged in and "Allow all users to exit the Application" off: refused with the explanation.
    form->login().onShutDown();
    // The refusal is only a message; no yes/no question is asked.
    EXPECT_TRUE(prompter.boxes.isEmpty());
    EXPECT_EQ(notifier.messages.last(),
              "You need to login before you can shutdown the software. \r\n\r\nIf you would like to allow people to turn "
              "off the software without logging in,\r\nthen after you login check the Allow all users to exit "
              "Application from Main Menu check box on the main menu.");

    login();
    // Answered No, the question changes nothing: no end request, the policies stay on and there is
    // no stop record.
    prompter.answers = {false};
    form->login().onShutDown();
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text, "Are You sure you want to Close Chronivo?");
    EXPECT_TRUE(prompter.boxes[0].title.isEmpty());
    EXPECT_EQ(programEnd.requests(), 0);
    EXPECT_TRUE(policies.areOn());
    EXPECT_FALSE(audit().contains("Time Clock Stopped"));

    prompter.answers = {true};
    // The menu's own Shut Down button takes the same path. Yes requests the program's end once,
    // stores NoClose as 0, switches the policies off and writes the stop record last.
    form->menuFrame().m_shutDown->click();
    EXPECT_EQ(programEnd.requests(), 1);
    EXPECT_EQ(settings.read("Policies", "NoClose"), "0");
    EXPECT_FALSE(policies.areOn());
    EXPECT_EQ(audit().last(), "Time Clock Stopped");
}

TEST_P(MainMenuTest, TheClockWatchLockHoldsShowClockUntilALogin)
{
    addAdmin();
    settings.write("Main", "checkboxstart", "0");
    ASSERT_EQ(form->load(), MainMenu::LoadResult::StayInMenu);
    EXPECT_FALSE(form->close()) << "only the shutdown ends the main menu";
    EXPECT_TRUE(form->isVisible());
    // The station's main frame is marked hidden so that the login can be seen to show it again.
    station.mainFrameVisible = false;
    form->hide();
    form->lockClock();
    EXPECT_TRUE(form->isVisible()) << "the lock shows the main menu";
    // While locked, Show Clock only repeats the lock text and launches nothing.
    form->login().m_showClock->click();
    EXPECT_EQ(notifier.messages.last(), MainMenu::lockText());
    EXPECT_EQ(station.shown, 0);

    login();
    // After a login the button reads Show Clock again and the station's main frame is visible; a
    // click now launches.
    EXPECT_EQ(form->login().m_showClock->text(), "Show Clock");
    EXPECT_TRUE(station.mainFrameVisible);
    form->login().m_showClock->click();
    EXPECT_EQ(station.shown, 1);
    EXPECT_FALSE(form->isVisible());
}

TEST_P(MainMenuTest, TimeSyncAtLaunchStartsTheTimeProgramAndWaits)
{
    addAdmin();
    // With row 1 of maindata enabled, along with its type and location, the load starts the time
    // program before launching.
    exec("UPDATE maindata SET Enabled = 1, Type = '2', Location = '-8' WHERE ID = 1");
    ASSERT_EQ(form->load(), MainMenu::LoadResult::ShowStation);
    ASSERT_EQ(launcher.calls.size(), 1);
    EXPECT_EQ(launcher.calls[0].program, AppPaths::programPath("zkrvdata"));
    // The location is passed as the program's second argument, and the load pauses once, for 2,
    // before going on.
    EXPECT_EQ(launcher.calls[0].arguments, (QStringList{"SetTimeInternet", "-8"}));
    EXPECT_EQ(pauses, QList<int>{2});
    EXPECT_TRUE(widget<QCheckBox>("Check28")->isChecked());
    EXPECT_EQ(widget<QLineEdit>("Text3")->text(), "-8");
    EXPECT_FALSE(shown(form->optionFrames().m_timeSyncBox)) << "no option frame opens before a login";

    // "OK" with an empty location switches the feature off for every station.
    widget<QLineEdit>("Text3")->clear();
    form->optionFrames().onTimeSyncOk();
    EXPECT_FALSE(widget<QCheckBox>("Check28")->isChecked());
    // The switch-off is stored in maindata, so the next openMainMenu starts nothing.
    EXPECT_EQ(count("SELECT Enabled FROM maindata WHERE ID = 1"), 0);
    launcher.calls.clear();
    form->openMainMenu();
    EXPECT_TRUE(launcher.calls.isEmpty());
}

// A station whose clock is ten minutes slow: on a server it says so above the menu at each load and audits it
// once a run; on the embedded file its clock is the only one.
TEST_P(MainMenuTest, AClockFarFromTheServersIsSaidInTheMenuAndAuditedOnce)
{
    const ServerClockStamps serverStamps;
    // 600 seconds behind the current time gives the 10 minutes that the warning and audit text
    // name.
    clock.set(QDateTime::currentDateTime().addSecs(-600));
    addAdmin();
    setRow(2, 1);
    settings.write("Main", "checkboxstart", "0");
    ASSERT_EQ(form->load(), MainMenu::LoadResult::StayInMenu);
    form->openMainMenu();
    const QStringList audited = audit().filter("Clock 10 minutes behind the server");
    // On SQLite there is no warning and nothing is audited.
    if (sqlite()) {
        EXPECT_FALSE(shown(form->m_clockWarning));
        EXPECT_TRUE(audited.isEmpty());
        return;
    }
    EXPECT_TRUE(shown(form->m_clockWarning));
    EXPECT_TRUE(form->m_clockWarning->text().startsWith("This computer's clock is 10 minutes behind the database "
                                                         "server's. Punches are stamped with the server's time"));
    // Both load() and openMainMenu ran, yet only one matching record exists.
    EXPECT_EQ(audited.size(), 1);
    EXPECT_TRUE(prompter.boxes.isEmpty()) << "no box holds up the station";

    // Set right, the warning goes.
    clock.set(QDateTime::currentDateTime());
    form->openMainMenu();
    EXPECT_FALSE(shown(form->m_clockWarning));
}

// Offsets are seconds: positive means this clock is behind, negative means ahead. Exactly 120
// either way is silent, 121 reads as 2 minutes, and 86400 reads as 1440. Each audit event fits in
// 50 characters.
TEST(ServerClockWarning, OnlyMoreThanTwoMinutesApartIsSaidAndInWhichDirection)
{
    struct Case {
        qint64 offset;
        const char* says;  // empty: nothing is said
    };
    const Case cases[] = {{0, ""}, {120, ""}, {-120, ""}, {121, "2 minutes behind"}, {-600, "10 minutes ahead of"},
                          {86400, "1440 minutes behind"}};
    for (const Case& c : cases) {
        const QString warning = ServerClock::warning(c.offset);
        // An empty says string means nothing is said. contains("") is true for any warning, so the
        // second check only bites when a text is expected.
        EXPECT_EQ(warning.isEmpty(), !*c.says) << c.offset;
        EXPECT_TRUE(warning.contains(QLatin1String(c.says))) << c.offset << ": " << warning.toStdString();
        EXPECT_LE(ServerClock::auditEvent(c.offset).size(), 50) << c.offset;
    }
}

CHRONIVO_ON_BOTH_ENGINES(MainMenuTest);

TEST(LoginThrottleDelays, FreeTriesThenDoublingUpToFiveMinutes)
{
    // With 3 free tries the wait is 0 below 3 failures and then doubles from 2 s: 3 gives 2, 4
    // gives 4, and 10 gives 2^8 = 256. 11 would give 512 but is capped at 300, as is 40.
    const std::pair<int, qint64> perId[] = {{0, 0}, {1, 0}, {2, 0}, {3, 2}, {4, 4}, {5, 8}, {10, 256}, {11, 300}, {40, 300}};
    for (const auto& [failures, wait] : perId)
        EXPECT_EQ(LoginThrottle::delayAfter(failures, 3), wait) << failures;
    // The second argument sets the free tries: with 10, failure 9 is still free and failure 10
    // waits 2 s.
    EXPECT_EQ(LoginThrottle::delayAfter(9, 10), 0);
    EXPECT_EQ(LoginThrottle::delayAfter(10, 10), 2);
}

// Guessing at the login: the waits grow on the test's clock, a try during a wait is not even checked, and
// every refusal is audited with its count.
TEST_P(MainMenuTest, WrongPasswordsMakeTheNextTryWaitLongerEachTime)
{
    addAdmin();
    setRow(2, 1);
    settings.write("Main", "checkboxstart", "0");
    ASSERT_EQ(form->load(), MainMenu::LoadResult::StayInMenu);
    // The wait each wrong password leaves before the next try: tries 1 to 3 are free, then 2 s, 4 s, ...
    const qint64 waits[] = {0, 0, 2, 4, 8, 16};
    for (qint64 wait : waits) {
        login("boss", "wrong");
        // A free try gets the plain refusal with no wait text.
        if (wait == 0) {
            EXPECT_EQ(notifier.last(), "Invalid Login");
            continue;
        }
        EXPECT_EQ(notifier.last(), "Invalid Login\n\n" + LoginFrame::waitText(wait));
        // Advancing one second short of the wait leaves 1 s. The next try, even with the right
        // password, is turned away with waitText(1) and opens no session.
        clock.advance(static_cast<int>(wait) - 1);
        login("boss", "pw");
        EXPECT_EQ(notifier.last(), LoginFrame::waitText(1)) << "the right password is not checked during a wait";
        EXPECT_TRUE(session.userId.isEmpty());
        // The last second ends the wait before the next wrong try.
        clock.advance(1);
    }
    // Tries turned away during a wait are not counted: six wrong passwords give six records, the
    // last reading 6 in a row.
    EXPECT_EQ(audit().last(), "Admin Login Failed (6 in a row)");
    EXPECT_EQ(count("SELECT count(*) FROM holddata WHERE DataText LIKE 'Admin Login Failed%'"), 6);
    // Once the last wait has passed, the right password logs in.
    login("boss", "pw");
    EXPECT_EQ(session.userId, "boss");

    // Ten wrong passwords at this station, each for another ID, make every ID wait.
    form->login().onCancel();
    // Each ID fails only once, under its own 3 free tries, yet after the station's tenth failure
    // even boss waits 2 s, the same as delayAfter(10, 10).
    for (int i = 0; i < 10; ++i)
        login(QStringLiteral("nobody%1").arg(i), "x");
    login("boss", "pw");
    EXPECT_EQ(notifier.last(), LoginFrame::waitText(2));
    EXPECT_TRUE(session.userId.isEmpty());
}
