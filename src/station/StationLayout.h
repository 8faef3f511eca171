#pragma once
#include <QPoint>
#include <QSize>
#include <optional>

// ArrangeStationLayout as geometry alone: where the message frame, the main frame, the company label
// and the window go for the given options. All values in twips.
namespace StationLayout {
struct Input {
    bool onScreenMode = false;   // OptMessages4
    bool checkHide = false;      // CheckHide
    bool keepMaximized = false;  // Check1577
    bool companyName = false;    // Check19
    bool showMessage = false;    // the dispatcher's flag
    QSize screen;
    QSize frameMain;
    QSize frameMessage;
    QSize labelCompany;
    bool windowNormal = true;       // the window's state before the layout
    bool keyboardTagEmpty = true;   // the keyboard was never shown (or was hidden again)
    bool keyboardVisible = false;
    int keyboardTop = 0;            // inside FrameMain
    int keyboardHeight = 0;
    int lowestRowTop = 0;           // Command9: the bottom row of FrameMain
    int lowestRowHeight = 0;
    std::optional<std::pair<int, int>> checkTotal;  // top and height inside FrameMain, when visible
    std::optional<std::pair<int, int>> checkPrint;
};

struct Result {
    bool frameMessageVisible = false;
    bool maximize = false;
    bool makeNormal = false;
    QPoint frameMain;
    std::optional<QPoint> frameMessage;  // unset: left where it is
    std::optional<QPoint> labelCompany;
    std::optional<int> keyboardLeft;
    std::optional<int> width;
    std::optional<int> height;
};

Result arrange(const Input& in);
}  // namespace StationLayout
