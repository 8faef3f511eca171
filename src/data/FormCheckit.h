#pragma once
#include "data/AuditLog.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class Notifier;
struct Services;

// "Audit Log": the audit records of a date range, and deleting them all.
class FormCheckit final : public QWidget {
    Q_OBJECT
public:
    FormCheckit(Services& services, Notifier& notifier, QWidget* parent = nullptr);

    // Runs when the viewer closes (the main menu shows itself again).
    void setOnClosed(std::function<void()> onClosed) { m_onClosed = std::move(onClosed); }
    // Loads the saved date boxes and shows the window, through `show` when one is set (the window that owns the
    // viewer fits it to the screen).
    void open();
    void setShow(std::function<void(QWidget*)> show) { m_show = std::move(show); }

    QLineEdit* Text1;
    QLineEdit* Text2;
    QTabWidget* TabPages;  // the audit records, then the time entry editor's record changes
    QListWidget* List1;
    QListWidget* ListChanges;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;

    void Command1_Click();
    void Command3_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fillChanges(const AuditRange& range);

    Services& m_s;
    Notifier& m_notifier;
    AuditLog m_log;
    std::function<void()> m_onClosed;
    std::function<void(QWidget*)> m_show;
};
