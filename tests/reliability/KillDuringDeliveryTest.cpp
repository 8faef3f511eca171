#include "DatabaseTest.h"
#include "offline_station/StationLogs.h"
#include "station/PunchJournal.h"

#include <QSet>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace {
using StationLogs::Logged;

constexpr int kKills = 50;
constexpr int kEmployees = 10;
// The journal is filled up again below this, so that every kill meets a delivery with work to do.
constexpr int kRefillBelow = 150;
constexpr int kRefill = 250;
// Nothing listens there: the station is offline while it punches.
const QString kNowhere = QStringLiteral("127.0.0.1:1");

QString punchKey(const QString& user, int kind, qint64 ms)
{
    return QStringLiteral("%1 %2 %3").arg(user).arg(kind).arg(ms);
}

// A station delivering a journal of a few hundred punches, killed at random moments: the server and the
// journal together always hold every confirmed punch, the server each once.
class KillDuringDeliveryTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        station = {"kiosk", tempPath("kiosk.journal"), tempPath("kiosk.log"), config().server};
        for (int e = 0; e < kEmployees; ++e) {
            employees.append({QStringLiteral("K%1").arg(e)});
            exec("INSERT INTO usertable (UserIDLogin, Disabled) VALUES (?, 0)", {employees.last().user});
        }
    }

    void waitForSessionEnd(qint64 pid)
    {
        for (int i = 0; i < 400 && count("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?", {pid}) > 0; ++i)
            QThread::msleep(50);
        ASSERT_EQ(count("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?", {pid}), 0) << "session " << pid;
    }

    // Every confirmed punch is on the server or still in the journal; the server has each once, as confirmed.
    // Returns the punches waiting in the journal.
    int expectNothingLostNorDoubled(int kill)
    {
        QSet<QString> journal;
        int waiting = 0;
        {
            PunchJournal file(station.journal);
            const auto entries = file.oldest(1000000);
            EXPECT_TRUE(entries.has_value()) << file.lastError().toStdString();
            for (const JournalEntry& e : entries.value_or(QList<JournalEntry>()))
                journal.insert(punchKey(e.punch.userId, static_cast<int>(e.punch.kind), e.punch.at.toMSecsSinceEpoch()));
            waiting = static_cast<int>(journal.size());
        }
        QSet<QString> stored;
        for (const QSqlRecord& r : select("SELECT UserIDLogin, Kind, Stamped, Outcome FROM punchreceipts")) {
            EXPECT_EQ(r.value(3).toInt(), 0) << "a punch refused after kill " << kill;
            stored.insert(punchKey(r.value(0).toString(), r.value(1).toInt(), StationLogs::msOf(r.value(2))));
        }
        const QList<Logged> logged = StationLogs::read(station.log, station.name);
        QSet<QString> confirmed;
        for (const Logged& l : logged) {
            const QString key = punchKey(l.user, l.kind, l.ms);
            confirmed.insert(key);
            EXPECT_TRUE(stored.contains(key) || journal.contains(key)) << "lost after kill " << kill << ": " << key.toStdString();
        }
        EXPECT_EQ(confirmed.size(), logged.size()) << "two confirmed punches share an instant";
        EXPECT_EQ(count("SELECT count(*) FROM punchreceipts"), stored.size()) << "two receipts alike after kill " << kill;
        EXPECT_TRUE((stored - confirmed).isEmpty()) << "stored without confirmation after kill " << kill;
        EXPECT_TRUE((journal - confirmed).isEmpty()) << "kept without confirmation after kill " << kill;
        return waiting;
    }

    // More punches kept while the station cannot reach the server, the employees' sequences going on.
    void refill(int round)
    {
        const QString file = tempPath(QStringLiteral("punches%1").arg(round));
        ASSERT_TRUE(StationLogs::writePunches(file, employees, kRefill, random));
        QProcess punching;
        station.start(punching, "punch", file, kNowhere);
        StationLogs::finished(punching, "punching offline");
    }

    StationLogs::Station station;
    QList<StationLogs::Employee> employees;
    QRandomGenerator random{20261215};
};

TEST_P(KillDuringDeliveryTest, KilledWhileDeliveringAtRandomMomentsLosesAndDoublesNothing)
{
    QProcess contact;
    station.start(contact, "contact");
    StationLogs::finished(contact, "the first contact");
    ASSERT_FALSE(HasFailure());

    int kills = 0, refills = 0, attempts = 0, waiting = 0;
    while (kills < kKills && attempts++ < kKills * 4) {
        if (waiting < kRefillBelow) {
            refill(refills++);
            ASSERT_FALSE(HasFailure());
            waiting = expectNothingLostNorDoubled(kills);
        }
        QProcess delivery;
        station.start(delivery, "deliver");
        ASSERT_TRUE(delivery.waitForReadyRead(20000)) << delivery.readAllStandardError().toStdString();
        const QList<QByteArray> ready = delivery.readLine().trimmed().split(' ');
        ASSERT_EQ(ready.value(0), "ready") << delivery.readAllStandardError().toStdString();
        QThread::usleep(random.bounded(0, 250000));
        ::kill(static_cast<pid_t>(delivery.processId()), SIGKILL);
        ASSERT_TRUE(delivery.waitForFinished(20000));
        // A delivery that ended before the kill is no kill during delivery.
        kills += delivery.exitStatus() == QProcess::CrashExit ? 1 : 0;
        waitForSessionEnd(ready.value(1).toLongLong());
        waiting = expectNothingLostNorDoubled(kills);
        ASSERT_FALSE(HasFailure()) << "after kill " << kills;
    }
    ASSERT_EQ(kills, kKills) << "deliveries ended before the kill too often";

    QProcess last;
    station.start(last, "deliver");
    StationLogs::finished(last, "the last delivery");
    EXPECT_EQ(expectNothingLostNorDoubled(kills), 0);
    const QList<Logged> logged = StationLogs::read(station.log, station.name);
    ASSERT_EQ(logged.size(), refills * kRefill);
    StationLogs::expectStoredAsLogged(db, logged);
    EXPECT_EQ(count("SELECT count(*) FROM punchreview"), 0);
    std::printf("[ counts   ] %d kills in %d deliveries, %d punches kept offline, all stored once\n", kills, attempts,
                static_cast<int>(logged.size()));
}

CHRONIVO_ON_SERVER(KillDuringDeliveryTest);
}  // namespace
