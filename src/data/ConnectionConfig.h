#pragma once
#include <QString>

class SettingsStore;

enum class Engine { Sqlite, Postgres };

struct ServerSettings {
    QString user;
    QString password;
    QString database;
    QString address;  // host name or IP address, optionally followed by ":port"

    bool operator==(const ServerSettings&) const = default;

    QString host() const;
    int port() const;  // 5432 when none is given
};

// What the shared connection is opened on: the embedded file in a directory, or a PostgreSQL server.
struct ConnectionConfig {
    Engine engine = Engine::Sqlite;
    QString databaseDirectory;
    ServerSettings server;

    bool operator==(const ConnectionConfig&) const = default;

    static ConnectionConfig embedded(const QString& directory);
    // The server settings ("Data"/"L1", "L3", "L4", the scrambled "Sys"/"WMemory") and "Main"/"checkbox20".
    static ConnectionConfig fromSettings(const SettingsStore& settings, const QString& databaseDirectory);
    // Takes the server login of an earlier configuration of this run (possibly typed by the user) when both
    // name the same server and database.
    void keepLoginOf(const ConnectionConfig& earlier);
};
