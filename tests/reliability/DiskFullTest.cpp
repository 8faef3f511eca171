/*
 * Checks that punching and saving an option on a full or unwritable folder fail with a clear
 * message and keep earlier data readable, then work once there is room again. FullFolder provides
 * the folder. As root it mounts a 2 MB tmpfs, and fill() writes a filler file until writes fail;
 * otherwise fill() removes the owner's write permission. free() undoes either. SetUp makes a fresh
 * FullFolder per test, and TearDown frees it before the destructor lazily unmounts, so later
 * cleanup can write there.
 */
#include "../admin/AdminFakes.h"
#include "TestEnvironment.h"
#include "TestServices.h"
#include "admin/MainMenu.h"
#include "admin/KioskLockdown.h"
#include "admin/KioskPolicies.h"
#include "core/Options.h"
#include "data/ConnectionConfig.h"
#include "data/Database.h"
#include "station/PunchClock.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <unistd.h>

namespace {
// A folder that can be filled: a small file system of its own where the test may mount one (as root),
// otherwise a folder made read-only. Either way writes fail while it is "full" and work again after.
class FullFolder {
public:
    explicit FullFolder(const QString& path) : m_path(path)
    {
        QDir().mkpath(path);
        // m_mounted is true only when the effective user is root and mount returns 0.
        m_mounted = ::geteuid() == 0
                    && QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=2m,mode=0700", "tmpfs", path}) == 0;
    }
    ~FullFolder()
    {
        if (m_mounted)
            QProcess::execute("umount", {"-l", m_path});
    }
    // Root is not stopped by directory permissions, so without a mount the read-only fallback
    // works only for a non-root user.
    bool usable() const { return m_mounted || ::geteuid() != 0; }
    void fill()
    {
        if (!m_mounted) {
            // Read and search permission stay, so files already in the folder remain readable
            // while writes fail.
            QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            return;
        }
        QFile filler(m_path + "/filler");
        filler.open(QIODevice::WriteOnly);
        const QByteArray block(4096, 'x');
        // The loop writes 4096-byte blocks until a short write or a failed flush; flushing each
        // block makes the full tmpfs show up at once instead of in a buffer.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    void free()
    {
        if (m_mounted)
            QFile::remove(m_path + "/filler");
        else
            QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    bool mounted() const { return m_mounted; }

private:
    QString m_path;
    bool m_mounted = false;
};

class DiskFullTest : public FreshDirsTest {
protected:
    void SetUp() override
    {
        folder = std::make_unique<FullFolder>(tempPath("volume"));
        ASSERT_TRUE(folder->usable()) << "as root the test needs to mount a small file system";
    }
    void TearDown() override
    {
        // Freeing before the reset gives a read-only folder its write permission back before the
        // temporary files are removed.
        if (folder)
            folder->free();
        folder.reset();
    }
    std::unique_ptr<FullFolder> folder;
};

TEST_F(DiskFullTest, ClockingOnAFullDiskFailsClearlyKeepsTheFileSoundAndWorksOnceThereIsRoom)
{
    const QString dir = tempPath("volume");
    Database db;
    // The database is created while there is room, so its file exists before the folder fills.
    ASSERT_EQ(db.open(ConnectionConfig::embedded(dir), FileCreation::Allow), OpenStatus::Ok) << db.lastError().toStdString();
    for (const char* id : {"E1", "E2"})
        ASSERT_TRUE(db.run("INSERT INTO usertable (UserIDLogin, UserKey, Disabled) VALUES (?, lower(?), 0)",
                           {QString::fromLatin1(id), QString::fromLatin1(id)}));
    ManualClock clock(QDateTime(QDate(2026, 12, 4), QTime(8, 0)));
    PunchClock punches(db, clock);
    ASSERT_EQ(punches.punch(PunchKind::ClockIn, "E1", {}).result, PunchResult::Done);

    folder->fill();
    // After an hour, E1's later clock-out gives the total of 60 checked at the end.
    clock.advance(3600);
    for (PunchKind kind : {PunchKind::ClockIn, PunchKind::ClockOut}) {
        const QString user = kind == PunchKind::ClockIn ? "E2" : "E1";
        EXPECT_EQ(punches.punch(kind, user, {}).result, PunchResult::Failed);
        const QString error = punches.lastError();
        // The expected word depends on the mode: full with the tmpfs, readonly with the permission
        // fallback.
        EXPECT_TRUE(error.contains(folder->mounted() ? "full" : "readonly", Qt::CaseInsensitive)) << error.toStdString();
    }
    EXPECT_EQ(db.scalar("PRAGMA integrity_check")->toString(), "ok");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM clocktable")->toInt(), 1);
    // Both failed punches left nothing behind: still one row, and E1 still clocked in.
    EXPECT_TRUE(db.scalar("SELECT COUNT(*) FROM clocktable WHERE ClockedOut IS NULL AND UserIDLogin = 'E1'")->toInt() == 1);

    folder->free();
    EXPECT_EQ(punches.punch(PunchKind::ClockIn, "E2", {}).result, PunchResult::Done) << punches.lastError().toStdString();
    EXPECT_EQ(punches.punch(PunchKind::ClockOut, "E1", {}).result, PunchResult::Done) << punches.lastError().toStdString();
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM clocktable WHERE TotalClock = 60")->toInt(), 1);
    EXPECT_EQ(db.scalar("PRAGMA integrity_check")->toString(), "ok");
}

TEST_F(DiskFullTest, AnOptionThatCannotBeSavedIsReportedAndTheOldSettingsStayReadable)
{
    // XDG_CONFIG_HOME places the settings file inside the folder, and this value is written before
    // it fills.
    qputenv("XDG_CONFIG_HOME", tempPath("volume").toLocal8Bit());
    UnopenedDatabase unopened;
    TestServices s(unopened.db, QDateTime(QDate(2026, 12, 4), QTime(8, 0)));
    ASSERT_TRUE(s.settings.write("Main", "TextDisplayCount", "15"));
    RecordingNotifier notifier;
    KioskPolicies policies{s.settings};
    KioskLockdown kiosk{policies};
    MainMenu menu(s.services, notifier, kiosk, policies, nullptr);
    FakeStation station;
    menu.setStation(station);
    ASSERT_TRUE(s.options.setOn(Opt::BreakTracking, true));

    folder->fill();
    auto* box = qobject_cast<QCheckBox*>(menu.control("Check9727"));
    ASSERT_NE(box, nullptr);
    box->click();  // off
    EXPECT_TRUE(notifier.last().startsWith("The setting could not be saved and will be lost when Chronivo restarts."))
        << notifier.last().toStdString();
    EXPECT_TRUE(notifier.last().contains(s.settings.filePath()));
    // The file still holds the old value of the clicked box and the unrelated 15, so the failed
    // save neither changed it nor made it unreadable.
    EXPECT_EQ(s.settings.read("Main", "Check9727"), "1");
    EXPECT_EQ(s.settings.read("Main", "TextDisplayCount"), "15");

    folder->free();
    s.prompter.answers = {true};
    // Turning the option on asks a question, answered yes by the queued prompter answer; the next
    // click turns it off, and this time 0 reaches the file.
    box->click();  // on, after its question
    box->click();  // off
    EXPECT_EQ(s.settings.read("Main", "Check9727"), "0");
}
}  // namespace
