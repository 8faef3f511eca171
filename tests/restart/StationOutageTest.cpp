#include "DatabaseTest.h"
#include "offline_station/StationLogs.h"
#include "station/PunchJournal.h"

#include <QProcess>

namespace {
using StationLogs::Logged;

constexpr int kOwnEmployees = 4;
constexpr int kOfflinePunches = 300;

// The server of this test program alone (started by with-own-server.sh).
void controlServer(const char* action)
{
    const int status = QProcess::execute(qEnvironmentVariable("CHRONIVO_TEST_PG_CONTROL"), {QString::fromLatin1(action)});
    ASSERT_EQ(status, 0) << "server " << action;
}

// Three station processes, each with a journal of its own, through a stop of the server.
class StationOutageTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(count("SELECT count(*) FROM pg_proc WHERE proname = 'chronivo_punch'"), 1);
        for (const char* name : {"north", "south", "east"}) {
            StationLogs::Station s{name, tempPath(QString(name) + ".journal"), tempPath(QString(name) + ".log"),
                                   config().server};
            QList<StationLogs::Employee> own;
            for (int e = 0; e < kOwnEmployees; ++e)
                own.append({QStringLiteral("%1-%2").arg(name).arg(e)});
            for (const auto& e : own)
                exec("INSERT INTO usertable (UserIDLogin, Disabled) VALUES (?, 0)", {e.user});
            stations.append(s);
            employees.append(own);
        }
        exec("INSERT INTO usertable (UserIDLogin, Disabled) VALUES ('shared', 0)");
    }

    // Runs a job on every station at once.
    void runAll(const QString& job, const QStringList& files = {})
    {
        QList<std::shared_ptr<QProcess>> running;
        for (qsizetype i = 0; i < stations.size(); ++i) {
            running.append(std::make_shared<QProcess>());
            stations[i].start(*running.last(), job, files.value(i));
        }
        for (qsizetype i = 0; i < stations.size(); ++i)
            StationLogs::finished(*running[i], stations[i].name + " " + job);
    }

    QList<Logged> logOf(int station) { return StationLogs::read(stations[station].log, stations[station].name); }

    QList<StationLogs::Station> stations;
    QList<QList<StationLogs::Employee>> employees;
};

TEST_P(StationOutageTest, PunchesKeptAtThreeStationsWhileTheServerIsDownAreEachStoredOnceInOrder)
{
    // The stations take their copy of the employees while the server is up.
    runAll("contact");
    ASSERT_FALSE(HasFailure());

    controlServer("stop");
    QRandomGenerator random(33);
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        files << tempPath(QStringLiteral("punches%1").arg(i));
        // The shared employee clocks in at the first station while it is offline.
        const int own = kOfflinePunches / 3 - (i == 0 ? 1 : 0);
        ASSERT_TRUE(StationLogs::writePunches(files[i], employees[i], own, random));
        if (i == 0) {
            QFile f(files[i]);
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write("in shared\n");
        }
    }
    runAll("punch", files);
    ASSERT_FALSE(HasFailure());
    QList<Logged> offline;
    for (int i = 0; i < 3; ++i)
        offline += logOf(i);
    ASSERT_EQ(offline.size(), kOfflinePunches);
    for (const Logged& l : offline)
        ASSERT_TRUE(l.kept) << "confirmed online while the server was down: " << l.user.toStdString();
    controlServer("start");
    db.scalar("SELECT 1");  // the connection the stop cut is noticed here
    ASSERT_EQ(count("SELECT count(*) FROM punchreceipts"), 0);

    // Back, the server takes the shared employee's clock in at the second station, which sends its own
    // journal first, before the first station has delivered its clock in of the same employee.
    const QString shared = tempPath("shared-online");
    {
        QFile f(shared);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("in shared\n");
    }
    QProcess second;
    stations[1].start(second, "punch", shared);
    StationLogs::finished(second, "the second station's online punch");
    const QList<Logged> secondLog = logOf(1);
    ASSERT_EQ(secondLog.size(), kOfflinePunches / 3 + 1);
    ASSERT_EQ(secondLog.last().user, "shared");
    ASSERT_FALSE(secondLog.last().kept);
    EXPECT_EQ(count("SELECT count(*) FROM punchreceipts WHERE Station = 'north'"), 0);

    runAll("deliver");
    ASSERT_FALSE(HasFailure());

    QList<Logged> all;
    for (int i = 0; i < 3; ++i)
        all += logOf(i);
    const Logged offlineShared = logOf(0).last();
    ASSERT_EQ(offlineShared.user, "shared");
    StationLogs::expectStoredAsLogged(db, all, {offlineShared});

    // The first station's clock in met the record the second had opened: kept for review, once.
    const auto review = select("SELECT UserIDLogin, Station, Kind, Outcome FROM punchreview");
    ASSERT_EQ(review.size(), 1);
    EXPECT_EQ(review[0].value(0).toString(), "shared");
    EXPECT_EQ(review[0].value(1).toString(), "north");
    EXPECT_EQ(review[0].value(2).toInt(), 0);
    EXPECT_EQ(review[0].value(3).toInt(), 2);  // already in
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE UserIDLogin = 'shared' AND ClockedOut IS NULL "
                    "AND FromJournal IS NULL"),
              1);

    // Each station holds nothing more, and told the server so.
    EXPECT_EQ(count("SELECT count(*) FROM stationcontacts WHERE Waiting = 0 AND Station IN ('north', 'south', 'east')"), 3);
    for (const auto& s : stations)
        EXPECT_EQ(PunchJournal(s.journal).waiting(), 0) << s.name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Server, StationOutageTest, testing::Values(Engine::Postgres), engineName);
}  // namespace
