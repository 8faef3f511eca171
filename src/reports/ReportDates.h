#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The date range boxes of the reports window and its month calendar, without widgets.
namespace ReportDates {
enum class Box { Month, Day, Year };
// The message for a box left with an unfit value (the box is then emptied); empty when it may stay.
QString check(Box box, const QString& text);
// "month/day/year" as typed.
QString dateText(const QString& month, const QString& day, const QString& year);
// The date of typed month, day and year numbers; nullopt when they name no date.
std::optional<QDate> date(const QString& month, const QString& day, const QString& year);
// A stored "month/day/year" split into its three parts (missing parts empty).
QStringList split(const QString& stored);

QStringList monthNames();    // "January" to "December"
QStringList weekdayNames();  // the calendar's headings, "Sun" to "Sat"
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2998;

// One of the 42 day buttons: six rows of seven, Sunday first.
struct DayButton {
    bool visible = false;
    int day = 0;
};
constexpr int kDayButtons = 42;
// The buttons of a month (1 to 12) of a year.
QList<DayButton> monthLayout(int month, int year);
}  // namespace ReportDates
