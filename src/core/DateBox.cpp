#include "core/DateBox.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLocale>
#include <QTextCharFormat>

namespace DateBox {
QDateEdit* make(QWidget* parent, const char* name)
{
    auto* box = new QDateEdit(parent);
    box->setObjectName(QLatin1String(name));
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    box->setDisplayFormat(format);
    box->setCalendarPopup(true);
    return box;
}

void markToday(QDateEdit* box, const QDate& today)
{
    QTextCharFormat marked;
    marked.setFontWeight(QFont::Bold);
    marked.setFontUnderline(true);
    box->calendarWidget()->setDateTextFormat(QDate(), QTextCharFormat());
    box->calendarWidget()->setDateTextFormat(today, marked);
}
}  // namespace DateBox
