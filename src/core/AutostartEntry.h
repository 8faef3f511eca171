#pragma once
#include <QString>

// The user's XDG autostart entry for Chronivo ($XDG_CONFIG_HOME/autostart/chronivo.desktop), which the
// desktop session starts at login.
class AutostartEntry {
public:
    // The entry in the user's configuration directory.
    AutostartEntry();
    explicit AutostartEntry(QString filePath);

    // Writes the entry to start `program`; false (see lastError) when it could not be written.
    bool write(const QString& program);
    // Removes the entry; true when none is left.
    bool remove();
    bool exists() const;

    const QString& filePath() const { return m_path; }
    QString lastError() const { return m_lastError; }

    // The Exec value that starts `program` with no arguments, quoted and escaped for a desktop entry.
    static QString execValue(const QString& program);
    // The TryExec value naming `program`, escaped as a desktop-entry string.
    static QString tryExecValue(const QString& program);

private:
    QString m_path;
    QString m_lastError;
};
