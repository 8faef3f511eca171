#include "admin/KioskPolicies.h"

#include "core/Launcher.h"
#include "core/SettingsStore.h"

namespace {
// GNOME's lockdown keys closest to the five policies (no task manager key exists there).
const char* const kDesktopKeys[] = {"disable-log-out", "disable-lock-screen", "disable-user-switching"};
}

KioskPolicies::KioskPolicies(SettingsStore& settings, Launcher* desktop, QString desktopTool)
    : m_settings(settings), m_desktop(desktop), m_desktopTool(std::move(desktopTool))
{
}

QStringList KioskPolicies::names()
{
    return {QStringLiteral("DisableTaskMgr"), QStringLiteral("NoLogoff"), QStringLiteral("NoClose"),
            QStringLiteral("DisableLockWorkstation"), QStringLiteral("DisableChangePassword")};
}

void KioskPolicies::write(bool on)
{
    // The desktop's lockdown is turned off only where Chronivo turned it on (this run, or a run that ended
    // without switching off): a lockdown its administrator set stays.
    const bool ours = on || m_lastApplied == 1 || (m_lastApplied == -1 && areOn());
    const QString value = on ? QStringLiteral("1") : QStringLiteral("0");
    for (const QString& name : names())
        m_settings.write(section(), name, value);  // a value that cannot be written stays as it was
    // Every key press re-asserts the policies: start the desktop tool only when the state changes.
    if (!m_desktop || m_desktopTool.isEmpty() || m_lastApplied == int(on))
        return;
    m_lastApplied = int(on);
    if (!ours)
        return;
    for (const char* key : kDesktopKeys)
        m_desktop->start(m_desktopTool, {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.lockdown"),
                                         QLatin1String(key), on ? QStringLiteral("true") : QStringLiteral("false")});
}

bool KioskPolicies::areOn() const
{
    for (const QString& name : names())
        if (m_settings.read(section(), name) != QLatin1String("1"))
            return false;
    return true;
}
