#include "station/MessageText.h"

#include <cmath>

namespace MessageText {
namespace {
const QString kCrLf = QStringLiteral("\r\n");
constexpr int kSearchFrom = 100;
constexpr int kSearchTo = 110;
constexpr int kFullButtonWidth = 2415;
constexpr int kMinButtonWidth = 500;

// A half rounds to the even neighbour, as the count of lines always has.
int roundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}
}  // namespace

QString wrap(const QString& text)
{
    if (text.contains(kCrLf) || text.size() <= kSearchTo)
        return text;
    QString out = text;
    qsizetype lineStart = 0;
    for (int k = 1; k <= roundHalfEven(out.size() / 100.0); ++k) {
        if (out.size() - lineStart <= kSearchTo)
            break;
        // Character 100 of the line (counted from 1) up to character 110: the first blank, else 110.
        qsizetype at = lineStart + kSearchTo - 1;
        for (qsizetype i = lineStart + kSearchFrom - 1; i <= lineStart + kSearchTo - 1; ++i) {
            if (out.at(i) == QLatin1Char(' ')) {
                at = i;
                break;
            }
        }
        // The next line begins with the character at which the break was found.
        out.insert(at, kCrLf);
        lineStart = at + kCrLf.size();
    }
    return out;
}

QString oneLine(const QString& text)
{
    QString out = text;
    out.replace(kCrLf, QStringLiteral(" "));
    out.replace(QStringLiteral("  "), QStringLiteral(" "));
    return out;
}

QString breakLongWords(const QString& text, int longest)
{
    QString out;
    out.reserve(text.size() + text.size() / longest);
    int run = 0;
    for (QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > longest) {
            out.append(QChar(0x200B));
            run = 1;
        }
        out.append(c);
    }
    return out;
}

MessageWindowGeometry size(int labelWidth, int labelHeight)
{
    MessageWindowGeometry g{};
    g.width = labelLeft + labelWidth + 1000;
    g.height = labelHeight + 1500;
    g.buttonWidth = labelWidth >= kFullButtonWidth ? kFullButtonWidth : std::max(labelWidth, kMinButtonWidth);
    g.buttonTop = g.height - 1050;
    g.buttonLeft = roundHalfEven(g.width / 2.0) - roundHalfEven(g.buttonWidth / 2.0);
    return g;
}
}  // namespace MessageText
