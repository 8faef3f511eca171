// zkrvdata: sets the system clock from an internet time server (SNTP).
// Usage: zkrvdata SetTimeInternet <offset in hours>. The server is the setting "Time"/"Server".
#include "admin/InternetTime.h"
#include "core/Clock.h"
#include "core/SettingsStore.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Chronivo"));
    const SettingsStore settings;
    const QString server =
        settings.read(QStringLiteral("Time"), QStringLiteral("Server"), InternetTime::defaultServer());
    QTextStream errors(stderr);
    SystemClock clock;
    return InternetTime::run(app.arguments().mid(1), server, clock, &InternetTime::setSystemClock, errors);
}
