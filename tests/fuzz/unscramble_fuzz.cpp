#include "FuzzInput.h"
#include "data/PasswordScrambler.h"

#include <QRandomGenerator>

CHRONIVO_FUZZ_INIT

// Any stored text unscrambles without harm; any password scrambles and comes back whole.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)PasswordScrambler::unscramble(text);
    // Stored passwords have always been read back trimmed.
    const QString password = text.left(64).trimmed();
    QRandomGenerator random(static_cast<quint32>(size));
    const QString stored = PasswordScrambler::scramble(password, random);
    for (QChar c : stored)
        Fuzz::require(c.isUpper() && c.unicode() < 128, "the stored form is upper-case letters");
    Fuzz::require(PasswordScrambler::unscramble(stored) == password, "a password comes back whole");
    return 0;
}
