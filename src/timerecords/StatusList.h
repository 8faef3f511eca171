#pragma once
#include "timerecords/WorkToday.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <optional>

class Database;

// Who is in, out, on a break or has never clocked in: one row per employee of a shown category, from the
// latest clock record and the latest break record of each (an open one first), with the day worked so far.
class StatusList {
public:
    // Which categories show; every one by default.
    struct Filter {
        bool clockedIn = true;
        bool clockedOut = true;
        bool onBreak = true;
        bool neverClockedIn = true;
    };

    // In the order a person reads urgency: the clock-in left open too long first.
    enum class State { InTooLong, In, OnBreak, Out, Never };

    struct Row {
        QString userId;
        QString firstName;
        QString lastName;
        State state = State::Never;
        std::optional<qint64> since;  // seconds since the epoch: the clock-in, clock-out or break start
        // The record that tells the state was opened or closed by a punch from a station's journal.
        bool fromJournal = false;
        DayWork today;
    };

    explicit StatusList(Database& db) : m_db(db) {}

    // Rows in user ID order, up to `now`; nullopt when the database could not be read. A clock-in open
    // longer than `openLimitHours` at `now` is In too long, so a forgotten clock-out shows.
    std::optional<QList<Row>> rows(const Filter& filter, const QDateTime& now, int openLimitHours);

    // The same as "ID - First Last - status" lines, from the one statement alone (no day worked).
    std::optional<QStringList> lines(const Filter& filter, const QDateTime& now, int openLimitHours);

    // "In", "On a break", "Out", "Never clocked in", "In too long".
    static QString stateText(State state);

    // The one statement behind the states (the benchmark runs it raw beside lines()); rows() adds the one
    // prepared statement of WorkToday.
    static QString query();

private:
    // Each shown employee's row, without the day worked; false when the database could not be read.
    bool readStates(const Filter& filter, qint64 now, int openLimitHours,
                    const std::function<void(Row&&, const QString& userKey)>& shown);

    Database& m_db;
};
