/*
 * Makes the administration's date boxes, which use DateText's four-digit-year short format and a
 * calendar popup, and marks a single day in that calendar.
 */
#include "core/DateBox.h"

#include "core/DateText.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QTextCharFormat>

namespace DateBox {
QDateEdit* make(QWidget* parent, const char* name)
{
    auto* box = new QDateEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setDisplayFormat(DateText::shortDateFormat());
    box->setCalendarPopup(true);
    return box;
}

void markToday(QDateEdit* box, const QDate& today)
{
    QTextCharFormat marked;
    marked.setFontWeight(QFont::Bold);
    marked.setFontUnderline(true);
    // An invalid date resets the format of every day, which removes the mark left by an earlier
    // call.
    box->calendarWidget()->setDateTextFormat(QDate(), QTextCharFormat());
    box->calendarWidget()->setDateTextFormat(today, marked);
}
}  // namespace DateBox
