/*
 * Checks KioskPolicies and KioskLockdown on fresh settings. KioskPolicies writes five named values
 * under "Policies" as "1" or "0" and, when given a launcher and program, tells the desktop through
 * three calls per real change. KioskLockdown swallows the key combinations that switch away, grabs
 * the keyboard for the station only while it is the active window, and on each key at a shown
 * station re-applies the policies, or switches them off when the station is hidden. Launches are
 * caught by RecordingLauncher, and written values are read back through the settings store.
 */
#include "RecordingLauncher.h"
#include "TestEnvironment.h"
#include "admin/KioskLockdown.h"
#include "admin/KioskPolicies.h"
#include "core/SettingsStore.h"

#include <QApplication>
#include <sys/stat.h>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

class KioskTest : public FreshDirsTest {
protected:
    // A missing value reads as "unset", so a deleted policy would not pass for "0".
    QStringList values() const
    {
        QStringList out;
        for (const QString& name : KioskPolicies::names())
            out << settings.read("Policies", name, "unset");
        return out;
    }
    SettingsStore settings;
    KioskPolicies policies{settings};
};

TEST_F(KioskTest, PoliciesAreWrittenAsOneAndZeroNeverDeleted)
{
    EXPECT_EQ(KioskPolicies::names(), (QStringList{"DisableTaskMgr", "NoLogoff", "NoClose", "DisableLockWorkstation",
                                                   "DisableChangePassword"}));
    policies.switchOn();
    // QStringList(5, "1") is five copies of "1", one for each policy name.
    EXPECT_EQ(values(), QStringList(5, "1"));
    EXPECT_TRUE(policies.areOn());
    policies.switchOff();
    EXPECT_EQ(values(), QStringList(5, "0"));
    EXPECT_FALSE(policies.areOn());
}

// A change costs three desktop calls; the second switchOn changes nothing and adds none, so the
// count stays 3 until switchOff brings it to 6, the last ending in "false".
TEST_F(KioskTest, TheDesktopIsToldOnlyWhenThePoliciesChange)
{
    RecordingLauncher desktop;
    KioskPolicies withDesktop(settings, &desktop, "/usr/bin/gsettings");
    withDesktop.switchOn();
    withDesktop.switchOn();  // re-asserted on the next key press
    ASSERT_EQ(desktop.calls.size(), 3);
    EXPECT_EQ(desktop.calls[0].program, "/usr/bin/gsettings");
    EXPECT_EQ(desktop.calls[0].arguments,
              (QStringList{"set", "org.gnome.desktop.lockdown", "disable-log-out", "true"}));
    withDesktop.switchOff();
    ASSERT_EQ(desktop.calls.size(), 6);
    EXPECT_EQ(desktop.calls[5].arguments.last(), "false");
}

// An instance that never switched on makes no desktop calls when switching off.
TEST_F(KioskTest, ShutDownLeavesADesktopLockdownChronivoDidNotSetAlone)
{
    RecordingLauncher desktop;
    {
        KioskPolicies neverOn(settings, &desktop, "/usr/bin/gsettings");
        neverOn.switchOff();
    }
    EXPECT_TRUE(desktop.calls.isEmpty());
    // Turned on by a run that ended without switching off: the next run's shutdown undoes it.
    KioskPolicies(settings).switchOn();
    KioskPolicies nextRun(settings, &desktop, "/usr/bin/gsettings");
    // The new instance finds the stored values on and tells the desktop to undo them: three calls,
    // the first ending in "false".
    nextRun.switchOff();
    ASSERT_EQ(desktop.calls.size(), 3);
    EXPECT_EQ(desktop.calls[0].arguments.last(), "false");
}

// Alt+Tab, Alt+Shift+Backtab, Alt or Ctrl with Escape and the Super and Meta keys are swallowed;
// plain Tab, plain Escape, Ctrl+Alt+Delete, Alt+A and Return go through.
TEST(KioskKeys, OnlyTheKeysThatSwitchAwayAreSwallowed)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool swallowed;
    };
    const Case cases[] = {
        {Qt::Key_Tab, Qt::AltModifier, true},
        {Qt::Key_Backtab, Qt::AltModifier | Qt::ShiftModifier, true},
        {Qt::Key_Escape, Qt::AltModifier, true},
        {Qt::Key_Escape, Qt::ControlModifier, true},
        {Qt::Key_Super_L, Qt::NoModifier, true},
        {Qt::Key_Super_R, Qt::MetaModifier, true},
        {Qt::Key_Meta, Qt::NoModifier, true},
        {Qt::Key_Tab, Qt::NoModifier, false},
        {Qt::Key_Escape, Qt::NoModifier, false},
        {Qt::Key_Delete, Qt::ControlModifier | Qt::AltModifier, false},
        {Qt::Key_A, Qt::AltModifier, false},
        {Qt::Key_Return, Qt::NoModifier, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KioskLockdown::swallows(c.key, c.modifiers), c.swallowed) << std::hex << c.key;
}

TEST_F(KioskTest, KeyPressesRewriteNothingWhileThePoliciesStayOn)
{
    KioskLockdown kiosk(policies);
    QLineEdit station;
    station.show();
    kiosk.lockDown(&station);
    // Every write replaces the file (a new inode), so an unchanged inode means nothing was written.
    auto inode = [&] {
        struct stat st {};
        // Gives 0 when the settings file cannot be read, which the assertion below turns into a
        // failure.
        return ::stat(settings.filePath().toLocal8Bit().constData(), &st) == 0 ? st.st_ino : 0;
    };
    const auto before = inode();
    ASSERT_NE(before, 0u);
    // With the policies already on, none of these key presses has anything to change.
    QTest::keyClicks(&station, "twenty keys typed..");
    EXPECT_EQ(inode(), before);
    EXPECT_TRUE(policies.areOn());
}

// The grab follows which window is active: lockDown while another window is in front takes
// nothing, and the station takes the keyboard again once it is active until release.
TEST_F(KioskTest, TheStationGrabsTheKeyboardOnlyWhileItIsTheActiveWindow)
{
    KioskLockdown kiosk(policies);
    QLineEdit station;
    QLineEdit menu;
    station.show();
    station.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&station));
    kiosk.lockDown(&station);
    EXPECT_EQ(QWidget::keyboardGrabber(), &station);

    menu.show();
    menu.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    kiosk.lockDown(&station);  // an option changed while the menu is in front
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);

    station.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&station));
    EXPECT_EQ(QWidget::keyboardGrabber(), &station);
    kiosk.release();
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
}

TEST_F(KioskTest, KeysAtAShownStationReassertThePoliciesAndAHiddenStationSwitchesThemOff)
{
    KioskLockdown kiosk(policies);
    QLineEdit station;
    station.show();
    station.activateWindow();
    station.setFocus();
    kiosk.lockDown(&station);
    EXPECT_TRUE(policies.areOn());

    // The next key at the shown station finds the policies off and turns them back on, and the key
    // still reaches the box as "a".
    policies.switchOff();  // something else changed them
    QTest::keyClick(&station, Qt::Key_A);
    EXPECT_TRUE(policies.areOn());
    EXPECT_EQ(station.text(), "a");
    // Both combinations are swallowed, so the text stays "a".
    QTest::keyClick(&station, Qt::Key_Escape, Qt::ControlModifier);
    QTest::keyClick(&station, Qt::Key_Tab, Qt::AltModifier);
    EXPECT_EQ(station.text(), "a");

    station.hide();
    // A key at the hidden station switches all five values to "0", yet the key still reaches the
    // box.
    QTest::keyClick(&station, Qt::Key_B);
    EXPECT_EQ(values(), QStringList(5, "0"));

    station.show();
    kiosk.release();
    // After release the key reaches the box and the policies stay off, leaving "abc".
    QTest::keyClick(&station, Qt::Key_C);
    EXPECT_FALSE(policies.areOn()) << "released: key presses no longer switch them on";
    EXPECT_EQ(station.text(), "abc");
}
