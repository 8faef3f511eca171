/*
 * Wraps the start-up open and the administrator count with one retry each: a refused login asks
 * once for another, and a table missing on a server makes the schema before counting again.
 */
#include "data/DatabaseStartup.h"

#include "data/Schema.h"

namespace DatabaseStartup {

OpenStatus open(Database& db, ConnectionConfig& config, ServerLoginAsker* asker, FileCreation creation)
{
    OpenStatus status = db.open(config, creation);
    // Any other result, or a refused login with nobody to ask, is returned unchanged.
    if (status != OpenStatus::AuthenticationFailed || !asker)
        return status;
    const auto login = asker->ask(config.server.user);
    if (!login)
        return status;
    config.server.user = login->user;
    config.server.password = login->password;
    return db.open(config);
}

AdminCount countAdministrators(Database& db)
{
    const QString sql = QStringLiteral("SELECT count(*) FROM usertable WHERE AdminLevel = ?");
    const QVariantList values{QStringLiteral("5-Administrator User")};
    // At most two passes: a missing table on a server runs Schema::create once before the second,
    // and a table still missing after both gives ServerUnusable.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (const auto count = db.scalar(sql, values))
            return {CountStatus::Ok, count->toInt()};
        if (!db.lastErrorWasMissingTable())
            return {CountStatus::Failed, 0};
        if (attempt == 0 && db.engine() == Engine::Postgres)
            Schema::create(db);
    }
    return {CountStatus::ServerUnusable, 0};
}

}  // namespace DatabaseStartup
