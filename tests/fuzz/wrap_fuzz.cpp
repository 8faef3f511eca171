/*
 * Feeds any text to the message helpers and checks four things: wrapping and word breaking lose no
 * visible character, the one-line form has no CRLF, and the window size is positive.
 */
#include "FuzzInput.h"
#include "station/MessageText.h"

CHRONIVO_FUZZ_INIT

// Any message text: wrapping and breaking only add line or break points, never lose a character.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Removes the characters that wrapping may insert, namely spaces, CR, LF and 0x200B, so only
    // the remaining characters are compared.
    const auto letters = [](QString s) {
        s.remove(QChar(0x200B));
        s.remove(QChar(u'\r'));
        s.remove(QChar(u'\n'));
        s.remove(QChar(u' '));
        return s;
    };
    Fuzz::require(letters(MessageText::wrap(text)) == letters(text), "wrap keeps every character");
    Fuzz::require(letters(MessageText::breakLongWords(text, 7)) == letters(text), "breaking keeps every character");
    const QString line = MessageText::oneLine(text);
    Fuzz::require(!line.contains(QStringLiteral("\r\n")), "the message line has no line end");
    // Both dimensions come from the input size, giving a spread of values, including zero for
    // empty input.
    const MessageText::MessageWindowGeometry g = MessageText::size(static_cast<int>(size) * 15, static_cast<int>(size % 97) * 15);
    Fuzz::require(g.width > 0 && g.height > 0, "the message window has a size");
    return 0;
}
