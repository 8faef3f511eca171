/*
 * Converts between a password and the letter-only form older versions stored. scramble pads the
 * text with spaces and turns each character into a number from its code and position. It joins the
 * numbers with dashes and writes each digit or dash as one of its two letters, picked at random.
 * unscramble maps the letters back to symbols, subtracts the same position offsets and trims.
 * Because the padding lengths and letter choices are random, one password has many scrambled forms
 * that all read back alike.
 */
#include "data/PasswordScrambler.h"

#include <QRandomGenerator>
#include <QStringList>

namespace {
// Two letters for each of the symbols 0-9 and "-"; four letters are never used.
constexpr char kLetters[11][2] = {{'Q', 'M'}, {'W', 'N'}, {'E', 'B'}, {'R', 'V'}, {'T', 'C'}, {'Y', 'X'},
                                  {'U', 'Z'}, {'I', 'L'}, {'O', 'K'}, {'P', 'J'}, {'A', 'H'}};
constexpr int kDash = 10;

// Searches the eleven symbol pairs in turn; -1 means a letter outside the table, which unscramble
// treats as not a scrambled form.
int symbolOf(QChar letter)
{
    for (int s = 0; s < 11; ++s)
        if (letter == QLatin1Char(kLetters[s][0]) || letter == QLatin1Char(kLetters[s][1]))
            return s;
    return -1;
}

int offsetOf(qsizetype position)
{
    // Example: position 0 gives 3 and position 1 gives 10; the modulo makes the offsets repeat
    // every 97 positions.
    return static_cast<int>(position % 97) * 7 + 3;
}
}  // namespace

namespace PasswordScrambler {

QString scramble(const QString& password, QRandomGenerator& random)
{
    // bounded(1, 11) yields 1 to 10, so each side gets at least one space.
    const QString padded = QString(random.bounded(1, 11), QLatin1Char(' ')) + password
                           + QString(random.bounded(1, 11), QLatin1Char(' '));
    QStringList numbers;
    for (qsizetype i = 0; i < padded.size(); ++i)
        numbers << QString::number(padded[i].unicode() + offsetOf(i));
    const QString plain = numbers.join(QLatin1Char('-'));
    QString out;
    out.reserve(plain.size());
    for (QChar c : plain) {
        const int symbol = c == QLatin1Char('-') ? kDash : c.digitValue();
        // bounded(2) picks either letter of the symbol's pair, so both letters must map back in
        // symbolOf.
        out += QLatin1Char(kLetters[symbol][random.bounded(2)]);
    }
    return out;
}

QString scramble(const QString& password)
{
    return scramble(password, *QRandomGenerator::system());
}

std::optional<QString> unscramble(const QString& stored)
{
    // Empty stored text reads back as an empty password, not as a failure.
    if (stored.isEmpty())
        return QString();
    QString plain;
    for (QChar c : stored) {
        const int symbol = symbolOf(c);
        if (symbol < 0)
            return std::nullopt;
        plain += symbol == kDash ? QLatin1Char('-') : QChar(u'0' + symbol);
    }
    QString padded;
    const QStringList numbers = plain.split(QLatin1Char('-'));
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        bool ok = false;
        const int code = numbers[i].toInt(&ok) - offsetOf(i);
        // An empty group (two dashes in a row) fails toInt. A code outside one UTF-16 unit also
        // makes the whole text invalid.
        if (!ok || code < 0 || code > 0xFFFF)
            return std::nullopt;
        padded += QChar(static_cast<char16_t>(code));
    }
    // The padding is spaces only, so the password's own leading or trailing spaces go with it: the stored form
    // has always been read back trimmed.
    return padded.trimmed();
}

}  // namespace PasswordScrambler
