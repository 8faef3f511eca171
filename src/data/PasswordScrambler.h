#pragma once
#include <QString>
#include <optional>

class QRandomGenerator;

// The form older versions stored the server password in, read only to move it (SavedServerPassword):
// upper-case letters only.
// The password is padded with 1 to 10 spaces on each side, each character becomes a number from its
// code and position, the numbers are joined with "-", and every symbol is written as one of two letters.
namespace PasswordScrambler {
// The old form of a password, as an older version wrote it (the tests of the move make it so).
QString scramble(const QString& password, QRandomGenerator& random);
QString scramble(const QString& password);
// The password back, trimmed of its padding; nullopt when the text is not a scrambled form.
std::optional<QString> unscramble(const QString& stored);
}  // namespace PasswordScrambler
