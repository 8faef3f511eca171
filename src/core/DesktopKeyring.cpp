/*
 * Talks to the desktop keyring through qtkeychain jobs under a single service name. Each call
 * blocks in a local event loop until its job finishes or a minute passes.
 */
#include "core/Keyring.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {
constexpr int kWaitMs = 60000;
const QString kService = QStringLiteral("Chronivo");

bool sessionBus()
{
    // Without a session bus address no keyring can be reached, so each call returns Unavailable
    // without creating a job.
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
}

// Runs a job to its end. The job deletes itself when it finishes, also after a wait that gave up on it: the
// loop goes first and takes the connection to the answer with it.
Keyring::Result run(QKeychain::Job* job, QString* text = nullptr)
{
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* done) {
        finished = true;
        error = done->error();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done); read && text && error == QKeychain::NoError)
            *text = read->textData();
        loop.quit();
    });
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    job->setAutoDelete(true);
    job->start();
    // Skips the loop when the answer already arrived during start().
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Still unfinished here means the minute ran out.
    if (!finished)
        return Keyring::Result::Unavailable;
    // Only a missing entry is told apart; every other error reads as Unavailable.
    switch (error) {
    case QKeychain::NoError:
        return Keyring::Result::Done;
    case QKeychain::EntryNotFound:
        return Keyring::Result::NotFound;
    default:
        return Keyring::Result::Unavailable;
    }
}
}  // namespace

Keyring::Result DesktopKeyring::read(const QString& key, QString* secret)
{
    if (!sessionBus())
        return Result::Unavailable;
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(key);
    return run(job, secret);
}

Keyring::Result DesktopKeyring::write(const QString& key, const QString& secret)
{
    if (!sessionBus())
        return Result::Unavailable;
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setKey(key);
    job->setTextData(secret);
    return run(job);
}

Keyring::Result DesktopKeyring::remove(const QString& key)
{
    if (!sessionBus())
        return Result::Unavailable;
    auto* job = new QKeychain::DeletePasswordJob(kService);
    job->setKey(key);
    return run(job);
}
