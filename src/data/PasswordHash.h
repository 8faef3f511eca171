#pragma once
#include <QString>
#include <optional>

// Employee passwords are stored as argon2id hash strings and checked here, never compared in SQL.
namespace PasswordHash {
// nullopt when hashing fails (libsodium cannot get its memory).
std::optional<QString> hash(const QString& password);
bool verify(const QString& storedHash, const QString& password);
// True for a stored value that is a hash string of ours.
bool isHash(const QString& stored);
}  // namespace PasswordHash
