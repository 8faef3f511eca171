#pragma once

class QWidget;

// SetTopMost: keeps a window above all others, or lets it go back among them.
void SetTopMost(QWidget* window, bool onTop);
