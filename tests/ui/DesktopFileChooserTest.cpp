/*
 * Tests DesktopFileChooser, which opens a save dialog for a FileRequest and keeps the chosen
 * folder in SettingsStore, and FileReplace, which asks through a prompter before existing files
 * are overwritten. The fixture gives each test its own settings file and a request with a title, a
 * dated suggested name and two filters.
 */
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"
#include "core/SettingsStore.h"
#include "ui/DesktopFileChooser.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTimer>

namespace {
class DesktopFileChooserTest : public FreshDirsTest {
protected:
    SettingsStore settings{tempPath("settings.ini")};
    DesktopFileChooser chooser{settings};
    const FileRequest request{QStringLiteral("Save Report"), QStringLiteral("hours-2026-12-07-to-2026-12-13.csv"),
                              {QStringLiteral("CSV (*.csv)"), QStringLiteral("PDF (*.pdf)")}};
};

// The dialog opens in the folder last used with the dated name and the kinds offered, leaves the question
// of replacing a file to the window, and keeps the folder of what was chosen for next time.
TEST_F(DesktopFileChooserTest, OpensWhereTheLastFileWentWithTheOfferedNameAndRemembersTheFolder)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // With nothing stored, the documents folder is offered if it exists, otherwise home.
    EXPECT_EQ(chooser.lastFolder(), QFileInfo(documents).isDir() ? documents : QDir::homePath());
    const QString folder = tempPath("reports");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder is kept under FileSettings/Dir1Path, and a stored folder that no longer exists is
    // ignored.
    settings.write("FileSettings", "Dir1Path", tempPath("gone"));
    EXPECT_NE(chooser.lastFolder(), tempPath("gone")) << "a folder that is gone is not offered";
    settings.write("FileSettings", "Dir1Path", folder);

    const auto d = chooser.dialog(nullptr, request);
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(d->directory().absolutePath(), folder);
    EXPECT_EQ(d->nameFilters(), request.filters);
    // csv matches the first filter offered.
    EXPECT_EQ(d->defaultSuffix(), "csv");
    // The dialog never asks about replacing; FileReplace does that in the window, as the next test
    // shows.
    EXPECT_TRUE(d->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_TRUE(d->windowTitle().startsWith("Save Report"));

    // Chosen in another folder: the next dialog opens there.
    const QString other = tempPath("other");
    ASSERT_TRUE(QDir().mkpath(other));
    // Runs once chooseFile's modal dialog is up inside its event loop: it checks the suggested
    // name in the stored folder, switches to Qt's own dialog, selects a file elsewhere and
    // accepts.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->selectedFiles(), QStringList{QDir(folder).filePath(request.suggestedName)});
        shown->setOption(QFileDialog::DontUseNativeDialog);
        shown->selectFile(QDir(other).filePath("week.csv"));
        QMetaObject::invokeMethod(shown, "accept");
    });
    EXPECT_EQ(chooser.chooseFile(nullptr, request), QDir(other).filePath("week.csv"));
    // Accepting stores the folder of the chosen file.
    EXPECT_EQ(chooser.lastFolder(), other);
    // Closing without accepting counts as cancel, and chooseFile returns an empty string.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(chooser.chooseFile(nullptr, request), "") << "cancelled";
}

TEST_F(DesktopFileChooserTest, ReplacingAskedOnlyForFilesThatExistWithNoAsDefault)
{
    ScriptedPrompter prompter;
    const QString a = tempPath("pay.csv");
    const QString b = tempPath("pay-detail.csv");
    // Neither file exists, so nothing is asked.
    EXPECT_TRUE(FileReplace::confirmed(prompter, {a, b}));
    EXPECT_TRUE(prompter.boxes.isEmpty());
    QFile(a).open(QIODevice::WriteOnly);
    prompter.answers = {false};
    // Only the existing file is named, in singular wording, and answering no refuses the whole
    // set.
    EXPECT_FALSE(FileReplace::confirmed(prompter, {a, b}));
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes[0].text, "pay.csv already exists in " + QFileInfo(a).absolutePath() + ". Replace it?");
    EXPECT_TRUE(prompter.boxes[0].defaultNo);
    QFile(b).open(QIODevice::WriteOnly);
    prompter.answers = {true};
    // With both present, one question names both in plural wording; boxes[1] is the second
    // question this prompter recorded.
    EXPECT_TRUE(FileReplace::confirmed(prompter, {a, b}));
    EXPECT_EQ(prompter.boxes[1].text,
              "pay.csv and pay-detail.csv already exist in " + QFileInfo(a).absolutePath() + ". Replace them?");
}
}  // namespace
