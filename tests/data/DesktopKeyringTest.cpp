/*
 * Runs the program's DesktopKeyring against a Secret Service of the test's own instead of the
 * user's. SetUp writes a session bus config, starts dbus-daemon on a socket in the temp dir and
 * reads the address it prints. It exports that address to this process and to
 * gnome-keyring-daemon, starts the daemon with the login password on its stdin, and polls until a
 * write succeeds. TearDown kills the keyring daemon, then the bus. The tests check that an awkward
 * secret makes a full round trip, and that SavedServerPassword keeps its password in the keyring
 * and in no data file.
 */
#include "TestEnvironment.h"
#include "core/Keyring.h"
#include "core/SettingsStore.h"
#include "data/SavedServerPassword.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {
// A desktop session's keyring of the test's own: a session bus and GNOME Keyring's Secret Service on it,
// its keyring unlocked with a password given at start, as a desktop login does.
class DesktopKeyringTest : public FreshDirsTest {
protected:
    void SetUp() override
    {
        QDir().mkpath(tempPath("home"));
        QDir().mkpath(tempPath("run"));
        // XDG_RUNTIME_DIR gets owner-only permissions (0700), as the XDG Base Directory
        // specification requires of it.
        QFile::setPermissions(tempPath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A bus that starts no services by itself: one it started on the first call would race ours, locked.
        QFile config(tempPath("bus.conf"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                                    "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\"><busconfig>"
                                    "<type>session</type><listen>unix:path=%1</listen><policy context=\"default\">"
                                    "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                    "<allow own=\"*\"/></policy></busconfig>")
                         .arg(tempPath("bus"))
                         .toUtf8());
        config.close();
        // --nofork keeps dbus-daemon as this QProcess's own child so TearDown can kill it, and
        // --print-address=1 writes the bus address to stdout, which the next two lines read.
        m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + tempPath("bus.conf"),
                                                     QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(m_bus.waitForReadyRead(10000)) << m_bus.errorString().toStdString();
        // trimmed() drops the trailing newline, which would otherwise become part of the address.
        const QByteArray address = m_bus.readLine().trimmed();
        // Set before the first keyring call below, so the in-process DesktopKeyring talks to this
        // bus and not to the desktop's.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromUtf8(address));
        // HOME and XDG_RUNTIME_DIR point the daemon's keyring files and sockets into the temp
        // dirs.
        env.insert("HOME", tempPath("home"));
        env.insert("XDG_RUNTIME_DIR", tempPath("run"));
        m_daemon.setProcessEnvironment(env);
        m_daemon.start(QStringLiteral("gnome-keyring-daemon"),
                       {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        ASSERT_TRUE(m_daemon.waitForStarted(10000)) << m_daemon.errorString().toStdString();
        m_daemon.write("desktop login password");
        // Closing stdin gives the daemon end of input, so it stops reading the password.
        m_daemon.closeWriteChannel();
        // Ready once it takes a secret.
        Keyring::Result ready = Keyring::Result::Unavailable;
        // Up to 100 tries 100 ms apart, about 10 seconds, before SetUp gives up.
        for (int i = 0; i < 100 && ready != Keyring::Result::Done; ++i) {
            ready = keyring.write(QStringLiteral("probe"), QStringLiteral("x"));
            if (ready != Keyring::Result::Done)
                QThread::msleep(100);
        }
        ASSERT_EQ(ready, Keyring::Result::Done) << m_daemon.readAllStandardError().toStdString();
    }
    void TearDown() override
    {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        // The keyring daemon goes first, then the bus it is connected to.
        for (QProcess* p : {&m_daemon, &m_bus}) {
            p->kill();
            p->waitForFinished(5000);
        }
    }

    DesktopKeyring keyring;

private:
    QProcess m_bus;
    QProcess m_daemon;
};

TEST_F(DesktopKeyringTest, ASecretIsWrittenReadAndRemoved)
{
    // Space, quote, semicolon, equals sign and a non-ASCII letter must all survive storage without
    // being escaped or lost.
    const QString secret = QStringLiteral("pa ss'wörd;=");
    ASSERT_EQ(keyring.write(QStringLiteral("k"), secret), Keyring::Result::Done);
    QString read;
    ASSERT_EQ(keyring.read(QStringLiteral("k"), &read), Keyring::Result::Done);
    EXPECT_EQ(read, secret);
    EXPECT_EQ(keyring.remove(QStringLiteral("k")), Keyring::Result::Done);
    EXPECT_EQ(keyring.read(QStringLiteral("k"), &read), Keyring::Result::NotFound);
}

TEST_F(DesktopKeyringTest, TheSavedServerPasswordGoesToTheKeyringAndNoFileHoldsIt)
{
    SettingsStore settings(QDir(configDir()).filePath(QStringLiteral("Chronivo.ini")));
    SavedServerPassword saved(settings, dataDir(), keyring);
    ASSERT_TRUE(saved.save(QStringLiteral("server pw")));
    EXPECT_FALSE(QFile::exists(QDir(dataDir()).filePath(SavedServerPassword::fileName())));
    QString kept;
    ASSERT_EQ(keyring.read(SavedServerPassword::keyringKey(), &kept), Keyring::Result::Done);
    EXPECT_EQ(kept, QStringLiteral("server pw"));
    // A fresh SavedServerPassword reads the password back, so it comes from the keyring and not
    // from the first object's memory.
    EXPECT_EQ(SavedServerPassword(settings, dataDir(), keyring).read(), QStringLiteral("server pw"));
}
}  // namespace
