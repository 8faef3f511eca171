#pragma once
// What the outage tests share: running offline_station, reading its logs, making valid punch sequences,
// and checking the server against the logs.
#include "data/Database.h"
#include "data/PunchStatements.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace StationLogs {

inline const char* const kKindWords[] = {"in", "out", "breakout", "breakin"};  // the order of PunchKind

struct Logged {
    QString station;
    int kind = 0;  // the order of PunchKind
    QString user;
    bool kept = false;
    qint64 ms = 0;
    bool operator==(const Logged&) const = default;
};

// The lines the station finished writing (a line cut by a kill is no confirmed punch).
inline QList<Logged> read(const QString& path, const QString& station)
{
    QList<Logged> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> p = line.split(' ');
        if (p.size() != 4)
            continue;
        int kind = 0;
        while (kind < 4 && p[0] != kKindWords[kind])
            ++kind;
        out.append({station, kind, QString::fromUtf8(p[1]), p[2] == "kept", p[3].toLongLong()});
    }
    return out;
}

// One employee's next valid punch, as a clocking employee chooses it: in, then a break or out; a break ends
// before the clock out.
struct Employee {
    QString user;
    bool in = false;
    bool onBreak = false;
    PunchKind next(QRandomGenerator& random)
    {
        PunchKind kind = PunchKind::ClockIn;
        if (onBreak)
            kind = PunchKind::BreakIn;
        else if (in)
            kind = random.bounded(3) == 0 ? PunchKind::BreakOut : PunchKind::ClockOut;
        in = kind != PunchKind::ClockOut;
        onBreak = kind == PunchKind::BreakOut;
        return kind;
    }
};

// A punch file of `count` lines, the employees taking turns.
inline bool writePunches(const QString& path, QList<Employee>& employees, int count, QRandomGenerator& random)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (int i = 0; i < count; ++i) {
        Employee& e = employees[i % employees.size()];
        f.write(QByteArray(kKindWords[static_cast<int>(e.next(random))]) + ' ' + e.user.toUtf8() + '\n');
    }
    return true;
}

// The station program beside the test program, on the fixture's server (or `address`).
struct Station {
    QString name, journal, log;
    ServerSettings server;
    QStringList arguments(const QString& job, const QString& file = {}, const QString& address = {}) const
    {
        QStringList args{address.isEmpty() ? server.address : address, server.database, server.user, journal, name, log, job};
        if (!file.isEmpty())
            args << file;
        return args;
    }
    void start(QProcess& process, const QString& job, const QString& file = {}, const QString& address = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CHRONIVO_STATION_PASSWORD", server.password);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(QCoreApplication::applicationDirPath() + "/offline_station", arguments(job, file, address));
    }
};

// Waits for a station that should end by itself, successfully.
inline void finished(QProcess& process, const QString& what)
{
    ASSERT_TRUE(process.waitForFinished(90000)) << what.toStdString() << " did not end";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << what.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << what.toStdString() << ": " << process.readAllStandardOutput().toStdString()
                                     << process.readAllStandardError().toStdString();
}

inline qint64 msOf(const QVariant& value)
{
    return value.isNull() ? -1 : Database::toInstant(value).toMSecsSinceEpoch();
}

struct Record {
    qint64 in = -1, out = -1;
    bool fromJournal = false;
    bool operator==(const Record&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Record& r)
{
    return os << "[" << r.in << " - " << r.out << (r.fromJournal ? " journal]" : "]");
}

inline QMap<QString, QList<Record>> storedRecords(Database& db, const char* table)
{
    QMap<QString, QList<Record>> out;
    const auto rows = db.rows(QStringLiteral("SELECT UserIDLogin, ClockedIn, ClockedOut, FromJournal FROM %1 ORDER BY "
                                             "UserIDLogin, ClockedIn, ID")
                                  .arg(QLatin1String(table)));
    EXPECT_TRUE(rows.has_value()) << db.lastError().toStdString();
    for (const QSqlRecord& r : rows.value_or(QList<QSqlRecord>()))
        out[r.value(0).toString()].append({msOf(r.value(1)), msOf(r.value(2)), r.value(3).toInt() == 1});
    return out;
}

// The server holds exactly what the logs confirmed, less the punches it was to refuse: one receipt each,
// stamped as confirmed, and the records those punches make, in their order, each employee's punches
// applied one after the other. A closing punch marks its record as from the journal too.
inline void expectStoredAsLogged(Database& db, const QList<Logged>& logged, const QList<Logged>& refused = {})
{
    QList<Logged> receipts;
    const auto rows = db.rows("SELECT Station, Kind, UserIDLogin, FromJournal, Stamped, Outcome FROM punchreceipts");
    ASSERT_TRUE(rows.has_value()) << db.lastError().toStdString();
    QList<Logged> refusedFound;
    for (const QSqlRecord& r : *rows) {
        const Logged l{r.value(0).toString(), r.value(1).toInt(), r.value(2).toString(), r.value(3).toInt() == 1,
                       msOf(r.value(4))};
        (r.value(5).toInt() == 0 ? receipts : refusedFound).append(l);
    }
    const auto order = [](const Logged& a, const Logged& b) {
        return std::tie(a.station, a.user, a.ms, a.kind) < std::tie(b.station, b.user, b.ms, b.kind);
    };
    QList<Logged> expected;
    for (const Logged& l : logged)
        if (!refused.contains(l))
            expected.append(l);
    std::sort(expected.begin(), expected.end(), order);
    std::sort(receipts.begin(), receipts.end(), order);
    ASSERT_EQ(receipts.size(), expected.size()) << "stored punches";
    for (qsizetype i = 0; i < expected.size(); ++i)
        ASSERT_EQ(receipts[i], expected[i]) << "receipt " << i << " of " << expected[i].user.toStdString();
    ASSERT_EQ(refusedFound.size(), refused.size()) << "refused punches";

    // Each employee's punches by instant, across stations.
    std::sort(expected.begin(), expected.end(),
              [](const Logged& a, const Logged& b) { return std::tie(a.user, a.ms) < std::tie(b.user, b.ms); });
    QMap<QString, QList<Record>> work, breaks;
    for (const Logged& l : expected) {
        QList<Record>& records = l.kind <= 1 ? work[l.user] : breaks[l.user];
        if (l.kind == 0 || l.kind == 2) {
            records.append({l.ms, -1, l.kept});
        } else {
            ASSERT_FALSE(records.isEmpty()) << "a close without an open record in the logs";
            records.last().out = l.ms;
            records.last().fromJournal = records.last().fromJournal || l.kept;
        }
    }
    const auto storedWork = storedRecords(db, "clocktable");
    const auto storedBreaks = storedRecords(db, "BreakTable");
    EXPECT_EQ(storedWork.keys(), work.keys());
    EXPECT_EQ(storedBreaks.keys(), breaks.keys());
    for (auto it = work.cbegin(); it != work.cend(); ++it)
        EXPECT_EQ(storedWork.value(it.key()), it.value()) << "work records of " << it.key().toStdString();
    for (auto it = breaks.cbegin(); it != breaks.cend(); ++it)
        EXPECT_EQ(storedBreaks.value(it.key()), it.value()) << "breaks of " << it.key().toStdString();
    for (const char* table : {"clocktable", "BreakTable"}) {
        const auto twice = db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT UserKey FROM %1 WHERE ClockedOut IS "
                                                    "NULL GROUP BY UserKey HAVING count(*) > 1) AS doubled")
                                         .arg(QLatin1String(table)));
        EXPECT_EQ(twice.value_or(-1).toInt(), 0) << "employees with two open records in " << table;
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE ClockedOut IS NOT NULL AND TotalClock IS NULL")
                                .arg(QLatin1String(table)))
                      .value_or(-1)
                      .toInt(),
                  0)
            << "closed records without a total in " << table;
    }
}

}  // namespace StationLogs
