#pragma once
#include "admin/AdminAccounts.h"
#include "data/ConnectionConfig.h"

#include <QString>

// "Prepare Server": the owner's (or a superuser's) login, typed once and never stored, makes the server's
// logins and converts its tables (ServerRoles); the administrator typed beside it gets a login of their own,
// made as the first administrator when the database has none.
namespace ServerPreparation {
struct Result {
    bool ok = false;
    QString message;  // what was done, or why not
    QString stationLogin;
    QString stationPassword;  // empty when the station login kept its password
};

Result run(const ServerSettings& ownerLogin, const AdminAccounts::NewAdmin& admin, bool newStationPassword);
}  // namespace ServerPreparation
