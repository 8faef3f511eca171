#pragma once
#include <QMargins>
#include <QRect>

class QWidget;

// Every window opens at a size that fits the available area of its screen and is placed fully inside it
// before it shows; a window that grows later moves back inside.
namespace ScreenFit {
// The available area (without panels and docks) of the screen the window is on or will show on.
QRect availableArea(const QWidget* window);
// The room the window manager's frame takes around the window; an estimate until the window has shown.
QMargins frameMargins(const QWidget* window);
// The largest window (without its frame) that fits the available area.
QSize room(const QWidget* window);
// Brings every layout of the window up to date at once (sizes are otherwise updated by the event loop).
void settleLayouts(QWidget* window);
// The least size the window needs at the width it would be given, wrapped texts included.
QSize leastSize(QWidget* window);
// Resizes the window to its preferred size, but no larger than the room; false when even its minimum
// size does not fit.
bool fitSize(QWidget* window);
// Moves the window, frame included, fully inside the available area: centred on the area (or on the
// window it belongs to, for a dialog), or else the nearest place to where it stands.
void placeInside(QWidget* window, bool centre);
// Both, for a window about to show.
void fit(QWidget* window, bool centre = true);
// Shows the window in front, fitted to the screen: centred the first time, after that where it was (moved
// inside the screen when it no longer fits there). A window already shown is only brought to the front.
void showFitted(QWidget* window);
}  // namespace ScreenFit
