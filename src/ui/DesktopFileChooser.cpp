/*
 * Runs the desktop save dialog and remembers its folder. chooseFile() builds the dialog with
 * dialog(), which opens in lastFolder(), and on acceptance stores the chosen file's folder under
 * the key lastFolder() reads next time. Because the dialog's own overwrite check is turned off,
 * callers ask FileReplace::confirmed() before writing.
 */
#include "ui/DesktopFileChooser.h"

#include "core/Product.h"
#include "core/Prompter.h"
#include "core/SettingsStore.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
// The key the former chooser kept its folder under, so that an upgrade opens where the last report went.
const QString kSection = QStringLiteral("FileSettings");
const QString kFolder = QStringLiteral("Dir1Path");

// "pdf" of "PDF (*.pdf)".
QString suffixOf(const QString& filter)
{
    // Built once; takes the first "*.word" of the filter, so "Images (*.png *.jpg)" gives "png",
    // and a filter with no such pattern gives an empty string.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    const auto match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}
}  // namespace

QString DesktopFileChooser::lastFolder() const
{
    const QString stored = m_settings.read(kSection, kFolder);
    // A folder stored earlier but since removed falls through to the documents folder.
    if (!stored.isEmpty() && QFileInfo(stored).isDir())
        return stored;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Home is the last fallback when there is no documents folder.
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

std::unique_ptr<QFileDialog> DesktopFileChooser::dialog(QWidget* owner, const FileRequest& request) const
{
    // The initial selection is the suggested name inside that folder.
    auto d = std::make_unique<QFileDialog>(owner, Product::windowTitle(request.title),
                                           QDir(lastFolder()).filePath(request.suggestedName));
    d->setObjectName(QStringLiteral("FileDialog"));
    d->setAcceptMode(QFileDialog::AcceptSave);
    d->setFileMode(QFileDialog::AnyFile);
    // The window asks before a file is replaced, in words that name it.
    d->setOption(QFileDialog::DontConfirmOverwrite);
    d->setNameFilters(request.filters);
    // Example: "hours.pdf" sets "pdf", added when the name typed has no suffix.
    d->setDefaultSuffix(QFileInfo(request.suggestedName).suffix());
    // The lambda keeps this pointer; the dialog is also the connection's context, so the
    // connection ends with it.
    QFileDialog* shown = d.get();
    // Another kind picked: the name follows it, as the form of the file does.
    QObject::connect(shown, &QFileDialog::filterSelected, shown, [shown](const QString& filter) {
        const QString suffix = suffixOf(filter);
        const QStringList chosen = shown->selectedFiles();
        if (suffix.isEmpty() || chosen.isEmpty())
            return;
        shown->setDefaultSuffix(suffix);
        // completeBaseName drops only the last suffix: "hours.v2.pdf" with "csv" picked becomes
        // "hours.v2.csv".
        shown->selectFile(QFileInfo(chosen.first()).completeBaseName() + QLatin1Char('.') + suffix);
    });
    return d;
}

QString DesktopFileChooser::chooseFile(QWidget* owner, const FileRequest& request)
{
    const auto d = dialog(owner, request);
    // Cancel, or an accept with no file, returns an empty string and leaves the stored folder as
    // it was.
    if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty())
        return {};
    const QString path = d->selectedFiles().first();
    m_settings.write(kSection, kFolder, QFileInfo(path).absolutePath());
    return path;
}

bool FileReplace::confirmed(Prompter& prompter, const QStringList& paths)
{
    QStringList existing;
    for (const QString& path : paths)
        if (QFileInfo::exists(path))
            existing << QFileInfo(path).fileName();
    if (existing.isEmpty())
        return true;
    // The question names the folder of the first path only.
    const QString folder = QFileInfo(paths.first()).absolutePath();
    // Example: two existing files read "a.pdf and b.csv already exist in …".
    const QString question =
        existing.size() == 1
            ? QStringLiteral("%1 already exists in %2. Replace it?").arg(existing.first(), folder)
            : QStringLiteral("%1 already exist in %2. Replace them?").arg(existing.join(QStringLiteral(" and ")), folder);
    return prompter.yesNoDefaultNo(Product::title(), question);
}
