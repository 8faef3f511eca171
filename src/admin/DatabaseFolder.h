#pragma once
#include <QString>

// Checks a folder typed as the database location before it is stored, so that a typing mistake cannot
// leave every later start without its database.
namespace DatabaseFolder {
// The refusal to show, empty when the folder can hold the database: it exists, can be written, and any
// database file in it is a Chronivo database.
QString refusal(const QString& directory);
}  // namespace DatabaseFolder
