#include "station/StationLayout.h"

namespace StationLayout {
Result arrange(const Input& in)
{
    Result r;
    r.frameMessageVisible = in.onScreenMode && (!in.checkHide || in.showMessage);
    r.maximize = in.keepMaximized;
    // A window the keyboard has not touched goes back to its normal state.
    r.makeNormal = !in.keepMaximized && in.keyboardTagEmpty;
    return r;
}
}  // namespace StationLayout
