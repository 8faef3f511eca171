#pragma once
#include <QWidget>

class QLabel;
class QTimer;

// The photo window: shows an employee's picture for a number of seconds, then hides itself.
class Form8 final : public QWidget {
    Q_OBJECT
public:
    Form8();
    // The hand-over "picture path::seconds[::anything]" (the hidden Text1 of the design).
    void showRequest(const QString& request);

    QLabel* Image1;
    QTimer* Timer1;

private:
    void Timer1_Timer();
};
