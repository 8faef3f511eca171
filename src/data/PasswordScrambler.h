#pragma once
#include <QString>
#include <optional>

class QRandomGenerator;

// The stored form of the server password: upper-case letters only, never the password in clear.
// The password is padded with 1 to 10 spaces on each side, each character becomes a number from its
// code and position, the numbers are joined with "-", and every symbol is written as one of two letters.
namespace PasswordScrambler {
QString scramble(const QString& password, QRandomGenerator& random);
QString scramble(const QString& password);
// The password back, trimmed of its padding; nullopt when the text is not a scrambled form.
std::optional<QString> unscramble(const QString& stored);
}  // namespace PasswordScrambler
