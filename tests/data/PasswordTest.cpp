#include "data/PasswordHash.h"
#include "data/PasswordScrambler.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(PasswordScrambler, EveryPasswordComesBackAndIsStoredAsCapitalLettersOnly)
{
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
        EXPECT_FALSE(password.size() >= 4 && stored.contains(password));
        ASSERT_EQ(PasswordScrambler::unscramble(stored), password) << password.toStdString();
    }
}

TEST(PasswordScrambler, TheSamePasswordIsStoredDifferentlyAndJunkIsRefused)
{
    EXPECT_NE(PasswordScrambler::scramble("s;ecret"), PasswordScrambler::scramble("s;ecret"));
    EXPECT_EQ(PasswordScrambler::unscramble(""), QString());
    EXPECT_FALSE(PasswordScrambler::unscramble("hello").has_value());
    EXPECT_FALSE(PasswordScrambler::unscramble("SECRET").has_value()) << "S is no letter of ours";
}

TEST(PasswordHash, VerifiesOnlyTheRightPasswordAgainstAnArgon2idHash)
{
    const QString hash = PasswordHash::hash("O'Brien; 1234");
    EXPECT_TRUE(hash.startsWith("$argon2id$"));
    EXPECT_FALSE(hash.contains("O'Brien"));
    EXPECT_TRUE(PasswordHash::verify(hash, "O'Brien; 1234"));
    EXPECT_FALSE(PasswordHash::verify(hash, "O'Brien; 1235"));
    EXPECT_FALSE(PasswordHash::verify("O'Brien; 1234", "O'Brien; 1234")) << "a clear text is never a match";
    EXPECT_LE(hash.size(), 255) << "fits Passwordf";
}
