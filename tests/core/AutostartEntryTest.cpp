#include "TestEnvironment.h"
#include "core/AutostartEntry.h"

#include <QFile>
#include <QProcess>
#include <QSettings>

namespace {
// desktop-file-validate's verdict on a file: empty when valid.
QString validationErrors(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("desktop-file-validate"), {path});
    if (!p.waitForFinished(10000))
        return QStringLiteral("desktop-file-validate did not run: ") + p.errorString();
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitCode() == 0 && !out.contains("error") ? QString() : out + "(exit " + QString::number(p.exitCode()) + ")";
}
}  // namespace

class AutostartEntryTest : public FreshDirsTest, public testing::WithParamInterface<const char*> {};

TEST_F(AutostartEntryTest, LivesInTheUsersAutostartFolder)
{
    EXPECT_EQ(AutostartEntry().filePath(), configDir() + "/autostart/chronivo.desktop");
}

// Program paths as an install may have them, including characters a desktop entry must escape.
TEST_P(AutostartEntryTest, WritesAValidEntryThatStartsExactlyThatProgramAndRemovesIt)
{
    const QString program = tempPath(QString::fromUtf8(GetParam()));
    AutostartEntry entry;
    ASSERT_TRUE(entry.write(program)) << entry.lastError().toStdString();
    EXPECT_EQ(validationErrors(entry.filePath()).toStdString(), "");

    // Unescaping as a desktop session does: string escapes first, then the quoted argument.
    QFile file(entry.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString exec, tryExec;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (line.startsWith("Exec="))
            exec = line.mid(5);
        if (line.startsWith("TryExec="))
            tryExec = line.mid(8);
    }
    // TryExec names the same file, so a session skips the entry once the program is removed.
    EXPECT_EQ(tryExec.replace("\\\\", "\\"), program);
    exec.replace("\\\\", "\\").replace("%%", "%");
    ASSERT_TRUE(exec.startsWith('"') && exec.endsWith('"')) << exec.toStdString();
    QString argument;
    for (qsizetype i = 1; i + 1 < exec.size(); ++i) {
        if (exec[i] == '\\')
            ++i;
        argument += exec[i];
    }
    EXPECT_EQ(argument, program);

    ASSERT_TRUE(entry.remove());
    EXPECT_FALSE(entry.exists());
    EXPECT_TRUE(entry.remove()) << "removing what is not there is no failure";
}

INSTANTIATE_TEST_SUITE_P(Paths, AutostartEntryTest,
                         testing::Values("usr/lib/chronivo/chronivo", "my programs/chronivo", "a\"b$HOME`x`\\c%f/chronivo"));

TEST_F(AutostartEntryTest, RefusesAPathThatWouldAddLinesOrIsRelative)
{
    AutostartEntry entry;
    EXPECT_FALSE(entry.write(tempPath("chronivo\nExec=rm -rf ~")));
    EXPECT_FALSE(entry.write("chronivo"));
    EXPECT_FALSE(entry.exists());
}

TEST_F(AutostartEntryTest, ReportsAFolderItCannotWriteTo)
{
    QFile blocker(tempPath("autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    AutostartEntry entry(tempPath("autostart/chronivo.desktop"));
    EXPECT_FALSE(entry.write("/usr/bin/chronivo"));
    EXPECT_FALSE(entry.lastError().isEmpty());
}
