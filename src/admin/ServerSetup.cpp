#include "admin/ServerSetup.h"

#include "data/ConnectionConfig.h"
#include "data/Database.h"
#include "data/Schema.h"

QString ServerSetup::createTables(const ServerSettings& server)
{
    Database setup(QStringLiteral("chronivo-server-setup"));
    ConnectionConfig config;
    config.engine = Engine::Postgres;
    config.server = server;
    // A prepared server's tables are its owner's: a station's or an administrator's login only joins.
    if (setup.open(config) == OpenStatus::Ok && (setup.preparedServer() || Schema::create(setup)))
        return QString();
    const QString error = setup.lastError();
    // A failure is never told as success, also when the driver gave no text.
    return error.isEmpty() ? QStringLiteral("The tables could not be created on the server %1.").arg(server.address)
                           : error;
}
