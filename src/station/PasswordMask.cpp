#include "station/PasswordMask.h"

PasswordMask::Shown PasswordMask::change(const QString& text, int caret, bool fromKeyboard)
{
    QString shown = text;
    if (shown.trimmed().isEmpty()) {
        m_hold.clear();
        return {QString(), false};
    }
    // Editing in the middle of a masked password cannot be followed: start again.
    if (!fromKeyboard && caret != shown.size())
        shown.clear();
    if (shown.size() <= m_hold.size()) {
        m_hold.truncate(shown.size());
        return {shown, false};
    }
    const QChar added = shown.back();
    shown.replace(added, QLatin1Char('*'));
    m_hold.append(added);
    if (shown.size() != m_hold.size()) {
        m_hold.clear();
        return {QString(), true};
    }
    return {shown, false};
}
