/*
 * Reads and resolves the server's review data for administrators. read runs one query over the
 * unresolved punchreview rows, newest first, and keeps those a predicate accepts; unresolved and
 * unresolvedBetween supply that predicate. waitingStations reads stationcontacts. resolve marks
 * one row in a transaction together with a corrections-log line, and notices turns the counts into
 * menu lines. On failure the database's message goes into m_lastError and the read methods return
 * nullopt.
 */
#include "data/PunchReview.h"

#include "core/DateText.h"
#include "data/CorrectionsLog.h"
#include "data/Database.h"
#include "data/UserIds.h"

#include <QLocale>
#include <QSqlRecord>

namespace {
QString contactText(const QDateTime& when)
{
    // The date in DateText's short form, then the time in the current locale's short format.
    return DateText::shortDate(when.date()) + QStringLiteral(" ") + QLocale().toString(when.time(), QLocale::ShortFormat);
}
}  // namespace

QString PunchReview::Item::kindText() const
{
    switch (kind) {
    case 0: return QStringLiteral("Clock In");
    case 1: return QStringLiteral("Clock Out");
    case 2: return QStringLiteral("Break Out");
    case 3: return QStringLiteral("Break In");
    // A stored number outside 0 to 3 is shown as "Punch n" rather than dropped.
    default: return QStringLiteral("Punch %1").arg(kind);
    }
}

QString PunchReview::Item::summary() const
{
    // Kind, user ID, station, the punch's instant and the outcome text, in that order.
    return QStringLiteral("%1 of %2 at %3, %4: %5")
        .arg(kindText(), userId, station, DateText::general(punchedAt()), what());
}

PunchReview::PunchReview(Database& db) : m_db(db) {}

std::optional<QList<PunchReview::Item>> PunchReview::read(const std::function<bool(const Item&)>& keep)
{
    // Few rows: the punches refused while a station was away, until someone resolves them.
    QList<Item> items;
    // Filtering happens in C++ rather than SQL: the user match compares UserIds keys, and the day
    // comes from punchedAt, which prefers the stamp over the station's clock.
    const bool ok = m_db.forEachRow(
        QStringLiteral("SELECT ID, PunchId, Station, Kind, UserIDLogin, StationTime, Stamped, ReceivedAt, Outcome, "
                       "Checked, Note FROM punchreview WHERE ResolvedAt IS NULL ORDER BY ReceivedAt DESC, ID DESC"),
        {}, [&](const SqlRow& r) {
            Item item;
            item.id = r.value(0).toLongLong();
            item.punchId = r.value(1).toString();
            item.station = r.value(2).toString();
            item.kind = r.value(3).toInt();
            item.userId = r.value(4).toString();
            item.stationTime = Database::toInstant(r.value(5));
            item.stamped = Database::toInstant(r.value(6));
            item.receivedAt = Database::toInstant(r.value(7));
            // The stored number is cast unchecked; describe gives empty text for an unknown value.
            item.outcome = static_cast<PunchReceipts::Outcome>(r.value(8).toInt());
            item.checked = r.value(9).toInt() != 0;
            item.note = r.value(10).toString();
            if (keep(item))
                items.append(item);
        });
    if (!ok) {
        m_lastError = m_db.lastError();
        return std::nullopt;
    }
    return items;
}

std::optional<QList<PunchReview::Item>> PunchReview::unresolved(const QString& userId)
{
    const QString key = UserIds::key(userId);
    // An empty userId keeps every row. Otherwise keys are compared, with the wanted key computed
    // once outside the lambda, so letter case does not matter.
    return read([&](const Item& item) { return userId.isEmpty() || UserIds::key(item.userId) == key; });
}

std::optional<QList<PunchReview::Item>> PunchReview::unresolvedBetween(const QDate& first, const QDate& last)
{
    return read([&](const Item& item) {
        // A row with neither a valid stamp nor a valid station time is left out; both bounds are
        // inclusive.
        const QDate day = item.punchedAt().date();
        return day.isValid() && day >= first && day <= last;
    });
}

std::optional<QList<PunchReview::Station>> PunchReview::waitingStations()
{
    QList<Station> stations;
    const bool ok = m_db.forEachRow(
        QStringLiteral("SELECT Station, LastContact, Waiting FROM stationcontacts WHERE Waiting > 0 "
                       "ORDER BY LastContact DESC, Station"),
        {}, [&stations](const SqlRow& r) {
            // Only stations with Waiting above zero are read; one that delivered everything drops
            // out at its next contact.
            stations.append({r.value(0).toString(), Database::toInstant(r.value(1)), r.value(2).toInt()});
        });
    if (!ok) {
        m_lastError = m_db.lastError();
        return std::nullopt;
    }
    return stations;
}

bool PunchReview::resolve(qint64 id, const QString& admin, const QDateTime& now)
{
    // The error is copied before the rollback, so the message stays the one from the failing step.
    const auto fail = [this] {
        m_lastError = m_db.lastError();
        m_db.rollback();
        return false;
    };
    if (!m_db.beginWrite()) {
        m_lastError = m_db.lastError();
        return false;
    }
    const auto rows = m_db.rows(
        QStringLiteral("SELECT ID, PunchId, Station, Kind, UserIDLogin, StationTime, Stamped, Outcome, Checked "
                       "FROM punchreview WHERE ID = ? AND ResolvedAt IS NULL"),
        {id});
    if (!rows)
        return fail();
    // An ID that never existed and one already resolved look the same here, so both get this
    // message.
    if (rows->isEmpty()) {
        m_db.fail(QStringLiteral("This punch was resolved meanwhile, by another administrator or another window."));
        return fail();
    }
    const QSqlRecord& r = rows->first();
    Item item;
    item.station = r.value(2).toString();
    item.kind = r.value(3).toInt();
    item.userId = r.value(4).toString();
    item.stationTime = Database::toInstant(r.value(5));
    item.stamped = Database::toInstant(r.value(6));
    item.outcome = static_cast<PunchReceipts::Outcome>(r.value(7).toInt());
    item.checked = r.value(8).toInt() != 0;
    // The time ResolvedAt is stamped with; log.when below keeps the caller's now.
    const auto when = m_db.stampTime(now);
    if (!when)
        return fail();
    // The condition again: two administrators resolving at once both read the row before either wrote.
    if (!m_db.run(QStringLiteral("UPDATE punchreview SET ResolvedAt = ?, ResolvedBy = ? WHERE ID = ? AND ResolvedAt "
                                 "IS NULL"),
                  {m_db.instant(*when), admin, id}))
        return fail();
    // Exactly one row changed only if this transaction won the race; zero means another one
    // resolved the punch first.
    if (m_db.rowsAffected() != 1) {
        m_db.fail(QStringLiteral("This punch was resolved meanwhile, by another administrator or another window."));
        return fail();
    }
    CorrectionsLog::Entry log;
    log.when = now;
    log.admin = admin;
    log.action = CorrectionsLog::Action::Review;
    log.userId = item.userId;
    log.detail = QStringLiteral("Punch from a station journal resolved: ") + item.summary();
    // The log line is written inside the same transaction, so a failure of either the log write or
    // the commit rolls back the ResolvedAt stamp too.
    if (!CorrectionsLog(m_db).write(log) || !m_db.commit())
        return fail();
    return true;
}

QStringList PunchReview::notices(int toReview, const QList<Station>& stations)
{
    QStringList lines;
    // A count of zero or less adds no line.
    if (toReview == 1)
        lines << QStringLiteral("1 punch from a station journal to review: open Time Edit.");
    else if (toReview > 1)
        lines << QStringLiteral("%1 punches from station journals to review: open Time Edit.").arg(toReview);
    // One line per station, in the order given, with "1 punch" or "n punches".
    for (const Station& s : stations)
        lines << QStringLiteral("Station %1 had %2 waiting at its last contact, %3.")
                     .arg(s.name,
                          s.waiting == 1 ? QStringLiteral("1 punch") : QStringLiteral("%1 punches").arg(s.waiting),
                          contactText(s.lastContact));
    return lines;
}
