/*
 * Works out the first and last day of each date range the reports window offers, as of a given
 * today and a pay calendar, and turns a day into the window's stored "M/d/yyyy" text and back.
 * Week ranges count from the calendar's week start, or from Sunday when none is set. Pay-period
 * ranges come only from the calendar's period callback.
 */
#include "reports/ReportRanges.h"

namespace ReportRanges {
namespace {
const QString kStoredFormat = QStringLiteral("M/d/yyyy");

QDate weekStartOf(const QDate& day, int weekStart)
{
    // Goes back to the latest week-start day on or before `day`: with a Sunday start (7) and a
    // Wednesday (3), (3 - 7 + 7) % 7 = 3 days back; on the start day itself, 0.
    return day.addDays(-((day.dayOfWeek() - weekStart + 7) % 7));
}
}  // namespace

QStringList names()
{
    return {QStringLiteral("Today"),          QStringLiteral("This week"),       QStringLiteral("Last week"),
            QStringLiteral("This pay period"), QStringLiteral("Last pay period"), QStringLiteral("This month"),
            QStringLiteral("Custom")};
}

std::optional<Days> days(Range range, const QDate& today, const Calendar& calendar)
{
    const QDate week = weekStartOf(today, calendar.weekStart ? calendar.weekStart() : Qt::Sunday);
    switch (range) {
    case Range::Today:
        return Days{today, today};
    case Range::ThisWeek:
        return Days{week, week.addDays(6)};
    case Range::LastWeek:
        return Days{week.addDays(-7), week.addDays(-1)};
    case Range::ThisPayPeriod:
        return calendar.period ? calendar.period(today) : std::nullopt;
    case Range::LastPayPeriod: {
        const auto current = calendar.period ? calendar.period(today) : std::nullopt;
        // The last pay period is the one that holds the day before the current period begins; with
        // no period callback, or no current period, there is none.
        return current ? calendar.period(current->from.addDays(-1)) : std::nullopt;
    }
    case Range::ThisMonth:
        return Days{QDate(today.year(), today.month(), 1), QDate(today.year(), today.month(), today.daysInMonth())};
    case Range::Custom:
        return std::nullopt;
    }
    return std::nullopt;
}

QString storedText(const QDate& day)
{
    return day.toString(kStoredFormat);
}

std::optional<QDate> storedDay(const QString& text)
{
    // Spaces around the text are ignored; anything that does not parse as a real date gives
    // nullopt.
    const QDate day = QDate::fromString(text.trimmed(), kStoredFormat);
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}
}  // namespace ReportRanges
