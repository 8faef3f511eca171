/*
 * Runs the start: answers version, help and bad arguments without a display, hands over to an
 * already running instance, then builds the services, opens the database in the background and
 * loads the main menu before the station window. Order matters here: the upgrade window exists
 * before the database reports to it, the menu's load resolves the connection the station then
 * uses, and the program-end flag is checked after each step that may ask to end, because an end
 * asked for before app.exec() cannot stop an event loop that is not yet running.
 */
#include "app/AdminWindows.h"
#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "admin/MainMenu.h"
#include "admin/KioskLockdown.h"
#include "admin/KioskPolicies.h"
#include "admin/UpgradeWindow.h"
#include "core/HeapReuse.h"
#include "core/AdminSession.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Keyring.h"
#include "core/Launcher.h"
#include "core/Options.h"
#include "core/ProgramEnd.h"
#include "core/QtPrompter.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "data/Database.h"
#include "data/DatabaseLocation.h"
#include "data/SavedServerPassword.h"
#include "data/ServerLoginDialog.h"
#include "data/MainDataRows.h"
#include "station/StationWindow.h"
#include "station/NotifyUser.h"
#include "ui/DesktopIdentity.h"
#include "ui/HelpWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>

namespace {
// With CHRONIVO_EXIT_WHEN_SHOWN set (the start benchmark), the first paint of the station prints the
// milliseconds since main() began and ends the run.
class FirstPaintExit final : public QObject {
public:
    explicit FirstPaintExit(const QElapsedTimer& started) : m_started(started) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the first paint counts, and the exit is queued so the paint under way completes
        // before the loop ends.
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            std::printf("station shown after %lld ms\n", static_cast<long long>(m_started.elapsed()));
            std::fflush(stdout);
            QTimer::singleShot(0, watched, [] { QCoreApplication::exit(0); });
        }
        return false;
    }

private:
    const QElapsedTimer& m_started;
    bool m_done = false;
};

// QApplication aborts without a display; say so plainly instead.
bool displayAvailable()
{
    // Any one of the three is enough; a chosen Qt platform plugin counts even when no X or Wayland
    // display is set.
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// --version and --help need no display.
int answerCommandLine(int argc, char* argv[], CommandLine::Action action)
{
    // A QCoreApplication is enough to give the program directory that the help text prints.
    QCoreApplication app(argc, argv);
    if (action == CommandLine::Action::Version) {
        std::fputs(CommandLine::versionText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    std::fputs(CommandLine::helpText(AppPaths::programDirectory()).toLocal8Bit().constData(), stdout);
    return 0;
}

int unknownArgument(const char* argument)
{
    std::fprintf(stderr, "chronivo: unknown argument: %s\n\n%s", argument,
                 CommandLine::helpText(AppPaths::programDirectory()).toLocal8Bit().constData());
    // Exit code 2 is used for a bad argument and for a missing display, 1 for a failed hand-over,
    // 0 for success.
    return 2;
}

// A later start in the same session hands over to the running one and ends.
int handOver(SingleInstance::Start start, const QString& detail)
{
    if (start == SingleInstance::Start::HandedOver) {
        std::printf("Chronivo is already running; brought its %s to the front.\n", qPrintable(detail));
        return 0;
    }
    if (start == SingleInstance::Start::NoAnswer)
        std::fprintf(stderr, "Chronivo is already running but did not answer (%s).\n", qPrintable(detail));
    else
        std::fprintf(stderr, "Chronivo cannot claim its instance socket: %s\n", qPrintable(detail));
    return 1;
}
}  // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer started;
    started.start();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QString unknown;
    const auto action = CommandLine::parse(arguments, &unknown);
    if (action == CommandLine::Action::Unknown)
        return unknownArgument(unknown.toLocal8Bit().constData());
    if (action != CommandLine::Action::Run)
        return answerCommandLine(argc, argv, action);
    if (!displayAvailable()) {
        std::fputs("Chronivo needs a graphical display: no DISPLAY or WAYLAND_DISPLAY is set.\n"
                   "Start it from a desktop session, or under Xvfb (xvfb-run scripts/run.sh).\n",
                   stderr);
        return 2;
    }
    HeapReuse::keepLargeBlocks();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Chronivo"));
    // Closing the last visible window does not end the run; the program ends only through an
    // explicit quit or exit.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt has taken its own options (-platform, -style, ...); anything left is not ours.
    if (argc > 1)
        return unknownArgument(argv[1]);

    SingleInstance instance;
    // Anything but First returns here, before settings or the database are touched, so a second
    // start opens nothing.
    if (const auto start = instance.start(); start != SingleInstance::Start::First)
        return handOver(start, instance.detail());

    SettingsStore settings;
    // Made before the database, which reports to it until its last open ends.
    UpgradeWindow upgradeWindow;
    Database db;
    db.setUpgradeProgress(&upgradeWindow);
    // A server opens while the windows are built; the menu's load takes the connection, and its login.
    DesktopKeyring keyring;
    ConnectionConfig connection =
        ConnectionConfig::fromSettings(settings, DatabaseLocation::resolve(AppPaths::applicationDirectory(), settings));
    // Only a server connection needs a password, and it is read from the saved store before the
    // background open starts.
    if (connection.engine == Engine::Postgres)
        connection.server.password = SavedServerPassword(settings, AppPaths::applicationDirectory(), keyring).read();
    db.openInBackground(connection);
    DesktopIdentity::apply();
    MainDataRows rows(db);
    Options options(settings, &rows);
    SystemClock clock;
    QtPrompter prompter;
    SystemLauncher system;
    AdminSession session;
    KioskLauncher launcher(system, session);
    HelpWindows help(launcher, HelpManual::candidates(AppPaths::programDirectory()));
    ApplicationEnd programEnd;
    Services services{settings, options, db, connection, clock, prompter, launcher, keyring, help, programEnd, session,
                      AppPaths::applicationDirectory()};

    NotifyUser notifier(options, prompter);
    KioskPolicies policies(settings, &launcher, QStandardPaths::findExecutable(QStringLiteral("gsettings")));
    KioskLockdown kiosk(policies);
    ServerLoginDialog formSql;
    MainMenu menu(services, notifier, kiosk, policies, &formSql);
    prompter.setOwner(&menu);
    AdminWindows windows(services, notifier, menu);

    // An end asked for before the event loop runs (during a load) must still end the program.
    // The station opens the connection the menu's load resolves, so it comes second.
    const MainMenu::LoadResult loaded = menu.load();
    // A load that ends the program returns 1; an end asked for during the load returns its own
    // exit code.
    if (loaded == MainMenu::LoadResult::EndProgram)
        return 1;
    if (programEnd.ended())
        return programEnd.exitCode();
    // Null while the station is built; the raise callback holds it by reference, so it sees the
    // station once it is assigned.
    StationWindow* shownStation = nullptr;
    instance.setRaise([&menu, &shownStation]() -> QString {
        // The callback prefers the station while its clock shows, then a visible menu, then
        // reopening the menu once a station exists. Before any station, with no menu visible, it
        // only answers "loading window".
        if (shownStation && shownStation->isClockVisible()) {
            QWidget* w = shownStation->stationWindow();
            w->raise();
            w->activateWindow();
            return QStringLiteral("station");
        }
        if (menu.isVisible()) {
            menu.raise();
            menu.activateWindow();
        } else if (shownStation) {
            // The menu is hidden and the station exists but its clock is not showing, so the menu
            // is opened again.
            menu.openMainMenu();
        } else {
            return QStringLiteral("loading window");
        }
        return QStringLiteral("main menu");
    });
    StationWindow station(services, notifier, menu, &kiosk);
    shownStation = &station;
    FirstPaintExit firstPaint(started);
    // The filter is installed only on the station's top window, and only when the variable is set.
    if (!qEnvironmentVariableIsEmpty("CHRONIVO_EXIT_WHEN_SHOWN"))
        station.stationWindow()->installEventFilter(&firstPaint);
    // Building the station may itself ask to end the program, which must be honoured before the
    // event loop starts.
    if (programEnd.ended())
        return programEnd.exitCode();
    notifier.setStation(&station);
    menu.setStation(station);
    // The clock is shown at once only when the load chose ShowStation.
    if (loaded == MainMenu::LoadResult::ShowStation)
        menu.onShowClock();
    // An end asked for in the steps above never reaches exec(); its code is returned directly.
    return programEnd.ended() ? programEnd.exitCode() : app.exec();
}
