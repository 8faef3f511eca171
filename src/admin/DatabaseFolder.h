#pragma once
#include <QString>

// Checks a folder typed as the database location before it is stored, so that a typing mistake cannot
// leave every later start without its database.
namespace DatabaseFolder {
// The refusal to show, empty when the folder can hold the database: it exists, can be written, and any
// database file in it is a Chronivo database.
QString refusal(const QString& directory);
// The kind of network file system the folder lies on ("NFS", "SMB/CIFS"), empty for a local one; of a
// file system type as statfs() gives it.
QString networkFileSystem(const QString& directory);
QString networkFileSystemOfType(unsigned long type);
// The advice for a database file in such a folder; empty for a local folder.
QString networkAdvice(const QString& directory);
}  // namespace DatabaseFolder
