#pragma once
#include <QIcon>

// What lets a desktop match Chronivo's windows to its menu entry: the desktop file name (the app ID on
// Wayland) and the window icon.
namespace DesktopIdentity {
// The icon built into the program, in the sizes the package installs.
QIcon bundledIcon();
// Sets the desktop file name and the window icon: the icon theme's, or the bundled one where the theme
// has none.
void apply();
}  // namespace DesktopIdentity
