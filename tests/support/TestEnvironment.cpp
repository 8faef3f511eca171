#include "TestEnvironment.h"

#include <QDir>
#include <QLocale>

#include <ctime>

void pinTestEnvironment()
{
    // A screen of the test's own choosing ("offscreen:configfile=...") stays.
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "en_US.UTF-8");
    qputenv("LANG", "en_US.UTF-8");
    qputenv("TZ", "America/Chicago");
    // No test reaches the desktop's keyring: a saved server password goes to its file.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    tzset();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

FreshDirsTest::FreshDirsTest()
{
    if (!m_dir.isValid())
        qFatal("cannot create a temporary directory");
    QDir().mkpath(configDir());
    QDir().mkpath(dataDir());
    qputenv("XDG_CONFIG_HOME", configDir().toUtf8());
    qputenv("XDG_DATA_HOME", dataDir().toUtf8());
}
