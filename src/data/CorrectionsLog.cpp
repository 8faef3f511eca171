#include "data/CorrectionsLog.h"

#include "core/DateText.h"
#include "data/Database.h"

#include <QSqlRecord>

namespace {
const char* const kActions[] = {"Insert", "Update", "Delete", "Purge"};

const QString kColumns = QStringLiteral(
    "ChangedAt, AdminUser, ChangeKind, RecordID, UserIDLogin, RowDateBefore, ClockedInBefore, ClockedOutBefore, "
    "MiscDataBefore, RowDateAfter, ClockedInAfter, ClockedOutAfter, MiscDataAfter, CutOffDate, RowsRemoved");

QVariant nullableText(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

void appendState(QVariantList& values, const Database& db, const std::optional<CorrectionsLog::RecordState>& s)
{
    const CorrectionsLog::RecordState empty;
    const CorrectionsLog::RecordState& state = s ? *s : empty;
    values << db.day(state.rowDate) << db.instant(state.clockedIn) << db.instant(state.clockedOut)
           << nullableText(state.kind);
}

std::optional<CorrectionsLog::RecordState> readState(const QSqlRecord& r, int first)
{
    CorrectionsLog::RecordState state{Database::toDay(r.value(first)), Database::toInstant(r.value(first + 1)),
                                      Database::toInstant(r.value(first + 2)), r.value(first + 3).toString()};
    if (!state.rowDate.isValid() && !state.clockedIn.isValid() && !state.clockedOut.isValid() && state.kind.isEmpty())
        return std::nullopt;
    return state;
}

CorrectionsLog::Action actionFrom(const QString& name)
{
    for (int i = 0; i < 4; ++i)
        if (name == QLatin1String(kActions[i]))
            return static_cast<CorrectionsLog::Action>(i);
    return CorrectionsLog::Action::Insert;
}

QString stateText(const CorrectionsLog::RecordState& s)
{
    const QString kind = s.kind.isEmpty() ? QString() : QStringLiteral(" ") + s.kind;
    return DateText::shortDate(s.rowDate) + QStringLiteral(" -- ")
           + (s.clockedIn.isValid() ? DateText::general(s.clockedIn) : QString()) + QStringLiteral(" -- ")
           + (s.clockedOut.isValid() ? DateText::general(s.clockedOut) : QString()) + kind;
}
}  // namespace

CorrectionsLog::CorrectionsLog(Database& db) : m_db(db) {}

QString CorrectionsLog::actionName(Action action)
{
    return QLatin1String(kActions[static_cast<int>(action)]);
}

bool CorrectionsLog::write(const Entry& e)
{
    QVariantList values{m_db.instant(e.when), e.admin, actionName(e.action),
                        e.recordId ? QVariant(*e.recordId) : QVariant(QMetaType(QMetaType::LongLong)),
                        nullableText(e.userId)};
    appendState(values, m_db, e.before);
    appendState(values, m_db, e.after);
    values << m_db.day(e.cutOff) << (e.action == Action::Purge ? QVariant(e.rowsRemoved) : QVariant(QMetaType(QMetaType::Int)));
    return m_db.run(QStringLiteral("INSERT INTO clockcorrections (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(kColumns),
                    values);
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
        e.cutOff = Database::toDay(r.value(13));
        e.rowsRemoved = r.value(14).toInt();
        entries.append(e);
    });
    if (!ok)
        return std::nullopt;
    return entries;
}

QString CorrectionsLog::describe(const Entry& e)
{
    QString line = DateText::general(e.when) + QStringLiteral(" ") + actionName(e.action) + QStringLiteral(" by ")
                   + e.admin;
    // A purge logs each record it removed, then the count.
    if (e.action == Action::Purge && !e.recordId)
        return line + QStringLiteral(": %1 records dated before %2").arg(e.rowsRemoved).arg(DateText::shortDate(e.cutOff));
    line += QStringLiteral(": record %1 of %2").arg(e.recordId.value_or(0)).arg(e.userId);
    if (e.before)
        line += QStringLiteral(", was ") + stateText(*e.before);
    if (e.after)
        line += QStringLiteral(", now ") + stateText(*e.after);
    return line;
}
