/*
 * Checks administrator logins against usertable and creates the first administrator. login finds
 * enabled administrator rows by the key of the typed ID and checks each row's stored password.
 * validate turns the set-up boxes into one refusal text, empty when all is well, and create
 * inserts the row with a hashed password and that same key, so the new administrator can then log
 * in.
 */
#include "admin/AdminAccounts.h"

#include "data/Database.h"
#include "data/PasswordHash.h"
#include "data/Schema.h"
#include "data/StoredPassword.h"
#include "data/UserIds.h"

#include <QSqlRecord>

AdminAccounts::Login AdminAccounts::login(const QString& userId, const QString& password, QString* storedId,
                                          QVariant* rowId)
{
    // Rows are matched on UserIds::key of the typed ID, not on the ID as typed. Disabled = 0 and
    // the level string keep disabled employees and non-administrators out.
    const auto rows = m_db.rows(
        QStringLiteral("SELECT ID, UserIDLogin FROM usertable WHERE UserKey = ? AND Disabled = 0 AND AdminLevel = ?"),
        {UserIds::key(userId), administratorLevel()});
    // No result at all means the read failed, reported as Failed rather than Refused so a broken
    // database is not taken for a wrong password.
    if (!rows)
        return Login::Failed;
    // An unknown ID costs one hash check like a known one, so that the time does not tell which exist.
    if (rows->isEmpty()) {
        // Static, so the dummy hash is made once, on the first unknown ID, and reused by every
        // later one.
        static const std::optional<QString> unknown = PasswordHash::hash(QStringLiteral("no such administrator"));
        if (unknown)
            PasswordHash::verify(*unknown, password);
        return Login::Refused;
    }
    // Several rows can share one key: the first whose password matches is accepted. A failed read
    // on any row ends the login as Failed, even if a later row would have matched.
    for (const QSqlRecord& r : *rows) {
        const auto matches = storedPasswordMatches(m_db, QStringLiteral("ID = ?"),
                                                   {r.value(0)}, password);
        if (!matches)
            return Login::Failed;
        if (*matches) {
            // The out-parameters are optional and written only on Accepted.
            if (storedId)
                *storedId = r.value(1).toString();
            if (rowId)
                *rowId = r.value(0);
            return Login::Accepted;
        }
    }
    return Login::Refused;
}

QString AdminAccounts::validate(const NewAdmin& admin)
{
    // Blanks alone are no ID or name; longer texts than the columns hold are refused, not cut.
    const auto tooLong = [](const QString& text, const char* column) {
        return text.size() > Schema::columnLength("usertable", column);
    };
    // Lengths are checked first, so an over-long ID of blanks gets the length message. The message
    // quotes the UserIDLogin limit for all three fields.
    if (tooLong(admin.userId, "UserIDLogin") || tooLong(admin.firstName, "FirstName")
        || tooLong(admin.lastName, "LastName"))
        return QStringLiteral("The Admin User ID, First Name and Last Name can be at most %1 characters long.")
            .arg(Schema::columnLength("usertable", "UserIDLogin"));
    if (admin.userId.trimmed().isEmpty())
        return QStringLiteral("Enter an Admin User ID and try again.");
    if (admin.password.isEmpty())
        return QStringLiteral("Enter a password and try again.");
    if (admin.password != admin.confirmation)
        return QStringLiteral("The two passwords do not match. Type the same password in both boxes and try "
                              "again.");
    if (admin.firstName.trimmed().isEmpty())
        return QStringLiteral("Enter a First Name and try again.");
    if (admin.lastName.trimmed().isEmpty())
        return QStringLiteral("Enter a Last Name and try again.");
    // The password's own rules are checked only once every box is filled; an empty result from it
    // means the new administrator is acceptable.
    return adminPasswordRefusal(admin.password);
}

bool AdminAccounts::create(const NewAdmin& admin)
{
    // Hashing can fail for lack of memory. m_db.fail records the reason and returns false, so the
    // caller sees it like a failed insert.
    const auto hashed = PasswordHash::hash(admin.password);
    if (!hashed)
        return m_db.fail(QStringLiteral("The password could not be stored: there is not enough memory to hash it."));
    return m_db.run(QStringLiteral("INSERT INTO usertable (AdminLevel, UserIDLogin, UserKey, Disabled, Passwordf, "
                                   "FirstName, LastName) VALUES (?, ?, ?, 0, ?, ?, ?)"),
                    {administratorLevel(), admin.userId, UserIds::key(admin.userId), *hashed, admin.firstName,
                     admin.lastName});
}
