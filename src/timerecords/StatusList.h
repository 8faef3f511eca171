#pragma once
#include <QDateTime>
#include <QStringList>
#include <optional>

class Database;

// Who is in, out, on a break or has never clocked in: one line per employee of a shown category,
// from the latest clock record and the latest break record of each (highest ID, not latest date).
class StatusList {
public:
    // Which categories show; every one by default.
    struct Filter {
        bool clockedIn = true;
        bool clockedOut = true;
        bool onBreak = true;
        bool neverClockedIn = true;
    };

    explicit StatusList(Database& db) : m_db(db) {}

    // "ID - First Last - status" lines in user ID order; nullopt when the database could not be read.
    // A clock-in open longer than `openLimitHours` at `now` is marked, so a forgotten clock-out shows.
    std::optional<QStringList> lines(const Filter& filter, const QDateTime& now, int openLimitHours);

    // The one statement behind the list (the benchmark runs it raw beside lines()).
    static QString query();

private:
    Database& m_db;
};
