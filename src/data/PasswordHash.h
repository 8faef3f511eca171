#pragma once
#include <QString>

// Employee passwords are stored as argon2id hash strings and checked here, never compared in SQL.
namespace PasswordHash {
QString hash(const QString& password);
bool verify(const QString& storedHash, const QString& password);
// True for a stored value that is a hash string of ours.
bool isHash(const QString& stored);
}  // namespace PasswordHash
