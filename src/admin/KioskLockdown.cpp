#include "admin/KioskLockdown.h"

#include "admin/KioskPolicies.h"

#include <QCoreApplication>
#include <QKeyEvent>

KioskLockdown::KioskLockdown(KioskPolicies& policies, QObject* parent) : QObject(parent), m_policies(policies)
{
}

KioskLockdown::~KioskLockdown()
{
    if (m_station)
        QCoreApplication::instance()->removeEventFilter(this);
}

bool KioskLockdown::swallows(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Super_L || key == Qt::Key_Super_R || key == Qt::Key_Meta)
        return true;
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape) && modifiers.testFlag(Qt::AltModifier))
        return true;
    return key == Qt::Key_Escape && modifiers.testFlag(Qt::ControlModifier);
}

void KioskLockdown::lockDown(QWidget* station)
{
    m_policies.switchOn();
    if (m_station != station) {
        if (m_station)
            m_station->releaseKeyboard();
        else
            QCoreApplication::instance()->installEventFilter(this);
        m_station = station;
    }
    // Only while the station is the active window: the main menu over it must keep its keys.
    if (station && station->isVisible() && station->isActiveWindow())
        station->grabKeyboard();
    else if (station)
        station->releaseKeyboard();
}

void KioskLockdown::release()
{
    m_policies.switchOff();
    if (!m_station)
        return;
    m_station->releaseKeyboard();
    QCoreApplication::instance()->removeEventFilter(this);
    m_station = nullptr;
}

bool KioskLockdown::eventFilter(QObject* watched, QEvent* event)
{
    // The grab follows the active window, so that the main menu and message boxes over the station can
    // still be typed in; the filter below keeps swallowing the switch-away keys everywhere.
    if (event->type() == QEvent::WindowActivate && m_station) {
        auto* window = qobject_cast<QWidget*>(watched);
        if (window && window->isWindow()) {
            if (window == m_station->window())
                m_station->grabKeyboard();
            else
                m_station->releaseKeyboard();
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease
        && event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    if (!m_station || !m_station->isVisible()) {
        if (event != m_lastEvent) {
            m_lastEvent = event;
            m_policies.switchOff();
        }
        if (m_station)
            m_station->releaseKeyboard();
        return false;
    }
    // One key press reaches several objects on its way: re-assert once per event.
    if (event != m_lastEvent) {
        m_lastEvent = event;
        m_policies.switchOn();
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    return swallows(key->key(), key->modifiers());
}
