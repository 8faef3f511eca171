/*
 * Runs the modal Save Report chooser: chooseFile fills it from the stored FileSettings, runs it
 * and returns the FileChoice, which stays empty unless OK is pressed with a name. Two members hold
 * what is shown: m_folder is the folder whose subfolders Dir1 lists, and m_fileFolder is the one
 * whose files File1 lists and against which relative names are resolved. Every list comes from
 * FileChooserPaths, and OK writes the volume, both folders and the chosen path back to the
 * settings.
 */
#include "employees/FormFile.h"

#include "core/Product.h"
#include "core/SettingsStore.h"
#include "employees/FileChooserPaths.h"
#include "ui/Named.h"
#include "ui/ScreenFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
const QString kSection = QStringLiteral("FileSettings");

// A long path wraps at its separators instead of running out of the window.
QString wrappable(const QString& folder)
{
    QString out = folder;
    return out.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
}
}  // namespace

FormFile::FormFile(SettingsStore& settings, Notifier& notifier, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_notifier(notifier)
{
    setObjectName(QStringLiteral("FormFile"));
    setWindowTitle(Product::windowTitle(QStringLiteral("Save Report")));
    setModal(true);
    Text2 = named(new QLineEdit, "Text2");
    Drive1 = named(new QComboBox, "Drive1");
    LabelFolder = named(new QLabel, "LabelFolder");
    // Plain text, so a folder name containing markup characters shows as it is.
    LabelFolder->setTextFormat(Qt::PlainText);
    LabelFolder->setWordWrap(true);
    Dir1 = named(new QListWidget, "Dir1");
    File1 = named(new QListWidget, "File1");

    FrameExport = named(new QGroupBox(QStringLiteral("Export Options")), "FrameExport");
    Check1 = named(new QCheckBox(QStringLiteral("Export the Column Headers")), "Check1");
    Check1->setChecked(true);
    auto* delimiterLabel = new QLabel(QStringLiteral("Specify Delimiter (Make sure the delimiter is not in the data)"));
    delimiterLabel->setWordWrap(true);
    Text1 = named(new QLineEdit, "Text1");
    // The placeholder shows only while the box is empty; the empty text is what reaches the
    // FileChoice.
    Text1->setPlaceholderText(QStringLiteral("Tab"));
    delimiterLabel->setBuddy(Text1);
    auto* exportLayout = new QVBoxLayout(FrameExport);
    exportLayout->addWidget(Check1);
    exportLayout->addWidget(delimiterLabel);
    exportLayout->addWidget(Text1);

    Frame2 = named(new QWidget, "Frame2");
    ComboPattern = named(new QComboBox, "ComboPattern");
    ComboPattern->addItems({QStringLiteral("*.txt"), QStringLiteral("*.csv"), QStringLiteral("*.pdf")});
    Command1 = named(new QPushButton(QStringLiteral("OK")), "Command1");
    Command2 = named(new QPushButton(QStringLiteral("Cancel")), "Command2");
    // As the default button, OK is pressed by Enter in the name box.
    Command1->setDefault(true);
    auto* buttons = new QGridLayout(Frame2);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(new QLabel(QStringLiteral("Files of type")), 0, 0);
    buttons->addWidget(ComboPattern, 0, 1, 1, 2);
    buttons->addWidget(Command1, 1, 1);
    buttons->addWidget(Command2, 1, 2);
    buttons->setColumnStretch(0, 1);

    // The name on top; volumes, folders and export options on the left; the folder's files on the right.
    auto* name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("File name")));
    name->addWidget(Text2, 1);
    auto* left = new QVBoxLayout;
    auto* volume = new QHBoxLayout;
    volume->addWidget(new QLabel(QStringLiteral("Volume")));
    volume->addWidget(Drive1, 1);
    left->addLayout(volume);
    left->addWidget(LabelFolder);
    left->addWidget(Dir1, 1);
    left->addWidget(FrameExport);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Files")));
    right->addWidget(File1, 1);
    right->addWidget(Frame2);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* page = new QVBoxLayout(this);
    page->addLayout(name);
    page->addLayout(columns, 1);

    // activated fires only on a user's choice, so filling Drive1 in Form_Load does not change the
    // folder.
    connect(Drive1, &QComboBox::activated, this, [this] { Drive1_Change(); });
    connect(Dir1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { Dir1_Change(FileChooserPaths::enter(m_folder, item->text())); });
    // A single click puts the file's full path into the name box.
    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { File1_Click(item->text()); });
    // A new type refilters the files of m_fileFolder, which can differ from m_folder.
    connect(ComboPattern, &QComboBox::currentTextChanged, this, [this] { showFiles(m_fileFolder); });
    connect(Command1, &QPushButton::clicked, this, &FormFile::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FormFile::Command2_Click);
}

FileChoice FormFile::chooseFile(QWidget* owner)
{
    // The chooser belongs to the window that asks: it opens over it and never brings another window forward.
    if (owner && parentWidget() != owner)
        setParent(owner, windowFlags());
    // Cleared before showing, so Cancel or closing the window returns an empty choice.
    m_choice = {};
    Form_Load();
    ScreenFit::fit(this);
    exec();
    return m_choice;
}

void FormFile::Form_Load()
{
    m_choice = {};
    Text2->setText(m_settings.read(kSection, QStringLiteral("FilePath")));
    Drive1->clear();
    Drive1->addItems(FileChooserPaths::drives());
    const QString drive = m_settings.read(kSection, QStringLiteral("Drive1Drive"), QStringLiteral("/"));
    // A stored volume no longer mounted gives -1 from findText; max falls back to the first entry,
    // the root.
    Drive1->setCurrentIndex(std::max(0, Drive1->findText(drive)));
    const QString home = QDir::homePath();
    const QString folder = m_settings.read(kSection, QStringLiteral("Dir1Path"), home);
    // A stored folder that no longer exists falls back to the home folder.
    Dir1_Change(QDir(folder).exists() ? folder : home);
    const QString fileFolder = m_settings.read(kSection, QStringLiteral("file1Path"), m_folder);
    // The file folder falls back to m_folder, which Dir1_Change has just set.
    showFiles(QDir(fileFolder).exists() ? fileFolder : m_folder);
}

void FormFile::Drive1_Change()
{
    Dir1_Change(Drive1->currentText());
}

void FormFile::Dir1_Change(const QString& folder)
{
    // Both folders follow, since showFiles at the end sets m_fileFolder as well.
    m_folder = folder;
    LabelFolder->setText(wrappable(folder));
    LabelFolder->setToolTip(folder);
    Dir1->clear();
    Dir1->addItems(FileChooserPaths::folders(folder));
    showFiles(folder);
}

void FormFile::showFiles(const QString& folder)
{
    m_fileFolder = folder;
    File1->clear();
    // The pattern is the combo's text, such as "*.csv".
    File1->addItems(FileChooserPaths::files(folder, ComboPattern->currentText()));
}

void FormFile::File1_Click(const QString& name)
{
    // join keeps a root folder from doubling the separator: "/" and "r.txt" give "/r.txt".
    Text2->setText(FileChooserPaths::join(m_fileFolder, name));
}

void FormFile::Command1_Click()
{
    const QString typed = Text2->text();
    if (typed.isEmpty()) {
        hide();
        m_notifier.notifyUser(QStringLiteral("Please specify a file."));
        return;
    }
    // A bare name (or any relative path) belongs in the folder the chooser shows, not wherever the program
    // happened to start.
    const QString path = FileChooserPaths::resolve(m_fileFolder, typed);
    // Remembered only when confirmed: a choice abandoned with Cancel is not kept.
    bool stored = m_settings.write(kSection, QStringLiteral("Drive1Drive"), Drive1->currentText());
    stored = m_settings.write(kSection, QStringLiteral("Dir1Path"), m_folder) && stored;
    stored = m_settings.write(kSection, QStringLiteral("File1Path"), m_fileFolder) && stored;
    stored = m_settings.write(kSection, QStringLiteral("FilePath"), path) && stored;
    // The choice is set before hiding, so exec returns with it in place.
    m_choice = {path, Check1->isChecked(), Text1->text()};
    hide();
    if (!stored)
        m_notifier.notifyUser(m_settings.lastError());
}

void FormFile::Command2_Click()
{
    // Hiding ends exec with m_choice still empty.
    hide();
}
