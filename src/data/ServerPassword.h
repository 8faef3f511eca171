#pragma once
#include <QString>

class Database;

// Passwords of server logins that Chronivo sets itself.
namespace ServerPassword {
// The SCRAM-SHA-256 verifier the server keeps for `password`, made here by the server's own client library,
// so that the password itself never reaches the server (nor its statement log). Empty when the connection
// cannot make one.
QString verifier(const Database& db, const QString& password);
// Whether a text is such a verifier and nothing else, so that it may stand in a statement.
bool isVerifier(const QString& text);
// A new random password for a login that nobody types every day (the station login).
QString generate();
}  // namespace ServerPassword
