#pragma once
#include "core/WindowLinks.h"

#include <QString>
#include <memory>

class QFileDialog;
class Prompter;
class SettingsStore;

// The desktop's own save dialog (the portal's or the platform theme's where one is present), opening in the
// folder last used with the name the window offers.
class DesktopFileChooser final : public FileChooserLink {
public:
    explicit DesktopFileChooser(SettingsStore& settings) : m_settings(settings) {}

    QString chooseFile(QWidget* owner, const FileRequest& request) override;
    // The dialog as it opens, not yet shown.
    std::unique_ptr<QFileDialog> dialog(QWidget* owner, const FileRequest& request) const;
    // Where the dialog opens: the folder of the last file chosen, else the documents folder.
    QString lastFolder() const;

private:
    SettingsStore& m_settings;
};

namespace FileReplace {
// True when none of `paths` exists yet, or the administrator answered that they may be replaced (No is the
// default: an Enter meant for the dialog keeps the files).
bool confirmed(Prompter& prompter, const QStringList& paths);
}  // namespace FileReplace
