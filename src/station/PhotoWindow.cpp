/*
 * Shows the picture named by a hand-over in a window and hides it after the given seconds through
 * a single-shot timer. Each request restarts the timer.
 */
#include "station/PhotoWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

PhotoWindow::PhotoWindow()
{
    setObjectName(QStringLiteral("Form8"));
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_closeTimer = new QTimer(this);
    m_closeTimer->setObjectName(QStringLiteral("Timer1"));
    m_closeTimer->setSingleShot(true);
    connect(m_closeTimer, &QTimer::timeout, this, &PhotoWindow::onCloseTick);
}

void PhotoWindow::showRequest(const QString& request)
{
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Only in normal state: two thirds of the primary screen from its corner, so 1920 by 1080
        // gives 1280 by 720.
        setGeometry(screen.x(), screen.y(), screen.width() * 2 / 3, screen.height() * 2 / 3);
    }
    m_picture->move(0, 0);
    const QStringList fields = request.split(QStringLiteral("::"));
    // A missing or non-numeric seconds field gives 0, so the window hides once control returns to
    // the event loop.
    m_closeTimer->setInterval(1000 * (fields.size() > 1 ? fields.at(1).trimmed().toInt() : 0));
    m_closeTimer->start();
    // A picture that cannot be loaded leaves the window empty until the timer closes it.
    m_picture->setPixmap(QPixmap(fields.value(0)));
    m_picture->adjustSize();
    // Centred in the window; a picture larger than the window gets a negative offset.
    m_picture->move((width() - m_picture->width()) / 2, (height() - m_picture->height()) / 2);
    show();
}

void PhotoWindow::onCloseTick()
{
    m_closeTimer->stop();
    hide();
}
