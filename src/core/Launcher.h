#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

// A program started by the Launcher; callers that wait for it ask whether it is still running.
class StartedProgram {
public:
    virtual ~StartedProgram() = default;
    virtual bool hasExited() const = 0;
};

// Every outside program, web page and mail link goes through a Launcher: never through a shell.
class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts the program with its arguments and does not wait; null when it could not be started.
    virtual std::unique_ptr<StartedProgram> start(const QString& program, const QStringList& arguments) = 0;
    // Opens a web page or a mailto: link with the desktop's default handler.
    virtual bool openUrl(const QUrl& url) = 0;
};

struct AdminSession;

// The launcher of a station: before an administrator has logged in it opens no web page or mail link, so
// that nobody at a kiosk reaches a browser (which reads the station's files) or a mail program. The
// programs the station is set up to run (scanner, printing, clock setting) still start.
class KioskLauncher final : public Launcher {
public:
    KioskLauncher(Launcher& inner, const AdminSession& session) : m_inner(inner), m_session(session) {}
    std::unique_ptr<StartedProgram> start(const QString& program, const QStringList& arguments) override
    {
        return m_inner.start(program, arguments);
    }
    // False, opening nothing, while nobody is logged in.
    bool openUrl(const QUrl& url) override;

private:
    Launcher& m_inner;
    const AdminSession& m_session;
};

class SystemLauncher final : public Launcher {
public:
    std::unique_ptr<StartedProgram> start(const QString& program, const QStringList& arguments) override;
    bool openUrl(const QUrl& url) override;
};
