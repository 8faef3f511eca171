#pragma once
#include "timerecords/ClockRecords.h"

#include <QWidget>
#include <functional>
#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QPushButton;
class Notifier;
class PunchReviewPanel;
struct Services;

// "Time Edit": adds, corrects and deletes one employee's clock records, and removes old ones.
class TimeEntryEditor final : public QWidget {
    Q_OBJECT
public:
    TimeEntryEditor(Services& services, Notifier& notifier, QWidget* parent = nullptr);

    // Lists the employees on the open connection and shows the window, nothing selected.
    void open();
    // Opened with that employee's records listed.
    void openOn(const QString& userId);
    // Hidden without handing back to the menu; what was typed and not saved is gone.
    void discard();
    // Runs when the window closes (the main menu shows itself again).
    void setOnClosed(std::function<void()> onClosed) { m_onClosed = std::move(onClosed); }

    QListWidget* m_employees;
    QLabel* m_employee;
    QTreeWidget* m_records;  // one row per record, a column each for its work date, times and kind
    QDateEdit* m_date;  // the work date
    QLineEdit* m_clockedIn;
    QLineEdit* m_clockedOut;
    QPushButton* m_insertHours;
    QPushButton* m_addVacation;
    QPushButton* m_addSick;
    QPushButton* m_update;
    QPushButton* m_delete;
    QPushButton* m_help;
    QPushButton* m_removeOld;
    QDateEdit* m_removeBefore;  // Remove Old Records takes records dated before this day
    QPushButton* m_mainMenu;
    PunchReviewPanel* m_review;  // the punches from station journals to review, while there are any

    void loadEmployees();
    void onEmployeeClicked();
    void onRecordClicked();
    void onInsertHours();
    void onAddVacation() { insertPeriod(TimeEntry::vacation()); }
    void onAddSick() { insertPeriod(TimeEntry::sick()); }
    void onUpdate();
    void onDelete();
    void onHelp();
    void onRemoveOld();

    // The employee the insert buttons write for (stored form), empty when none is selected.
    QString selectedUser() const { return m_userId; }
    // The record Update and Delete work on.
    std::optional<qint64> selectedRecord() const { return m_recordId; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void buildLayout();
    ClockRecords records();
    void trimBoxes();
    void clearBoxes();
    // The work date as the checks read it ("12/25/2007").
    QString workDate() const;
    void refreshRecords();
    void insertPeriod(const QString& kind);
    void insertChecked(const TimeEntry::Checked& checked, const QString& kind);
    void reportFailure(const QString& error);

    Services& m_s;
    Notifier& m_notifier;
    std::function<void()> m_onClosed;
    QString m_userId;
    std::optional<qint64> m_recordId;
};
