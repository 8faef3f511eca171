/*
 * Keeps files and folders readable by their owner only. prepare creates a file 0600 or narrows an
 * existing one, makeFolder creates a missing folder 0700, and narrowFolder also narrows a folder
 * that already exists.
 */
#include "core/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PrivateFiles {
namespace {
constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerFolder = kOwnerFile | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteOther | QFileDevice::ExeOther;

bool narrow(const QString& path, QFileDevice::Permissions owner)
{
    // Permissions change only when some group or other bit is set; e.g. 0644 becomes 0600.
    return (QFile::permissions(path) & kOthers) == 0 || QFile::setPermissions(path, owner);
}
}  // namespace

bool prepare(const QString& path)
{
    QFile file(path);
    if (file.exists())
        return narrow(path, kOwnerFile);
    // Another station of this user may make it at the same moment: then it exists and is narrowed.
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerFile) ||
           (file.exists() && narrow(path, kOwnerFile));
}

bool makeFolder(const QString& path)
{
    if (QFileInfo(path).isDir())
        return true;
    // Parents are made with the system's default mode; only the last folder gets 0700.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // A failed mkdir still counts as success when a folder exists there afterwards, e.g. one made
    // at the same moment by another process.
    return QDir().mkdir(path, kOwnerFolder) || QFileInfo(path).isDir();
}

bool narrowFolder(const QString& path)
{
    return makeFolder(path) && narrow(path, kOwnerFolder);
}
}  // namespace PrivateFiles
