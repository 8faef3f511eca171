#pragma once
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

// How a shipped program ended.
struct ProgramRun {
    bool ended = false;
    int exitCode = -1;
    QString errors;
};

// The program as the build puts it beside chronivo.
inline QString shippedProgram(const QString& name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/") + name;
}

// Runs a shipped program with this process's environment while this thread's event loop keeps serving (the
// tests' own servers live in it). The bound only keeps a hung program from hanging the test.
inline ProgramRun runShipped(const QString& name, const QStringList& arguments, int boundMs = 60000)
{
    const QString program = shippedProgram(name);
    EXPECT_TRUE(QFileInfo::exists(program)) << program.toStdString();
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(boundMs, &loop, &QEventLoop::quit);
    process.start(program, arguments);
    loop.exec();
    ProgramRun run;
    run.ended = process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
    run.exitCode = run.ended ? process.exitCode() : -1;
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}
