/*
 * Shows a picture centred in a window two thirds the size of the primary screen, then hides the
 * window when a single-shot timer fires. The window is resized only when it is in the normal
 * state. The timer starts before the picture loads, and a new request restarts it.
 */
#include "station/Form8.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

Form8::Form8()
{
    setObjectName(QStringLiteral("Form8"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &Form8::Timer1_Timer);
}

void Form8::showRequest(const QString& request)
{
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        setGeometry(screen.x(), screen.y(), screen.width() * 2 / 3, screen.height() * 2 / 3);
    }
    Image1->move(0, 0);
    const QStringList fields = request.split(QStringLiteral("::"));
    // "photo.png::5" gives 5000 ms. A missing or non-numeric second field gives 0, so the timer
    // fires at once.
    Timer1->setInterval(1000 * (fields.size() > 1 ? fields.at(1).trimmed().toInt() : 0));
    Timer1->start();
    // A picture that cannot be loaded leaves the window empty until the timer closes it.
    Image1->setPixmap(QPixmap(fields.value(0)));
    Image1->adjustSize();
    Image1->move((width() - Image1->width()) / 2, (height() - Image1->height()) / 2);
    show();
}

void Form8::Timer1_Timer()
{
    Timer1->stop();
    hide();
}
