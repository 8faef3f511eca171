#pragma once
#include "reports/ReportDates.h"
#include "reports/ReportQuery.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class Notifier;
class ReportModel;
struct Services;

// "Reports": clock and break records of a date range with the columns the administrator picked.
class Form4 final : public QWidget {
    Q_OBJECT
public:
    Form4(Services& services, Notifier& notifier, QWidget* parent = nullptr);
    ~Form4() override;

    // Loads the stored range and columns, opens the connection and shows the window.
    void open();
    // Runs when the window closes (the main menu shows itself again).
    void setOnClosed(std::function<void()> onClosed) { m_onClosed = std::move(onClosed); }
    // "Show Clocked in Employees": every open clock record in the report list (also from the main menu).
    void Command14_Click();

    // The report list.
    ReportModel& model() { return *m_model; }
    const ReportModel& model() const { return *m_model; }
    // Ends a running report without keeping its rows (a running report never mixes with another list).
    void stopReport();
    bool reportRunning() const { return m_running; }
    // Enables "Only Show Total(s)", "Export Report" and "Print Report" once a report was asked for.
    void enableReportButtons();
    // The model columns as shown on screen, left to right (the hidden counter left out): for export.
    QList<int> shownColumns() const;

    // Handlers with their design names.
    void Command1_Click();   // Run Report
    void Command20_Click();  // Only Show Total(s)
    void ColumnMenu_Click(int entry);
    void CommandColumnOptions_Click();
    void Command5_Click() { calendarButton(0); }
    void Command8_Click() { calendarButton(1); }
    void CommandCalender_Click(int index);
    void ShowData();
    void ExportReport_Click();          // the report list on the clipboard
    void Command15_Click() { ExportReport_Click(); }
    void Command2_Click();              // Print Report: zkrv.htm for the print program
    void MenuExportCustomData_Click();  // Export to Payroll Application
    void MenuProgramming_Click();       // Custom Programming
    void FillMonthandYear();

    QMenuBar* MenuBar;
    QList<QAction*> ColumnEntries;  // the "Columns" menu, in menu order; objectName = control name
    QAction* RunReport;
    QAction* MenuMainMenu;
    QAction* MenuClose;
    QAction* ExportReport;
    QAction* SaveReport;
    QAction* MenuPrintOptions;
    QAction* MenuExportCustomData;
    QAction* MenuProgramming;
    QTableView* ListView1;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text4;
    QLineEdit* Text5;
    QLineEdit* Text8;
    QLineEdit* Text9;
    QPushButton* Command5;
    QPushButton* Command8;
    QFrame* FrameDateCheck;
    QComboBox* ComboMonth;
    QComboBox* ComboYear;
    QList<QPushButton*> CommandCalender;  // index 0 to 41
    QGroupBox* FrameFilter;
    QCheckBox* CheckWork;
    QCheckBox* CheckVacation;
    QCheckBox* CheckOff;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QGroupBox* FrameBreak;
    QRadioButton* Opt47;
    QRadioButton* Opt57;
    QPushButton* Command1;
    QPushButton* Command20;
    QPushButton* Command15;
    QPushButton* CommandColumnOptions;
    QPushButton* Command2;
    QPushButton* Command14;
    QPushButton* CommandMainMenu;
    QFrame* Frame57;
    QLabel* LabelMessage;
    QPushButton* Command11;
    QProgressBar* ProgressReport;
    QPushButton* CommandCancel;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct DateBoxes {
        QLineEdit* month;
        QLineEdit* day;
        QLineEdit* year;
        QPushButton* calendar;
        QString storeKey;
    };
    void buildMenus();
    void buildDates(QWidget* strip);
    void buildCalendar();
    void buildOptions(QWidget* strip);
    void buildButtons(QWidget* strip);
    void buildFrames();
    void applyWidth(int column);
    void restoreDates();
    void restoreColumns();
    void checkBox(QLineEdit* box, ReportDates::Box kind);
    void calendarButton(int date);
    void showMessageFrame(bool noRecords);
    void renameTimeHeaders(bool breaks);
    std::optional<ReportQuery::Request> readRequest();
    void runOnce();
    void returnToMainMenu();
    void offerMail(const QString& text);

    Services& m_s;
    Notifier& m_notifier;
    ReportModel* m_model;
    QList<DateBoxes> m_dates;
    int m_calendarDate = -1;      // which date the calendar fills
    bool m_calendarFilled = false;
    std::function<void()> m_onClosed;
    bool m_running = false;
    bool m_stop = false;     // the running report reads no further
    bool m_discard = false;  // ... and its rows are not shown
    bool m_restart = false;  // ... and it starts over with the window's inputs
};
