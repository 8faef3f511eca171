/*
 * Checks that files the program writes for its own use end up with mode 0600, and that its data
 * folder ends up with 0700, under a 0022 umask that would otherwise leave new files at 0644. The
 * fixture's writers() table pairs each file's path with a callable that writes it. The first test
 * runs the same cycle over the settings file, the database location file and a printed page:
 * delete, write, widen, then write again. The second test covers folders: the data folder is
 * narrowed again when its path is asked for, a newly made settings folder is private, and an
 * existing folder keeps its mode.
 */
#include "TestEnvironment.h"
#include "core/AppPaths.h"
#include "core/PrintPageFile.h"
#include "core/SettingsStore.h"
#include "data/DatabaseLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <sys/stat.h>

namespace {
// The mode bits as `ls -l` shows them.
int mode(const QString& path)
{
    struct stat st {};
    // Masking with 07777 drops the file-type bits and keeps only the permission, setuid, setgid
    // and sticky bits. A failed stat gives -1, so a missing file fails the comparison instead of
    // matching any mode.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

class PrivateFilesTest : public FreshDirsTest {
protected:
    PrivateFilesTest() : m_umask(::umask(022)) {}  // as on a desktop: new files 0644 unless made otherwise
    // Puts back the umask saved in the constructor, so the 022 set for these tests does not carry
    // into later tests in the same process.
    ~PrivateFilesTest() override { ::umask(m_umask); }

    struct Writer {
        const char* name;
        std::function<QString(PrivateFilesTest&)> path;
        std::function<bool(PrivateFilesTest&)> write;
    };
    // The path and write callables of an entry must name the same file, because the test removes
    // that path, calls write and then reads the mode of that path.
    static QList<Writer> writers()
    {
        return {
            {"settings file", [](PrivateFilesTest& t) { return t.tempPath("config/Chronivo/Chronivo.ini"); },
             [](PrivateFilesTest& t) {
                 // The value is 1 on the first write of the cycle and 2 on the rewrite, so the
                 // second write always changes what is stored.
                 return SettingsStore(t.tempPath("config/Chronivo/Chronivo.ini")).write("Data", "L2", QString::number(++t.m_writes));
             }},
            {"location file",
             [](PrivateFilesTest&) { return QDir(AppPaths::applicationDirectory()).filePath(DatabaseLocation::locationFileName()); },
             [](PrivateFilesTest&) { return DatabaseLocation::resetLocationFile(AppPaths::applicationDirectory()); }},
            {"printed page", [](PrivateFilesTest&) { return PrintPageWriter::path(AppPaths::applicationDirectory()); },
             [](PrivateFilesTest&) {
                 return PrintPageWriter::writeFile(PrintPageWriter::path(AppPaths::applicationDirectory()),
                                                   [](PrintPageWriter& page) { page.text(QStringLiteral("pay")); }, nullptr);
             }},
        };
    }

    int m_writes = 0;  // each settings write stores a new value (an unchanged one is not written)

private:
    mode_t m_umask;
};

TEST_F(PrivateFilesTest, FilesChronivoWritesForItselfAreItsUsersAloneNewOrOlder)
{
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name);
        const QString path = w.path(*this);
        // Removing the file first makes the first write create it, so the 0600 check covers a new
        // file and not one left by an earlier run.
        QFile::remove(path);
        ASSERT_TRUE(w.write(*this));
        EXPECT_EQ(mode(path), 0600);

        // A file an older version left readable to everyone is narrowed at its next write.
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                    QFile::ReadOther));
        // The file is 0644 at this point; this write must narrow it back, and the size check shows
        // the write put content in rather than only changing the mode.
        ASSERT_TRUE(w.write(*this));
        EXPECT_EQ(mode(path), 0600);
        EXPECT_GT(QFileInfo(path).size(), 0);
    }
}

TEST_F(PrivateFilesTest, TheDataFolderIsTheUsersAloneAndAnOtherFolderKeepsItsRights)
{
    const QString data = AppPaths::applicationDirectory();
    EXPECT_EQ(mode(data), 0700);
    // Widens the folder to 0755; asking for the folder again must return the same path and bring
    // its mode back to 0700.
    ASSERT_TRUE(QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                QFile::ExeOther));
    EXPECT_EQ(AppPaths::applicationDirectory(), data);
    EXPECT_EQ(mode(data), 0700);

    // A new settings folder is made private; a folder that exists (chosen by someone) keeps its rights.
    ASSERT_TRUE(SettingsStore(tempPath("new/Chronivo/Chronivo.ini")).write("Main", "k", "v"));
    EXPECT_EQ(mode(tempPath("new/Chronivo")), 0700);
    ASSERT_TRUE(QDir().mkpath(tempPath("shared")));
    ASSERT_TRUE(QFile::setPermissions(tempPath("shared"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                              QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup));
    ASSERT_TRUE(SettingsStore(tempPath("shared/Chronivo.ini")).write("Main", "k", "v"));
    // The folder keeps its 0770 group rights while the settings file written inside it is still
    // made 0600.
    EXPECT_EQ(mode(tempPath("shared")), 0770);
    EXPECT_EQ(mode(tempPath("shared/Chronivo.ini")), 0600);
}
}  // namespace
