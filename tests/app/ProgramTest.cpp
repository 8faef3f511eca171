/*
 * Starts the built chronivo executable as child processes with this test's own configuration, data
 * and runtime directories. The tests check command-line answers, how the program behaves without a
 * display, and the single-instance hand-over through a local socket. Every process is tracked and
 * killed when the fixture ends.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>

#include <csignal>

// The built chronivo started as a separate process, with this test's own configuration, data and runtime
// directories.
class ProgramTest : public FreshDirsTest {
protected:
    ProgramTest()
    {
        // The runtime folder is made owner-only, the access the XDG base directory rules require
        // for XDG_RUNTIME_DIR.
        QDir().mkpath(runtimeDir());
        QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~ProgramTest() override
    {
        // Kills every process started by this fixture, even ones that already ended, and waits for
        // each before freeing it.
        for (QProcess* p : m_started) {
            p->kill();
            p->waitForFinished(5000);
            delete p;
        }
    }

    QString runtimeDir() const { return tempPath(QStringLiteral("run")); }
    QString socketPath() const { return runtimeDir() + QStringLiteral("/chronivo.socket"); }

    QProcess* start(const QStringList& arguments = {})
    {
        auto* p = new QProcess;
        m_started << p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Offscreen is set first, so only withoutDisplay can leave the program with no display at
        // all; the loop below also removes this entry.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (withoutDisplay) {
            for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
                env.remove(QLatin1String(name));
        }
        // All three XDG folders point into the test's directories, so nothing the program writes
        // reaches the user's own.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir());
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataDir());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(CHRONIVO_EXE), arguments);
        EXPECT_TRUE(p->waitForStarted(10000)) << p->errorString().toStdString();
        return p;
    }

    // Runs the program to its end (bounded) and returns its exit code.
    int run(const QStringList& arguments, QString* out = nullptr, QString* err = nullptr)
    {
        QProcess* p = start(arguments);
        EXPECT_TRUE(p->waitForFinished(30000)) << "chronivo did not end";
        if (out)
            *out = QString::fromLocal8Bit(p->readAllStandardOutput());
        if (err)
            *err = QString::fromLocal8Bit(p->readAllStandardError());
        // A crash or kill returns -1, so it never matches a real exit code.
        return p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
    }

    // The first instance is ready once its socket exists.
    static bool waitForSocket(const QString& path, QProcess* owner)
    {
        // Polls every 100 ms for up to about 30 s; waitForFinished also wakes early and ends the
        // loop if the owner exits first.
        for (int i = 0; i < 300 && owner->state() == QProcess::Running; ++i) {
            if (QFileInfo(path).exists())
                return true;
            owner->waitForFinished(100);
        }
        return false;
    }

    bool withoutDisplay = false;

private:
    QList<QProcess*> m_started;
};

struct ArgumentCase {
    const char* argument;
    int exitCode;
    // Exits 0 and 2 are the only codes expected: 0 for an answer, 2 for a refused argument.
    const char* stdoutHas;  // null: stdout stays empty
    const char* stderrHas;  // null: stderr stays empty
};

class CommandLineTest : public ProgramTest, public testing::WithParamInterface<ArgumentCase> {};

TEST_P(CommandLineTest, AnswersWithoutStartingTheStation)
{
    const ArgumentCase c = GetParam();
    QString out, err;
    EXPECT_EQ(run({QString::fromLatin1(c.argument)}, &out, &err), c.exitCode);
    if (c.stdoutHas)
        EXPECT_TRUE(out.contains(QLatin1String(c.stdoutHas))) << out.toStdString();
    else
        EXPECT_EQ(out, QString());
    if (c.stderrHas)
        EXPECT_TRUE(err.contains(QLatin1String(c.stderrHas))) << err.toStdString();
    else
        EXPECT_EQ(err, QString());
    // An answered argument must not claim the instance socket or create the database file.
    EXPECT_FALSE(QFileInfo::exists(socketPath())) << "no instance was claimed";
    EXPECT_FALSE(QFileInfo::exists(dataDir() + "/Chronivo/KronvaleZKRV.qzd")) << "no database was created";
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    testing::Values(ArgumentCase{"--version", 0, "Chronivo 2.1\n", nullptr},
                    ArgumentCase{"--help", 0, "Usage: chronivo", nullptr},
                    ArgumentCase{"--bogus", 2, nullptr, "unknown argument: --bogus"},
                    ArgumentCase{"extra", 2, nullptr, "Usage: chronivo"}),
    [](const testing::TestParamInfo<ArgumentCase>& info) { return std::to_string(info.index); });

TEST_F(ProgramTest, WithoutADisplayAnUnknownArgumentIsStillNamed)
{
    withoutDisplay = true;
    QString err;
    // Arguments are checked before the display, so a bad argument gets its own message and no
    // complaint about the display.
    EXPECT_EQ(run({"--bogus"}, nullptr, &err), 2);
    EXPECT_TRUE(err.contains("unknown argument: --bogus")) << err.toStdString();
    EXPECT_FALSE(err.contains("graphical display")) << err.toStdString();
    // With no arguments, the missing display is what ends the program, again with exit code 2.
    EXPECT_EQ(run({}, nullptr, &err), 2);
    EXPECT_TRUE(err.contains("needs a graphical display")) << err.toStdString();
}

TEST_F(ProgramTest, ASecondStartHandsOverToTheRunningOneAndEnds)
{
    QProcess* first = start();
    ASSERT_TRUE(waitForSocket(socketPath(), first)) << first->readAllStandardError().constData();

    QString out;
    // The second start reports the hand-over on stdout and exits 0 while the first keeps running.
    EXPECT_EQ(run({}, &out), 0);
    EXPECT_TRUE(out.contains("already running; brought its main menu to the front")) << out.toStdString();
    EXPECT_EQ(first->state(), QProcess::Running) << "the first one keeps running";
}

TEST_F(ProgramTest, ASocketLeftByAKilledInstanceDoesNotBlockTheNextStart)
{
    QProcess* crashed = start();
    ASSERT_TRUE(waitForSocket(socketPath(), crashed));
    ::kill(pid_t(crashed->processId()), SIGKILL);
    crashed->waitForFinished(5000);
    ASSERT_TRUE(QFileInfo::exists(socketPath())) << "a killed instance leaves its socket behind";

    QProcess* next = start();
    QLocalSocket probe;
    // Each round checks that the new instance is still alive, waits up to 100 ms, then tries to
    // connect, for up to 300 rounds.
    for (int i = 0; i < 300 && probe.state() != QLocalSocket::ConnectedState; ++i) {
        ASSERT_EQ(next->state(), QProcess::Running) << next->readAllStandardError().constData();
        next->waitForFinished(100);
        probe.connectToServer(socketPath());
        probe.waitForConnected(1000);
    }
    ASSERT_EQ(probe.state(), QLocalSocket::ConnectedState) << "the next start took the socket over";
    probe.disconnectFromServer();

    QString out;
    // Having taken over the socket, the new instance answers a further start like any running one.
    EXPECT_EQ(run({}, &out), 0) << "and answers a later start in its turn";
    EXPECT_TRUE(out.contains("already running")) << out.toStdString();
    EXPECT_EQ(next->state(), QProcess::Running);
}
