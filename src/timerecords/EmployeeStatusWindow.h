#pragma once
#include "timerecords/StatusList.h"

#include <QList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QListWidget;
class QPushButton;
class QTimer;
class Notifier;
struct Services;

// "Employee Status": who is clocked in, out, on a break or has never clocked in. Reads only.
class EmployeeStatusWindow final : public QWidget {
    Q_OBJECT
public:
    EmployeeStatusWindow(Services& services, Notifier& notifier, QWidget* parent = nullptr);

    // Runs when the window closes (the main menu shows itself again).
    void setOnClosed(std::function<void()> onClosed) { m_onClosed = std::move(onClosed); }
    // Opens the reports window; until one is set, "Detailed Reports" stays disabled.
    void setReportsOpener(std::function<void()> open);
    // Sets the switches from their stored values, fills the list and shows the window.
    void open();
    // Hidden without handing back to the menu.
    void discard();

    void LoadUserData();

    QListWidget* m_statusList;
    QList<QCheckBox*> m_switches;  // index 0 to 4
    QPushButton* m_refresh;
    QPushButton* m_close;
    QPushButton* m_detailedReports;
    QTimer* m_refreshTimer;

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void onSwitchClicked(int index);
    void onDetailedReports();
    void setAutoRefresh(bool on);
    StatusList::Filter filter() const;

    Services& m_s;
    Notifier& m_notifier;
    StatusList m_list;
    std::function<void()> m_onClosed;
    std::function<void()> m_openReports;
};
