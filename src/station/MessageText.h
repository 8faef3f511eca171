#pragma once
#include <QString>

// Text and geometry rules of the message window and the on-screen message line.
namespace MessageText {
// WrapMessageText: long single-line texts are broken near every 100 characters for the message window.
QString wrap(const QString& text);
// The on-screen line: CR LF become blanks and doubled blanks are halved.
QString oneLine(const QString& text);
// Lets a word wrap after every `longest` characters (a zero-width space), so that no word is wider than
// the window that shows it.
QString breakLongWords(const QString& text, int longest = 100);

// SizeMessageForm, in twips, from the size of the message label.
struct MessageWindowGeometry {
    int width;
    int height;
    int buttonLeft;
    int buttonTop;
    int buttonWidth;
};
constexpr int labelLeft = 960;
constexpr int labelTop = 240;
constexpr int buttonHeight = 375;
MessageWindowGeometry size(int labelWidth, int labelHeight);
}  // namespace MessageText
