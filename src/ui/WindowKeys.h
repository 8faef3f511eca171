#pragma once
#include <QList>
#include <functional>

class QAbstractButton;
class QWidget;

// Enter and Escape as a dialog has them, for the program's windows that are not dialogs.
namespace WindowKeys {
// Escape anywhere in `window` closes it, as its own close button does (an open pop-up takes it first).
void escapeCloses(QWidget* window);
// Enter in any text or date box inside `form` presses `action` while it is enabled. A box made later is not
// covered: call it once the form is built.
void enterPresses(QWidget* form, QAbstractButton* action);
// The same with an action that is not one button.
void enterRuns(QWidget* form, std::function<void()> action);
// Enter in these boxes alone runs `action` (the form holds other boxes that keep their Enter).
void enterRuns(const QList<QWidget*>& boxes, std::function<void()> action);
}  // namespace WindowKeys
