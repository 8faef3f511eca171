/*
 * Runs StationLayout::arrange over a table of option combinations. It checks three decisions:
 * whether the message frame shows, whether the window is maximized, and whether it is put back to
 * its normal state. Each row is one parameterized case, named by its first field.
 */
#include "station/StationLayout.h"

#include <gtest/gtest.h>

namespace {
// Options: onScreen, checkHide, maximized, showMessage, keyboard shown. Expected: message frame shown,
// window maximized, window put back to its normal state.
struct LayoutCase {
    const char* name;
    bool onScreen, checkHide, maximized, showMessage, keyboard;
    bool messageVisible, maximize, makeNormal;
};

class ArrangeStationLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(ArrangeStationLayoutTest, Decisions)
{
    const LayoutCase& c = GetParam();
    StationLayout::Input in;
    in.onScreenMode = c.onScreen;
    in.checkHide = c.checkHide;
    in.keepMaximized = c.maximized;
    in.showMessage = c.showMessage;
    // The input has the opposite sense: a shown keyboard means the keyboard tag is not empty.
    in.keyboardTagEmpty = !c.keyboard;
    const auto r = StationLayout::arrange(in);
    EXPECT_EQ(r.frameMessageVisible, c.messageVisible);
    EXPECT_EQ(r.maximize, c.maximize);
    EXPECT_EQ(r.makeNormal, c.makeNormal);
}

INSTANTIATE_TEST_SUITE_P(
    Station, ArrangeStationLayoutTest,
    testing::Values(LayoutCase{"Plain", false, false, false, false, false, false, false, true},
                    LayoutCase{"OnScreen", true, false, false, false, false, true, false, true},
                    LayoutCase{"OnScreenHiddenUntilMessage", true, true, false, false, false, false, false, true},
                    LayoutCase{"OnScreenHiddenShowingMessage", true, true, false, true, false, true, false, true},
                    LayoutCase{"MessageFlagWithoutOnScreenMode", false, false, false, true, false, false, false, true},
                    LayoutCase{"Maximized", true, false, true, false, false, true, true, false},
                    LayoutCase{"KeyboardKeepsTheState", false, false, false, false, true, false, false, false}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });
}  // namespace
