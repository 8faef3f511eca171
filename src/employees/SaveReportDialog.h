#pragma once
#include "core/WindowLinks.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class Notifier;
class SettingsStore;

// "Save Report": picks a volume, a folder and a file, or takes a typed path, for saving a report; carries the
// export options. Remembers the last confirmed choice.
class SaveReportDialog final : public QDialog, public FileChooserLink {
    Q_OBJECT
public:
    SaveReportDialog(SettingsStore& settings, Notifier& notifier, QWidget* parent = nullptr);

    FileChoice chooseFile(QWidget* owner) override;
    // Sets the path box and the lists from the remembered choice.
    void Form_Load();
    // What OK confirmed since the last load (empty path otherwise).
    const FileChoice& choice() const { return m_choice; }

    void onOk();  // OK
    void onCancel();  // Cancel
    void onVolumeChanged();
    void onFolderChanged(const QString& folder);
    void onFileClicked(const QString& name);

    QComboBox* m_volumes;
    QLabel* m_folderCaption;
    QListWidget* m_folders;
    QListWidget* m_files;
    QComboBox* m_pattern;
    QLineEdit* m_path;
    QGroupBox* m_exportOptions;
    QCheckBox* m_exportHeaders;
    QLineEdit* m_fileName;
    QWidget* m_lists;
    QPushButton* m_ok;
    QPushButton* m_cancel;

    // The folder the folder list shows and the one the file list shows.
    const QString& folder() const { return m_folder; }
    const QString& fileFolder() const { return m_fileFolder; }

private:
    void showFiles(const QString& folder);

    SettingsStore& m_settings;
    Notifier& m_notifier;
    QString m_folder;
    QString m_fileFolder;
    FileChoice m_choice;
};
