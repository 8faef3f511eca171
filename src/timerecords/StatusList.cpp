#include "timerecords/StatusList.h"

#include "core/DateText.h"
#include "data/Database.h"

namespace {
enum Column { UserId, FirstName, LastName, WorkId, WorkIn, WorkOut, BreakId, BreakIn, BreakOut };

struct Latest {
    bool exists;
    QDateTime in;
    QDateTime out;
};

Latest latest(const SqlRow& r, int id, int in, int out)
{
    return {!r.isNull(id), Database::toInstant(r.value(in)), Database::toInstant(r.value(out))};
}

QString status(const SqlRow& r, const StatusList::Filter& filter, const QDateTime& now, int openLimitHours)
{
    const Latest work = latest(r, WorkId, WorkIn, WorkOut);
    const Latest rest = latest(r, BreakId, BreakIn, BreakOut);
    QString text;
    if (work.exists && work.out.isValid() && filter.clockedOut)
        text = QStringLiteral("Out at ") + DateText::general(work.out);
    if (work.exists && !work.out.isValid() && filter.clockedIn) {
        text = QStringLiteral("In at ") + DateText::general(work.in);
        if (work.in.isValid() && work.in.secsTo(now) > qint64(openLimitHours) * 3600)
            text += QStringLiteral(" (open over %1 hours)").arg(openLimitHours);
    }
    if (!work.exists && filter.neverClockedIn)
        text = QStringLiteral("Never Clocked In");
    // An open break wins over the clock record.
    if (rest.exists && !rest.out.isValid() && filter.onBreak)
        text = QStringLiteral("Break at ") + DateText::general(rest.in);
    return text;
}
}  // namespace

namespace {
// The record that tells an employee's state: the open one (clocked in, not out) wins, then the latest by
// clock-in time, whatever order the records were typed in.
QString telling(const char* table)
{
    const QString t = QLatin1String(table);
    return QStringLiteral("COALESCE((SELECT ID FROM %1 WHERE UserKey = u.UserKey AND ClockedOut IS NULL AND ClockedIn IS "
                          "NOT NULL ORDER BY ClockedIn DESC LIMIT 1), (SELECT ID FROM %1 WHERE UserKey = u.UserKey AND "
                          "ClockedIn IS NOT NULL ORDER BY ClockedIn DESC LIMIT 1), (SELECT max(ID) FROM %1 WHERE "
                          "UserKey = u.UserKey))")
        .arg(t);
}
}  // namespace

QString StatusList::query()
{
    return QStringLiteral("SELECT u.UserIDLogin, u.FirstName, u.LastName, c.ID, c.ClockedIn, c.ClockedOut, b.ID, "
                          "b.ClockedIn, b.ClockedOut FROM usertable u LEFT JOIN clocktable c ON c.ID = %1 "
                          "LEFT JOIN BreakTable b ON b.ID = %2 ORDER BY u.UserIDLogin")
        .arg(telling("clocktable"), telling("BreakTable"));
}

std::optional<QStringList> StatusList::lines(const Filter& filter, const QDateTime& now, int openLimitHours)
{
    QStringList out;
    const bool read = m_db.forEachRow(query(), {}, [&](const SqlRow& r) {
        const QString text = status(r, filter, now, openLimitHours);
        if (!text.isEmpty())
            out << r.value(UserId).toString() + QStringLiteral(" - ") + r.value(FirstName).toString()
                       + QLatin1Char(' ') + r.value(LastName).toString() + QStringLiteral(" - ") + text;
    });
    if (!read)
        return std::nullopt;
    return out;
}
