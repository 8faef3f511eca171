// Renders the main windows with sample data on the display it is started on and saves each, window-manager
// frame included, as a PNG file into the folder given as its argument. scripts/screenshots.sh runs it under
// Xvfb with a window manager.
#include "NoLinks.h"
#include "TestServices.h"
#include "admin/MainMenu.h"
#include "admin/MenuFrame.h"
#include "admin/SettingsWindow.h"
#include "admin/KioskLockdown.h"
#include "admin/KioskPolicies.h"
#include "admin/LoginFrame.h"
#include "admin/PrepareServerDialog.h"
#include "data/AuditViewer.h"
#include "data/PasswordHash.h"
#include "employees/EmployeeEditor.h"
#include "payroll/PayrollWindow.h"
#include "reports/ReportsWindow.h"
#include "station/StationWindow.h"
#include "station/NotifyUser.h"
#include "station/StationMessages.h"
#include "timerecords/TimeEntryEditor.h"
#include "timerecords/EmployeeStatusWindow.h"
#include "ui/ScreenFit.h"

#include <QLabel>
#include <QAbstractButton>
#include <QApplication>
#include <QTabWidget>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <ctime>

namespace {

// The window as a person sees it, frame included; hidden afterwards so that the next one stands alone.
bool save(QWidget& window, const QString& folder, const char* name)
{
    // If the window is never exposed, nothing is grabbed and the window is left shown.
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    QTest::qWait(800);  // the window manager's frame, and whatever the window still lays out
    // frameGeometry includes the window manager's decoration, and grabWindow(0, ...) copies that
    // rectangle from the whole screen, so the title bar and border are in the picture.
    const QRect frame = window.frameGeometry();
    const QPixmap shot = window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    const QString path = QDir(folder).filePath(QLatin1String(name) + QStringLiteral(".png"));
    const bool saved = shot.save(path);
    // One line per window: path, size and position, with "(not saved)" added when writing the PNG
    // failed.
    std::printf("%s: %dx%d at %d,%d%s\n", qPrintable(path), frame.width(), frame.height(), frame.x(), frame.y(),
                saved ? "" : " (not saved)");
    window.hide();
    return saved;
}

// Four people with the password "pw", plus a week of clock records starting on Monday 2026-11-02.
void sampleData(Database& db)
{
    const struct {
        const char *id, *first, *last, *level;
    } people[] = {{"boss", "Morgan", "Reyes", "5-Administrator User"},
                  {"1001", "Ana", "Diaz", "2-Standard User"},
                  {"1002", "Bob", "Jones", "2-Standard User"},
                  {"1003", "Chen", "Wei", "3-Supervisor User"}};
    for (const auto& p : people)
        db.run(QStringLiteral("INSERT INTO usertable (UserIDLogin, UserKey, FirstName, LastName, AdminLevel, Disabled, "
                              "Passwordf, Title, Email) VALUES (?, ?, ?, ?, ?, 0, ?, 'Sales', ?)"),
               {QLatin1String(p.id), QLatin1String(p.id), QLatin1String(p.first), QLatin1String(p.last),
                QLatin1String(p.level), PasswordHash::hash(QStringLiteral("pw")).value(),
                QString::fromLatin1(p.first).toLower() + QStringLiteral("@example.com")});
    const QDate monday(2026, 11, 2);
    const struct {
        const char* id;
        int day, fromHour, toHour;
        const char* kind;
    } records[] = {{"1001", 0, 8, 17, nullptr}, {"1001", 1, 8, 16, nullptr}, {"1001", -3, 8, 16, "VACATION"},
                   {"1001", 2, 9, -1, nullptr}, {"1002", 0, 7, 15, nullptr}, {"1002", 1, 7, -1, nullptr},
                   {"1003", -4, 9, 17, "SICK"}};
    // day is an offset from Monday, e.g. -3 is Friday Oct 30 and 2 is Wednesday Nov 4. A toHour of
    // -1 leaves the record open.
    for (const auto& r : records) {
        const QDateTime in(monday.addDays(r.day), QTime(r.fromHour, 0));
        const QDateTime out = r.toHour < 0 ? QDateTime() : QDateTime(in.date(), QTime(r.toHour, 0));
        // TotalClock is in minutes, e.g. 8:00 to 17:00 is 32400 s / 60 = 540. An open record
        // stores a null int, and a record without a kind stores a null MiscData string.
        db.run(QStringLiteral("INSERT INTO clocktable (RowDate, ClockedIn, ClockedOut, TotalClock, UserIDLogin, UserKey, "
                              "MiscData) VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {db.day(in.date()), db.instant(in), db.instant(out),
                out.isValid() ? QVariant(in.secsTo(out) / 60) : QVariant(QMetaType(QMetaType::Int)),
                QLatin1String(r.id), QLatin1String(r.id),
                r.kind ? QVariant(QLatin1String(r.kind)) : QVariant(QMetaType(QMetaType::QString))});
    }
}

// More of the Wednesday for Employee Status: two more people, breaks, a night shift into the day.
void statusDay(Database& db)
{
    // Two more standard users, with no password, title or email.
    for (const auto& [id, first, last] : {std::tuple{"1004", "Dana", "Kowalski"}, std::tuple{"1005", "Eli", "Novak"}})
        db.run(QStringLiteral("INSERT INTO usertable (UserIDLogin, UserKey, FirstName, LastName, AdminLevel, Disabled) "
                              "VALUES (?, ?, ?, ?, '2-Standard User', 0)"),
               {QLatin1String(id), QLatin1String(id), QLatin1String(first), QLatin1String(last)});
    const QDate day(2026, 11, 4);
    // Offsets count from Wednesday, so at(-1, 22, 0) is Tuesday 22:00; that night shift gets
    // Tuesday as its RowDate because RowDate is taken from the clock-in date.
    const auto at = [&day](int d, int h, int m) { return QDateTime(day.addDays(d), QTime(h, m)); };
    const struct {
        const char* table;
        const char* id;
        QDateTime in, out;
    } records[] = {{"BreakTable", "1001", at(0, 12, 0), at(0, 12, 30)}, {"clocktable", "1003", at(0, 6, 0), at(0, 14, 30)},
                   {"BreakTable", "1003", at(0, 10, 0), at(0, 10, 15)}, {"clocktable", "1004", at(0, 7, 30), QDateTime()},
                   {"BreakTable", "1004", at(0, 11, 30), at(0, 11, 45)}, {"BreakTable", "1004", at(0, 15, 20), QDateTime()},
                   {"clocktable", "1005", at(-1, 22, 0), at(0, 6, 0)}};
    // The table name is spliced in with arg, while the values stay bound parameters; both tables
    // are written with the same five columns here.
    for (const auto& r : records)
        db.run(QStringLiteral("INSERT INTO %1 (RowDate, ClockedIn, ClockedOut, UserIDLogin, UserKey) VALUES (?, ?, ?, ?, ?)")
                   .arg(QLatin1String(r.table)),
               {db.day(r.in.date()), db.instant(r.in), db.instant(r.out), QLatin1String(r.id), QLatin1String(r.id)});
}
}  // namespace

int main(int argc, char** argv)
{
    // The locale and time zone are fixed, and tzset makes the C library take the new TZ, so dates
    // and times come out the same on every machine the screenshots are made on.
    qputenv("LC_ALL", "en_US.UTF-8");
    qputenv("TZ", "America/Chicago");
    tzset();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Settings and data the program writes go under this temporary folder, which is removed when
    // home goes out of scope at the end of main.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Chronivo"));
    // A missing folder argument exits with 2, apart from the 1 that means a failed database open
    // or a failed screenshot.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    Database db;
    // The services' clock stands at Wednesday 2026-11-04, 9:05, the day on which employee 1001 has
    // an open record in the sample data.
    TestServices t(db, QDateTime(QDate(2026, 11, 4), QTime(9, 5, 0)));
    const QString dir = home.filePath(QStringLiteral("db"));
    QDir().mkpath(dir);
    t.connection = ConnectionConfig::embedded(dir);
    // An embedded database in the temporary folder; FileCreation::Allow lets the open create its
    // files there.
    if (db.open(t.connection, FileCreation::Allow) != OpenStatus::Ok) {
        std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
        return 1;
    }
    sampleData(db);
    t.settings.write(QStringLiteral("Main"), QStringLiteral("db"), dir);
    t.settings.write(QStringLiteral("Main"), QStringLiteral("checkboxstart"), QStringLiteral("0"));
    for (Opt on : {Opt::BreakTracking, Opt::EmployeesCheckHours, Opt::PrintTimeCard, Opt::EnableNotes, Opt::ShowCompanyText})
        t.options.setOn(on, true);
    t.options.setOn(Opt::BlockMoving, false);
    t.options.setText(Opt::CompanyText, QStringLiteral("Acme Tools and Hardware"));
    // Each save runs before "&& ok", so one failed screenshot never skips the ones after it; ok
    // only remembers that something failed.
    bool ok = true;

    NotifyUser notifier(t.options, t.prompter);
    NoMainMenu mainMenu;
    StationWindow station(t.services, notifier, mainMenu, nullptr);
    // The notifier and the station refer to each other, so the station is handed over only after
    // both exist.
    notifier.setStation(&station);
    station.showClock();
    ok = save(station, folder, "station") && ok;

    // The touch kiosk: maximized, the number pad open, a punch just confirmed by the banner.
    t.options.setOn(Opt::KeepMaximized, true);
    t.options.select(Opt::OnScreenMessagesOnly);
    t.options.select(Opt::HideMessageFrame);
    station.showClock();
    station.m_showKeyboard->click();
    station.showBanner(PunchKind::ClockIn, StationMessages::banner(PunchKind::ClockIn, QStringLiteral("Ana Diaz"), QString(),
                                                                    QTime(9, 5), false));
    ok = save(station, folder, "kiosk") && ok;
    // The same kiosk while the server is away: the punch saved on the station, the count of what waits.
    station.showClock();
    station.showBanner(PunchKind::ClockOut,
                       StationMessages::banner(PunchKind::ClockOut, QStringLiteral("Ana Diaz"), QString(), QTime(17, 2), false)
                           + QLatin1Char('\n') + StationMessages::keptOffline(false));
    // The waiting count of 3 is set directly for the picture; no punches are actually kept on the
    // station.
    station.m_waitingMark->setText(StationMessages::waitingMark(3, false));
    station.m_waitingMark->show();
    ok = save(station, folder, "kiosk-offline") && ok;
    // The kiosk options and banner are put back to the plain station's state.
    station.m_waitingMark->hide();
    station.m_showKeyboard->click();
    station.clearBanner();
    t.options.setOn(Opt::KeepMaximized, false);
    t.options.select(Opt::StandardMessageBox);
    t.options.select(Opt::KeepMessageFrame);

    RecordingNotifier quiet;
    KioskPolicies policies(t.settings);
    KioskLockdown kiosk(policies);
    NoStation noStation;
    MainMenu menu(t.services, quiet, kiosk, policies, nullptr);
    menu.setStation(noStation);
    // The pause does nothing and each window opener is empty, so the menu's buttons open nothing
    // over the main menu shot.
    menu.setPause([](int) {});
    for (AdminWindow w : {AdminWindow::EmployeeEditor, AdminWindow::TimeEntryEditor, AdminWindow::Reports,
                          AdminWindow::ClockedIn, AdminWindow::EmployeeStatus})
        menu.setWindowOpener(w, [] {});
    menu.load();
    menu.login().m_userId->setText(QStringLiteral("boss"));
    menu.login().m_password->setText(QStringLiteral("pw"));
    // Logs in as boss with the password "pw" given in sampleData.
    menu.login().onOk();
    ok = save(menu, folder, "main-menu") && ok;
    menu.menuFrame().m_openSettings->click();
    ok = save(menu.settingsWindow(), folder, "settings") && ok;
    // The switch is looked up by object name. If it is not found, the settings-server shot is
    // skipped without touching ok; otherwise the second click puts it back.
    if (auto* server = qobject_cast<QAbstractButton*>(menu.control(QStringLiteral("Check20")))) {
        menu.settingsWindow().open();
        menu.settingsWindow().m_tabs->setCurrentIndex(2);
        server->click();
        ok = save(menu.settingsWindow(), folder, "settings-server") && ok;
        server->click();
    }
    menu.settingsWindow().close();

    EmployeeEditor employees(t.services, quiet);
    employees.open();
    employees.m_employees->setCurrentRow(0);
    ok = save(employees, folder, "employee-editor") && ok;

    TimeEntryEditor timeEdit(t.services, quiet);
    timeEdit.open();
    timeEdit.m_employees->setCurrentRow(0);
    timeEdit.onEmployeeClicked();
    ok = save(timeEdit, folder, "time-edit") && ok;

    ReportsWindow reports(t.services, quiet);
    reports.open();
    reports.m_from->setDate(QDate(2026, 11, 1));
    reports.m_to->setDate(QDate(2026, 11, 7));
    reports.m_runReport->click();
    // On a timeout the window is still saved, in whatever state the report has reached.
    if (!QTest::qWaitFor([&reports] { return !reports.reportRunning(); }, 10000))
        std::fprintf(stderr, "the report did not finish in 10 seconds\n");
    ok = save(reports, folder, "reports") && ok;
    reports.open();
    reports.m_runReport->click();  // opening again left the list empty
    // The result of this wait is ignored; the print options are shown either way.
    QTest::qWaitFor([&reports] { return !reports.reportRunning(); }, 10000);
    reports.onPrintOptions();
    ok = save(reports, folder, "reports-print-options") && ok;
    // The report's first printed page, saved as PDF from the printer options and drawn by poppler.
    struct PdfPath final : FileChooserLink {
        QString path;
        QString chooseFile(QWidget*, const FileRequest&) override { return path; }
    } pdf;
    pdf.path = home.filePath(QStringLiteral("report.pdf"));
    reports.setFileChooser(&pdf);
    reports.m_savePdf->click();
    // pdftoppm renders the page at 80 dpi to report-page.png in the output folder; ok turns false
    // when it exits non-zero or cannot be started.
    ok = QProcess::execute(QStringLiteral("pdftoppm"),
                           {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                            QStringLiteral("-singlefile"), pdf.path, QDir(folder).filePath(QStringLiteral("report-page"))})
             == 0
         && ok;

    PayrollWindow payroll(t.services, quiet);
    payroll.open();
    ok = save(payroll, folder, "payroll") && ok;

    AuditViewer* audit = menu.auditViewer();
    audit->open();
    audit->m_run->click();
    audit->m_verify->click();
    ScreenFit::fit(audit);
    ok = save(*audit, folder, "audit-log") && ok;

    // Employee Status late on the Wednesday: in, on a break, out after a night shift, never, in too long.
    statusDay(db);
    // At 15:40, 1004's break since 15:20 is still open and 1003's shift ended at 14:30, so the
    // status window shows people who are in, on a break and out.
    t.clock.set(QDateTime(QDate(2026, 11, 4), QTime(15, 40, 0)));
    EmployeeStatusWindow status(t.services, quiet);
    status.open();
    ok = save(status, folder, "employee-status") && ok;

    PrepareServerDialog prepare;
    prepare.show();
    ok = save(prepare, folder, "prepare-server") && ok;
    // Exits with 1 if any screenshot or the PDF page failed.
    return ok ? 0 : 1;
}
