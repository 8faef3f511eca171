#pragma once
#include <QString>

// The password box shows one "*" per character; the real text is kept here (TextHold).
class PasswordMask {
public:
    struct Shown {
        QString text;     // what the box must show now
        bool refused;     // several characters arrived at once (a paste): both emptied
    };

    // Runs on every change of the box. `caret` is the cursor position after the change; `fromKeyboard`
    // is true when the on-screen keyboard targets the password (it always appends at the end).
    Shown change(const QString& text, int caret, bool fromKeyboard);
    const QString& hold() const { return m_hold; }
    void clear() { m_hold.clear(); }

private:
    QString m_hold;
};
