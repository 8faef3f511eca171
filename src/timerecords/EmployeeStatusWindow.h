#pragma once
#include "timerecords/StatusModel.h"

#include <QList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QPushButton;
class QSortFilterProxyModel;
class QSplitter;
class QTableView;
class QTimer;
class Notifier;
class StatusTimeline;
struct Services;

// "Employee Status": who is clocked in, out, on a break or has never clocked in, the hours each worked
// today and today's timeline. Reads only.
class EmployeeStatusWindow final : public QWidget {
    Q_OBJECT
public:
    EmployeeStatusWindow(Services& services, Notifier& notifier, QWidget* parent = nullptr);

    // Runs when the window closes (the main menu shows itself again).
    void setOnClosed(std::function<void()> onClosed) { m_onClosed = std::move(onClosed); }
    // Opens the reports window; until one is set, "Detailed Reports" stays disabled.
    void setReportsOpener(std::function<void()> open);
    // Sets the switches from their stored values, fills the table and shows the window.
    void open();
    // Hidden without handing back to the menu.
    void discard();

    void LoadUserData();

    // The rows as the table shows them (sorted); the model behind them.
    QSortFilterProxyModel& shown() { return *m_sorted; }
    StatusModel& model() { return *m_model; }

    QTableView* m_statusList;
    StatusTimeline* m_timeline;
    QList<QCheckBox*> m_switches;  // index 0 to 4
    QPushButton* m_refresh;
    QPushButton* m_close;
    QPushButton* m_detailedReports;
    QTimer* m_refreshTimer;

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSplitter* buildTable();
    void onSwitchClicked(int index);
    void onDetailedReports();
    void setAutoRefresh(bool on);
    StatusList::Filter filter() const;

    Services& m_s;
    Notifier& m_notifier;
    StatusList m_list;
    StatusModel* m_model;
    QSortFilterProxyModel* m_sorted;
    std::function<void()> m_onClosed;
    std::function<void()> m_openReports;
};
