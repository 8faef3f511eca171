#pragma once
#include "payroll/PayPeriods.h"
#include "payroll/PayrollSheet.h"

#include <QWidget>
#include <functional>
#include <optional>

class FileChooserLink;
class Notifier;
class PayRulesDialog;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
struct Services;

// "Payroll": a pay period's hours and gross pay per employee, its open records and rate warnings, closing
// and reopening it, and the payroll files.
class PayrollWindow final : public QWidget {
public:
    PayrollWindow(Services& services, Notifier& notifier, QWidget* parent = nullptr);

    void open();
    // Hidden without handing back to the menu.
    void discard();
    void setOnClosed(std::function<void()> onClosed) { m_onClosed = std::move(onClosed); }
    // Opens the time entry editor on an employee (its user ID).
    void setTimeEntryOpener(std::function<void(const QString&)> open) { m_openTimeEntries = std::move(open); }
    void setFileChooser(FileChooserLink* chooser) { m_chooser = chooser; }
    PayRulesDialog& rulesDialog() { return *m_rules; }

    void onPeriodChosen();
    void onClosePeriod();
    void onReopen();
    void onExport();
    void onRules();
    void onEditRecords();

    QComboBox* m_period;
    QLabel* m_state;
    QListWidget* m_notices;
    QPushButton* m_editRecords;
    QTableWidget* TableEmployees;
    QPushButton* m_closePeriod;
    QPushButton* m_reopen;
    QPushButton* m_export;
    QPushButton* m_payRules;
    QPushButton* m_mainMenu;

    // Room for the rows' twelve columns; the screen fit makes it smaller where the screen is.
    QSize sizeHint() const override { return {1000, 640}; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void listPeriods();
    void discardSheet();
    void showSheet();
    void fillTable();
    std::optional<PayPeriod> chosenPeriod() const;
    bool loggedIn();

    Services& m_s;
    Notifier& m_notifier;
    PayRulesDialog* m_rules;
    PayRules m_current;
    std::optional<PayrollSheet> m_sheet;
    QList<PayPeriod> m_periods;
    QStringList m_noticeUsers;  // the user ID behind each notice line
    std::function<void()> m_onClosed;
    std::function<void(const QString&)> m_openTimeEntries;
    FileChooserLink* m_chooser = nullptr;
};
