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
class FormFile final : public QDialog, public FileChooserLink {
    Q_OBJECT
public:
    FormFile(SettingsStore& settings, Notifier& notifier, QWidget* parent = nullptr);

    FileChoice chooseFile(QWidget* owner) override;
    // Sets the path box and the lists from the remembered choice.
    void Form_Load();
    // What OK confirmed since the last load (empty path otherwise).
    const FileChoice& choice() const { return m_choice; }

    void Command1_Click();  // OK
    void Command2_Click();  // Cancel
    void Drive1_Change();
    void Dir1_Change(const QString& folder);
    void File1_Click(const QString& name);

    QComboBox* Drive1;
    QLabel* LabelFolder;
    QListWidget* Dir1;
    QListWidget* File1;
    QComboBox* ComboPattern;
    QLineEdit* Text2;
    QGroupBox* FrameExport;
    QCheckBox* Check1;
    QLineEdit* Text1;
    QWidget* Frame2;
    QPushButton* Command1;
    QPushButton* Command2;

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
