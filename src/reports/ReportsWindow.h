#pragma once
#include "reports/ReportRanges.h"
#include "reports/ReportQuery.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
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
namespace ReportPrinting {
struct Heading;
}

// "Reports": clock and break records of a date range with the columns the administrator picked.
class ReportsWindow final : public QWidget {
    Q_OBJECT
public:
    ReportsWindow(Services& services, Notifier& notifier, QWidget* parent = nullptr);
    ~ReportsWindow() override;
    QSize sizeHint() const override;

    // Loads the stored range and columns, opens the connection and shows the window.
    void open();
    // Hidden without handing back to the menu; a running report stops and the rows shown are dropped.
    void discard();
    // Runs when the window closes (the main menu shows itself again).
    void setOnClosed(std::function<void()> onClosed) { m_onClosed = std::move(onClosed); }
    // The workweek and the pay periods the ranges follow (wired by main() from the pay rules).
    void setPayCalendar(ReportRanges::Calendar calendar) { m_payCalendar = std::move(calendar); }
    // Where "Save Report" asks for a file (wired by main()).
    void setFileChooser(FileChooserLink* chooser) { m_fileChooser = chooser; }
    // Shows the printed pages before they go to the printer; `paint` draws them onto the printer it is given.
    using PrintPreview = std::function<void(QPrinter& printer, const std::function<void(QPrinter&)>& paint)>;
    void setPrintPreview(PrintPreview preview) { m_preview = std::move(preview); }
    QPrinter& printer() { return *m_printer; }
    // "Show Clocked in Employees": every open clock record in the report list (also from the main menu).
    void onShowClockedIn();

    // The report list.
    ReportModel& model() { return *m_model; }
    const ReportModel& model() const { return *m_model; }
    // Ends a running report without keeping its rows (a running report never mixes with another list).
    void stopReport();
    bool reportRunning() const { return m_running; }
    // Enables "Only Show Total(s)" once a report was asked for.
    void enableReportButtons();
    // Export, Save and Print while the list holds rows.
    void followRows();
    // The model columns as shown on screen, left to right (the hidden counter left out): for export.
    QList<int> shownColumns() const;

    // Handlers of the buttons and menu entries.
    void onRunReport();  // Run Report
    void onOnlyTotals();  // Only Show Total(s)
    void onColumnMenu(int entry);
    void onColumnOptions();
    void onRangeChosen();  // a range picked: its days in the date boxes
    void onExportToClipboard();  // the report list on the clipboard
    void onExportReport() { onExportToClipboard(); }
    void onPrintReport();  // Print Report: zkrv.htm for the print program
    void onSaveReport();  // the report list in a chosen file
    void onPrintOptions();  // shows "Printer Options"
    void onPrint();  // Print: the report list on the chosen printer
    void onSavePdf();  // Save as PDF: the printed pages in a chosen file
    void onPayrollExport();  // Export to Payroll Application
    void onCustomProgramming();  // Custom Programming

    QMenuBar* m_menuBar;
    QList<QAction*> m_columnEntries;  // the "Columns" menu, in menu order; objectName = control name
    QAction* m_runReportAction;
    QAction* m_mainMenuAction;
    QAction* m_closeAction;
    QAction* m_exportAction;
    QAction* m_saveAction;
    QAction* m_printOptionsAction;
    QAction* m_payrollExportAction;
    QAction* m_programmingAction;
    QTableView* m_list;
    QComboBox* m_range;  // Today ... Custom
    QDateEdit* m_from;
    QDateEdit* m_to;
    QGroupBox* m_filter;
    QCheckBox* m_showWorked;
    QCheckBox* m_showVacation;
    QCheckBox* m_showSick;
    QRadioButton* m_onlyWhoWorked;
    QRadioButton* m_allEmployees;
    QGroupBox* m_recordKind;
    QRadioButton* m_clockRecords;
    QRadioButton* m_breakRecords;
    QPushButton* m_runReport;
    QPushButton* m_onlyTotals;
    QPushButton* m_exportReport;
    QPushButton* m_columnOptions;
    QPushButton* m_printReport;
    QPushButton* m_showClockedIn;
    QPushButton* m_saveReport;
    QCheckBox* m_saveHeaders;  // "Column headers" in a saved file
    QLineEdit* m_delimiter;    // between the values of a saved text file; empty: a tab
    QPushButton* m_mainMenu;
    QFrame* m_messagePanel;
    QLabel* m_message;
    QPushButton* m_closeMessage;
    QProgressBar* m_progress;
    QPushButton* m_cancel;
    QGroupBox* m_printerPanel;  // "Printer Options"
    QComboBox* m_printerName;
    QCheckBox* m_printHeaders;
    QLineEdit* m_copies;
    QPushButton* m_print;
    QPushButton* m_closePrinter;
    QLabel* m_noPrinter;     // says that no printer is installed
    QPushButton* m_savePdf;  // "Save as PDF..."

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    QWidget* buildDates();
    void buildOptions();
    QWidget* buildButtons();
    QWidget* buildSaveRow(QWidget* parent);
    void buildFrames();
    void buildPrinterFrame();
    void buildSidePanels();
    // Shows or hides one of the panels beside the list (the column goes when none is shown).
    void showPanel(QWidget* panel, bool on);
    void loadPrinterOptions();
    QList<PrintColumn> printColumns() const;
    // What the printed pages say above the table: the report, the company text, the clock's now.
    ReportPrinting::Heading printHeading() const;
    void applyWidth(int column);
    void fitColumns();
    void restoreDates();
    void storeDates();
    void setRangeDays(const ReportRanges::Days& days);
    void restoreColumns();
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
    FitScrollArea* m_side = nullptr;  // the printer options and message beside the list
    ReportRanges::Calendar m_payCalendar;
    bool m_settingRange = false;  // the date boxes follow a range, not the administrator
    std::function<void()> m_onClosed;
    FileChooserLink* m_fileChooser = nullptr;
    PrintPreview m_preview;
    std::unique_ptr<QPrinter> m_printer;
    QString m_fileName = QStringLiteral("report");  // the name Save Report offers for the list shown
    QString m_title = QStringLiteral("Report");     // the list shown and its days, above its printed pages
    bool m_running = false;
    ReportReader* m_reader = nullptr;  // the running report's; cancelled when it should read no further
    bool m_discard = false;            // the running report's rows are not shown
    bool m_restart = false;            // ... and it starts over with the window's inputs
};
