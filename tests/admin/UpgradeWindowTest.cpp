/*
 * Checks that UpgradeWindow shows the last reported text and hides on finished(). Reports and
 * finishes from another thread change no widget until keepShowing() runs on the window's thread.
 */
#include "TestEnvironment.h"
#include "admin/UpgradeWindow.h"

#include <thread>

// What the window shows is what the upgrade last said, on the window's own thread only.
TEST(UpgradeWindowTest, ShowsTheLastReportAndHidesWhenTheUpgradeIsOver)
{
    UpgradeWindow window;
    EXPECT_FALSE(window.isVisible());
    window.report("building the index clocktable_key (2 of 6)");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.shownText(), "building the index clocktable_key (2 of 6)");
    window.finished();
    EXPECT_FALSE(window.isVisible());
}

TEST(UpgradeWindowTest, ReportsFromTheOpeningThreadShowWhenTheWindowsThreadAsks)
{
    UpgradeWindow window;
    std::thread opening([&window] { window.report("Another station is bringing the database up to date."); });
    opening.join();
    EXPECT_FALSE(window.isVisible()) << "no widget is touched from another thread";
    // Applies here what the other thread reported: the text is set and, as the later check that
    // the window is still visible shows, the window appears.
    window.keepShowing();
    EXPECT_EQ(window.shownText(), "Another station is bringing the database up to date.");
    std::thread ending([&window] { window.finished(); });
    ending.join();
    // A finish from another thread also waits, so the window stays up until the next keepShowing()
    // hides it.
    EXPECT_TRUE(window.isVisible());
    window.keepShowing();
    EXPECT_FALSE(window.isVisible());
}
