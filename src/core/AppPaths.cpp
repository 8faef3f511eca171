#include "core/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace AppPaths {

QString applicationDirectory()
{
    const QString dir =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Chronivo");
    QDir().mkpath(dir);
    return dir;
}

QString programDirectory()
{
    return QCoreApplication::applicationDirPath();
}

QString programPath(const QString& name)
{
    return QDir(programDirectory()).filePath(name);
}

}  // namespace AppPaths
