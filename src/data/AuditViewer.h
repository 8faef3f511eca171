#pragma once
#include "data/AuditLog.h"

#include <QWidget>
#include <functional>

class QLabel;
class QCheckBox;
class QDateEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class Notifier;
struct Services;

// "Audit Log": the audit records of a date range with the verdict of the logs' chains, deleting them all
// (which leaves an entry saying so), and Verify Records.
class AuditViewer final : public QWidget {
    Q_OBJECT
public:
    AuditViewer(Services& services, Notifier& notifier, QWidget* parent = nullptr);

    // Runs when the viewer closes (the main menu shows itself again).
    void setOnClosed(std::function<void()> onClosed) { m_onClosed = std::move(onClosed); }
    // Loads the saved date boxes and shows the window, through `show` when one is set (the window that owns the
    // viewer fits it to the screen).
    void open();
    void setShow(std::function<void(QWidget*)> show) { m_show = std::move(show); }

    QDateEdit* m_from;
    QDateEdit* m_to;
    QCheckBox* m_allDates;  // every record, whatever the date boxes hold
    QTabWidget* TabPages;  // the audit records, then the time entry editor's record changes
    QListWidget* m_entries;
    QListWidget* m_changes;
    QListWidget* m_verification;  // what Verify Records found
    QLabel* m_chains;             // whether the two logs are as they were written
    QPushButton* m_run;
    QPushButton* m_close;
    QPushButton* m_deleteAll;
    QPushButton* m_help;
    QPushButton* m_verify;

    void onRun();
    void onDeleteAll();
    void onVerify();

    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillChanges(const AuditRange& range);
    void showChains();

    Services& m_s;
    Notifier& m_notifier;
    AuditLog m_log;
    std::function<void()> m_onClosed;
    std::function<void(QWidget*)> m_show;
};
