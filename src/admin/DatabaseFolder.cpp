/*
 * Checks a folder chosen for the embedded database before it is accepted. refusal() tests that the
 * folder exists and can be written, and that it holds either no database file or one whose schema
 * has the employee table; it opens that file read-only on a throwaway SQLite connection.
 * networkAdvice() asks statfs() for the folder's file system type, and networkFileSystemOfType()
 * turns the NFS and SMB/CIFS magic numbers into a warning.
 */
#include "admin/DatabaseFolder.h"

#include "data/DatabaseLocation.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <sys/vfs.h>

namespace {
// Opens the file read-only on a connection of its own and looks for the employee table.
bool isChronivoDatabase(const QString& path)
{
    const QString name = QStringLiteral("chronivo-folder-check");
    bool found = false;
    {
        // The enclosing block destroys db before removeDatabase runs, since Qt expects no
        // QSqlDatabase object to remain for a connection it removes.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // A file that cannot be opened, or whose query fails, leaves found false and so counts as
        // no Chronivo database.
        if (db.open()) {
            QSqlQuery q(db);
            found = q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                          "lower(name) = 'usertable'"))
                    && q.next() && q.value(0).toInt() == 1;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return found;
}
}  // namespace

namespace DatabaseFolder {

QString refusal(const QString& directory)
{
    const QFileInfo folder(directory);
    // The checks run in order and the first failure wins; a blank or whitespace-only entry such as
    // "  " reports a missing folder.
    if (directory.trimmed().isEmpty() || !folder.isDir())
        return QStringLiteral("The folder \"%1\" does not exist. Nothing was changed.").arg(directory);
    if (!folder.isWritable())
        return QStringLiteral("The folder \"%1\" cannot be written. Nothing was changed.").arg(directory);
    const QString file = DatabaseLocation::databaseFile(directory);
    // A folder without the database file passes.
    if (QFileInfo::exists(file) && !isChronivoDatabase(file))
        return QStringLiteral("The file \"%1\" is not a Chronivo database. Nothing was changed.").arg(file);
    return {};
}

QString networkFileSystemOfType(unsigned long type)
{
    switch (type) {
    case 0x6969UL: return QStringLiteral("NFS");  // NFS_SUPER_MAGIC
    case 0x517BUL:                                 // SMB_SUPER_MAGIC
    case 0xFF534D42UL:                             // CIFS_MAGIC_NUMBER
    case 0xFE534D42UL:                             // SMB2_MAGIC_NUMBER
        return QStringLiteral("SMB/CIFS");
    default: return {};
    }
}

QString networkFileSystem(const QString& directory)
{
    struct statfs info {};
    // A failing statfs() returns empty, so the folder is treated as local and no advice follows.
    if (::statfs(QFile::encodeName(directory).constData(), &info) != 0)
        return {};
    return networkFileSystemOfType(static_cast<unsigned long>(info.f_type));
}

QString networkAdvice(const QString& directory)
{
    const QString kind = networkFileSystem(directory);
    if (kind.isEmpty())
        return {};
    return QStringLiteral("The database folder %1 is on a network file system (%2). File locks between computers "
                          "may not hold there, so several computers sharing one database file can lose or double "
                          "punches: for several computers, use a PostgreSQL server (Use a Database Server).")
        .arg(directory, kind);
}

}  // namespace DatabaseFolder
