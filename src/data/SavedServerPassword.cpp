#include "data/SavedServerPassword.h"

#include "core/Keyring.h"
#include "core/PrivateFiles.h"
#include "core/SettingsStore.h"
#include "data/PasswordScrambler.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {
const QString kOldSection = QStringLiteral("Sys");
const QString kOldKey = QStringLiteral("WMemory");
}  // namespace

SavedServerPassword::SavedServerPassword(SettingsStore& settings, QString directory, Keyring& keyring)
    : m_settings(settings), m_directory(std::move(directory)), m_keyring(keyring)
{
}

QString SavedServerPassword::filePath() const
{
    return QDir(m_directory).filePath(fileName());
}

QString SavedServerPassword::read()
{
    // The file first: a save to the keyring removes it, so a file is the newest save (made while no keyring
    // answered), whatever an older keyring entry holds.
    QFile file(filePath());
    if (file.open(QIODevice::ReadOnly))
        return QString::fromUtf8(file.readAll());
    QString password;
    if (m_keyring.read(keyringKey(), &password) == Keyring::Result::Done)
        return password;
    const QString old = m_settings.read(kOldSection, kOldKey);
    if (old.isEmpty())
        return {};
    password = PasswordScrambler::unscramble(old).value_or(QString());
    // Moved once; where it could not be kept, the old setting stays for the next try.
    if (!password.isEmpty() && save(password))
        m_settings.write(kOldSection, kOldKey, QString());
    return password;
}

bool SavedServerPassword::writeFile(const QString& password)
{
    const QString path = filePath();
    if (!PrivateFiles::makeFolder(m_directory) || !PrivateFiles::prepare(path))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(password.toUtf8()) >= 0 && file.commit();
}

bool SavedServerPassword::save(const QString& password)
{
    if (m_keyring.write(keyringKey(), password) == Keyring::Result::Done) {
        QFile::remove(filePath());
        return true;
    }
    return writeFile(password);
}

void SavedServerPassword::forget()
{
    m_keyring.remove(keyringKey());
    QFile::remove(filePath());
    m_settings.write(kOldSection, kOldKey, QString());
}
