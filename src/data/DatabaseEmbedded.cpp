// Opening the embedded database file: where it is, creating it only when allowed, and waiting for another
// station's lock the way a station should.
#include "data/Database.h"

#include "data/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <algorithm>
#include <sqlite3.h>

namespace {
constexpr int kBusyTimeoutMs = Database::kBusyTimeoutMs;
constexpr int kBusyPollMostMs = 10;

// SQLite's own wait for a locked file sleeps longer the longer it waits, up to 100 ms a try: a station
// that has waited a while then loses the lock to every newcomer and can time out while others punch.
// Here the tries come 1, 2, 4 and 8 ms apart and then every 10 ms, up to the same time limit.
int waitForLock(void*, int tries)
{
    const int waited = tries < 4 ? (1 << tries) - 1 : 15 + (tries - 4) * kBusyPollMostMs;
    if (waited >= kBusyTimeoutMs)
        return 0;
    sqlite3_sleep(std::min(1 << std::min(tries, 4), kBusyPollMostMs));
    return 1;
}
}  // namespace

QString Database::missingFileMessage(const QString& path)
{
    return QStringLiteral("The database file %1 was not found.").arg(path);
}

bool Database::embeddedFileMissing() const
{
    return m_config.engine == Engine::Sqlite && !QFileInfo::exists(databaseFilePath());
}

bool Database::createFile(const QString& path)
{
    // A new file is readable and writable by its owner and group only. NewOnly: a file another station
    // has just created is used as it is, never truncated.
    const QFileDevice::Permissions permissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, permissions)) {
        if (file.setPermissions(permissions))
            return true;
        return fail(QStringLiteral("The database file \"%1\" cannot be created: %2").arg(path, file.errorString()));
    }
    if (QFileInfo::exists(path))
        return true;
    return fail(QStringLiteral("The database file \"%1\" cannot be created: %2").arg(path, file.errorString()));
}

OpenStatus Database::openEmbedded(FileCreation creation)
{
    const QString directory = m_config.databaseDirectory;
    const QFileInfo dirInfo(directory);
    if (directory.isEmpty() || !dirInfo.isDir()) {
        fail(QStringLiteral("The database directory \"%1\" does not exist.").arg(directory));
        return OpenStatus::Failed;
    }
    const QString path = databaseFilePath();
    if (!QFileInfo::exists(path)) {
        if (creation == FileCreation::Refuse) {
            fail(missingFileMessage(path));
            return OpenStatus::Failed;
        }
        if (!dirInfo.isWritable()) {
            fail(QStringLiteral("The database file cannot be created: the directory \"%1\" cannot be written.")
                     .arg(directory));
            return OpenStatus::Failed;
        }
        if (!createFile(path))
            return OpenStatus::Failed;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    // mode=rw: SQLite would otherwise create an empty file if this one vanished since the check above.
    db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
                       + QStringLiteral("?mode=rw"));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_URI").arg(kBusyTimeoutMs));
    if (!db.open()) {
        fail(QFileInfo::exists(path)
                 ? QStringLiteral("The database file \"%1\" cannot be opened: %2").arg(path, db.lastError().text())
                 : missingFileMessage(path));
        return OpenStatus::Failed;
    }
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") == 0)
        sqlite3_busy_handler(*static_cast<sqlite3* const*>(handle.constData()), waitForLock, nullptr);
    m_opened = true;
    if (!applyActor()) {
        fail(QStringLiteral("The database file \"%1\" cannot be used: the program's functions could not be added to "
                            "its connection.")
                 .arg(path));
        return OpenStatus::Failed;
    }
    // A shared folder needs the rollback journal; every commit reaches the disk.
    if (!direct(QStringLiteral("PRAGMA journal_mode=DELETE")) || !direct(QStringLiteral("PRAGMA synchronous=FULL"))
        || Schema::ensure(*this) != Schema::Ensured::Ok) {
        fail(QStringLiteral("The database file \"%1\" cannot be used: %2").arg(path, m_lastError));
        return OpenStatus::Failed;
    }
    return OpenStatus::Ok;
}
