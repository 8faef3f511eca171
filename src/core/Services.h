#pragma once
#include <QString>

struct AdminSession;
class Clock;
class Database;
class Help;
class Keyring;
class Launcher;
class Options;
class ProgramEnd;
class Prompter;
class SettingsStore;
struct ConnectionConfig;

// The program-wide objects every window and procedure works with; one of each per run.
struct Services {
    SettingsStore& settings;
    Options& options;
    Database& db;
    ConnectionConfig& connection;  // what the shared connection opens on (may hold a typed server login)
    Clock& clock;
    Prompter& prompter;
    Launcher& launcher;
    Keyring& keyring;  // where a saved server password is kept
    Help& help;  // the user manual in a window of our own
    ProgramEnd& programEnd;
    AdminSession& session;
    QString applicationDirectory;
};
