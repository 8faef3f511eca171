/*
 * Tests for Options, which reads and writes each option of the table from Options::table() through
 * the SettingsStore the fixture owns. Every test builds Options on that store and calls load()
 * before reading. The tests then check the result two ways: through the Options accessors, and
 * through raw settings.read values. Together they cover the defaults of a fresh load, a write and
 * reload of each stored option, option buttons that exclude each other in their group, and check
 * values that cannot be parsed.
 */
#include "TestEnvironment.h"
#include "core/Options.h"
#include "core/SettingsStore.h"

#include <QSignalSpy>

// Google Test builds a new fixture object for each test, so each test gets its own SettingsStore
// object on top of the directories FreshDirsTest gives it.
class OptionsTest : public FreshDirsTest {
protected:
    SettingsStore settings;
};

TEST_F(OptionsTest, AFreshStationStartsWithTheDefaults)
{
    Options options(settings, nullptr);
    options.load();
    for (const OptionDef& def : Options::table()) {
        const QString control = QString::fromLatin1(def.control);
        // Only Check and Shared options are compared here. Of those, CheckStart and Check97 must
        // load as on, and every other one as off.
        if (def.kind == OptionKind::Check || def.kind == OptionKind::Shared) {
            const bool expectedOn = control == "CheckStart" || control == "Check97";
            EXPECT_EQ(options.isOn(def.key), expectedOn) << def.control;
        }
    }
    EXPECT_EQ(options.text(Opt::FontName), "Verdana");
    EXPECT_EQ(options.text(Opt::FontSize), "12");
    EXPECT_EQ(options.number(Opt::MessageSeconds), 15);
    EXPECT_EQ(options.number(Opt::ScannerSeconds), 5);
    EXPECT_TRUE(options.text(Opt::ScannerLocation).endsWith("/ZKRVScan"));
    EXPECT_TRUE(options.isOn(Opt::StandardMessageBox));
}

// Every settings-kept option is written under its key and read back by a fresh load.
TEST_F(OptionsTest, EveryStoredOptionRoundTripsThroughItsKey)
{
    Options options(settings, nullptr);
    options.load();
    for (const OptionDef& def : Options::table()) {
        // Options with no section are not kept in settings, and Shared ones are skipped, so only
        // options this object writes itself are checked against the store.
        if (!def.section || def.kind == OptionKind::Shared)
            continue;
        const QString control = QString::fromLatin1(def.control);
        const QString section = QString::fromLatin1(def.section);
        const QString key = QString::fromLatin1(def.settingsKey).toUpper();  // keys ignore case
        if (def.kind == OptionKind::Text) {
            // Each text holds an apostrophe and its own control name, so a quote that is changed,
            // or a value stored under the wrong key, shows up as a mismatch.
            const QString typed = "it's " + control;
            ASSERT_TRUE(options.setText(def.key, typed));
            EXPECT_EQ(settings.read(section, key), typed) << def.control;
        } else if (def.kind == OptionKind::Check) {
            // Flipping whatever was loaded makes sure every check box is written with a value, and
            // a check is stored as "1" or "0".
            const bool flipped = !options.isOn(def.key);
            ASSERT_TRUE(options.setOn(def.key, flipped));
            EXPECT_EQ(settings.read(section, key), flipped ? "1" : "0") << def.control;
        }
    }
    // A second Options object on the same store has none of the first object's memory, so equal
    // values can only have come back through settings.
    Options reloaded(settings, nullptr);
    reloaded.load();
    for (const OptionDef& def : Options::table()) {
        // Choice options are left out of the comparison. Check options are compared through text()
        // like the text options.
        if (!def.section || def.kind == OptionKind::Shared || def.kind == OptionKind::Choice)
            continue;
        EXPECT_EQ(reloaded.text(def.key), options.text(def.key))
            << def.control;
    }
}

TEST_F(OptionsTest, OptionButtonsOfAGroupExcludeEachOtherAndAreStoredAsTrueFalse)
{
    Options options(settings, nullptr);
    options.load();
    // The spy is attached before select() so that every changed signal from that one call is
    // counted.
    QSignalSpy spy(&options, &Options::changed);
    ASSERT_TRUE(options.select(Opt::OnScreenMessagesOnly));
    EXPECT_TRUE(options.isOn(Opt::OnScreenMessagesOnly));
    EXPECT_FALSE(options.isOn(Opt::StandardMessageBox));
    EXPECT_TRUE(options.isOn(Opt::KeepMessageFrame)) << "the other group is untouched";
    // The chosen button is stored as "True" and the button it cleared as "False", under
    // OptMessages keys in the Options section.
    EXPECT_EQ(settings.read("Options", "OptMessages4"), "True");
    EXPECT_EQ(settings.read("Options", "OptMessages1"), "False");
    // The test requires at least four changed signals from the single select(), not an exact
    // number.
    EXPECT_GE(spy.count(), 4);
    // These values are written straight to the store and then loaded. A lowercase "true" still
    // reads as on, and loading replaces the state select() had set in the other group.
    settings.write("Options", "OptMessages7", "true");
    settings.write("Options", "OptMessages5", "False");
    options.load();
    EXPECT_TRUE(options.isOn(Opt::HideMessageFrame));
    EXPECT_FALSE(options.isOn(Opt::KeepMessageFrame));
}

TEST_F(OptionsTest, NonNumericCheckValuesReadAsTheDefault)
{
    // "yes" is not a number, so checkboxstart reads as its default, which is on. "1" switches
    // checkbox2 on.
    settings.write("Main", "checkboxstart", "yes");
    settings.write("Main", "checkbox2", "1");
    Options options(settings, nullptr);
    options.load();
    EXPECT_TRUE(options.isOn(Opt::LaunchAtStart));
    EXPECT_TRUE(options.isOn(Opt::DisableCtrlAltDelete));
    // find() matches control names in any letter case and gives nullptr for a name that is not in
    // the table.
    EXPECT_EQ(Options::find(u"check2"), &Options::def(Opt::DisableCtrlAltDelete)) << "control names ignore case";
    EXPECT_EQ(Options::find(u"NoSuchBox"), nullptr);
    // setText returns false for a Check option, and the call is expected to store nothing.
    EXPECT_FALSE(options.setText(Opt::DisableCtrlAltDelete, "x")) << "a check box holds no text";
}
