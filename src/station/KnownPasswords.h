#pragma once
#include <QHash>
#include <QString>
#include <optional>

// The password hashes of employees whose password this station has just checked online, so that it can check
// them again while the server is away. Only those: the station login cannot read the hashes as a table. Kept
// in a file of the station's own, mode 0600.
class KnownPasswords {
public:
    explicit KnownPasswords(QString path);
    static QString defaultPath();

    // Keeps the hash that matched for the employee's key; writes only when it changed.
    bool remember(const QString& key, const QString& hash);
    std::optional<QString> hashOf(const QString& key);

private:
    void load();
    QString m_path;
    bool m_loaded = false;
    QHash<QString, QString> m_hashes;
};
