#pragma once

// ArrangeStationLayout as decisions alone: whether the message frame shows and which state the window
// takes for the given options. The order of what shows (company text, message frame, main frame) is the
// window's layout.
namespace StationLayout {
struct Input {
    bool onScreenMode = false;   // OptMessages4
    bool checkHide = false;      // CheckHide
    bool keepMaximized = false;  // Check1577
    bool showMessage = false;    // the dispatcher's flag
    bool keyboardTagEmpty = true;  // the keyboard is not showing
};

struct Result {
    bool frameMessageVisible = false;
    bool maximize = false;
    bool makeNormal = false;
};

Result arrange(const Input& in);
}  // namespace StationLayout
