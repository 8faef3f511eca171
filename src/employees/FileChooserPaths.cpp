#include "employees/FileChooserPaths.h"

#include <QDir>
#include <QStorageInfo>

namespace FileChooserPaths {

QStringList drives()
{
    QStringList out{QStringLiteral("/")};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && !out.contains(volume.rootPath()))
            out << volume.rootPath();
    }
    return out;
}

QStringList folders(const QString& folder)
{
    const QDir dir(folder);
    QStringList out = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    if (!dir.isRoot())
        out.prepend(QStringLiteral(".."));
    return out;
}

QStringList files(const QString& folder, const QString& pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QString join(const QString& folder, const QString& name)
{
    QString path = folder + QLatin1Char('/') + name;
    while (path.contains(QStringLiteral("//")))
        path.replace(QStringLiteral("//"), QStringLiteral("/"));
    return path;
}

QString resolve(const QString& folder, const QString& typed)
{
    // The typed text stays as typed; only the folder goes in front.
    if (typed.isEmpty() || QDir::isAbsolutePath(typed))
        return typed;
    return QDir(folder).filePath(typed);
}

QString enter(const QString& folder, const QString& entry)
{
    return QDir::cleanPath(join(folder, entry));
}

}  // namespace FileChooserPaths
