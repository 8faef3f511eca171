#pragma once
#include "admin/MainMenu.h"
#include "core/Services.h"
#include "employees/EmployeeEditor.h"
#include "reports/ReportsWindow.h"
#include "timerecords/TimeEntryEditor.h"
#include "payroll/PayrollWindow.h"
#include "payroll/PayPeriods.h"
#include "payroll/PayRulesDialog.h"
#include "timerecords/EmployeeStatusWindow.h"
#include "ui/DesktopFileChooser.h"

#include <functional>
#include <memory>

// A window built when it is first asked for: a station that nobody administers never builds it, and building
// them all took a quarter of the program's start.
template <typename Window>
class MadeOnUse {
public:
    explicit MadeOnUse(std::function<std::unique_ptr<Window>()> make) : m_make(std::move(make)) {}
    Window& operator()()
    {
        if (!m_window)
            m_window = m_make();
        return *m_window;
    }
    Window* made() const { return m_window.get(); }

private:
    std::function<std::unique_ptr<Window>()> m_make;
    std::unique_ptr<Window> m_window;
};

// The administrator windows the main menu opens, each showing the menu again when it closes. The menu's
// buttons are wired before its first load; each window is built at its first opening.
class AdminWindows {
    Services& m_services;
    Notifier& m_notifier;
    MainMenu& m_menu;

public:
    AdminWindows(Services& services, Notifier& notifier, MainMenu& menu)
        : m_services(services), m_notifier(notifier), m_menu(menu),
          employees([this] { return made<EmployeeEditor>(); }),
          timeEntries([this] { return made<TimeEntryEditor>(); }),
          status([this] {
              auto w = made<EmployeeStatusWindow>();
              // Detailed reports take the station's place, as the main menu's "Reports" does.
              w->setReportsOpener([this] {
                  if (StationLink* station = m_menu.station())
                      station->hideClock();
                  reports().open();
              });
              return w;
          }),
          reports([this] {
              auto w = made<ReportsWindow>();
              w->setFileChooser(&fileChooser);
              w->setPayCalendar(payCalendar());
              return w;
          }),
          payroll([this] {
              auto w = made<PayrollWindow>();
              w->setFileChooser(&fileChooser);
              w->setTimeEntryOpener([this](const QString& userId) { timeEntries().openOn(userId); });
              return w;
          }),
          fileChooser(services.settings)
    {
        menu.setWindowCloser([this] {
            discard(employees);
            discard(timeEntries);
            discard(status);
            discard(reports);
            discard(payroll);
        });
        menu.setWindowOpener(AdminWindow::Payroll, [this] { payroll().open(); });
        menu.setWindowOpener(AdminWindow::PayRules, [this] {
            if (payroll().rulesDialog().load())
                payroll().rulesDialog().exec();
        });
        menu.setWindowOpener(AdminWindow::EmployeeEditor, [this] { employees().open(); });
        menu.setWindowOpener(AdminWindow::TimeEntryEditor, [this] { timeEntries().open(); });
        menu.setWindowOpener(AdminWindow::EmployeeStatus, [this] { status().open(); });
        menu.setWindowOpener(AdminWindow::Reports, [this] { reports().open(); });
        menu.setWindowOpener(AdminWindow::ClockedIn, [this] {
            reports().open();
            reports().onShowClockedIn();
        });
    }

    MadeOnUse<EmployeeEditor> employees;
    MadeOnUse<TimeEntryEditor> timeEntries;
    MadeOnUse<EmployeeStatusWindow> status;
    MadeOnUse<ReportsWindow> reports;
    MadeOnUse<PayrollWindow> payroll;
    // The desktop's save dialog, over whichever window asks for a file.
    DesktopFileChooser fileChooser;

private:
    // The ranges of the reports window follow the pay rules as they are when a range is picked.
    ReportRanges::Calendar payCalendar()
    {
        ReportRanges::Calendar calendar;
        calendar.weekStart = [this] {
            const auto rules = PayRulesStore(m_services.db).load();
            return rules ? rules->weekStart : int(Qt::Sunday);
        };
        calendar.period = [this](const QDate& day) -> std::optional<ReportRanges::Days> {
            const auto rules = PayRulesStore(m_services.db).load();
            if (!rules)
                return std::nullopt;
            const PayPeriod period = PayPeriods::containing(*rules, day);
            return ReportRanges::Days{period.first, period.last};
        };
        return calendar;
    }

    template <typename Window>
    static void discard(const MadeOnUse<Window>& window)
    {
        if (Window* w = window.made())
            w->discard();
    }
    template <typename Window>
    std::unique_ptr<Window> made()
    {
        auto window = std::make_unique<Window>(m_services, m_notifier);
        window->setOnClosed([this] {
            m_menu.show();
            m_menu.raise();
        });
        return window;
    }
};
