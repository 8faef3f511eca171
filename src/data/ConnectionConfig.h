#pragma once
#include <QString>

class SettingsStore;

enum class Engine { Sqlite, Postgres };

// How the connection to the server is secured: "prefer" uses TLS when the server offers it, "require" insists
// on it, "verify-full" also checks the server's certificate against a CA certificate file and its name.
enum class TlsMode { Prefer, Require, VerifyFull };

struct ServerSettings {
    QString user;
    QString password;
    QString database;
    QString address;  // host name or IP address, optionally followed by ":port"
    TlsMode tls = TlsMode::Prefer;
    QString caFile;  // the CA certificate file that "verify-full" trusts
    // A TLS mode in the settings that is none of the above (a typo, "verify-ca"): the connection is refused
    // rather than made less secure than whoever wrote it meant.
    QString unknownTlsMode;

    bool operator==(const ServerSettings&) const = default;

    QString host() const;
    int port() const;  // 5432 when none is given
    // The driver's connection options for the TLS mode; empty when `why` says why they cannot be used.
    QString tlsOptions(QString* why) const;

    static QString tlsModeText(TlsMode mode);  // "prefer", "require", "verify-full"
    static TlsMode tlsModeFromText(const QString& text);  // "prefer" for anything else
    static bool isTlsModeText(const QString& text);       // one of the names above, in any letter case
    // The mode the settings keep ("Data"/"TlsMode", read as tlsModeFromText). None kept: "prefer" for server
    // settings an older version saved (it always connected so), "require" for a station without any.
    static TlsMode storedTlsMode(const SettingsStore& settings);
};

// What the shared connection is opened on: the embedded file in a directory, or a PostgreSQL server.
struct ConnectionConfig {
    Engine engine = Engine::Sqlite;
    QString databaseDirectory;
    ServerSettings server;

    bool operator==(const ConnectionConfig&) const = default;

    static ConnectionConfig embedded(const QString& directory);
    // The server settings ("Data"/"L1", "L3", "L4", "TlsMode", "TlsCaFile") and "Main"/"checkbox20"; the
    // password is not among them (SavedServerPassword).
    static ConnectionConfig fromSettings(const SettingsStore& settings, const QString& databaseDirectory);
    // Takes the server login of an earlier configuration of this run (possibly typed by the user) when both
    // name the same server and database.
    void keepLoginOf(const ConnectionConfig& earlier);
};
