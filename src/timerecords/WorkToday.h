#pragma once
#include <QDateTime>
#include <QHash>
#include <QList>
#include <optional>

class Database;

// A stretch of today, in seconds since the epoch, cut to the day and to the present.
struct DaySpan {
    qint64 from;
    qint64 to;
};

// One employee's day so far: the work and break spans the timeline draws, and the minutes worked.
struct DayWork {
    QList<DaySpan> work;
    QList<DaySpan> breaks;
    qint64 minutes = 0;
};

// What every employee worked today, from the clock records and breaks that reach into today. Breaks are
// paid, as everywhere in the program (Check Hours, reports, payroll count the clock records whole): they
// are marked on the day, never taken off the minutes. Vacation and sick days are not worked time.
class WorkToday {
public:
    explicit WorkToday(Database& db) : m_db(db) {}

    // Each employee's day by UserKey, up to `now` on its local date; nullopt when the database could not be read.
    std::optional<QHash<QString, DayWork>> read(const QDateTime& now);

    // The one prepared statement behind it: the records begun today, the last one begun before (it may run
    // past midnight) and an open one of any day.
    static QString query();

    // Adds one record, cut to [dayStart, now]; minutes are counted on the cut span, so that a night shift
    // gives today only what it worked after midnight. A record that ends before it begins adds nothing.
    static void add(DayWork& day, bool isBreak, qint64 in, std::optional<qint64> out, qint64 dayStart, qint64 now);

private:
    Database& m_db;
};
