#include "station/StationLayout.h"

#include <cstdlib>

namespace StationLayout {
namespace {
constexpr int kGap = 120;
constexpr int kMargin = 175;
constexpr int kNormalWidth = 7850;
constexpr int kBottomSpace = 700;

void arrangeMaximized(const Input& in, Result& r)
{
    r.maximize = true;
    r.frameMain = {in.screen.width() / 2 - in.frameMain.width() / 2 + 1000,
                   in.screen.height() / 2 - in.frameMain.height() / 2 + 1000};
    // Message frame and company label stand above the main frame; their old places are kept otherwise.
    if (in.onScreenMode && in.companyName) {
        r.labelCompany = QPoint(r.frameMain.x(), r.frameMain.y() - in.labelCompany.height() - kGap);
        r.frameMessage = QPoint(r.labelCompany->x(), std::abs(r.labelCompany->y() - in.frameMessage.height()) - kGap);
    } else if (in.onScreenMode) {
        r.frameMessage = QPoint(r.frameMain.x(), r.frameMain.y() - in.frameMessage.height() - kGap);
    } else if (in.companyName) {
        r.labelCompany = QPoint(r.frameMain.x(), r.frameMain.y() - in.labelCompany.height() - kGap);
    }
}

void arrangeNormal(const Input& in, Result& r)
{
    int mainTop = kGap;
    int messageTop = kGap;
    const int labelTop = kGap;
    const bool messageVisible = r.frameMessageVisible;
    if (in.onScreenMode && messageVisible && !in.companyName) {
        mainTop = messageTop + in.frameMessage.height() + kGap;
    } else if (in.companyName && messageVisible && in.onScreenMode && !in.checkHide) {
        messageTop = labelTop + in.labelCompany.height() + kGap;
        mainTop = messageTop + in.frameMessage.height() + kGap;
    } else if (in.companyName) {
        mainTop = labelTop + in.labelCompany.height();
    } else if (in.onScreenMode) {
        mainTop = messageTop + in.frameMessage.height() + kGap;
    }
    r.frameMain = {kMargin, mainTop};
    r.frameMessage = QPoint(kMargin, messageTop);
    r.labelCompany = QPoint(kMargin, labelTop);
    r.keyboardLeft = 0;

    bool normal = in.windowNormal;
    if (in.keyboardTagEmpty) {
        r.makeNormal = true;
        normal = true;
    }
    if (normal)
        r.width = kNormalWidth;
    if (in.keyboardTagEmpty) {
        int height = in.lowestRowTop + mainTop + in.lowestRowHeight + kBottomSpace;
        if (in.checkTotal)
            height = in.checkTotal->first + mainTop + in.checkTotal->second + kBottomSpace;
        if (in.checkPrint)
            height = in.checkPrint->first + mainTop + in.checkPrint->second + kBottomSpace;
        r.height = height;
    }
    if (in.keyboardVisible)
        r.height = in.keyboardTop + in.keyboardHeight + mainTop + kBottomSpace;
}
}  // namespace

Result arrange(const Input& in)
{
    Result r;
    r.frameMessageVisible = in.onScreenMode && (!in.checkHide || in.showMessage);
    if (in.keepMaximized)
        arrangeMaximized(in, r);
    else
        arrangeNormal(in, r);
    return r;
}
}  // namespace StationLayout
