#include "app/AdminWindows.h"
#include "admin/Form5.h"
#include "admin/KioskLockdown.h"
#include "admin/KioskPolicies.h"
#include "core/AdminSession.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Launcher.h"
#include "core/Options.h"
#include "core/ProgramEnd.h"
#include "core/QtPrompter.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "data/Database.h"
#include "data/FormSQL.h"
#include "data/MainDataRows.h"
#include "station/Form1.h"
#include "station/NotifyUser.h"

#include <QApplication>
#include <QStandardPaths>

#include <cstdio>

namespace {
// QApplication aborts without a display; say so plainly instead.
bool displayAvailable()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
}  // namespace

int main(int argc, char* argv[])
{
    if (!displayAvailable()) {
        std::fputs("Chronivo needs a graphical display: no DISPLAY or WAYLAND_DISPLAY is set.\n"
                   "Start it from a desktop session, or under Xvfb (xvfb-run scripts/run.sh).\n",
                   stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Chronivo"));
    QApplication::setQuitOnLastWindowClosed(false);

    SettingsStore settings;
    Database db;
    MainDataRows rows(db);
    Options options(settings, &rows);
    ConnectionConfig connection;
    SystemClock clock;
    QtPrompter prompter;
    SystemLauncher launcher;
    ApplicationEnd programEnd;
    AdminSession session;
    Services services{settings, options, db, connection, clock, prompter, launcher, programEnd, session,
                      AppPaths::applicationDirectory()};

    NotifyUser notifier(options, prompter);
    KioskPolicies policies(settings, &launcher, QStandardPaths::findExecutable(QStringLiteral("gsettings")));
    KioskLockdown kiosk(policies);
    FormSQL formSql;
    Form5 menu(services, notifier, kiosk, policies, &formSql);
    prompter.setOwner(&menu);
    AdminWindows windows(services, notifier, menu);

    // An end asked for before the event loop runs (during a load) must still end the program.
    // The station opens the connection the menu's load resolves, so it comes second.
    const Form5::LoadResult loaded = menu.load();
    if (loaded == Form5::LoadResult::EndProgram)
        return 1;
    if (programEnd.ended())
        return programEnd.exitCode();
    Form1 station(services, notifier, menu, &kiosk);
    if (programEnd.ended())
        return programEnd.exitCode();
    notifier.setStation(&station);
    menu.setStation(station);
    if (loaded == Form5::LoadResult::ShowStation)
        menu.Command9_Click();
    return programEnd.ended() ? programEnd.exitCode() : app.exec();
}
