#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// The three boxes of the time entry editor, read and checked.
struct TimeEntry {
    QDate workDate;
    QDateTime clockedIn;   // local time
    QDateTime clockedOut;  // local time; invalid when the box was empty

    // The record kinds the editor writes (MiscData); work is empty.
    static QString vacation() { return QStringLiteral("VACATION"); }
    static QString sick() { return QStringLiteral("SICK"); }

    struct Checked;
    // The shared checks in their order; the first failure's message, or the entry.
    static Checked validate(const QString& workDate, const QString& clockedIn, const QString& clockedOut);
    // Vacation and sick periods need both times before the shared checks.
    static Checked validatePeriod(const QString& workDate, const QString& clockedIn, const QString& clockedOut);

    static QString workDateMessage();
    static QString clockedInMessage();
    static QString sameDayMessage();
    static QString clockedOutMessage();
    static QString orderMessage();
    static QString over100HoursMessage();
    // A typed local time skipped when the clock moves forward in spring.
    static QString skippedTimeMessage(const QString& typed);
    // The refusal of a clock-in and clock-out pair (order, the 100-hour limit); empty when they fit.
    static QString spanMessage(const QDateTime& in, const QDateTime& out);

private:
    static bool skipped(const QString& typed);
};

struct TimeEntry::Checked {
    std::optional<TimeEntry> entry;
    QString error;
};
