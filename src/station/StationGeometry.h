/*
 * Places the station window's controls by positions given in twips, converting through Twips.
 * place sets a widget's geometry from twips, top and bottom read its upper and lower edges back in
 * twips, and named sets an object name and returns the same widget, so creation, naming and
 * assignment fit in one expression.
 */
#pragma once
// Positions and sizes of the station window's controls, shared by the files of Form1.
#include "core/Twips.h"

#include <QLatin1String>
#include <QWidget>

namespace StationGeometry {
constexpr int kFrameWidth = 7500;
constexpr int kEntryLeft = 4200;
constexpr int kButtonsTop = 1500;
constexpr int kTallButton = 2651;
constexpr int kShortButton = 1215;
constexpr int kBottomRowTop = 4320;
constexpr int kBottomRowHeight = 735;
constexpr int kSelfServiceTop = 5175;
constexpr int kSelfServiceHeight = 495;
constexpr int kRowGap = 60;
constexpr int kKeyboardTop = 5790;
constexpr int kKeyboardHeight = 2750;

inline void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}

inline int top(const QWidget* w)
{
    return Twips::fromPixels(w->y());
}

inline int bottom(const QWidget* w)
{
    // The bottom edge is y plus height, in pixels, before conversion to twips.
    return Twips::fromPixels(w->y() + w->height());
}

template <typename W>
W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}
}  // namespace StationGeometry
