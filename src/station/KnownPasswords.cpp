/*
 * Keeps a key-to-hash map read lazily from a tab-separated text file. Each changed hash rewrites
 * the whole file. load reads the file at most once per object, and an unreadable file leaves the
 * map empty. remember and hashOf both load before use.
 */
#include "station/KnownPasswords.h"

#include "core/AppPaths.h"
#include "core/PrivateFiles.h"

#include <QFile>
#include <QSaveFile>

KnownPasswords::KnownPasswords(QString path) : m_path(std::move(path)) {}

QString KnownPasswords::defaultPath()
{
    return AppPaths::knownPasswordsFile(AppPaths::applicationDirectory());
}

void KnownPasswords::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // A line: the employee's key, a tab, the hash (argon2id strings hold no tab).
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // Lines with no tab or an empty key are skipped; a later line with the same key replaces
        // an earlier one.
        if (tab > 0)
            m_hashes.insert(line.left(tab), line.mid(tab + 1));
    }
}

bool KnownPasswords::remember(const QString& key, const QString& hash)
{
    load();
    // Empty hashes, keys that would break the line format, and unchanged hashes return true
    // without writing.
    if (hash.isEmpty() || key.contains(QLatin1Char('\n')) || key.contains(QLatin1Char('\t')) || m_hashes.value(key) == hash)
        return true;
    m_hashes.insert(key, hash);
    if (!PrivateFiles::prepare(m_path))
        return false;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (auto it = m_hashes.cbegin(); it != m_hashes.cend(); ++it)
        file.write((it.key() + QLatin1Char('\t') + it.value() + QLatin1Char('\n')).toUtf8());
    // The file is replaced only if every write succeeded.
    return file.commit();
}

std::optional<QString> KnownPasswords::hashOf(const QString& key)
{
    load();
    const auto it = m_hashes.constFind(key);
    if (it == m_hashes.cend())
        return std::nullopt;
    return *it;
}
