/*
 * Builds the Save Report window and runs it as a modal chooser: chooseFile reparents it, loads the
 * remembered choice through Form_Load, and blocks in exec until OK or Cancel hides it. Choices
 * flow downward: a volume, or an activated folder, goes through onFolderChanged, which refills the
 * folder list and, through showFiles, the file list; a clicked file then fills the path box.
 * m_folder and m_fileFolder track what the two lists show, and they can differ after a load. Only
 * onOk writes the remembered settings and fills m_choice, which chooseFile returns.
 */
#include "employees/SaveReportDialog.h"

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
// Every setting this dialog reads and writes sits under this one section.
const QString kSection = QStringLiteral("FileSettings");

// A long path wraps at its separators instead of running out of the window.
QString wrappable(const QString& folder)
{
    // A zero-width space after each separator gives the word-wrapping caption a break point
    // without showing anything: "/data/reports/monthly" looks the same but may break after any
    // slash.
    QString out = folder;
    return out.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
}
}  // namespace

SaveReportDialog::SaveReportDialog(SettingsStore& settings, Notifier& notifier, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_notifier(notifier)
{
    setObjectName(QStringLiteral("FormFile"));
    setWindowTitle(Product::windowTitle(QStringLiteral("Save Report")));
    setModal(true);
    m_path = named(new QLineEdit, "Text2");
    m_volumes = named(new QComboBox, "Drive1");
    m_folderCaption = named(new QLabel, "LabelFolder");
    // Plain text, so a folder name is never read as markup.
    m_folderCaption->setTextFormat(Qt::PlainText);
    m_folderCaption->setWordWrap(true);
    m_folders = named(new QListWidget, "Dir1");
    m_files = named(new QListWidget, "File1");

    m_exportOptions = named(new QGroupBox(QStringLiteral("Export Options")), "FrameExport");
    m_exportHeaders = named(new QCheckBox(QStringLiteral("Export the Column Headers")), "Check1");
    m_exportHeaders->setChecked(true);
    auto* delimiterLabel = new QLabel(QStringLiteral("Specify Delimiter (Make sure the delimiter is not in the data)"));
    delimiterLabel->setWordWrap(true);
    m_fileName = named(new QLineEdit, "Text1");
    m_fileName->setPlaceholderText(QStringLiteral("Tab"));
    delimiterLabel->setBuddy(m_fileName);
    auto* exportLayout = new QVBoxLayout(m_exportOptions);
    exportLayout->addWidget(m_exportHeaders);
    exportLayout->addWidget(delimiterLabel);
    exportLayout->addWidget(m_fileName);

    m_lists = named(new QWidget, "Frame2");
    m_pattern = named(new QComboBox, "ComboPattern");
    m_pattern->addItems({QStringLiteral("*.txt"), QStringLiteral("*.csv"), QStringLiteral("*.pdf")});
    m_ok = named(new QPushButton(QStringLiteral("OK")), "Command1");
    m_cancel = named(new QPushButton(QStringLiteral("Cancel")), "Command2");
    // As the default button, OK is what Enter presses in the path box.
    m_ok->setDefault(true);
    auto* buttons = new QGridLayout(m_lists);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(new QLabel(QStringLiteral("Files of type")), 0, 0);
    buttons->addWidget(m_pattern, 0, 1, 1, 2);
    buttons->addWidget(m_ok, 1, 1);
    buttons->addWidget(m_cancel, 1, 2);
    buttons->setColumnStretch(0, 1);

    // The name on top; volumes, folders and export options on the left; the folder's files on the right.
    auto* name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("File name")));
    name->addWidget(m_path, 1);
    auto* left = new QVBoxLayout;
    auto* volume = new QHBoxLayout;
    volume->addWidget(new QLabel(QStringLiteral("Volume")));
    volume->addWidget(m_volumes, 1);
    left->addLayout(volume);
    left->addWidget(m_folderCaption);
    left->addWidget(m_folders, 1);
    left->addWidget(m_exportOptions);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Files")));
    right->addWidget(m_files, 1);
    right->addWidget(m_lists);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* page = new QVBoxLayout(this);
    page->addLayout(name);
    page->addLayout(columns, 1);

    // activated fires only on a user's pick, so filling the combo in Form_Load does not move the
    // folder list.
    connect(m_volumes, &QComboBox::activated, this, [this] { onVolumeChanged(); });
    // Activating an entry moves down a level: the new folder is what FileChooserPaths::enter makes
    // of the shown folder and the entry's text.
    connect(m_folders, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { onFolderChanged(FileChooserPaths::enter(m_folder, item->text())); });
    connect(m_files, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { onFileClicked(item->text()); });
    // A new pattern re-lists the folder the file list shows, which need not be the one the folder
    // list shows.
    connect(m_pattern, &QComboBox::currentTextChanged, this, [this] { showFiles(m_fileFolder); });
    connect(m_ok, &QPushButton::clicked, this, &SaveReportDialog::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &SaveReportDialog::onCancel);
}

FileChoice SaveReportDialog::chooseFile(QWidget* owner)
{
    // The chooser belongs to the window that asks: it opens over it and never brings another window forward.
    if (owner && parentWidget() != owner)
        setParent(owner, windowFlags());
    // Cleared before showing, so closing the window any way but a confirmed OK returns an empty
    // path.
    m_choice = {};
    Form_Load();
    ScreenFit::fit(this);
    // exec blocks until onOk or onCancel hides the dialog; what it returns is whatever onOk put in
    // m_choice.
    exec();
    return m_choice;
}

void SaveReportDialog::Form_Load()
{
    m_choice = {};
    m_path->setText(m_settings.read(kSection, QStringLiteral("FilePath")));
    m_volumes->clear();
    m_volumes->addItems(FileChooserPaths::drives());
    const QString drive = m_settings.read(kSection, QStringLiteral("Drive1Drive"), QStringLiteral("/"));
    // findText gives -1 for a remembered volume that is no longer listed; std::max then falls back
    // to the first entry.
    m_volumes->setCurrentIndex(std::max(0, m_volumes->findText(drive)));
    const QString home = QDir::homePath();
    const QString folder = m_settings.read(kSection, QStringLiteral("Dir1Path"), home);
    // A remembered folder that no longer exists falls back to the home folder; this call also sets
    // m_folder, which the next read uses as its default.
    onFolderChanged(QDir(folder).exists() ? folder : home);
    const QString fileFolder = m_settings.read(kSection, QStringLiteral("file1Path"), m_folder);
    // The file list may then move to a separately remembered folder, but only if that folder still
    // exists.
    showFiles(QDir(fileFolder).exists() ? fileFolder : m_folder);
}

void SaveReportDialog::onVolumeChanged()
{
    // The volume's text is taken as the folder to show, so both lists start at the volume's root.
    onFolderChanged(m_volumes->currentText());
}

void SaveReportDialog::onFolderChanged(const QString& folder)
{
    m_folder = folder;
    // The caption gets the wrappable form; the tooltip keeps the exact path.
    m_folderCaption->setText(wrappable(folder));
    m_folderCaption->setToolTip(folder);
    m_folders->clear();
    m_folders->addItems(FileChooserPaths::folders(folder));
    // Changing the folder list always resets the file list to the same folder.
    showFiles(folder);
}

void SaveReportDialog::showFiles(const QString& folder)
{
    m_fileFolder = folder;
    m_files->clear();
    // Only entries matching the chosen pattern, such as *.csv, are listed.
    m_files->addItems(FileChooserPaths::files(folder, m_pattern->currentText()));
}

void SaveReportDialog::onFileClicked(const QString& name)
{
    // A clicked file becomes a full path in the folder the file list shows, replacing whatever was
    // typed.
    m_path->setText(FileChooserPaths::join(m_fileFolder, name));
}

void SaveReportDialog::onOk()
{
    const QString typed = m_path->text();
    // An empty box closes the dialog with m_choice still empty, so chooseFile returns no path; the
    // message comes after the window is gone.
    if (typed.isEmpty()) {
        hide();
        m_notifier.notifyUser(QStringLiteral("Please specify a file."));
        return;
    }
    // A bare name (or any relative path) belongs in the folder the chooser shows, not wherever the program
    // happened to start.
    const QString path = FileChooserPaths::resolve(m_fileFolder, typed);
    // Remembered only when confirmed: a choice abandoned with Cancel is not kept.
    bool stored = m_settings.write(kSection, QStringLiteral("Drive1Drive"), m_volumes->currentText());
    // Each write runs before the &&, so one failed write does not skip the rest; stored ends false
    // if any of them failed.
    stored = m_settings.write(kSection, QStringLiteral("Dir1Path"), m_folder) && stored;
    stored = m_settings.write(kSection, QStringLiteral("File1Path"), m_fileFolder) && stored;
    stored = m_settings.write(kSection, QStringLiteral("FilePath"), path) && stored;
    // The choice is returned even when remembering it failed; only the message below reports that
    // failure.
    m_choice = {path, m_exportHeaders->isChecked(), m_fileName->text()};
    hide();
    if (!stored)
        m_notifier.notifyUser(m_settings.lastError());
}

void SaveReportDialog::onCancel()
{
    // Cancel only hides the dialog: m_choice stays as chooseFile cleared it.
    hide();
}
