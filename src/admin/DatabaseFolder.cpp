#include "admin/DatabaseFolder.h"

#include "data/DatabaseLocation.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {
// Opens the file read-only on a connection of its own and looks for the employee table.
bool isChronivoDatabase(const QString& path)
{
    const QString name = QStringLiteral("chronivo-folder-check");
    bool found = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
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
    if (directory.trimmed().isEmpty() || !folder.isDir())
        return QStringLiteral("The folder \"%1\" does not exist. Nothing was changed.").arg(directory);
    if (!folder.isWritable())
        return QStringLiteral("The folder \"%1\" cannot be written. Nothing was changed.").arg(directory);
    const QString file = DatabaseLocation::databaseFile(directory);
    if (QFileInfo::exists(file) && !isChronivoDatabase(file))
        return QStringLiteral("The file \"%1\" is not a Chronivo database. Nothing was changed.").arg(file);
    return {};
}

}  // namespace DatabaseFolder
