/*
 * Writes and reads the rows of clockcorrections and turns them into sentences for the viewer.
 * Every row has the sixteen columns of kColumns, in that order: write binds them as parameters and
 * list reads them back by position. removePurged fills a subset of them by selecting straight from
 * clocktable. Action names are stored as text, so kActions and the enum must stay in step, and a
 * rename's new User ID travels in the after-state's kind column. describe relies on the helpers in
 * the anonymous namespace to phrase records, times and field changes.
 */
#include "data/CorrectionsLog.h"

#include "core/DateText.h"
#include "data/Database.h"
#include "data/UserIds.h"

#include <QLocale>
#include <QSqlRecord>

namespace {
// actionName indexes this table by the enum's value and actionFrom searches it, so its order must
// match CorrectionsLog::Action exactly. A name added to one must be added to the other at the same
// place.
const char* const kActions[] = {"Insert", "Update",         "Delete",        "Purge",         "Close",
                                "Reopen", "Rename",         "AddEmployee",   "ChangeEmployee", "DeleteEmployee",
                                "Setting", "Review"};

// There are five entry columns, four before-state columns, four after-state columns, then cut-off,
// count and detail. That makes sixteen, matching the placeholders in write and the positions list
// reads.
const QString kColumns = QStringLiteral(
    "ChangedAt, AdminUser, ChangeKind, RecordID, UserIDLogin, RowDateBefore, ClockedInBefore, ClockedOutBefore, "
    "MiscDataBefore, RowDateAfter, ClockedInAfter, ClockedOutAfter, MiscDataAfter, CutOffDate, RowsRemoved, Detail");

QVariant nullableText(const QString& text)
{
    // An empty text is stored as a typed null, as NULLIF(…, '') gives in removePurged, so an empty
    // kind reads back the same either way.
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

void appendState(QVariantList& values, const Database& db, const std::optional<CorrectionsLog::RecordState>& s)
{
    // An absent state is written as the values of a default RecordState, so a missing before or
    // after still fills its four columns.
    const CorrectionsLog::RecordState empty;
    const CorrectionsLog::RecordState& state = s ? *s : empty;
    values << db.day(state.rowDate) << db.instant(state.clockedIn) << db.instant(state.clockedOut)
           << nullableText(state.kind);
}

std::optional<CorrectionsLog::RecordState> readState(const QSqlRecord& r, int first)
{
    CorrectionsLog::RecordState state{Database::toDay(r.value(first)), Database::toInstant(r.value(first + 1)),
                                      Database::toInstant(r.value(first + 2)), r.value(first + 3).toString()};
    // Only a state with all four values empty reads as absent; a state with any one value present,
    // such as a rename's kind, is kept.
    if (!state.rowDate.isValid() && !state.clockedIn.isValid() && !state.clockedOut.isValid() && state.kind.isEmpty())
        return std::nullopt;
    return state;
}

CorrectionsLog::Action actionFrom(const QString& name)
{
    for (int i = 0; i < int(std::size(kActions)); ++i)
        if (name == QLatin1String(kActions[i]))
            return static_cast<CorrectionsLog::Action>(i);
    // A name not in the table reads as Insert.
    return CorrectionsLog::Action::Insert;
}

// "Clock record", "Vacation" or "Sick day", as the record's kind reads.
QString kindText(const QString& kind)
{
    if (kind == QLatin1String("VACATION"))
        return QStringLiteral("Vacation");
    if (kind == QLatin1String("SICK"))
        return QStringLiteral("Sick day");
    return QStringLiteral("Clock record");
}

// A time on the record's own work date reads as the time alone ("5:00 PM"), another day's with its date.
QString timeText(const QDateTime& when, const QDate& workDate)
{
    if (!when.isValid())
        return QStringLiteral("none");
    const QTime t = when.time();
    // Seconds are shown only when there are some: 17:00:00 reads in the locale's short format, and
    // 17:00:42 goes through DateText::timeWithSeconds.
    const QString time = t.second() == 0 ? QLocale().toString(t, QLocale::ShortFormat) : DateText::timeWithSeconds(t);
    return when.date() == workDate ? time : DateText::shortDate(when.date()) + QStringLiteral(" ") + time;
}

QString spanText(const CorrectionsLog::RecordState& s)
{
    return timeText(s.clockedIn, s.rowDate) + QStringLiteral(" to ")
           + (s.clockedOut.isValid() ? timeText(s.clockedOut, s.rowDate) : QStringLiteral("still open"));
}

// What an update changed, one phrase per field: "Clock-out of Ana Diaz on 11/3/2026 changed from 5:00 PM to 5:30 PM".
QStringList changes(const CorrectionsLog::RecordState& was, const CorrectionsLog::RecordState& now, const QString& who)
{
    // `on` and both times are worded against the old work date, so a clock-out on the following
    // day shows with its date.
    const QString on = QStringLiteral(" of ") + who + QStringLiteral(" on ") + DateText::shortDate(was.rowDate);
    QStringList phrases;
    if (was.rowDate != now.rowDate)
        phrases << QStringLiteral("Work date") + on + QStringLiteral(" changed to ") + DateText::shortDate(now.rowDate);
    if (was.clockedIn != now.clockedIn)
        phrases << QStringLiteral("Clock-in") + on + QStringLiteral(" changed from ") + timeText(was.clockedIn, was.rowDate)
                       + QStringLiteral(" to ") + timeText(now.clockedIn, was.rowDate);
    if (was.clockedOut != now.clockedOut)
        phrases << QStringLiteral("Clock-out") + on + QStringLiteral(" changed from ")
                       + timeText(was.clockedOut, was.rowDate) + QStringLiteral(" to ")
                       + timeText(now.clockedOut, was.rowDate);
    if (was.kind != now.kind)
        phrases << kindText(was.kind) + on + QStringLiteral(" changed to ") + kindText(now.kind);
    // An update that changed no field still yields one phrase, so the list returned is never
    // empty.
    if (phrases.isEmpty())
        phrases << kindText(was.kind) + on + QStringLiteral(" saved unchanged");
    return phrases;
}
}  // namespace

CorrectionsLog::CorrectionsLog(Database& db) : m_db(db) {}

QString CorrectionsLog::actionName(Action action)
{
    return QLatin1String(kActions[static_cast<int>(action)]);
}

bool CorrectionsLog::write(const Entry& e)
{
    // No row is written when stampTime gives no time.
    const auto when = m_db.stampTime(e.when);
    if (!when)
        return false;
    QVariantList values{m_db.instant(*when), e.admin, actionName(e.action),
                        e.recordId ? QVariant(*e.recordId) : QVariant(QMetaType(QMetaType::LongLong)),
                        nullableText(e.userId)};
    appendState(values, m_db, e.before);
    // A rename has no record values: the new User ID goes where a record's kind after the change would.
    appendState(values, m_db, e.action == Action::Rename ? RecordState{{}, {}, {}, e.renamedTo} : e.after);
    // rowsRemoved is stored only for purges and renames; other actions write a typed null, which
    // list reads back as 0.
    const bool counted = e.action == Action::Purge || e.action == Action::Rename;
    values << m_db.day(e.cutOff) << (counted ? QVariant(e.rowsRemoved) : QVariant(QMetaType(QMetaType::Int)))
           << nullableText(e.detail);
    return m_db.run(QStringLiteral("INSERT INTO clockcorrections (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(kColumns),
                    values);
}

std::optional<int> CorrectionsLog::removePurged(const QDateTime& when, const QString& admin, const QDate& cutOff,
                                                const QDate& upTo)
{
    const QString columns = QStringLiteral(
        "INSERT INTO clockcorrections (ChangedAt, AdminUser, ChangeKind, RecordID, UserIDLogin, RowDateBefore, "
        "ClockedInBefore, ClockedOutBefore, MiscDataBefore, CutOffDate, RowsRemoved) ");
    // The stamp is taken once and shared by every row this call writes.
    const auto stamped = m_db.stampTime(when);
    if (!stamped)
        return std::nullopt;
    const QVariantList values{m_db.instant(*stamped), admin, actionName(Action::Purge), m_db.day(cutOff), m_db.day(upTo)};
    if (m_db.engine() == Engine::Postgres) {
        // One statement: at read committed a second one would see a record a station committed in between
        // (an old date from a tool or a late delivery) and remove it unlogged. Values selected into an
        // insert carry no column type on the server, hence the casts.
        const QString sql = QStringLiteral(
            "WITH removed AS (DELETE FROM clocktable WHERE RowDate < CAST(? AS date) "
            "RETURNING ID, UserIDLogin, RowDate, ClockedIn, ClockedOut, MiscData) ")
            + columns
            + QStringLiteral("SELECT CAST(? AS timestamptz), CAST(? AS varchar(50)), CAST(? AS varchar(50)), ID, "
                             "NULLIF(UserIDLogin, ''), RowDate, ClockedIn, ClockedOut, NULLIF(MiscData, ''), "
                             "CAST(? AS date), 1 FROM removed ORDER BY RowDate, ID");
        // Parameters follow the statement's order: the upTo date for the DELETE comes first, then
        // the stamped time, admin, action name and cut-off for the SELECT. Each removed record is
        // logged with a count of 1.
        if (!m_db.run(sql, {m_db.day(upTo), values[0], admin, actionName(Action::Purge), m_db.day(cutOff)}))
            return std::nullopt;
        // This is the number of rows the insert took from the deletion, one per removed record.
        return m_db.rowsAffected();
    }
    // The embedded file's write lock, taken by the caller, keeps every other writer out between the two.
    // On the file a cast to an unknown type name would read a date as a number; in the order of the
    // work-date index: ordered by ID alone, the file reads the whole table for each batch.
    const bool logged = m_db.run(
        columns
            + QStringLiteral("SELECT CAST(? AS text), CAST(? AS varchar(50)), CAST(? AS varchar(50)), ID, "
                             "NULLIF(UserIDLogin, ''), RowDate, ClockedIn, ClockedOut, NULLIF(MiscData, ''), "
                             "CAST(? AS text), 1 FROM clocktable WHERE RowDate < ? ORDER BY RowDate, ID"),
        values);
    // Both statements carry the same RowDate < upTo condition, so the rows logged are the rows
    // deleted, and rowsAffected is the delete's count.
    if (!logged || !m_db.run(QStringLiteral("DELETE FROM clocktable WHERE RowDate < ?"), {m_db.day(upTo)}))
        return std::nullopt;
    return m_db.rowsAffected();
}

std::optional<QList<CorrectionsLog::Entry>> CorrectionsLog::list(std::optional<QDate> firstDay,
                                                                 std::optional<QDate> lastDay) const
{
    QString sql = QStringLiteral("SELECT %1 FROM clockcorrections").arg(kColumns);
    QVariantList values;
    if (firstDay) {
        // Whole local days, as a half-open range of instants.
        const QDate end = lastDay ? lastDay->addDays(1) : firstDay->addDays(1);
        sql += QStringLiteral(" WHERE ChangedAt >= ? AND ChangedAt < ?");
        values << m_db.instant(firstDay->startOfDay()) << m_db.instant(end.startOfDay());
    }
    // ID breaks ties between rows stamped at the same instant, keeping the latest written first.
    sql += QStringLiteral(" ORDER BY ChangedAt DESC, ID DESC");
    QList<Entry> entries;
    const bool ok = m_db.forEachRow(sql, values, [&entries](const QSqlRecord& r) {
        Entry e;
        e.when = Database::toInstant(r.value(0));
        e.admin = r.value(1).toString();
        e.action = actionFrom(r.value(2).toString());
        if (!r.value(3).isNull())
            e.recordId = r.value(3).toLongLong();
        e.userId = r.value(4).toString();
        e.before = readState(r, 5);
        e.after = readState(r, 9);
        // Undoes write's rename encoding: the after-state's kind becomes renamedTo, and no
        // after-state is kept.
        if (e.action == Action::Rename) {
            e.renamedTo = e.after ? e.after->kind : QString();
            e.after.reset();
        }
        e.cutOff = Database::toDay(r.value(13));
        e.rowsRemoved = r.value(14).toInt();
        e.detail = r.value(15).toString();
        entries.append(e);
    });
    if (!ok)
        return std::nullopt;
    return entries;
}

QString CorrectionsLog::describe(const Entry& e, const QString& name)
{
    const QString when = DateText::general(e.when) + QStringLiteral(": ");
    const QString by = QStringLiteral(" by ") + e.admin;
    if (e.action == Action::Close || e.action == Action::Reopen)
        return when + QStringLiteral("Pay period %1 - %2 ")
                          .arg(DateText::shortDate(e.before ? e.before->rowDate : QDate()), DateText::shortDate(e.cutOff))
               + (e.action == Action::Close ? QStringLiteral("closed") : QStringLiteral("reopened")) + by;
    switch (e.action) {
    case Action::AddEmployee:
    case Action::ChangeEmployee: return when + QStringLiteral("Employee ") + e.detail + by;
    case Action::DeleteEmployee: return when + QStringLiteral("Employee ") + e.detail + QStringLiteral(" deleted") + by;
    case Action::Setting:
    case Action::Review: return when + e.detail + by;
    default: break;
    }
    if (e.action == Action::Rename)
        return when + QStringLiteral("User ID %1 renamed to %2 (%3 records moved)").arg(e.userId, e.renamedTo).arg(e.rowsRemoved)
               + by;
    // A purge logs each record it removed, then the count.
    if (e.action == Action::Purge && !e.recordId)
        return when + QStringLiteral("%1 records dated before %2 removed").arg(e.rowsRemoved).arg(DateText::shortDate(e.cutOff))
               + by;
    // A purge row that names a record arrives here and is worded as that record. An empty name
    // falls back to the User ID.
    const QString who = name.isEmpty() ? e.userId : name;
    const auto of = [&who](const RecordState& s) {
        return kindText(s.kind) + QStringLiteral(" of ") + who + QStringLiteral(" on ") + DateText::shortDate(s.rowDate);
    };
    switch (e.action) {
    case Action::Insert:
        if (e.after)
            return when + of(*e.after) + QStringLiteral(" added") + by + QStringLiteral(": ") + spanText(*e.after);
        break;
    case Action::Update:
        if (e.before && e.after)
            return when + changes(*e.before, *e.after, who).join(QStringLiteral("; ")) + by;
        break;
    case Action::Close:
    case Action::Reopen:
    case Action::Rename:
    case Action::AddEmployee:
    case Action::ChangeEmployee:
    case Action::DeleteEmployee:
    case Action::Setting:
    case Action::Review:
        break;  // answered above
    case Action::Delete:
    case Action::Purge:
        if (e.before)
            return when + of(*e.before) + QStringLiteral(" (") + spanText(*e.before) + QStringLiteral(")")
                   + (e.action == Action::Delete ? QStringLiteral(" deleted") : QStringLiteral(" removed in a purge"))
                   + by;
        break;
    }
    // A row without the values it should carry still says what happened to which record.
    return when + actionName(e.action) + QStringLiteral(" of record %1 of %2").arg(e.recordId.value_or(0)).arg(who) + by;
}

std::optional<QHash<QString, QString>> CorrectionsLog::employeeNames() const
{
    QHash<QString, QString> names;
    const bool ok = m_db.forEachRow(QStringLiteral("SELECT UserIDLogin, FirstName, LastName FROM usertable"), {},
                                    [&names](const SqlRow& r) {
                                        // The name is trimmed so that a missing first or last name
                                        // leaves no stray space. When rows share a key, the last
                                        // one read keeps its name.
                                        const QString name = (r.value(1).toString() + QStringLiteral(" ")
                                                              + r.value(2).toString())
                                                                 .trimmed();
                                        names.insert(UserIds::key(r.value(0).toString()), name);
                                    });
    if (!ok)
        return std::nullopt;
    return names;
}
