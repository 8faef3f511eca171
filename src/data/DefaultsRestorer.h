#pragma once
#include <QString>

class Database;
class Prompter;
class SettingsStore;

// Puts the station back to its default settings: every setting deleted, the location file emptied,
// every shared option row switched off. Each step runs even when an earlier one fails.
class DefaultsRestorer {
public:
    DefaultsRestorer(SettingsStore& settings, QString applicationDirectory, Database* db = nullptr);
    void setDatabase(Database* db) { m_db = db; }

    // Asks "Do you want to restore the Default Settings?"; restores on Yes. True when restored (the
    // program must then end).
    bool offer(Prompter& prompter);
    void restore();

private:
    SettingsStore& m_settings;
    QString m_applicationDirectory;
    Database* m_db;
};
