/*
 * Keeps one station's settings in a single INI file that is parsed again on every call, so nothing
 * is cached between calls. Reads load and parse the whole file and fall back to the caller's
 * default. A write first skips a value that is already stored. It then takes a lock file, loads
 * the file again, sets the one key and replaces the file through QSaveFile. Every failure goes
 * through fail, which records the reason and returns false.
 */
#include "core/SettingsStore.h"

#include "core/IniFile.h"
#include "core/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
IniFile load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};  // missing or unreadable: every key reads its default
    return IniFile::parse(file.readAll());
}
}  // namespace

SettingsStore::SettingsStore() : m_path(defaultFilePath()) {}

SettingsStore::SettingsStore(QString filePath) : m_path(std::move(filePath)) {}

QString SettingsStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Chronivo/Chronivo.ini");
}

QString SettingsStore::read(const QString& section, const QString& key, const QString& defaultValue) const
{
    const IniFile ini = load(m_path);
    const QString* value = ini.find(section, key);
    return value ? *value : defaultValue;
}

int SettingsStore::readInt(const QString& section, const QString& key, int defaultValue) const
{
    bool ok = false;
    // Trimming lets " 1" read as 1; an empty or non-numeric value such as "on" fails toInt and
    // gives the default.
    const int value = read(section, key).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

bool SettingsStore::contains(const QString& section, const QString& key) const
{
    return load(m_path).find(section, key) != nullptr;
}

bool SettingsStore::fail(const QString& reason)
{
    m_lastError = QStringLiteral("The settings file %1 cannot be written: %2").arg(m_path, reason);
    return false;
}

bool SettingsStore::write(const QString& section, const QString& key, const QString& value)
{
    const IniFile current = load(m_path);
    // This check comes before any folder or lock work, so an unchanged value cannot fail even when
    // the folder is unwritable or locked.
    if (const QString* stored = current.find(section, key); stored && *stored == value)
        return true;
    if (!PrivateFiles::makeFolder(QFileInfo(m_path).absolutePath()))
        return fail(QStringLiteral("its folder cannot be created."));
    // Stations of one user may write at once; the lock keeps read-modify-write whole.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    // A lock older than five seconds is treated as stale and taken over; tryLock waits up to five
    // seconds for a live holder.
    lock.setStaleLockTime(5000);
    if (!lock.tryLock(5000))
        return fail(lock.error() == QLockFile::LockFailedError ? QStringLiteral("another program keeps it locked.")
                                                               : QStringLiteral("its folder cannot be written."));
    // Loaded again under the lock, so a key another station wrote after the first load survives
    // this rewrite.
    IniFile ini = load(m_path);
    ini.set(section, key, value);
    if (!PrivateFiles::prepare(m_path))
        return fail(QStringLiteral("it cannot be made private to this user."));
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    file.write(ini.serialize());
    // commit replaces the old file with the finished one in one step, so a reader sees the whole
    // old file or the whole new one.
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool SettingsStore::deleteAll()
{
    // Succeeds when there is no file to remove; the lock file is left in place.
    return !QFile::exists(m_path) || QFile::remove(m_path);
}
