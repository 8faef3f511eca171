/*
 * Tests SavedServerPassword, which keeps the server password in a keyring when one answers and
 * otherwise in a file in the data folder, and never in the settings file. MemoryKeyring acts as a
 * keyring that answers, and DesktopKeyring, without a session bus, as one that does not. Each test
 * builds SavedServerPassword instances over the same settings and data folder, so the file and
 * keyring contents one instance leaves are seen by the next. The tests cover the file's mode,
 * moving between the two stores, which copy a read prefers, and moving a scrambled setting out of
 * the settings.
 */
#include "TestEnvironment.h"
#include "core/Keyring.h"
#include "core/SettingsStore.h"
#include "data/PasswordScrambler.h"
#include "data/SavedServerPassword.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
// A keyring kept in memory in place of the desktop's, whose Secret Service needs a desktop session.
class MemoryKeyring final : public Keyring {
public:
    Result read(const QString& key, QString* secret) override
    {
        // A key not held gives NotFound and leaves *secret unchanged.
        if (!entries.contains(key))
            return Result::NotFound;
        *secret = entries.value(key);
        return Result::Done;
    }
    Result write(const QString& key, const QString& secret) override
    {
        entries.insert(key, secret);
        return Result::Done;
    }
    // QHash::remove returns how many entries it removed, so a key not held gives NotFound.
    Result remove(const QString& key) override { return entries.remove(key) ? Result::Done : Result::NotFound; }
    QHash<QString, QString> entries;
};

class SavedServerPasswordTest : public FreshDirsTest {
protected:
    QString file() const { return QDir(dataDir()).filePath(SavedServerPassword::fileName()); }
    QString fileText() const
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString settingsText() const
    {
        QFile f(settings.filePath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    SettingsStore settings{QDir(configDir()).filePath(QStringLiteral("Chronivo.ini"))};
    DesktopKeyring noKeyring;  // no session bus in tests: it answers nothing
    MemoryKeyring keyring;
    // Spaces, a quote, a semicolon, an equals sign and a non-ASCII letter check that the password
    // comes back unchanged from each store.
    const QString password = QStringLiteral("pa ss'wörd;=");
};

TEST_F(SavedServerPasswordTest, WithoutAKeyringThePasswordIsKeptInAFileOfTheUsersAlone)
{
    ::umask(022);
    // Under umask 022 a new file would be 0644, so finding 0600 shows the file was narrowed on
    // purpose.
    SavedServerPassword saved(settings, dataDir(), noKeyring);
    ASSERT_TRUE(saved.save(password));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(saved.read(), password);
    // A piece of the password must not appear anywhere in the settings text.
    EXPECT_FALSE(settingsText().contains(QStringLiteral("ss'w")));

    saved.forget();
    EXPECT_FALSE(QFile::exists(file()));
    EXPECT_EQ(saved.read(), QString());
}

TEST_F(SavedServerPasswordTest, AKeyringThatAnswersHoldsItAndTheFilesCopyGoes)
{
    // This save, with no keyring answering, leaves the password in the file; the save through the
    // answering keyring below must then remove that file copy.
    ASSERT_TRUE(SavedServerPassword(settings, dataDir(), noKeyring).save(QStringLiteral("earlier")));
    SavedServerPassword saved(settings, dataDir(), keyring);
    ASSERT_TRUE(saved.save(password));
    EXPECT_EQ(keyring.entries.value(SavedServerPassword::keyringKey()), password);
    EXPECT_FALSE(QFile::exists(file()));
    EXPECT_EQ(saved.read(), password);

    // Saved while the keyring did not answer: the file's newer password wins over the keyring's older one.
    ASSERT_TRUE(SavedServerPassword(settings, dataDir(), noKeyring).save(QStringLiteral("newer")));
    EXPECT_EQ(saved.read(), QStringLiteral("newer"));

    saved.forget();
    // forget empties the keyring entry as well as removing the file, so the next read finds
    // nothing in either store.
    EXPECT_TRUE(keyring.entries.isEmpty());
    EXPECT_FALSE(QFile::exists(file()));
    EXPECT_EQ(saved.read(), QString());
}

// An older version kept the password scrambled in the settings: it is moved at the first read.
TEST_F(SavedServerPasswordTest, AnOlderScrambledSettingIsMovedOnceToTheKeyringOrTheFile)
{
    for (const bool withKeyring : {false, true}) {
        SCOPED_TRACE(withKeyring);
        // Each round writes the scrambled value under Sys/WMemory. After the first read it is gone
        // from the settings and held in the keyring or the file, and the second read still returns
        // it from there.
        settings.write(QStringLiteral("Sys"), QStringLiteral("WMemory"), PasswordScrambler::scramble(password));
        // The static_cast gives both branches of the conditional the type Keyring&.
        SavedServerPassword saved(settings, dataDir(), withKeyring ? static_cast<Keyring&>(keyring) : noKeyring);
        EXPECT_EQ(saved.read(), password);
        EXPECT_EQ(settings.read(QStringLiteral("Sys"), QStringLiteral("WMemory")), QString());
        EXPECT_EQ(withKeyring ? keyring.entries.value(SavedServerPassword::keyringKey()) : fileText(), password);
        EXPECT_EQ(saved.read(), password);
        // forget empties the store, so the next round starts from the settings value alone.
        saved.forget();
    }
}
}  // namespace
