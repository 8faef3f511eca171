/*
 * Implements Launcher for tests. Each start is appended to calls and each URL to urls, and
 * startSucceeds and openSucceeds choose what is returned.
 */
#pragma once
#include "core/Launcher.h"

#include <QList>
#include <memory>

// Records programs and links instead of starting them. A started program counts as running until
// the test says it exited.
class RecordingLauncher final : public Launcher {
public:
    struct Call {
        QString program;
        QStringList arguments;
    };

    std::unique_ptr<StartedProgram> start(const QString& program, const QStringList& arguments) override
    {
        calls.append({program, arguments});
        if (!startSucceeds)
            return nullptr;
        // Every handle shares the one exited flag, so setting *exited to true makes every started
        // program report exited at once.
        return std::make_unique<Handle>(exited);
    }
    bool openUrl(const QUrl& url) override
    {
        urls.append(url);
        return openSucceeds;
    }

    QList<Call> calls;
    QList<QUrl> urls;
    bool startSucceeds = true;
    bool openSucceeds = true;
    std::shared_ptr<bool> exited = std::make_shared<bool>(false);

private:
    class Handle final : public StartedProgram {
    public:
        explicit Handle(std::shared_ptr<bool> exited) : m_exited(std::move(exited)) {}
        bool hasExited() const override { return *m_exited; }

    private:
        std::shared_ptr<bool> m_exited;
    };
};
