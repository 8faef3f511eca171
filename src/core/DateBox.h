#pragma once
#include <QDate>

class QDateEdit;
class QWidget;

// The date boxes of the administration windows: DateText's short date and a calendar to pick from, today
// marked in it.
namespace DateBox {
QDateEdit* make(QWidget* parent, const char* name);
// Marks `today` (the program's clock, not the wall clock) in the box's calendar, and no other day.
void markToday(QDateEdit* box, const QDate& today);
}  // namespace DateBox
