#pragma once
#include <QWidget>

class QLabel;
class QTimer;

// The photo window: shows an employee's picture for a number of seconds, then hides itself.
class PhotoWindow final : public QWidget {
    Q_OBJECT
public:
    PhotoWindow();
    // The hand-over "picture path::seconds[::anything]" (what the station hands over when it shows a photo).
    void showRequest(const QString& request);

    QLabel* m_picture;
    QTimer* m_closeTimer;

private:
    void onCloseTick();
};
