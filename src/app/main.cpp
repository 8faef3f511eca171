#include "admin/StartupSequence.h"
#include "app/DatabaseWindow.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Launcher.h"
#include "core/Options.h"
#include "core/QtPrompter.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "data/Database.h"
#include "data/FormSQL.h"
#include "data/MainDataRows.h"

#include <QApplication>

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
                   "Start it from a desktop session, or under Xvfb (xvfb-run ./run.sh).\n",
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
    Services services{settings, options, db, connection, clock, prompter, launcher, AppPaths::applicationDirectory()};

    FormSQL formSql;
    StartupSequence startup(services, &formSql);
    if (startup.run() == StartupSequence::Result::EndProgram)
        return 1;

    DatabaseWindow window(services);
    window.show();
    return app.exec();
}
