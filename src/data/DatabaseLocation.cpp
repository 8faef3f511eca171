/*
 * Keeps the database directory in a small text file in the application directory, on a line
 * starting "dblocation:" in any letter case. resolve makes sure the file exists, then takes the
 * directory from it, else from the Main/DB setting, else uses the application directory itself.
 * Every write first goes through PrivateFiles::prepare, then a QSaveFile, so the file is replaced
 * whole only on commit.
 */
#include "data/DatabaseLocation.h"

#include "core/PrivateFiles.h"
#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {
QString locationPath(const QString& applicationDirectory)
{
    return QDir(applicationDirectory).filePath(DatabaseLocation::locationFileName());
}

bool writeLocationFile(const QString& applicationDirectory, const QByteArray& line)
{
    if (!PrivateFiles::prepare(locationPath(applicationDirectory)))
        return false;
    QSaveFile file(locationPath(applicationDirectory));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Lines end in CRLF; parseLocationText strips the CR again.
    file.write(line + "\r\n");
    return file.commit();
}
}  // namespace

namespace DatabaseLocation {

QString parseLocationText(const QString& text)
{
    const QString prefix = QStringLiteral("dblocation:");
    QString directory;
    // Each matching line overwrites the result, so the last one wins; a bare "dblocation:" yields
    // an empty directory.
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.size() >= prefix.size() && line.left(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0)
            directory = line.mid(prefix.size()).toString();
    }
    return directory;
}

bool ensureLocationFile(const QString& applicationDirectory)
{
    if (QFile::exists(locationPath(applicationDirectory)))
        return true;
    // An empty entry names no directory, so resolve falls through to the setting or the
    // application directory.
    return writeLocationFile(applicationDirectory, "dblocation:");
}

bool resetLocationFile(const QString& applicationDirectory)
{
    QFile::remove(locationPath(applicationDirectory));
    // The different casing still parses, since the prefix is compared case-insensitively.
    return writeLocationFile(applicationDirectory, "DBLocation:");
}

bool replaceLocationLine(const QString& applicationDirectory, const QString& directory)
{
    QFile file(locationPath(applicationDirectory));
    if (!file.open(QIODevice::ReadOnly))
        return true;  // no file: nothing names a directory
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    // A file that names no directory is left as it is rather than given one.
    if (parseLocationText(text).isEmpty())
        return true;
    const QString prefix = QStringLiteral("dblocation:");
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        const bool cr = line.endsWith(QLatin1Char('\r'));
        // Every matching line is replaced, keeping its own prefix casing and trailing CR; all
        // other lines stay unchanged.
        if (line.left(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0)
            line = line.left(prefix.size()) + directory + (cr ? QStringLiteral("\r") : QString());
    }
    QSaveFile out(locationPath(applicationDirectory));
    if (!PrivateFiles::prepare(locationPath(applicationDirectory)) || !out.open(QIODevice::WriteOnly))
        return false;
    out.write(lines.join(QLatin1Char('\n')).toUtf8());
    return out.commit();
}

QString resolve(const QString& applicationDirectory, const SettingsStore& settings)
{
    // Its result is ignored: if the file cannot be written, the fallbacks below still give a
    // directory.
    ensureLocationFile(applicationDirectory);
    QString directory;
    QFile file(locationPath(applicationDirectory));
    if (file.open(QIODevice::ReadOnly))
        directory = parseLocationText(QString::fromUtf8(file.readAll()));
    if (directory.isEmpty())
        directory = settings.read(QStringLiteral("Main"), QStringLiteral("DB"));
    if (directory.isEmpty())
        directory = applicationDirectory;
    return directory;
}

QString databaseFile(const QString& directory)
{
    return QDir(directory).filePath(databaseFileName());
}

}  // namespace DatabaseLocation
