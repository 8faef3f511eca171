/*
 * True only for an existing regular file; an empty path is rejected first.
 */
#include "station/FileExists.h"

#include <QFileInfo>

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}
