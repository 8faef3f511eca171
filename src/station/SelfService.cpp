/*
 * Reads an employee's own clock records through Database and turns them into totals and a weekly
 * HTML time card. Store::login finds the enabled rows that share the typed ID's key, tries the
 * exact-case ID first and checks the password with storedPasswordMatches. The stored ID it hands
 * back is what records then queries by. minutes, hoursText and hourMinText do the arithmetic that
 * totalHours and timeCard share, and the helpers in the anonymous namespace build the card's
 * cells. The message functions return fixed texts.
 */
#include "station/SelfService.h"

#include "core/DateText.h"
#include "core/Product.h"
#include "data/Database.h"
#include "data/UserIds.h"
#include "data/StoredPassword.h"

#include <QLocale>
#include <QSqlRecord>
#include <cmath>

namespace SelfService {

QString badStart()
{
    return QStringLiteral("The start date is not a valid date. Enter it as MM/DD/YYYY, for example 12/1/2026.");
}

QString badFinish()
{
    return QStringLiteral("The finish date is not a valid date. Enter it as MM/DD/YYYY, for example 12/8/2026.");
}

QString notSevenDays()
{
    return QStringLiteral("A time card covers 7 days. Enter a finish date 7 days after the start date.");
}

QString passwordMissing()
{
    return QStringLiteral("Enter your password and try again. If you have no password yet, ask an administrator to "
                          "set one in the employee editor (\"Employees\" in the main menu).");
}

QString wrongLogin()
{
    return QStringLiteral("The User ID or password is not correct. Check both and try again.");
}

// Failed means the database could not answer and Refused means no candidate's password matched.
// storedId is written only on Accepted, so it must point somewhere valid then. Example: typed
// "ab12" with enabled rows "AB12" and "ab12": "ab12" is prepended and tried first, and "AB12" is
// tried only if that fails.
Store::Login Store::login(const QString& userId, const QString& password, QString* storedId)
{
    const auto rows =
        m_db.rows(QStringLiteral("SELECT UserIDLogin FROM usertable WHERE UserKey = ? AND Disabled = 0"),
                  {UserIds::key(userId)});
    if (!rows)
        return Login::Failed;
    QStringList candidates;
    for (const QSqlRecord& r : *rows) {
        const QString id = r.value(0).toString();
        if (id == userId)
            candidates.prepend(id);
        else
            candidates.append(id);
    }
    // removeDuplicates keeps the first occurrence, so the exact-case ID stays at the front and
    // each ID is checked once.
    candidates.removeDuplicates();
    for (const QString& id : candidates) {
        const auto matches = storedPasswordMatches(
            m_db, QStringLiteral("UserIDLogin = ? AND Disabled = 0"), {id}, password);
        // A failed check ends the search as Failed at once instead of moving on to the next
        // candidate.
        if (!matches)
            return Login::Failed;
        if (*matches) {
            *storedId = id;
            return Login::Accepted;
        }
    }
    return Login::Refused;
}

std::optional<QList<Record>> Store::records(const QString& storedId, const QDate& first, const QDate& last)
{
    QList<Record> out;
    // A reversed range gives an empty list, not nullopt, and runs no query.
    if (last < first)
        return out;
    // The day range is half-open, RowDate >= first and < last + 1 day, so the last day is
    // included: first 12/1 and last 12/7 query below 12/8. The join takes the names from the
    // stored ID's usertable row, and the ordering keeps each day's records in clock-in order for
    // the card.
    const auto rows = m_db.rows(
        QStringLiteral("SELECT q.ClockedIn, q.ClockedOut, q.RowDate, b.FirstName, b.LastName "
                       "FROM clocktable q JOIN usertable b ON b.UserIDLogin = ? "
                       "WHERE q.UserKey = ? AND q.RowDate >= ? AND q.RowDate < ? ORDER BY q.RowDate, q.ClockedIn"),
        {storedId, UserIds::key(storedId), m_db.day(first), m_db.day(last.addDays(1))});
    // nullopt tells a read failure apart from an employee with no records.
    if (!rows)
        return std::nullopt;
    for (const QSqlRecord& r : *rows)
        out.append({Database::toInstant(r.value(0)), Database::toInstant(r.value(1)), Database::toDay(r.value(2)),
                    r.value(3).toString(), r.value(4).toString()});
    return out;
}

qint64 minutes(const Record& r, const QDateTime& now)
{
    // A record without a clock-in counts as zero minutes.
    if (!r.in.isValid())
        return 0;
    // An open record, one with an invalid out time, is measured up to now.
    return DateText::minuteBoundaries(r.in, r.out.isValid() ? r.out : now);
}

QString hoursText(qint64 minutes)
{
    // Tenths of an hour, half away from zero.
    const qint64 tenths = std::llround(static_cast<double>(minutes) / 6.0);
    // Whole hours drop the decimal: 20 tenths gives "2", not "2.0".
    if (tenths % 10 == 0)
        return QString::number(tenths / 10);
    return QString::number(static_cast<double>(tenths) / 10.0, 'f', 1);
}

QString hourMinText(qint64 minutes)
{
    // Integer division and remainder, with no zero padding: 65 minutes gives "H:1 M:5".
    return QStringLiteral("H:") + QString::number(minutes / 60) + QStringLiteral(" M:") + QString::number(minutes % 60);
}

QString totalHours(const QList<Record>& records, const QDateTime& now)
{
    qint64 total = 0;
    for (const Record& r : records)
        total += minutes(r, now);
    // Every record counts here, whatever its day, unlike the card, which keeps only its seven
    // days.
    return QStringLiteral("Total Hours ") + hoursText(total);
}

namespace {
// Filler cells for a day that has fewer records than the busiest day's column.
const QString kEmptyTriple =
    QStringLiteral("<td  nowrap>&nbsp;</td><td  nowrap>&nbsp;</td><td  nowrap>&nbsp;</td>");

QString esc(const QString& text)
{
    // Names and locale texts go into HTML, so they are escaped before joining the markup.
    return text.toHtmlEscaped();
}

// " 1:05 PM": the time without seconds, with the blank that led it in the full text.
QString clockText(const QDateTime& when)
{
    if (!when.isValid())
        return QString();
    // An invalid time gives an empty string, so the Out cell stays blank while the employee is
    // clocked in.
    return QLatin1Char(' ') + QLocale().toString(when.time(), QLocale::ShortFormat);
}

QString triple(const Record& r, qint64 minutes, bool hoursAndMinutes)
{
    // The hours-and-minutes form keeps a trailing blank inside the cell, while the decimal form
    // has none.
    const QString total = hoursAndMinutes ? hourMinText(minutes) + QLatin1Char(' ') : hoursText(minutes);
    return QStringLiteral("<td  nowrap>") + esc(clockText(r.in)) + QStringLiteral("</td><td  nowrap>") +
           esc(clockText(r.out)) + QStringLiteral("</td><td  nowrap>") + total + QStringLiteral("</td>");
}

QString totalText(qint64 minutes, bool hoursAndMinutes)
{
    return hoursAndMinutes ? hourMinText(minutes) : hoursText(minutes);
}
}  // namespace

QString timeCard(const QDate& start, const QList<Record>& records, const QDateTime& now, bool hoursAndMinutes)
{
    // One column of triples per day; a busy day gets more rows, never hides a record.
    QList<QStringList> days(kCardDays);
    QList<qint64> dayMinutes(kCardDays, 0);
    qint64 weekMinutes = 0;
    QString first;
    QString last;
    for (const Record& r : records) {
        const qint64 d = start.daysTo(r.day);
        // The column is the day offset from the start: start 12/1 and a record dated 12/3 go into
        // column 2. Records outside the seven days, or without a clock-in, are skipped and add to
        // no total.
        if (d < 0 || d >= kCardDays || !r.in.isValid())
            continue;
        const qint64 m = minutes(r, now);
        days[d].append(triple(r, m, hoursAndMinutes));
        dayMinutes[d] += m;
        weekMinutes += m;
        // The name comes from the last record kept, so with no kept records the card shows an
        // empty name.
        first = r.firstName;
        last = r.lastName;
    }
    // At least four record rows, even on an empty week.
    qsizetype recordRows = 4;
    for (const QStringList& day : days)
        recordRows = std::max(recordRows, day.size());

    QString page = QStringLiteral("<table border='1' cellpadding='2' style='border-collapse: collapse' "
                                  "bordercolor='#111111' width='100%' id='AutoNumber1'>");
    // ColSpan 21 is seven days times three cells (In, Out, Total).
    page += QStringLiteral("<tr><td ColSpan=21><b>Chronivo 2.1 Time Sheet - By: ") + esc(Product::webAddress()) +
            QStringLiteral("</b></td></tr>");
    page += QStringLiteral("<tr><td ColSpan=10>Employee Name: ") + esc(first) + QLatin1Char(' ') + esc(last) +
            QStringLiteral(" </td><td ColSpan=11>Supervisor Name:&nbsp;&nbsp;&nbsp;&nbsp; </td></tr>");
    page += QStringLiteral("<tr><td ColSpan=10>Employee Signature: </td><td ColSpan=11>Supervisor Signature: </td></tr>");

    page += QStringLiteral("<tr>");
    for (int d = 0; d < kCardDays; ++d) {
        const QDate day = start.addDays(d);
        page += QStringLiteral("<td colspan=3 nowrap>") + esc(QLocale().dayName(day.dayOfWeek())) + QLatin1Char(' ') +
                esc(DateText::shortDate(day)) + QStringLiteral("</td>");
    }
    page += QStringLiteral("</tr><tr>");
    for (int d = 0; d < kCardDays; ++d)
        page += QStringLiteral("<td  nowrap>In</td><td  nowrap>Out</td><td  nowrap>Total </td>");
    page += QStringLiteral(" </tr>");
    // The table is built row by row: each row takes the row-th cell triple of every day, or the
    // filler when that day has run out.
    for (qsizetype row = 0; row < recordRows; ++row) {
        page += QStringLiteral("<tr>");
        for (const QStringList& day : days)
            page += row < day.size() ? day[row] : kEmptyTriple;
        page += QStringLiteral("</tr>");
    }
    page += QStringLiteral("<tr>");
    for (qint64 m : dayMinutes)
        page += QStringLiteral("<td colspan=3 nowrap>Daily Total ") + totalText(m, hoursAndMinutes) +
                QStringLiteral("</td>");
    // The table tag is left open; the caller closes it.
    page += QStringLiteral("</tr><tr><td ColSpan=21>Weekly Total ") + totalText(weekMinutes, hoursAndMinutes) +
            QStringLiteral("</td></tr>");
    return page;
}
}  // namespace SelfService
