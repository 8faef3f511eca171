/*
 * Checks and converts the text of the reports window's month, day and year boxes, and lays out its
 * month calendar. check judges one box at a time by range or length, while date turns all three
 * into a QDate only when they name a real day. split and dateText convert between the stored
 * "month/day/year" text and the three boxes. monthLayout places a month's days on a six-by-seven,
 * Sunday-first grid of buttons.
 */
#include "reports/ReportDates.h"

namespace ReportDates {
namespace {
// A whole number as typed; nullopt for anything else.
std::optional<int> number(const QString& text)
{
    bool ok = false;
    // Surrounding blanks are ignored and a sign is accepted, so " 7 " reads as 7 and "7a" reads as
    // nothing.
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool within(const QString& text, int low, int high)
{
    const auto value = number(text);
    return value && *value >= low && *value <= high;
}
}  // namespace

QString check(Box box, const QString& text)
{
    // An empty box always passes, whichever box it is.
    if (text.isEmpty())
        return {};
    switch (box) {
    case Box::Month:
        return within(text, 1, 12) ? QString() : QStringLiteral("The Month value must be between 1 and 12.");
    case Box::Day:
        return within(text, 1, 31) ? QString() : QStringLiteral("The Day value must be between 1 and 31.");
    case Box::Year:
        // The year is judged by its length only; whether it is a number is left to date().
        return text.size() == 4 ? QString() : QStringLiteral("The Year value entered must be 4 digits.");
    }
    return {};
}

QString dateText(const QString& month, const QString& day, const QString& year)
{
    return month + QLatin1Char('/') + day + QLatin1Char('/') + year;
}

std::optional<QDate> date(const QString& month, const QString& day, const QString& year)
{
    const auto m = number(month), d = number(day), y = number(year);
    // Years below 1 are refused here, before QDate sees them.
    if (!m || !d || !y || *y < 1)
        return std::nullopt;
    const QDate out(*y, *m, *d);
    // QDate refuses days past a month's end, so month 2 with day 30 gives nullopt.
    return out.isValid() ? std::optional<QDate>(out) : std::nullopt;
}

QStringList split(const QString& stored)
{
    // "5/6" gives ["5","6",""], and "1/2/3/4" gives its first three parts.
    QStringList parts = stored.split(QLatin1Char('/'));
    while (parts.size() < 3)
        parts.append(QString());
    return parts.mid(0, 3);
}

QStringList monthNames()
{
    return {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
            QStringLiteral("April"), QStringLiteral("May"), QStringLiteral("June"),
            QStringLiteral("July"), QStringLiteral("August"), QStringLiteral("September"),
            QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
}

QStringList weekdayNames()
{
    return {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
            QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat")};
}

QList<DayButton> monthLayout(int month, int year)
{
    QList<DayButton> buttons(kDayButtons);
    const QDate first(year, month, 1);
    // Qt counts Monday as 1 and Sunday as 7; the grid starts on Sunday.
    const int start = first.isValid() ? first.dayOfWeek() % 7 : kDayButtons;
    const int days = first.isValid() ? first.daysInMonth() : 0;
    for (int i = 0; i < kDayButtons; ++i) {
        DayButton& b = buttons[i];
        // With start 3, button 3 shows day 1; buttons before it and past the month's last day are
        // hidden with day 0.
        const int day = i - start + 1;
        b.visible = day >= 1 && day <= days;
        b.day = b.visible ? day : 0;
    }
    return buttons;
}
}  // namespace ReportDates
