/*
 * Prepares a PostgreSQL server with the owner's login, on a connection of its own named for this
 * job. ServerRoles::prepare does the role and table work and calls back asOwner, which finds or
 * creates the administrator's row and gives that administrator a login of their own. The row found
 * there also names that login in the closing message. Any failure becomes a Result with ok false
 * and the connection's last error in its message.
 */
#include "admin/ServerPreparation.h"

#include "data/Database.h"
#include "data/DatabaseStartup.h"
#include "data/ServerRoles.h"

namespace {
// The administrator's row: theirs when their password is right, a new first administrator when the
// database has none. Its ID, or nullopt (db.lastError() says why).
std::optional<QVariant> administrator(Database& db, const AdminAccounts::NewAdmin& admin)
{
    AdminAccounts accounts(db);
    QVariant rowId;
    // Accepted ends the search with the row found, and Failed stops it. Any other outcome falls
    // through to counting the administrators.
    const auto login = accounts.login(admin.userId, admin.password, nullptr, &rowId);
    if (login == AdminAccounts::Login::Accepted)
        return rowId;
    if (login == AdminAccounts::Login::Failed)
        return std::nullopt;
    const auto count = DatabaseStartup::countAdministrators(db);
    if (count.status != DatabaseStartup::CountStatus::Ok)
        return std::nullopt;
    // When administrators already exist, credentials that match none of them are refused rather
    // than made into a new administrator.
    if (count.count > 0) {
        db.fail(QStringLiteral("The Administrator User ID and password are not those of an administrator of this "
                               "database."));
        return std::nullopt;
    }
    if (const QString refusal = AdminAccounts::validate(admin); !refusal.isEmpty()) {
        db.fail(QStringLiteral("The database has no administrator yet, so one is made: ") + refusal);
        return std::nullopt;
    }
    // After the row is created, logging in again is what fetches the new row's ID.
    if (!accounts.create(admin)
        || accounts.login(admin.userId, admin.password, nullptr, &rowId) != AdminAccounts::Login::Accepted)
        return std::nullopt;
    return rowId;
}
}  // namespace

namespace ServerPreparation {

Result run(const ServerSettings& ownerLogin, const AdminAccounts::NewAdmin& admin, bool newStationPassword)
{
    Result result;
    Database setup(QStringLiteral("chronivo-prepare"));
    // Opened only to read: the tables are made by the owner role, not by the login typed here.
    setup.setOnlyReads(true);
    ConnectionConfig config;
    config.engine = Engine::Postgres;
    config.server = ownerLogin;
    QVariant adminRow;
    const auto asOwner = [&admin, &adminRow](Database& db) {
        const auto rowId = administrator(db, admin);
        // adminRow is set on failure too, to an empty QVariant. The callback reports false unless
        // both the row and the admin login were obtained.
        adminRow = rowId.value_or(QVariant());
        return rowId && ServerRoles::setAdminLogin(db, *rowId, admin.password);
    };
    // When open fails, prepare is never called and setup.lastError() holds the reason.
    const auto prepared = setup.open(config) == OpenStatus::Ok
                              ? ServerRoles::prepare(setup, newStationPassword, asOwner)
                              : std::nullopt;
    if (!prepared) {
        const QString why = setup.lastError();
        result.message = QStringLiteral("The server was not prepared: %1")
                             .arg(why.isEmpty() ? QStringLiteral("the server gave no reason.") : why);
        return result;
    }
    result.ok = true;
    result.stationLogin = prepared->stationLogin;
    result.stationPassword = prepared->stationPassword;
    QStringList lines{QStringLiteral("The server is prepared. Stations log in as %1, which punches but cannot read "
                                     "or change the records itself. %2 works under a login of their own, %3; every "
                                     "other administrator gets theirs when their password is set in the employee "
                                     "editor.")
                          .arg(prepared->stationLogin, admin.userId,
                               ServerRoles::adminLogin(ownerLogin.database, adminRow))};
    lines << prepared->changes;
    // A non-empty station password is a new one and is shown only here. An empty one means the
    // station login kept its old password.
    if (!prepared->stationPassword.isEmpty())
        lines << QStringLiteral("This computer now keeps the station login. Other stations join with it in SQL DB "
                                "Settings, user name %1 and this password, which is not shown again: %2")
                     .arg(prepared->stationLogin, prepared->stationPassword);
    else
        lines << QStringLiteral("The station login keeps its password; this computer joins with it in SQL DB "
                                "Settings like any other station.");
    result.message = lines.join(QStringLiteral("\n\n"));
    return result;
}

}  // namespace ServerPreparation
