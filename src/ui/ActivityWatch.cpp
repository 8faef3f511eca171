/*
 * Watches every event of the application through one filter installed at construction and removed
 * at destruction, calling the callback for key presses, mouse presses and wheel turns.
 */
#include "ui/ActivityWatch.h"

#include <QCoreApplication>
#include <QEvent>

ActivityWatch::ActivityWatch(std::function<void()> onActivity, QObject* parent)
    : QObject(parent), m_onActivity(std::move(onActivity))
{
    // Without an application object no filter is installed and the callback never runs.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

ActivityWatch::~ActivityWatch()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool ActivityWatch::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::Wheel)
        m_onActivity();
    // The event always passes on; the watch never consumes it.
    return QObject::eventFilter(watched, event);
}
