#pragma once
#include <QString>

class Keyring;
class SettingsStore;

// The server password a station keeps so that it starts without asking: in the desktop's keyring where one
// answers, else in a file of its own in the data folder that only the station's user may read (0600), as
// PostgreSQL's own clients keep theirs. The scrambled setting of older versions ("Sys"/"WMemory") is only
// read, to move it.
class SavedServerPassword {
public:
    SavedServerPassword(SettingsStore& settings, QString directory, Keyring& keyring);

    // The saved password; empty when none is saved.
    QString read();
    // Keeps the password, in the keyring (the file's copy then goes) or else in the file. False when
    // neither took it.
    bool save(const QString& password);
    // Removes the password wherever it is kept.
    void forget();

    static QString fileName() { return QStringLiteral("server-password"); }
    static QString keyringKey() { return QStringLiteral("database server password"); }

private:
    QString filePath() const;
    bool writeFile(const QString& password);

    SettingsStore& m_settings;
    QString m_directory;
    Keyring& m_keyring;
};
