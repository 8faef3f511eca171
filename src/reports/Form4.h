#pragma once
#include "reports/ReportDates.h"
#include "reports/ReportQuery.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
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
class QPrinter;
class QPushButton;
class QRadioButton;
class QTableView;
class FileChooserLink;
class FitScrollArea;
class Notifier;
class ReportModel;
class ReportReader;
struct PrintColumn;
struct Services;

// "Reports": clock and break records of a date range with the columns the administrator picked.
class Form4 final : public QWidget {
    Q_OBJECT
public:
    Form4(Services& services, Notifier& notifier, QWidget* parent = nullptr);
    ~Form4() override;
    QSize sizeHint() const override;

    // Loads the stored range and columns, opens the connection and shows the window.
    void open();
    // Hidden without handing back to the menu; a running report stops and the rows shown are dropped.
    void discard();
    // Runs when the window closes (the main menu shows itself again).
    void setOnClosed(std::function<void()> onClosed) { m_onClosed = std::move(onClosed); }
    // The chooser "Save Report" asks for a file (wired by main()).
    void setFileChooser(FileChooserLink* chooser) { m_fileChooser = chooser; }
    // Shows the printed pages before they go to the printer; `paint` draws them onto the printer it is given.
    using PrintPreview = std::function<void(QPrinter& printer, const std::function<void(QPrinter&)>& paint)>;
    void setPrintPreview(PrintPreview preview) { m_preview = std::move(preview); }
    QPrinter& printer() { return *m_printer; }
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
    void SaveReport_Click();            // the report list in a chosen file
    void MenuPrintOptions_Click();      // shows "Printer Options"
    void Command9_Click();              // Print: the report list on the chosen printer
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
    QGroupBox* FramePrinter;  // "Printer Options"
    QComboBox* Combo1;
    QCheckBox* Check1;
    QLineEdit* Text10;
    QPushButton* Command9;
    QPushButton* Command10;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct DateBoxes {
        QLineEdit* month;
        QLineEdit* day;
        QLineEdit* year;
        QPushButton* calendar;
        QString storeKey;
    };
    void buildMenus();
    QWidget* buildDates();
    void buildCalendar();
    void buildOptions();
    QWidget* buildButtons();
    void buildFrames();
    void buildPrinterFrame();
    void buildSidePanels();
    // Shows or hides one of the panels beside the list (the column goes when none is shown).
    void showPanel(QWidget* panel, bool on);
    void loadPrinterOptions();
    QList<PrintColumn> printColumns() const;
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
    // The running report reads no further (what it read is shown unless discarded).
    void stopReading();
    void offerMail(const QString& text);

    Services& m_s;
    Notifier& m_notifier;
    ReportModel* m_model;
    FitScrollArea* m_side = nullptr;  // the calendar, printer options and message beside the list
    QList<DateBoxes> m_dates;
    int m_calendarDate = -1;      // which date the calendar fills
    bool m_calendarFilled = false;
    std::function<void()> m_onClosed;
    FileChooserLink* m_fileChooser = nullptr;
    PrintPreview m_preview;
    std::unique_ptr<QPrinter> m_printer;
    bool m_running = false;
    ReportReader* m_reader = nullptr;  // the running report's; cancelled when it should read no further
    bool m_discard = false;            // the running report's rows are not shown
    bool m_restart = false;            // ... and it starts over with the window's inputs
};
