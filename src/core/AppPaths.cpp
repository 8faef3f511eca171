/*
 * Builds the paths the program uses: the per-user data folder under the generic data location,
 * narrowed each time it is looked up, the files kept in it, and programs beside the executable.
 */
#include "core/AppPaths.h"

#include "core/PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace AppPaths {

QString applicationDirectory()
{
    const QString dir =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Chronivo");
    PrivateFiles::narrowFolder(dir);
    return dir;
}

QString programDirectory()
{
    return QCoreApplication::applicationDirPath();
}

QString punchJournalFile(const QString& applicationDirectory)
{
    return applicationDirectory + QStringLiteral("/punch-journal.sqlite");
}

QString knownPasswordsFile(const QString& applicationDirectory)
{
    return applicationDirectory + QStringLiteral("/known-passwords");
}

QString programPath(const QString& name)
{
    // A name is resolved beside the running executable, not looked up on the PATH.
    return QDir(programDirectory()).filePath(name);
}

}  // namespace AppPaths
