#pragma once
#include <QString>
#include <QVariant>

class Database;

// Administrator logins and the first administrator. Passwords are argon2id hashes checked here, and the
// user name is a bound value: a name holding a quote is simply not found.
class AdminAccounts {
public:
    enum class Login { Accepted, Refused, Failed };

    struct NewAdmin {
        QString userId;
        QString password;
        QString confirmation;
        QString firstName;
        QString lastName;
    };

    explicit AdminAccounts(Database& db) : m_db(db) {}

    static QString administratorLevel() { return QStringLiteral("5-Administrator User"); }

    // Accepted when an enabled administrator of that identifier has that password (any of several
    // administrators sharing one identifier), with the ID as stored in storedId and the row's ID in rowId.
    // Failed when the database could not be read.
    Login login(const QString& userId, const QString& password, QString* storedId = nullptr,
                QVariant* rowId = nullptr);

    // The refusal for the set-up boxes as typed, empty when they are complete.
    static QString validate(const NewAdmin& admin);
    // Inserts the administrator with a hashed password; false when the insert failed.
    bool create(const NewAdmin& admin);

private:
    Database& m_db;
};
