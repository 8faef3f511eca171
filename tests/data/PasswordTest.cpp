/*
 * Tests PasswordScrambler, which stores a password reversibly as capital letters only, and
 * PasswordHash, which hashes with Argon2id and verifies. The scrambler is run on 500 seeded random
 * passwords for round trip and shape, is shown to store one password two different ways, and
 * refuses text it did not produce. The hash is checked for its prefix, for verifying only the
 * right password and for its length. A death test caps address space in a child process so that
 * hashing must report failure instead of ending the process.
 */
#include "data/PasswordHash.h"
#include "data/PasswordScrambler.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

TEST(PasswordScrambler, EveryPasswordComesBackAndIsStoredAsCapitalLettersOnly)
{
    // A fixed seed makes every run draw the same passwords; the same generator is also passed to
    // scramble.
    QRandomGenerator random(20071225);
    const QRegularExpression capitals(QStringLiteral("^[A-Z]+$"));
    for (int i = 0; i < 500; ++i) {
        QString password;
        const int length = random.bounded(0, 40);
        for (int c = 0; c < length; ++c)
            password += QChar(static_cast<char16_t>(random.bounded(i % 5 == 0 ? 0x20 : 0x21, i % 3 ? 0x7f : 0x3000)));
        password = password.trimmed();  // padding spaces are not part of a password
        const QString stored = PasswordScrambler::scramble(password, random);
        ASSERT_TRUE(capitals.match(stored).hasMatch()) << stored.toStdString();
        // The stored text must not show a plain password of four or more characters.
        EXPECT_FALSE(password.size() >= 4 && stored.contains(password));
        ASSERT_EQ(PasswordScrambler::unscramble(stored), password) << password.toStdString();
    }
}

TEST(PasswordScrambler, TheSamePasswordIsStoredDifferentlyAndJunkIsRefused)
{
    EXPECT_NE(PasswordScrambler::scramble("s;ecret"), PasswordScrambler::scramble("s;ecret"));
    EXPECT_EQ(PasswordScrambler::unscramble(""), QString());
    // Lowercase text and capitals outside the scrambler's alphabet are both refused, while an
    // empty string gives an empty password.
    EXPECT_FALSE(PasswordScrambler::unscramble("hello").has_value());
    EXPECT_FALSE(PasswordScrambler::unscramble("SECRET").has_value()) << "S is no letter of ours";
}

TEST(PasswordHash, VerifiesOnlyTheRightPasswordAgainstAnArgon2idHash)
{
    const QString hash = PasswordHash::hash("O'Brien; 1234").value();
    EXPECT_TRUE(hash.startsWith("$argon2id$"));
    EXPECT_FALSE(hash.contains("O'Brien"));
    EXPECT_TRUE(PasswordHash::verify(hash, "O'Brien; 1234"));
    EXPECT_FALSE(PasswordHash::verify(hash, "O'Brien; 1235"));
    EXPECT_FALSE(PasswordHash::verify("O'Brien; 1234", "O'Brien; 1234")) << "a clear text is never a match";
    EXPECT_LE(hash.size(), 255) << "fits Passwordf";
}

namespace {
// Leaves the process a few MiB of address space more than it uses now: less than one hash needs.
void limitAddressSpace()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        std::_Exit(2);
    // The first field of statm is the total program size in pages; times the page size, that is
    // the address space in bytes.
    const rlim_t used = statm.readAll().split(' ').value(0).toULongLong() * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    const rlimit limit{used + 4 * 1024 * 1024, used + 4 * 1024 * 1024};
    // Exit code 2 makes the death test fail, not pass, when the limit cannot be measured or set.
    if (used == 0 || setrlimit(RLIMIT_AS, &limit) != 0)
        std::_Exit(2);
}
}  // namespace

TEST(PasswordHashDeathTest, RunningOutOfMemoryWhileHashingIsAFailureNotAnEnd)
{
    // The threadsafe style re-runs the test binary for the child, instead of forking the current
    // process alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits 0 only when hash returns no value and 1 when it succeeds; a crash or abort
    // also fails the check, and _Exit skips destructors and atexit handlers.
    EXPECT_EXIT(
        {
            limitAddressSpace();
            std::_Exit(PasswordHash::hash("pw").has_value() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}
