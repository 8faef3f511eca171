#include "timerecords/StatusList.h"

#include "core/DateText.h"
#include "data/Database.h"
#include "data/TextRows.h"

namespace {
enum Column { UserId, FirstName, LastName, WorkId, WorkIn, WorkOut, BreakId, BreakIn, BreakOut, Key, WorkJournal, BreakJournal };

struct Latest {
    bool exists;
    std::optional<qint64> in;  // seconds since the epoch
    std::optional<qint64> out;
    bool journal;
};

std::optional<qint64> instant(const TextRow& r, int column)
{
    return r.isNull(column) ? std::nullopt : TextRows::epochSeconds(r.text(column));
}

Latest latest(const TextRow& r, int id, int in, int out, int journal)
{
    return {!r.isNull(id), instant(r, in), instant(r, out), !r.isNull(journal) && r.text(journal) != "0"};
}

struct Decided {
    StatusList::State state;
    std::optional<qint64> since;
    bool journal = false;
};

// Nullopt when the employee's category is not shown.
std::optional<Decided> decide(const TextRow& r, const StatusList::Filter& filter, qint64 now, int openLimitHours)
{
    using State = StatusList::State;
    const Latest work = latest(r, WorkId, WorkIn, WorkOut, WorkJournal);
    const Latest rest = latest(r, BreakId, BreakIn, BreakOut, BreakJournal);
    std::optional<Decided> out;
    if (work.exists && work.out && filter.clockedOut)
        out = Decided{State::Out, work.out, work.journal};
    if (work.exists && !work.out && filter.clockedIn) {
        const bool tooLong = work.in && now - *work.in > qint64(openLimitHours) * 3600;
        out = Decided{tooLong ? State::InTooLong : State::In, work.in, work.journal};
    }
    if (!work.exists && filter.neverClockedIn)
        out = Decided{State::Never, std::nullopt};
    // An open break wins over the clock record.
    if (rest.exists && !rest.out && filter.onBreak)
        out = Decided{State::OnBreak, rest.in, rest.journal};
    return out;
}

QString lineStatus(const Decided& d, int openLimitHours, DateTexts& texts)
{
    const QString at = d.since ? texts.general(*d.since) : QString();
    switch (d.state) {
    case StatusList::State::Out: return QStringLiteral("Out at ") + at;
    case StatusList::State::In: return QStringLiteral("In at ") + at;
    case StatusList::State::InTooLong:
        return QStringLiteral("In at ") + at + QStringLiteral(" (open over %1 hours)").arg(openLimitHours);
    case StatusList::State::OnBreak: return QStringLiteral("Break at ") + at;
    case StatusList::State::Never: break;
    }
    return QStringLiteral("Never Clocked In");
}

// The record that tells an employee's state: the open one (clocked in, not out) wins, then the latest by
// clock-in time, whatever order the records were typed in. The open one's clock-in is tested and ordered
// as an expression, not as the column: the column would lead the engine down the index by clock-in through
// every record the employee ever had, where the index of open records finds the one or two there are.
QString telling(const char* table)
{
    const QString t = QLatin1String(table);
    return QStringLiteral("COALESCE((SELECT ID FROM %1 WHERE UserKey = u.UserKey AND ClockedOut IS NULL AND "
                          "COALESCE(ClockedIn, ClockedIn) IS NOT NULL ORDER BY COALESCE(ClockedIn, ClockedIn) DESC "
                          "LIMIT 1), (SELECT ID FROM %1 WHERE UserKey = u.UserKey AND ClockedIn IS NOT NULL ORDER BY "
                          "ClockedIn DESC LIMIT 1), (SELECT max(ID) FROM %1 WHERE UserKey = u.UserKey))")
        .arg(t);
}

QString byId(const char* table, const char* column, const char* id)
{
    return QStringLiteral("(SELECT %2 FROM %1 WHERE ID = t.%3)")
        .arg(QLatin1String(table), QLatin1String(column), QLatin1String(id));
}
}  // namespace

QString StatusList::query()
{
    // The telling records are found first, one employee at a time, and then read by their IDs, each value
    // looked up on its own: joined, the server reads the whole clock and break tables to find a few rows of
    // each, a cost that grows with the records rather than the employees.
    return QStringLiteral("WITH t AS MATERIALIZED (SELECT u.UserIDLogin, u.FirstName, u.LastName, u.UserKey, %1 AS "
                          "ClockID, %2 AS BreakID FROM usertable u) SELECT t.UserIDLogin, t.FirstName, t.LastName, "
                          "t.ClockID, %3, %4, t.BreakID, %5, %6, t.UserKey, %7, %8 FROM t ORDER BY t.UserIDLogin")
        .arg(telling("clocktable"), telling("BreakTable"), byId("clocktable", "ClockedIn", "ClockID"),
             byId("clocktable", "ClockedOut", "ClockID"), byId("BreakTable", "ClockedIn", "BreakID"),
             byId("BreakTable", "ClockedOut", "BreakID"), byId("clocktable", "FromJournal", "ClockID"),
             byId("BreakTable", "FromJournal", "BreakID"));
}

QString StatusList::stateText(State state)
{
    switch (state) {
    case State::InTooLong: return QStringLiteral("In too long");
    case State::In: return QStringLiteral("In");
    case State::OnBreak: return QStringLiteral("On a break");
    case State::Out: return QStringLiteral("Out");
    case State::Never: break;
    }
    return QStringLiteral("Never clocked in");
}

bool StatusList::readStates(const Filter& filter, qint64 now, int openLimitHours,
                            const std::function<void(Row&&, const QString&)>& shown)
{
    return m_db.forEachText(query(), {}, [&](const TextRow& r) {
        const auto d = decide(r, filter, now, openLimitHours);
        if (d)
            shown({QString::fromUtf8(r.text(UserId)), QString::fromUtf8(r.text(FirstName)),
                   QString::fromUtf8(r.text(LastName)), d->state, d->since, d->journal, {}},
                  QString::fromUtf8(r.text(Key)));
    });
}

std::optional<QList<StatusList::Row>> StatusList::rows(const Filter& filter, const QDateTime& now, int openLimitHours)
{
    QList<Row> out;
    QStringList keys;
    if (!readStates(filter, now.toSecsSinceEpoch(), openLimitHours, [&](Row&& row, const QString& key) {
            out.append(std::move(row));
            keys.append(key);
        }))
        return std::nullopt;
    if (out.isEmpty())
        return out;
    const auto days = WorkToday(m_db).read(now);
    if (!days)
        return std::nullopt;
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i].today = days->value(keys[i]);
    return out;
}

std::optional<QStringList> StatusList::lines(const Filter& filter, const QDateTime& now, int openLimitHours)
{
    QStringList out;
    DateTexts texts;
    const qint64 at = now.toSecsSinceEpoch();
    const bool read = m_db.forEachText(query(), {}, [&](const TextRow& r) {
        const auto d = decide(r, filter, at, openLimitHours);
        if (d)
            out << QString::fromUtf8(r.text(UserId)) + QStringLiteral(" - ") + QString::fromUtf8(r.text(FirstName))
                       + QLatin1Char(' ') + QString::fromUtf8(r.text(LastName)) + QStringLiteral(" - ")
                       + lineStatus(*d, openLimitHours, texts);
    });
    if (!read)
        return std::nullopt;
    return out;
}
