/*
 * Starts outside programs detached and opens URLs through the desktop. KioskLauncher passes every
 * start straight to its inner launcher, but opens a URL only when the session holds a user ID.
 */
#include "core/Launcher.h"

#include "core/AdminSession.h"

#include <QDesktopServices>
#include <QProcess>

#include <cerrno>
#include <csignal>

namespace {
// Detached programs are not our children, so a signal 0 probe tells whether they still run.
class DetachedProgram final : public StartedProgram {
public:
    explicit DetachedProgram(qint64 pid) : m_pid(pid) {}
    // Signal 0 sends nothing; only ESRCH counts as gone, so a permission error reads as still
    // running.
    bool hasExited() const override { return ::kill(static_cast<pid_t>(m_pid), 0) != 0 && errno == ESRCH; }

private:
    qint64 m_pid;
};
}  // namespace

std::unique_ptr<StartedProgram> SystemLauncher::start(const QString& program, const QStringList& arguments)
{
    qint64 pid = 0;
    if (!QProcess::startDetached(program, arguments, QString(), &pid))
        return nullptr;
    return std::make_unique<DetachedProgram>(pid);
}

bool SystemLauncher::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool KioskLauncher::openUrl(const QUrl& url)
{
    return !m_session.userId.isEmpty() && m_inner.openUrl(url);
}
