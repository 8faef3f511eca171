#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>

// While an operation waits, shows a message or runs a program, the nested event loops still deliver taps:
// the controls that would start it again take none until it ends, then return to the state they had.
class Busy {
public:
    explicit Busy(const QList<QWidget*>& controls)
    {
        for (QWidget* w : controls) {
            m_controls.append({w, w->isEnabled()});
            w->setEnabled(false);
        }
    }
    ~Busy()
    {
        for (const auto& [w, enabled] : m_controls)
            if (w)
                w->setEnabled(enabled);
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    QList<std::pair<QPointer<QWidget>, bool>> m_controls;
};
