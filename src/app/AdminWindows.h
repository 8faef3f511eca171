#pragma once
#include "admin/Form5.h"
#include "core/Services.h"
#include "employees/Form2.h"
#include "employees/FormFile.h"
#include "reports/Form4.h"
#include "timerecords/Form9.h"
#include "payroll/FormPayroll.h"
#include "payroll/PayRulesDialog.h"
#include "timerecords/FormQuick.h"

// The administrator windows the main menu opens, each showing the menu again when it closes. Created once,
// before the menu's first load, so that the menu's buttons find them.
struct AdminWindows {
    AdminWindows(Services& services, Notifier& notifier, Form5& menu)
        : employees(services, notifier), timeEntries(services, notifier), status(services, notifier),
          reports(services, notifier), payroll(services, notifier), fileChooser(services.settings, notifier)
    {
        const auto backToMenu = [&menu] {
            menu.show();
            menu.raise();
        };
        employees.setOnClosed(backToMenu);
        timeEntries.setOnClosed(backToMenu);
        status.setOnClosed(backToMenu);
        reports.setOnClosed(backToMenu);
        reports.setFileChooser(&fileChooser);
        payroll.setOnClosed(backToMenu);
        payroll.setFileChooser(&fileChooser);
        payroll.setTimeEntryOpener([this](const QString& userId) { timeEntries.openOn(userId); });
        // Detailed reports take the station's place, as the main menu's "Run Reports" does.
        status.setReportsOpener([this, &menu] {
            if (StationLink* station = menu.station())
                station->hideClock();
            reports.open();
        });
        menu.setWindowCloser([this] {
            employees.discard();
            timeEntries.discard();
            status.discard();
            reports.discard();
            payroll.discard();
        });
        menu.setWindowOpener(AdminWindow::Payroll, [this] { payroll.open(); });
        menu.setWindowOpener(AdminWindow::PayRules, [this] {
            if (payroll.rulesDialog().load())
                payroll.rulesDialog().exec();
        });
        menu.setWindowOpener(AdminWindow::EmployeeEditor, [this] { employees.open(); });
        menu.setWindowOpener(AdminWindow::TimeEntryEditor, [this] { timeEntries.open(); });
        menu.setWindowOpener(AdminWindow::EmployeeStatus, [this] { status.open(); });
        menu.setWindowOpener(AdminWindow::Reports, [this] { reports.open(); });
        menu.setWindowOpener(AdminWindow::ClockedIn, [this] {
            reports.open();
            reports.Command14_Click();
        });
    }

    Form2 employees;
    Form9 timeEntries;
    FormQuick status;
    Form4 reports;
    FormPayroll payroll;
    FormFile fileChooser;  // a modal child of whichever window asks for a file
};
