#include "station/PasswordMask.h"

PasswordMask::Shown PasswordMask::change(const QString& text, int caret, bool fromKeyboard)
{
    if (text.trimmed().isEmpty()) {
        m_hold.clear();
        return {QString(), false};
    }
    // Editing in the middle of a masked password cannot be followed: start again.
    if (!fromKeyboard && caret != text.size()) {
        m_hold.clear();
        return {QString(), false};
    }
    qsizetype stars = 0;
    while (stars < text.size() && text.at(stars) == QLatin1Char('*'))
        ++stars;
    const QStringView added = QStringView(text).mid(stars);
    const bool typedStar = added.isEmpty() && stars == m_hold.size() + 1;
    if (added.isEmpty() && !typedStar) {
        m_hold.truncate(stars);  // characters taken off the end
        return {QString(m_hold.size(), QLatin1Char('*')), false};
    }
    // Several characters at once (a paste) are refused; one character typed over a selection at the end
    // replaces what was selected, so no typed character is ever shown in clear.
    if (added.size() > 1 || stars > m_hold.size() + (typedStar ? 1 : 0)) {
        m_hold.clear();
        return {QString(), true};
    }
    m_hold = typedStar ? m_hold + QLatin1Char('*') : m_hold.left(stars) + added.toString();
    return {QString(m_hold.size(), QLatin1Char('*')), false};
}
