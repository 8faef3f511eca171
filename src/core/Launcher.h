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

class SystemLauncher final : public Launcher {
public:
    std::unique_ptr<StartedProgram> start(const QString& program, const QStringList& arguments) override;
    bool openUrl(const QUrl& url) override;
};
