#pragma once
#include <QStringList>

class Launcher;
class SettingsStore;

// The five lockdown policies of a kiosk station, kept as 1/0 under "Policies" in our settings and, where
// the desktop has lockdown settings (GNOME), applied there too. Values are written, never deleted.
class KioskPolicies {
public:
    // desktop: starts the desktop's settings tool when the policies change; null leaves the desktop alone.
    KioskPolicies(SettingsStore& settings, Launcher* desktop = nullptr, QString desktopTool = QString());

    static QString section() { return QStringLiteral("Policies"); }
    // In the order they are written.
    static QStringList names();

    void switchOn() { write(true); }
    void switchOff() { write(false); }
    // True when all five read 1.
    bool areOn() const;

private:
    void write(bool on);

    SettingsStore& m_settings;
    Launcher* m_desktop;
    QString m_desktopTool;
    int m_lastApplied = -1;  // what the desktop was last told: -1 nothing yet
};
