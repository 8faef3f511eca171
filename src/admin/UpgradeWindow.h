#pragma once
#include "data/UpgradeProgress.h"

#include <QMutex>
#include <QWidget>

class QLabel;

// A small window that says what an upgrade of the database does while the program starts, or that this
// station waits for another's. Reports may come from the thread that opens a server in the background;
// the window itself changes only on its own thread.
class UpgradeWindow : public QWidget, public UpgradeProgress {
public:
    UpgradeWindow();
    void report(const QString& what) override;
    void keepShowing() override;
    void finished() override;
    QString shownText() const;

private:
    // On the window's thread: shows the last report, or hides once finished, and lets it paint.
    void bringUpToDate();

    QLabel* m_text;
    mutable QMutex m_lock;
    QString m_reported;
    bool m_finished = false;
};
