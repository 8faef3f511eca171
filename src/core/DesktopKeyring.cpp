#include "core/Keyring.h"

#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>

namespace {
constexpr int kWaitMs = 60000;
const QString kService = QStringLiteral("Chronivo");

bool sessionBus()
{
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
}

// Runs a job to its end. The job deletes itself when it finishes, also after a wait that gave up on it.
Keyring::Result run(QKeychain::Job* job, QString* text = nullptr)
{
    struct Answer {
        bool finished = false;
        QKeychain::Error error = QKeychain::OtherError;
        QString text;
    };
    auto answer = std::make_shared<Answer>();
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [answer, &loop](QKeychain::Job* done) {
        answer->finished = true;
        answer->error = done->error();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            answer->text = read->textData();
        loop.quit();
    });
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    job->setAutoDelete(true);
    job->start();
    if (!answer->finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!answer->finished)
        return Keyring::Result::Unavailable;
    switch (answer->error) {
    case QKeychain::NoError:
        if (text)
            *text = answer->text;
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
