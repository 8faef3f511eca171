/*
 * Tests the save-report file dialog by calling its load and change handlers directly and clicking
 * its OK and Cancel buttons. It checks the folder and file lists, the path the dialog builds, and
 * what reaches the shared SettingsStore and RecordingNotifier. The modal chooseFile path is driven
 * by a zero-delay timer that acts once the window's event loop is running. Each test needs
 * Form_Load before anything else, and the dialog keeps its choice between calls.
 */
#include "TestEnvironment.h"
#include "TestServices.h"
#include "core/SettingsStore.h"
#include "employees/FormFile.h"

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
// Creates an exports folder with an empty payroll subfolder and four empty files. The files are
// made out of alphabetical order, so the tests can check that the list sorts and filters them.
class FormFileTest : public FreshDirsTest {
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
    // Declared after settings and notifier, so it is built after both of them; the form and the
    // tests then read and write the same store.
    FormFile form{settings, notifier};
    QString folder;
};

TEST_F(FormFileTest, OkWithoutAPathSaysSoAndChoosesNothing)
{
    form.Form_Load();
    form.show();
    // Form_Load can restore a remembered path, so the path is cleared afterwards to test the empty
    // case.
    form.Text2->clear();
    form.Command1->click();
    EXPECT_EQ(notifier.last(), "Please specify a file.");
    // A refused OK still hides the window, but it records no choice and writes no FilePath.
    EXPECT_TRUE(form.isHidden());
    EXPECT_TRUE(form.choice().path.isEmpty());
    EXPECT_FALSE(settings.contains("FileSettings", "FilePath"));
}

TEST_F(FormFileTest, ListsFollowTheFolderAndAClickedFileGivesItsPath)
{
    form.Form_Load();
    form.Dir1_Change(folder);
    EXPECT_EQ(items(form.Dir1), (QStringList{"..", "payroll"}));
    // The default pattern lists only the .txt files, and a.txt comes before b.txt even though
    // b.txt was created first; d.pdf matches neither pattern used here.
    EXPECT_EQ(items(form.File1), (QStringList{"a.txt", "b.txt"}));
    form.ComboPattern->setCurrentText("*.csv");
    EXPECT_EQ(items(form.File1), QStringList{"c.csv"});
    form.File1_Click("c.csv");
    EXPECT_EQ(form.Text2->text(), folder + "/c.csv");

    emit form.Dir1->itemActivated(form.Dir1->item(1));  // into "payroll"
    EXPECT_EQ(form.folder(), folder + "/payroll");
    EXPECT_TRUE(form.File1->count() == 0);
    emit form.Dir1->itemActivated(form.Dir1->item(0));  // ".." back out
    EXPECT_EQ(form.folder(), folder);

    // At the root the folder list has no "..", and a file there gets a single separator.
    form.Drive1->setCurrentIndex(form.Drive1->findText("/"));
    form.Drive1_Change();
    EXPECT_EQ(form.folder(), "/");
    EXPECT_FALSE(items(form.Dir1).contains(".."));
    // x.txt does not have to exist, because a click only joins the folder and the name.
    form.File1_Click("x.txt");
    EXPECT_EQ(form.Text2->text(), "/x.txt");
}

TEST_F(FormFileTest, OnlyAChoiceConfirmedWithOkIsRememberedAndReturned)
{
    form.Form_Load();
    form.Dir1_Change(folder);
    form.File1_Click("a.txt");
    form.Check1->setChecked(false);
    form.Text1->setText(";");
    form.Command1->click();
    EXPECT_EQ(form.choice().path, folder + "/a.txt");
    EXPECT_FALSE(form.choice().headers);
    EXPECT_EQ(form.choice().delimiter, ";");
    // The folder of the confirmed file is stored under File1Path, and a later load restores it.
    EXPECT_EQ(settings.read("FileSettings", "File1Path"), folder);

    // Abandoned with Cancel: the next load shows the confirmed choice again.
    form.Form_Load();
    form.Dir1_Change(folder + "/payroll");
    form.Text2->setText(folder + "/payroll/other.txt");
    form.Command2->click();
    EXPECT_TRUE(form.choice().path.isEmpty());
    // A second form over the same settings shows what the last OK stored, not the cancelled
    // payroll path.
    FormFile again(settings, notifier);
    again.Form_Load();
    EXPECT_EQ(again.Text2->text(), folder + "/a.txt");
    EXPECT_EQ(again.folder(), folder);
    EXPECT_EQ(again.fileFolder(), folder);
    EXPECT_EQ(again.Drive1->currentText(), "/");

    // The modal window hands back what OK confirmed.
    QTimer::singleShot(0, &again, [&again, this] {
        again.Text2->setText(folder + "/b.txt");
        again.Command1->click();
    });
    EXPECT_EQ(again.chooseFile(nullptr).path, folder + "/b.txt");
}

TEST_F(FormFileTest, ATypedNameGoesIntoTheShownFolderWhateverTheWorkingDirectory)
{
    // Moving the working directory away shows that relative names resolve against the shown
    // folder, not against the process directory.
    ASSERT_TRUE(QDir::setCurrent(tempPath(".")));
    form.Form_Load();
    form.Dir1_Change(folder + "/payroll");
    // Relative names are joined to the folder as typed, with "../" left in place; an absolute path
    // is kept unchanged.
    const std::pair<QString, QString> cases[] = {
        {"week.csv", folder + "/payroll/week.csv"},
        {"../week.txt", folder + "/payroll/../week.txt"},
        {"2026/week.pdf", folder + "/payroll/2026/week.pdf"},
        {tempPath("elsewhere.txt"), tempPath("elsewhere.txt")},
    };
    for (const auto& [typed, path] : cases) {
        form.Text2->setText(typed);
        form.Command1->click();
        EXPECT_EQ(form.choice().path, path) << typed.toStdString();
        EXPECT_EQ(settings.read("FileSettings", "FilePath"), path) << typed.toStdString();
    }
}

TEST_F(FormFileTest, OpensOverTheWindowThatAsksAndItsListsTakeTheRoom)
{
    QWidget owner;
    owner.show();
    QSize dir, file;
    // processEvents lets the layout apply the resize before the list sizes are compared.
    QTimer::singleShot(0, &form, [&] {
        EXPECT_TRUE(form.isVisible());
        dir = form.Dir1->size();
        file = form.File1->size();
        form.resize(form.size() + QSize(200, 150));
        QCoreApplication::processEvents();
        EXPECT_GT(form.Dir1->height(), dir.height());
        EXPECT_GT(form.File1->width(), file.width());
        form.Command2->click();
    });
    EXPECT_TRUE(form.chooseFile(&owner).path.isEmpty());
    EXPECT_EQ(form.parentWidget(), &owner);
    EXPECT_TRUE(form.isWindow());
    EXPECT_EQ(form.windowTitle(), "Save Report - Chronivo");
    EXPECT_FALSE(dir.isEmpty());
    // The local owner is destroyed first and would delete its child form, which the fixture then
    // destroys again.
    form.setParent(nullptr, form.windowFlags());  // the fixture owns it
}
}  // namespace
