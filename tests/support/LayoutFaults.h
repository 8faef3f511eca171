#pragma once
#include <QStringList>

class QWidget;

// What a person would find wrong with a shown window, as readable lines (empty when nothing): the window
// (frame included) outside the screen's available area; two visible sibling controls overlapping; a
// control cut by its parent; a caption, label or title wider or taller than its control; a button out of
// reach (outside the window, or scrolled together with the content it acts on is fine: only buttons outside
// scroll areas must stand fully inside the window).
QStringList layoutFaults(QWidget* window);
