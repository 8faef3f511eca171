#include "timerecords/TimeEntry.h"

#include "core/DateText.h"
#include "timerecords/LocalTime.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
constexpr qint64 kMostHours = 100;

// What the clock boxes take, as the format messages say it.
QString clockBoxFormats(const QString& example)
{
    return QStringLiteral("Enter a date and time as MM/DD/YYYY HH:MM:SS AM or PM, for example \"%1\", or a time "
                          "alone such as \"5:00 PM\".")
        .arg(example);
}

// "5:00 PM" on `day` as the boxes take a date and time; any other text as it stands.
QString onDay(const QDate& day, const QString& typed)
{
    const QString text = typed.simplified();
    if (text.isEmpty() || text.contains(QLatin1Char('/')) || !DateText::parseTime(text))
        return typed;
    return DateText::shortDate(day) + QLatin1Char(' ') + text;
}

// A vacation or sick entry needs both boxes.
QString periodMessage(const QString& box, const QString& example)
{
    return QStringLiteral("Enter the %1 date and time, for example \"%2\", or a time alone such as \"5:00 PM\".")
        .arg(box, example);
}

TimeEntry::Checked refused(const QString& message)
{
    return {std::nullopt, message};
}
}  // namespace

QString TimeEntry::workDateMessage()
{
    return QStringLiteral("The Work Date is not a valid date. Enter it as MM/DD/YYYY, for example \"12/25/2007\".");
}

QString TimeEntry::clockedInMessage()
{
    return QStringLiteral("The Clocked In time is not valid.") + kCrLf + kCrLf + clockBoxFormats(QStringLiteral("12/25/2007 7:15:27 PM"))
           + QStringLiteral(" A time alone is on the Work Date.");
}

QString TimeEntry::sameDayMessage()
{
    return QStringLiteral("The Clocked In date is not the Work Date. Make the two dates the same and try again.");
}

QString TimeEntry::clockedOutMessage()
{
    return QStringLiteral("The Clocked Out time is not valid.") + kCrLf + kCrLf
           + clockBoxFormats(QStringLiteral("12/25/2007 7:15:27 PM"))
           + QStringLiteral(" A time alone earlier than the clock-in is on the next day.");
}

QString TimeEntry::orderMessage()
{
    return QStringLiteral("The Clocked Out time must be later than the Clocked In time. Check both times and try again.");
}

QString TimeEntry::over100HoursMessage()
{
    return QStringLiteral("This record would be over 100 hours long. Check the Clocked In and Clocked Out times and "
                          "try again.");
}

TimeEntry::Checked TimeEntry::validate(const QString& workDate, const QString& clockedIn, const QString& clockedOut)
{
    TimeEntry entry;
    const auto day = DateText::parseDate(workDate);
    if (!day || workDate.size() <= 7)
        return refused(workDateMessage());
    entry.workDate = *day;
    // A time alone ("5:00 PM") is on the work date; a date alone is too short; a local time skipped by
    // daylight saving is no time at all.
    const QString inText = onDay(entry.workDate, clockedIn);
    const auto in = inText.size() >= 15 ? LocalTime::parse(inText) : std::nullopt;
    if (!in)
        return refused(inText.size() >= 15 && skipped(inText) ? skippedTimeMessage(inText) : clockedInMessage());
    entry.clockedIn = *in;
    if (in->date() != entry.workDate)
        return refused(sameDayMessage());
    if (clockedOut.isEmpty())
        return {entry, {}};
    // A clock-out time alone is on the day of the clock-in, or the next when it is earlier (a night shift).
    QString outText = onDay(in->date(), clockedOut);
    if (const auto sameDay = LocalTime::parse(outText); sameDay && outText != clockedOut && *sameDay <= *in)
        outText = onDay(in->date().addDays(1), clockedOut);
    const auto out = LocalTime::parse(outText);
    if (!out)
        return refused(skipped(outText) ? skippedTimeMessage(outText) : clockedOutMessage());
    if (const QString wrong = spanMessage(*in, *out); !wrong.isEmpty())
        return refused(wrong);
    entry.clockedOut = *out;
    return {entry, {}};
}

QString TimeEntry::spanMessage(const QDateTime& in, const QDateTime& out)
{
    // Real elapsed time: a night across a daylight-saving change is an hour shorter or longer.
    const qint64 seconds = in.secsTo(out);
    if (seconds <= 0)
        return orderMessage();
    if (seconds / 3600 > kMostHours)
        return over100HoursMessage();
    return {};
}

bool TimeEntry::skipped(const QString& typed)
{
    // A well-formed date and time that no instant has as its local time.
    const QString text = typed.simplified();
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    const auto day = blank > 0 ? DateText::parseDate(text.left(blank)) : std::nullopt;
    const auto time = day ? DateText::parseTime(text.mid(blank + 1)) : std::nullopt;
    return time && DateText::localInstants(*day, *time).isEmpty();
}

QString TimeEntry::skippedTimeMessage(const QString& typed)
{
    return QStringLiteral("The time %1 does not exist: the clock moves forward at that hour for daylight saving time. "
                          "Enter a time before or after that hour.")
        .arg(typed.simplified());
}

TimeEntry::Checked TimeEntry::validatePeriod(const QString& workDate, const QString& clockedIn,
                                             const QString& clockedOut)
{
    const auto typed = [](const QString& box) { return LocalTime::parse(box) || DateText::parseTime(box.simplified()); };
    if (!typed(clockedIn))
        return refused(periodMessage(QStringLiteral("Clocked In"), QStringLiteral("12/25/2007 8:00:00 AM")));
    if (!typed(clockedOut))
        return refused(periodMessage(QStringLiteral("Clocked Out"), QStringLiteral("12/25/2007 4:00:00 PM")));
    return validate(workDate, clockedIn, clockedOut);
}
