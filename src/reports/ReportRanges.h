#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The date ranges the reports window offers, without widgets.
namespace ReportRanges {
enum class Range { Today, ThisWeek, LastWeek, ThisPayPeriod, LastPayPeriod, ThisMonth, Custom };
// "Today" to "Custom", in the order of Range.
QStringList names();
// What a new window opens on.
constexpr Range kFirst = Range::LastWeek;

struct Days {
    QDate from;  // both days included
    QDate to;
    bool operator==(const Days&) const = default;
};
// The pay calendar: the first day of the workweek and, where the pay rules can be read, the pay period that
// holds a day.
struct Calendar {
    std::function<int()> weekStart;  // Qt's 1 = Monday ... 7 = Sunday; Sunday when not set
    std::function<std::optional<Days>(const QDate&)> period;
};
// The days of a range as of `today`; nullopt for Custom, or a pay period the calendar cannot tell.
std::optional<Days> days(Range range, const QDate& today, const Calendar& calendar);

// A day as the window keeps it ("12/7/2026"), and read back; nullopt for anything else.
QString storedText(const QDate& day);
std::optional<QDate> storedDay(const QString& text);
}  // namespace ReportRanges
