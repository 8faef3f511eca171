#pragma once
#include "core/WindowLinks.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class KioskPolicies;

// While the station shows with "Lock the Desktop while the Clock Shows" on: the station grabs the keyboard, the keys that
// switch away from it are swallowed, and every key event re-asserts the policies. A key event while the
// station is hidden switches the policies off and passes.
class KioskLockdown final : public QObject, public KioskLink {
    Q_OBJECT
public:
    explicit KioskLockdown(KioskPolicies& policies, QObject* parent = nullptr);
    ~KioskLockdown() override;

    void lockDown(QWidget* station) override;
    void release() override;
    bool isLocked() const { return !m_station.isNull(); }

    // Alt+Tab, Alt+Esc, Ctrl+Esc and the Super (Windows) keys.
    static bool swallows(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KioskPolicies& m_policies;
    QPointer<QWidget> m_station;
    const QEvent* m_lastEvent = nullptr;
};
