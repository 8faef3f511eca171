/*
 * Tests the save-report dialog by calling its load and change handlers and clicking m_ok and
 * m_cancel. It checks the folder and file lists, the path built in m_path, and the values that
 * reach SettingsStore and RecordingNotifier. chooseFile runs a modal loop, so a zero-delay timer
 * acts inside it and closes the window. Form_Load has to come first in every test, and the
 * confirmed choice persists in settings, so a fresh dialog can read it back.
 */
#include "TestEnvironment.h"
#include "TestServices.h"
#include "core/SettingsStore.h"
#include "employees/SaveReportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {
// Sets up exports with an empty payroll subfolder and four empty files, created unsorted so the
// tests can check listing order and pattern filtering.
class SaveReportDialogTest : public FreshDirsTest {
protected:
    void SetUp() override
    {
        folder = tempPath("exports");
        ASSERT_TRUE(QDir().mkpath(folder + "/payroll"));
        for (const char* name : {"b.txt", "a.txt", "c.csv", "d.pdf"}) {
            QFile f(folder + "/" + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    QStringList items(const QListWidget* list) const
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    SettingsStore settings;
    RecordingNotifier notifier;
    // Member order builds the dialog after settings and notifier, which it keeps using for its
    // whole life.
    SaveReportDialog form{settings, notifier};
    QString folder;
};

TEST_F(SaveReportDialogTest, OkWithoutAPathSaysSoAndChoosesNothing)
{
    form.Form_Load();
    form.show();
    // The path is cleared after Form_Load, because loading may fill it from saved settings.
    form.m_path->clear();
    form.m_ok->click();
    EXPECT_EQ(notifier.last(), "Please specify a file.");
    // The window hides even when it turns the empty path away, and nothing is chosen or stored.
    EXPECT_TRUE(form.isHidden());
    EXPECT_TRUE(form.choice().path.isEmpty());
    EXPECT_FALSE(settings.contains("FileSettings", "FilePath"));
}

TEST_F(SaveReportDialogTest, ListsFollowTheFolderAndAClickedFileGivesItsPath)
{
    form.Form_Load();
    form.onFolderChanged(folder);
    EXPECT_EQ(items(form.m_folders), (QStringList{"..", "payroll"}));
    // Only .txt names show under the starting pattern, sorted by name rather than by creation
    // order.
    EXPECT_EQ(items(form.m_files), (QStringList{"a.txt", "b.txt"}));
    form.m_pattern->setCurrentText("*.csv");
    EXPECT_EQ(items(form.m_files), QStringList{"c.csv"});
    form.onFileClicked("c.csv");
    EXPECT_EQ(form.m_path->text(), folder + "/c.csv");

    emit form.m_folders->itemActivated(form.m_folders->item(1));  // into "payroll"
    EXPECT_EQ(form.folder(), folder + "/payroll");
    // payroll holds no files, so activating it empties m_files.
    EXPECT_TRUE(form.m_files->count() == 0);
    emit form.m_folders->itemActivated(form.m_folders->item(0));  // ".." back out
    EXPECT_EQ(form.folder(), folder);

    // At the root the folder list has no "..", and a file there gets a single separator.
    form.m_volumes->setCurrentIndex(form.m_volumes->findText("/"));
    form.onVolumeChanged();
    EXPECT_EQ(form.folder(), "/");
    EXPECT_FALSE(items(form.m_folders).contains(".."));
    // The clicked name is only joined to the folder, so x.txt does not need to exist at the root.
    form.onFileClicked("x.txt");
    EXPECT_EQ(form.m_path->text(), "/x.txt");
}

TEST_F(SaveReportDialogTest, OnlyAChoiceConfirmedWithOkIsRememberedAndReturned)
{
    form.Form_Load();
    form.onFolderChanged(folder);
    form.onFileClicked("a.txt");
    form.m_exportHeaders->setChecked(false);
    // The text of m_fileName comes back as the choice's delimiter.
    form.m_fileName->setText(";");
    form.m_ok->click();
    EXPECT_EQ(form.choice().path, folder + "/a.txt");
    EXPECT_FALSE(form.choice().headers);
    EXPECT_EQ(form.choice().delimiter, ";");
    // File1Path keeps the folder of the confirmed file, which is what a later load reopens.
    EXPECT_EQ(settings.read("FileSettings", "File1Path"), folder);

    // Abandoned with Cancel: the next load shows the confirmed choice again.
    form.Form_Load();
    form.onFolderChanged(folder + "/payroll");
    form.m_path->setText(folder + "/payroll/other.txt");
    form.m_cancel->click();
    EXPECT_TRUE(form.choice().path.isEmpty());
    // A fresh dialog on the same settings sees the last OK, not the folder and path left by
    // Cancel.
    SaveReportDialog again(settings, notifier);
    again.Form_Load();
    EXPECT_EQ(again.m_path->text(), folder + "/a.txt");
    EXPECT_EQ(again.folder(), folder);
    EXPECT_EQ(again.fileFolder(), folder);
    EXPECT_EQ(again.m_volumes->currentText(), "/");

    // The modal window hands back what OK confirmed.
    QTimer::singleShot(0, &again, [&again, this] {
        again.m_path->setText(folder + "/b.txt");
        again.m_ok->click();
    });
    EXPECT_EQ(again.chooseFile(nullptr).path, folder + "/b.txt");
}

TEST_F(SaveReportDialogTest, ATypedNameGoesIntoTheShownFolderWhateverTheWorkingDirectory)
{
    // With the working directory somewhere else, a relative name can only land in the shown folder
    // if the dialog joins it there itself.
    ASSERT_TRUE(QDir::setCurrent(tempPath(".")));
    form.Form_Load();
    form.onFolderChanged(folder + "/payroll");
    // Example: "../week.txt" becomes folder/payroll/../week.txt with the dots kept, while an
    // absolute temp path passes through as it is.
    const std::pair<QString, QString> cases[] = {
        {"week.csv", folder + "/payroll/week.csv"},
        {"../week.txt", folder + "/payroll/../week.txt"},
        {"2026/week.pdf", folder + "/payroll/2026/week.pdf"},
        {tempPath("elsewhere.txt"), tempPath("elsewhere.txt")},
    };
    for (const auto& [typed, path] : cases) {
        form.m_path->setText(typed);
        form.m_ok->click();
        EXPECT_EQ(form.choice().path, path) << typed.toStdString();
        EXPECT_EQ(settings.read("FileSettings", "FilePath"), path) << typed.toStdString();
    }
}

TEST_F(SaveReportDialogTest, OpensOverTheWindowThatAsksAndItsListsTakeTheRoom)
{
    QWidget owner;
    owner.show();
    QSize dir, file;
    // Runs inside the modal loop: it grows the window by 200 by 150, lets the layout run, then
    // checks that both lists grew before cancelling.
    QTimer::singleShot(0, &form, [&] {
        EXPECT_TRUE(form.isVisible());
        dir = form.m_folders->size();
        file = form.m_files->size();
        form.resize(form.size() + QSize(200, 150));
        QCoreApplication::processEvents();
        EXPECT_GT(form.m_folders->height(), dir.height());
        EXPECT_GT(form.m_files->width(), file.width());
        form.m_cancel->click();
    });
    EXPECT_TRUE(form.chooseFile(&owner).path.isEmpty());
    EXPECT_EQ(form.parentWidget(), &owner);
    EXPECT_TRUE(form.isWindow());
    EXPECT_EQ(form.windowTitle(), "Save Report - Chronivo");
    // A non-empty size shows the timer callback really ran.
    EXPECT_FALSE(dir.isEmpty());
    // Detaching it keeps owner, destroyed first as a local, from deleting a child that the fixture
    // also destroys.
    form.setParent(nullptr, form.windowFlags());  // the fixture owns it
}
}  // namespace
