/*
 * Repeatedly starts the crash_clocker child against a database seeded with kEmployees logins,
 * waits for its ready line, lets it punch for a random moment and then SIGKILLs it. After each
 * kill the test reads the child's finished log lines through confirmed() and compares them with
 * the clock rows, turned into text keys by stored(). It requires that every confirmed punch is
 * stored and that at most one unconfirmed punch was added. It also requires that nobody has two
 * open records and that no closed record lacks its total. On the server it first waits for the
 * killed session to end; on SQLite it runs an integrity check.
 */
#include "DatabaseTest.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace {
// The closing check asks that more than half of these rounds, over 100, end after the child logged
// at least one punch.
constexpr int kKills = 200;
// SetUp creates logins E0 to E11 and passes the same count to the child, so both sides name the
// same employees.
constexpr int kEmployees = 12;

// One log line; in is true only when the first word is exactly in, so any other word reads as a
// clock-out.
struct Punch {
    bool in = false;
    QString user;
    qint64 when = 0;
};

// The log lines the child finished writing (a line cut by the kill is not a confirmed punch).
QList<Punch> confirmed(const QString& path)
{
    QFile f(path);
    QList<Punch> out;
    // A missing or unreadable log gives an empty list, which the test counts as a kill before any
    // punch.
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        // A line needs exactly three words and a non-empty last word, so the empty part after the
        // final newline and a line cut before its third word are skipped.
        if (parts.size() == 3 && !parts[2].isEmpty())
            out.append({parts[0] == "in", QString::fromUtf8(parts[1]), parts[2].toLongLong()});
    }
    return out;
}

// Kills a child that clocks in a loop at random moments and checks after each kill that everything it
// confirmed is stored, nothing is half-written and the file is sound.
class CrashWhileClockingTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        for (int e = 0; e < kEmployees; ++e)
            exec("INSERT INTO usertable (UserIDLogin, Disabled) VALUES (?, 0)", {QStringLiteral("E%1").arg(e)});
    }

    // The arguments are the engine, its connection fields, the log path, the employee count and
    // the start epoch, in that order; the password goes through the environment instead.
    QStringList childArguments(const QString& log, qint64 start) const
    {
        const ConnectionConfig c = config();
        QStringList args = sqlite() ? QStringList{"sqlite", c.databaseDirectory}
                                    : QStringList{"postgres", c.server.address, c.server.database, c.server.user};
        return args << log << QString::number(kEmployees) << QString::number(start);
    }

    // The killed child's server session ends once it has finished what it was doing: a commit whose answer
    // the kill cut off is stored only then.
    void waitForSessionEnd(qint64 pid)
    {
        // Polls at most 400 times, 50 ms apart (about 20 s), and stops as soon as the pid has left
        // pg_stat_activity.
        for (int i = 0; i < 400 && count("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?", {pid}) > 0; ++i)
            QThread::msleep(50);
        ASSERT_EQ(count("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?", {pid}), 0) << "session " << pid;
    }

    // Clock-in and clock-out instants stored, as "in USER EPOCH" / "out USER EPOCH".
    QSet<QString> stored()
    {
        QSet<QString> out;
        for (const QSqlRecord& r : select("SELECT UserIDLogin, ClockedIn, ClockedOut FROM clocktable")) {
            const QString user = r.value(0).toString();
            // The clock-in epoch is dereferenced without a check, so every row must have one; a
            // NULL ClockedOut adds no out key. For example, E3 with 100 and 200 gives "in E3 100"
            // and "out E3 200".
            out.insert("in " + user + " " + QString::number(*Database::toEpochSeconds(r.value(1))));
            if (const auto out_ = Database::toEpochSeconds(r.value(2)))
                out.insert("out " + user + " " + QString::number(*out_));
        }
        return out;
    }
};

TEST_P(CrashWhileClockingTest, KilledAtRandomMomentsLosesNoConfirmedPunchAndLeavesNothingHalfWritten)
{
    const QString program = QCoreApplication::applicationDirPath() + "/crash_clocker";
    // The fixed seed repeats the same sleep sequence on every run.
    QRandomGenerator random(20261213);
    int confirmedTotal = 0;
    int unconfirmedTotal = 0;
    int killsMidRun = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const QString log = tempPath(QStringLiteral("punches%1.log").arg(kill));
        // Run 0 starts at the base and run 5 at the base plus 5000000 seconds, so this run's keys
        // cannot match rows left by earlier runs.
        const qint64 start = 1767225600 + qint64(kill) * 1000000;  // a time range of its own per run
        // This is taken before the child starts, so the later difference counts only this run's
        // rows.
        const qsizetype before = stored().size();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CHRONIVO_CLOCKER_PASSWORD", config().server.password);
        child.setProcessEnvironment(env);
        child.start(program, childArguments(log, start));
        ASSERT_TRUE(child.waitForReadyRead(20000)) << child.readAllStandardError().toStdString();
        // The ready line carries the child's server session pid as its second word, used by
        // waitForSessionEnd.
        const QList<QByteArray> ready = child.readLine().trimmed().split(' ');
        ASSERT_EQ(ready.value(0), "ready") << child.readAllStandardError().toStdString();
        // The sleep lasts from 1 ms up to just under 120 ms, since the upper bound is exclusive.
        QThread::usleep(random.bounded(1000, 120000));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(20000));
        // CrashExit shows the kill stopped the child, not an exit of its own.
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "the child stopped by itself: "
                                                          << child.readAllStandardError().toStdString();
        // The test waits before reading, so a commit that the server finishes after the kill is
        // already counted.
        if (!sqlite())
            waitForSessionEnd(ready.value(1).toLongLong());

        if (sqlite()) {
            ASSERT_EQ(db.scalar("PRAGMA integrity_check")->toString(), "ok") << "after kill " << kill;
        }
        const QSet<QString> now = stored();
        const QList<Punch> punches = confirmed(log);
        for (const Punch& p : punches)
            ASSERT_TRUE(now.contains((p.in ? "in " : "out ") + p.user + " " + QString::number(p.when)))
                << "confirmed punch lost after kill " << kill;
        // At most the punch in flight was committed without being confirmed.
        const qsizetype added = now.size() - before;
        ASSERT_GE(added, punches.size());
        // If the log confirms 4 punches, added must be 4 or 5: the fifth is a commit whose log
        // line the kill prevented.
        ASSERT_LE(added, punches.size() + 1) << "after kill " << kill;
        confirmedTotal += static_cast<int>(punches.size());
        unconfirmedTotal += static_cast<int>(added - punches.size());
        killsMidRun += punches.isEmpty() ? 0 : 1;
        // Counts logins with more than one open record, which must be none.
        ASSERT_EQ(count("SELECT COUNT(*) FROM (SELECT UserIDLogin FROM clocktable WHERE ClockedOut IS NULL "
                        "GROUP BY UserIDLogin HAVING COUNT(*) > 1) AS doubled"),
                  0)
            << "an employee clocked in twice after kill " << kill;
        ASSERT_EQ(count("SELECT COUNT(*) FROM clocktable WHERE ClockedOut IS NOT NULL AND TotalClock IS NULL"), 0)
            << "a closed record without its total after kill " << kill;
    }
    std::printf("[ counts   ] %s: %d kills (%d after punches began), %d confirmed punches all found, "
                "%d committed in flight\n",
                sqlite() ? "SQLite" : "PostgreSQL", kKills, killsMidRun, confirmedTotal, unconfirmedTotal);
    // Proves that the random delays reached into the punching and did not all fall before it.
    EXPECT_GT(killsMidRun, kKills / 2);
}

CHRONIVO_ON_BOTH_ENGINES(CrashWhileClockingTest);
}  // namespace
