#pragma once
#include "data/Database.h"

#include <QString>
#include <optional>

// Asks for the server's user name and password after the server refused them (the "SQL Authentication"
// window); nullopt when the user cancels.
class ServerLoginAsker {
public:
    struct Login {
        QString user;
        QString password;
    };
    virtual ~ServerLoginAsker() = default;
    virtual std::optional<Login> ask(const QString& currentUser) = 0;
};

// Opening the shared connection at start, with the two recoveries of a server database.
namespace DatabaseStartup {
// Opens; when the server refuses the login, asks for another one and tries once more. The typed login is
// kept in config for the rest of the run.
OpenStatus open(Database& db, ConnectionConfig& config, ServerLoginAsker* asker,
                FileCreation creation = FileCreation::Refuse);

enum class CountStatus { Ok, Failed, ServerUnusable };
struct AdminCount {
    CountStatus status = CountStatus::Failed;
    int count = 0;
};
// Counts administrators; on a server whose tables are missing, runs the creation script and counts
// once more. ServerUnusable when the tables are still missing after that.
AdminCount countAdministrators(Database& db);

inline QString serverUnusableMessage()
{
    return QStringLiteral(
        "It Appears there is a problem with the SQL DB so it will be disabled and the program will need to be "
        "restarted");
}
}  // namespace DatabaseStartup
