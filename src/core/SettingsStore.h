#pragma once
#include <QString>

// The per-user settings of one station: sections of keys holding text, under the application "Chronivo".
// Section and key names are compared without regard to case. Nothing is cached: every read looks at
// the file, so a value another process wrote (the fingerprint scanner's "Scan"/"Data") is seen at once.
class SettingsStore {
public:
    // The store in the user's configuration directory (XDG_CONFIG_HOME).
    SettingsStore();
    explicit SettingsStore(QString filePath);

    QString read(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    // A check box value: "1" is on; anything that is not a number reads as the default.
    int readInt(const QString& section, const QString& key, int defaultValue) const;
    bool contains(const QString& section, const QString& key) const;
    // Writes the file only when the value changes (a rewrite could lose what another process just wrote).
    bool write(const QString& section, const QString& key, const QString& value);
    // Removes every section and key of the application.
    bool deleteAll();

    const QString& filePath() const { return m_path; }
    // Why the last write failed.
    QString lastError() const { return m_lastError; }
    static QString defaultFilePath();

private:
    bool fail(const QString& reason);

    QString m_path;
    QString m_lastError;
};
