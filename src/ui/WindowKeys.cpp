#include "ui/WindowKeys.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>

namespace {
// Presses the button on Enter in the boxes it watches; the box keeps every other key.
class EnterFilter final : public QObject {
public:
    EnterFilter(std::function<void()> action, QObject* parent) : QObject(parent), m_action(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        // A date box takes what was typed before the action reads it.
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(watched))
            spin->interpretText();
        m_action();
        return true;
    }

private:
    std::function<void()> m_action;
};
}  // namespace

namespace WindowKeys {
void escapeCloses(QWidget* window)
{
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

void enterPresses(QWidget* form, QAbstractButton* action)
{
    const QPointer<QAbstractButton> button(action);
    enterRuns(form, [button] {
        if (button && button->isEnabled() && button->isVisible())
            button->click();
    });
}

void enterRuns(QWidget* form, std::function<void()> action)
{
    QList<QWidget*> boxes;
    for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
        // The text box inside a date box is covered by the date box.
        if (!qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
            boxes << box;
    }
    for (QAbstractSpinBox* box : form->findChildren<QAbstractSpinBox*>())
        boxes << box;
    enterRuns(boxes, std::move(action));
}

void enterRuns(const QList<QWidget*>& boxes, std::function<void()> action)
{
    if (boxes.isEmpty())
        return;
    auto* filter = new EnterFilter(std::move(action), boxes.first());
    for (QWidget* box : boxes)
        box->installEventFilter(filter);
}
}  // namespace WindowKeys
