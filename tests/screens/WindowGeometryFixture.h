#pragma once
// The windows of the program, opened in each state the geometry test checks, on a database of their own.
#include "NoLinks.h"
#include "DatabaseTest.h"
#include "JournalPunches.h"
#include "LayoutFaults.h"
#include "TestServices.h"
#include "admin/MainMenu.h"
#include "admin/SettingsWindow.h"
#include "admin/ServerClock.h"
#include "admin/KioskLockdown.h"
#include "admin/KioskPolicies.h"
#include "admin/LoginFrame.h"
#include "admin/MenuFrame.h"
#include "admin/PrepareServerDialog.h"
#include "admin/UpgradeWindow.h"
#include "data/AuditViewer.h"
#include "data/ServerLoginDialog.h"
#include "data/PasswordHash.h"
#include "data/UpgradeTurn.h"
#include "employees/EmployeeEditor.h"
#include "payroll/PayrollWindow.h"
#include "payroll/PayRulesDialog.h"
#include "reports/ReportsWindow.h"
#include "timerecords/TimeEntryEditor.h"
#include "timerecords/EmployeeStatusWindow.h"
#include "station/StationWindow.h"
#include "station/MessageWindow.h"
#include "station/NotifyUser.h"
#include "ui/HelpWindow.h"
#include "ui/ScreenFit.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QTabWidget>
#include <QLabel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <functional>
#include <memory>

class WindowGeometryTest;

struct WindowCase {
    const char* name;
    bool smallScreenToo;  // fits 800x600 as well: the station and its panels must, most other windows do
    std::function<QWidget*(WindowGeometryTest&)> open;
};

// Test names say which window and state.
inline void PrintTo(const WindowCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowGeometryTest : public FreshDirsTest, public testing::WithParamInterface<WindowCase> {
public:
    WindowGeometryTest() : m_services(db, QDateTime(QDate(2026, 11, 3), QTime(9, 5, 0))) {}

    Options& options() { return m_services.options; }
    Services& services() { return m_services.services; }

    // The station with the real dispatcher, as main() wires them; the options first, as the menu loads them.
    StationWindow& station(std::initializer_list<Opt> on = {})
    {
        for (Opt key : on)
            options().setOn(key, true);
        options().setText(Opt::CompanyText, QStringLiteral("Acme Tools and Hardware of Springfield"));
        m_station = std::make_unique<StationWindow>(services(), m_dispatcher, m_mainMenu, nullptr);
        m_dispatcher.setStation(m_station.get());
        m_station->waiting().setStepMs(1);
        m_station->show();
        return *m_station;
    }
    NotifyUser& dispatcher() { return m_dispatcher; }
    // The maximized kiosk with every station option, the on-screen messages that clear themselves, the number
    // pad, a message and the banner of a punch.
    StationWindow& kiosk(bool plain)
    {
        if (plain)
            return station({Opt::KeepMaximized});
        options().select(Opt::OnScreenMessagesOnly);
        options().select(Opt::HideMessageFrame);
        StationWindow& f = station({Opt::KeepMaximized, Opt::SpanishText, Opt::PasswordToClock, Opt::BreakTracking,
                                    Opt::EmployeesCheckHours, Opt::PrintTimeCard, Opt::ShowCompanyText, Opt::EnableNotes,
                                    Opt::AllUsersMayExit});
        f.m_showKeyboard->click();
        dispatcher().notifyUser(QStringLiteral("The camera's plug-in was not found."));
        f.showBanner(PunchKind::ClockIn, QStringLiteral("Cyrus Alexander Montgomery-Worthington - clocked in at 9:05 AM\n"
                                                        "Entrada Confirmada"));
        return f;
    }

    // The main menu after its load: with an administrator (logged in or not), or on an empty database.
    enum class MenuState { FirstRun, Login, LoggedIn };
    MainMenu& menu(MenuState state = MenuState::LoggedIn)
    {
        if (state != MenuState::FirstRun) {
            EXPECT_TRUE(db.run(QStringLiteral("INSERT INTO usertable (UserIDLogin, Passwordf, AdminLevel, Disabled, "
                                               "FirstName, LastName) VALUES (?, ?, '5-Administrator User', 0, 'A', 'B')"),
                                {QStringLiteral("boss"), PasswordHash::hash(QStringLiteral("pw")).value()}))
                << db.lastError().toStdString();
        }
        m_services.settings.write(QStringLiteral("Main"), QStringLiteral("checkboxstart"), QStringLiteral("0"));
        m_services.settings.write(QStringLiteral("Main"), QStringLiteral("db"), m_services.connection.databaseDirectory);
        m_menu = std::make_unique<MainMenu>(services(), m_notifier, m_kiosk, m_policies, nullptr);
        m_menu->setStation(m_noStation);
        m_menu->setPause([](int) {});
        EXPECT_EQ(m_menu->load(), MainMenu::LoadResult::StayInMenu);
        if (state == MenuState::LoggedIn) {
            m_menu->login().m_userId->setText(QStringLiteral("boss"));
            m_menu->login().m_password->setText(QStringLiteral("pw"));
            m_menu->login().onOk();
        }
        return *m_menu;
    }
    // A few employees with records, for the lists.
    void addEmployees()
    {
        for (const auto& [id, first, last] : {std::tuple{"ana", "Ana", "Diaz"}, std::tuple{"bob", "Bob", "Jones"},
                                               std::tuple{"cy", "Cyrus Alexander", "Montgomery-Worthington"}})
            EXPECT_TRUE(db.run(QStringLiteral("INSERT INTO usertable (UserIDLogin, UserKey, FirstName, LastName, AdminLevel, "
                                              "Disabled) VALUES (?, ?, ?, ?, '2-Standard User', 0)"),
                               {QLatin1String(id), QLatin1String(id), QLatin1String(first), QLatin1String(last)}))
                << db.lastError().toStdString();
    }
    // Punches from station journals to review, with long names and notes, and two stations still holding
    // punches.
    void addJournalPunches()
    {
        const QDateTime at(QDate(2026, 11, 2), QTime(8, 0));
        const QString station = QStringLiteral("warehouse-loading-dock-kiosk-west-entrance");
        const QString note = QStringLiteral("Came in through the loading dock because the front door was locked");
        for (int outcome = 0; outcome <= 7; ++outcome)
            JournalPunches::addReview(db, {station, outcome % 4, QStringLiteral("ana"), at.addSecs(outcome * 600),
                                           at.addSecs(3600), outcome, outcome != 0, note});
        JournalPunches::addContact(db, station, at.addSecs(7200), 12);
        JournalPunches::addContact(db, QStringLiteral("front-desk"), at.addSecs(3600), 1);
    }
    // A worked day, an open record, a vacation day and a night shift.
    void addRecords(const QString& userId)
    {
        const QDate day(2026, 11, 2);
        const auto at = [&day](int d, int h, int m) { return QDateTime(day.addDays(d), QTime(h, m)); };
        const struct {
            QDateTime in, out;
            const char* kind;
        } records[] = {{at(0, 9, 0), at(0, 17, 0), nullptr},
                       {at(1, 9, 0), QDateTime(), nullptr},
                       {at(-1, 8, 0), at(-1, 16, 0), "VACATION"},
                       {at(-2, 22, 0), at(-1, 6, 15), nullptr}};
        for (const auto& r : records)
            EXPECT_TRUE(db.run(QStringLiteral("INSERT INTO clocktable (RowDate, ClockedIn, ClockedOut, UserIDLogin, UserKey, "
                                              "MiscData) VALUES (?, ?, ?, ?, ?, ?)"),
                               {db.day(r.in.date()), db.instant(r.in), db.instant(r.out), userId, userId,
                                r.kind ? QVariant(QLatin1String(r.kind)) : QVariant(QMetaType(QMetaType::QString))}))
                << db.lastError().toStdString();
    }
    template <class W, class... Args>
    W& make(Args&&... args)
    {
        auto w = std::make_unique<W>(std::forward<Args>(args)...);
        W& shown = *w;
        m_windows.push_back(std::move(w));
        return shown;
    }
    template <class W>
    W& window()
    {
        return make<W>(services(), m_notifier);
    }
    // The reports window with the worked days of the records above.
    ReportsWindow& reports(bool withRows)
    {
        addEmployees();
        addRecords(QStringLiteral("ana"));
        ReportsWindow& f = window<ReportsWindow>();
        f.open();
        const int year = withRows ? 2026 : 2025;
        f.m_from->setDate(QDate(year, 11, 1));
        f.m_to->setDate(QDate(year, 11, 4));
        f.m_runReport->click();
        return f;
    }
    // The logged-in menu with the option frame that the switch opens.
    // The Settings window with the frame that the switch opens beside its tabs.
    QWidget* menuWithFrame(const char* switchName)
    {
        MainMenu& m = menu();
        auto* box = qobject_cast<QAbstractButton*>(m.control(QLatin1String(switchName)));
        if (!box)
            return nullptr;
        m.menuFrame().m_openSettings->click();
        box->click();
        return &m.settingsWindow();
    }
    // The Settings window on one of its tabs.
    QWidget* settingsTab(int tab)
    {
        MainMenu& m = menu();
        m.menuFrame().m_openSettings->click();
        m.settingsWindow().m_tabs->setCurrentIndex(tab);
        return &m.settingsWindow();
    }

protected:
    void SetUp() override
    {
        const QString dir = dataDir() + QStringLiteral("/db");
        QDir().mkpath(dir);
        m_services.connection = ConnectionConfig::embedded(dir);
        ASSERT_EQ(db.open(m_services.connection, FileCreation::Allow), OpenStatus::Ok) << db.lastError().toStdString();
        options().setOn(Opt::BlockMoving, false);
    }
    void TearDown() override
    {
        m_windows.clear();
        m_menu.reset();
        m_station.reset();
        db.close();
    }

    Database db;

private:
    TestServices m_services;
    NotifyUser m_dispatcher{m_services.options, m_services.prompter};
    NoMainMenu m_mainMenu;
    std::unique_ptr<StationWindow> m_station;
    RecordingNotifier m_notifier;
    KioskPolicies m_policies{m_services.settings};
    KioskLockdown m_kiosk{m_policies};
    NoStation m_noStation;
    std::unique_ptr<MainMenu> m_menu;
    std::vector<std::unique_ptr<QWidget>> m_windows;
};
