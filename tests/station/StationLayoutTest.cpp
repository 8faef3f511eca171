#include "station/StationLayout.h"

#include <gtest/gtest.h>

namespace {
using StationLayout::Input;

Input base()
{
    Input in;
    in.screen = QSize(28800, 16200);
    in.frameMain = QSize(7500, 5790);
    in.frameMessage = QSize(7500, 1095);
    in.labelCompany = QSize(7500, 495);
    in.lowestRowTop = 4320;
    in.lowestRowHeight = 735;
    return in;
}

// Options: onScreen, checkHide, maximized, company, showMessage. Expected: message frame shown, main frame
// top, message frame top (-1: left alone), company label top (-1: left alone), window height (-1: unset).
struct LayoutCase {
    const char* name;
    bool onScreen, checkHide, maximized, company, showMessage;
    bool messageVisible;
    int mainTop, messageTop, labelTop, height;
};

class ArrangeStationLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(ArrangeStationLayoutTest, Positions)
{
    const LayoutCase& c = GetParam();
    Input in = base();
    in.onScreenMode = c.onScreen;
    in.checkHide = c.checkHide;
    in.keepMaximized = c.maximized;
    in.companyName = c.company;
    in.showMessage = c.showMessage;
    const auto r = StationLayout::arrange(in);
    EXPECT_EQ(r.frameMessageVisible, c.messageVisible);
    EXPECT_EQ(r.maximize, c.maximized);
    EXPECT_EQ(r.frameMain.y(), c.mainTop);
    EXPECT_EQ(r.frameMessage ? r.frameMessage->y() : -1, c.messageTop);
    EXPECT_EQ(r.labelCompany ? r.labelCompany->y() : -1, c.labelTop);
    EXPECT_EQ(r.height.value_or(-1), c.height);
    if (!c.maximized) {
        EXPECT_EQ(r.frameMain.x(), 175);
        EXPECT_EQ(r.width.value_or(-1), 7850);
        EXPECT_TRUE(r.makeNormal);
    } else {
        EXPECT_EQ(r.frameMain.x(), 28800 / 2 - 7500 / 2 + 1000);
    }
}

// Maximized main frame top: 16200 / 2 - 5790 / 2 + 1000 = 6205.
INSTANTIATE_TEST_SUITE_P(
    Station, ArrangeStationLayoutTest,
    testing::Values(
        LayoutCase{"Plain", false, false, false, false, false, false, 120, 120, 120, 4320 + 120 + 735 + 700},
        LayoutCase{"OnScreen", true, false, false, false, false, true, 1335, 120, 120, 4320 + 1335 + 735 + 700},
        LayoutCase{"OnScreenHiddenUntilMessage", true, true, false, false, false, false, 1335, 120, 120, 4320 + 1335 + 735 + 700},
        LayoutCase{"OnScreenHiddenShowingMessage", true, true, false, false, true, true, 1335, 120, 120, 4320 + 1335 + 735 + 700},
        LayoutCase{"OnScreenAndCompany", true, false, false, true, false, true, 735 + 1095 + 120, 735, 120,
                   4320 + 1950 + 735 + 700},
        LayoutCase{"OnScreenCompanyCheckHide", true, true, false, true, true, true, 615, 120, 120, 4320 + 615 + 735 + 700},
        LayoutCase{"Company", false, false, false, true, false, false, 615, 120, 120, 6370},
        LayoutCase{"MaximizedPlain", false, false, true, false, false, false, 6205, -1, -1, -1},
        LayoutCase{"MaximizedOnScreen", true, false, true, false, false, true, 6205, 6205 - 1095 - 120, -1, -1},
        LayoutCase{"MaximizedCompany", false, false, true, true, false, false, 6205, -1, 6205 - 495 - 120, -1},
        LayoutCase{"MaximizedBoth", true, false, true, true, false, true, 6205, 5590 - 1095 - 120, 5590, -1}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(ArrangeStationLayoutTest, SelfServiceButtonsAndKeyboardSetTheHeight)
{
    Input in = base();
    in.checkTotal = std::pair{5175, 495};
    EXPECT_EQ(StationLayout::arrange(in).height, 5175 + 120 + 495 + 700);
    // With the keyboard shown (its tag set) a maximized window keeps its width; the keyboard sets the height.
    in.keyboardTagEmpty = false;
    in.keyboardVisible = true;
    in.keyboardTop = 5790;
    in.keyboardHeight = 2750;
    in.windowNormal = false;
    const auto r = StationLayout::arrange(in);
    EXPECT_FALSE(r.makeNormal);
    EXPECT_FALSE(r.width.has_value());
    EXPECT_EQ(r.height, 5790 + 2750 + 120 + 700);
    EXPECT_EQ(r.keyboardLeft, 0);
}
}  // namespace
