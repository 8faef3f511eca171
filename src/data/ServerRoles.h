#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class Database;

// The logins of a prepared server, named after its database: "<db>_owner" owns the tables and functions
// and cannot log in; "<db>_station" (the station login) reads the few columns a station shows and punches,
// checks a password and writes an audit event only through the owner's functions; "<db>_admins" holds the
// administrators' rights, which each administrator uses under a login of their own, "<db>_admin_<ID>"
// (usertable ID), whose password is their administrator password.
namespace ServerRoles {
struct Prepared {
    QString stationLogin;
    QString stationPassword;  // empty when the station login kept the password it had
    QStringList changes;      // what changed that was there before, in words
};

// Prepares the database `db` is open on as its owner or a superuser (opened only to read, so that the
// open created nothing): the roles, the tables (converted when they are there), their functions and
// rights, and the station login, with a new password when it is new or `newStationPassword`. `asOwner`
// runs last with the owner's rights (the first administrator's login is made there). The login that
// prepares keeps no owner rights. Nullopt on failure (db.lastError()).
std::optional<Prepared> prepare(Database& db, bool newStationPassword,
                                const std::function<bool(Database&)>& asOwner = {});

// The server login of the administrator with this usertable ID.
QString adminLogin(const QString& database, const QVariant& id);
// After the administrator's row was saved or deleted: creates or changes their login with this password,
// or drops it when the row is no enabled administrator any more. Only on a prepared server, by an
// administrator; an empty password leaves a login as it is.
bool updateAdminLogin(Database& db, const QVariant& id, const QString& password);
// The same on any server that has the owner's functions (while it is being prepared).
bool setAdminLogin(Database& db, const QVariant& id, const QString& password);
}  // namespace ServerRoles
