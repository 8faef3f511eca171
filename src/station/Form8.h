#pragma once
#include <QWidget>

class QLabel;
class QTimer;

// The photo window: shows an employee's picture for a number of seconds, then hides itself.
class Form8 final : public QWidget {
    Q_OBJECT
public:
    Form8();
    // The hand-over "picture path::seconds[::anything]" (what the station hands over when it shows a photo).
    void showRequest(const QString& request);

    QLabel* Image1;
    QTimer* Timer1;

private:
    void Timer1_Timer();
};
