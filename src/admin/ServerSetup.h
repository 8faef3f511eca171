#pragma once
#include <QString>

struct ServerSettings;

// The creation script run from "SQL DB Settings", on a connection of its own to the server typed there,
// so that the shared connection is left as it is.
namespace ServerSetup {
// Creates every missing table and option row (a prepared server's login only connects); the error text,
// empty when the tables are there.
QString createTables(const ServerSettings& server);
}  // namespace ServerSetup
