// Fifty stations on one PostgreSQL server (eight on one embedded file), each a process with its own
// connection, punching random employees of 1,000 (clock in, clock out, break out, break in at random) as fast
// as they can for ten seconds. Afterwards no employee may have two open records of either kind, every
// confirmed punch must be in its table and every total must match its times. Prints punches per second and
// the 50th and 99th percentile of a punch's time. The server runs twice: its stations sharing the tables'
// owner's login, as before a server is prepared, and on a prepared server under the station login, through
// the owner's functions.
#include "BenchDatabase.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "data/ServerRoles.h"
#include "station/PunchClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {
// Logins here are emp0 to emp999 with no wrap, matching the rows race inserts.
constexpr int kEmployees = 1000;
// The index into this array is what a worker writes for a punch's kind and what verify reads back,
// so workers and checker must share its order.
constexpr PunchKind kKinds[] = {PunchKind::ClockIn, PunchKind::ClockOut, PunchKind::BreakOut, PunchKind::BreakIn};

QString login(int i)
{
    return QStringLiteral("emp%1").arg(i);
}

// --worker engine location index seconds results-file
int worker(const QStringList& args)
{
    // args[1] is --worker, args[2] the engine name, args[3] the embedded directory or the server's
    // database name, then the index, the seconds and the results path.
    const bool sqlite = args.value(2) == QLatin1String("sqlite");
    ConnectionConfig config;
    if (sqlite) {
        config = ConnectionConfig::embedded(args.value(3));
    } else {
        config.engine = Engine::Postgres;
        // Address, login and password come from the environment; race sets the station login and,
        // on a prepared server, the password in the environment it hands each worker.
        config.server.address = qEnvironmentVariable("CHRONIVO_TEST_PG");
        config.server.user = qEnvironmentVariable("CHRONIVO_BENCH_STATION_LOGIN");
        config.server.password = qEnvironmentVariable("CHRONIVO_BENCH_STATION_PASSWORD");
        config.server.database = args.value(3);
    }
    const int index = args.value(4).toInt();
    // Seconds to milliseconds, e.g. 10 becomes 10,000.
    const qint64 runMs = args.value(5).toLongLong() * 1000;
    QFile results(args.value(6));
    Database db;
    // Exit status 2 makes race count the whole run as failed, since it requires every worker to
    // exit with 0.
    if (db.open(config) != OpenStatus::Ok || !results.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "worker %d: %s\n", index, qPrintable(db.lastError()));
        return 2;
    }
    SystemClock clock;
    PunchClock punches(db, clock);
    // A distinct, repeatable seed per worker: index 0 gives 1, index 3 gives 23,758.
    QRandomGenerator random(7919u * static_cast<quint32>(index) + 1u);
    // Ready; every station starts at the same moment.
    std::printf("ready\n");
    std::fflush(stdout);
    char go[8];
    // Blocks until the parent writes its go line; if stdin closes first, the worker exits with 2.
    if (!std::fgets(go, sizeof go, stdin))
        return 2;
    // Lines are kept in memory and written once after the run, so file writes never fall inside a
    // punch's timing.
    QByteArray out;
    QElapsedTimer run;
    run.start();
    while (run.elapsed() < runMs) {
        const int employee = static_cast<int>(random.bounded(kEmployees));
        // Kinds are drawn at random without regard to the employee's state; readResults counts any
        // result other than Done or Failed as refused.
        const int kind = static_cast<int>(random.bounded(4));
        QElapsedTimer one;
        one.start();
        const PunchOutcome outcome = punches.run(kKinds[kind], login(employee), std::nullopt, QString());
        // Nanoseconds to whole microseconds.
        const qint64 us = one.nsecsElapsed() / 1000;
        // "P result kind employee seconds microseconds" per punch
        out += "P " + QByteArray::number(static_cast<int>(outcome.result)) + ' ' + QByteArray::number(kind) + ' '
               + QByteArray::number(employee) + ' '
               + QByteArray::number(outcome.when.isValid() ? outcome.when.toSecsSinceEpoch() : 0) + ' '
               + QByteArray::number(us) + '\n';
        // Failures are reported on stderr, which race forwards to its own.
        if (outcome.result == PunchResult::Failed)
            std::fprintf(stderr, "worker %d: %s\n", index, qPrintable(punches.lastError()));
    }
    results.write(out);
    return 0;
}

// One confirmed punch: kind as an index into kKinds, employee number and the punch's time in epoch
// seconds.
struct Punch {
    int kind;
    int employee;
    qint64 when;
};

// Totals over all workers; micros holds the time of every attempt, refused and failed ones
// included.
struct Tally {
    long done = 0, refused = 0, failed = 0;
    QList<qint64> micros;
    QList<Punch> confirmed;
};

// Lines that do not have six fields starting with P are skipped, such as the empty string after
// the final newline; false only when the file cannot be opened.
bool readResults(const QString& path, Tally& t)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() != 6 || f[0] != "P")
            continue;
        const auto result = static_cast<PunchResult>(f[1].toInt());
        t.micros << f[5].toLongLong();
        if (result == PunchResult::Done) {
            ++t.done;
            t.confirmed.append({f[2].toInt(), f[3].toInt(), f[4].toLongLong()});
        } else if (result == PunchResult::Failed) {
            ++t.failed;
        } else {
            ++t.refused;
        }
    }
    return true;
}

// Employees with more than one open record in a table.
int doubleOpen(Database& db, const QString& table)
{
    const auto n = db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT UserIDLogin FROM %1 WHERE ClockedOut IS NULL "
                                            "GROUP BY UserIDLogin HAVING count(*) > 1) d")
                                 .arg(table));
    return n ? n->toInt() : -1;
}

// Confirmed punches without their record: each confirmed clock in (break out) needs a row of its employee
// opened at that second, each clock out (break in) a row closed at that second.
struct Check {
    long missing = 0;
    long wrongTotals = 0;
};

// Builds the lookup key, e.g. a break opened by emp7 at second 120 becomes "b i emp7 120".
QString rowKey(bool breaks, bool opened, const QString& id, qint64 second)
{
    return QStringLiteral("%1 %2 %3 %4").arg(QLatin1Char(breaks ? 'b' : 'c')).arg(QLatin1Char(opened ? 'i' : 'o')).arg(id).arg(second);
}

// Counts every row's opening and closing second per key, then lets each confirmed punch take one
// of them; a punch that finds none left is missing, so two punches need two rows even at the same
// second.
Check verify(Database& db, const QList<Punch>& confirmed)
{
    QHash<QString, int> rows;  // rowKey -> rows
    Check c;
    for (const char* table : {"clocktable", "BreakTable"}) {
        const bool breaks = qstrcmp(table, "BreakTable") == 0;
        db.forEachRow(QStringLiteral("SELECT UserIDLogin, ClockedIn, ClockedOut, TotalClock FROM %1").arg(QLatin1String(table)),
                      {}, [&](const SqlRow& r) {
                          const QString id = r.value(0).toString();
                          const auto in = Database::toEpochSeconds(r.value(1));
                          const auto out = Database::toEpochSeconds(r.value(2));
                          if (in)
                              ++rows[rowKey(breaks, true, id, *in)];
                          if (out) {
                              ++rows[rowKey(breaks, false, id, *out)];
                              // A total is checked only on rows with both times; a null TotalClock
                              // there counts as wrong.
                              if (in && (r.isNull(3) || r.value(3).toLongLong() != DateText::minuteBoundaries(*in, *out)))
                                  ++c.wrongTotals;
                          }
                      });
    }
    for (const Punch& p : confirmed) {
        const PunchKind kind = kKinds[p.kind];
        const bool breaks = kind == PunchKind::BreakOut || kind == PunchKind::BreakIn;
        const bool opens = kind == PunchKind::ClockIn || kind == PunchKind::BreakOut;
        // Taking the reference creates the key with zero when no row had it, which then counts as
        // missing.
        int& left = rows[rowKey(breaks, opens, login(p.employee), p.when)];
        if (left > 0)
            --left;
        else
            ++c.missing;
    }
    return c;
}

// Returns true when the database cannot be reached, so an absent engine is reported as skipped and
// does not fail the program.
bool race(Engine engine, int workers, int seconds, bool stationLogin = false)
{
    const char* name = engine == Engine::Sqlite ? "sqlite" : stationLogin ? "postgres, station login" : "postgres";
    BenchDatabase bench(engine);
    if (!bench.ok()) {
        std::printf("%s: skipped (%s)\n", name, qPrintable(bench.error()));
        return true;
    }
    // Counts from 0 while i < 999, so the insert creates exactly emp0 to emp999.
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    if (!bench.db().run(numbers.arg(kEmployees - 1)
                        + QStringLiteral("INSERT INTO usertable (UserIDLogin, UserKey, Disabled) SELECT 'emp' || i, "
                                         "'emp' || i, 0 FROM n"))) {
        std::printf("%s: %s\n", name, qPrintable(bench.db().lastError()));
        return false;
    }
    // Workers get the embedded directory or the server's database name, whichever their engine
    // opens.
    const QString location =
        engine == Engine::Sqlite ? bench.config().databaseDirectory : bench.config().server.database;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // By default workers log in as the test database user, which the header calls the tables'
    // owner; a prepared server replaces this with its station login and password below.
    environment.insert(QStringLiteral("CHRONIVO_BENCH_STATION_LOGIN"), qEnvironmentVariable("CHRONIVO_TEST_PG_USER"));
    if (stationLogin) {
        Database setup(QStringLiteral("prepare"));
        setup.setOnlyReads(true);
        const auto prepared =
            setup.open(bench.config()) == OpenStatus::Ok ? ServerRoles::prepare(setup, true) : std::nullopt;
        if (!prepared) {
            std::printf("%s: %s\n", name, qPrintable(setup.lastError()));
            return false;
        }
        environment.insert(QStringLiteral("CHRONIVO_BENCH_STATION_LOGIN"), prepared->stationLogin);
        environment.insert(QStringLiteral("CHRONIVO_BENCH_STATION_PASSWORD"), prepared->stationPassword);
    }
    QTemporaryDir out;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < workers; ++i) {
        auto p = std::make_unique<QProcess>();
        // Workers' stderr goes straight to this program's stderr, while stdout stays piped so
        // their ready lines can be read.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->setProcessEnvironment(environment);
        // The program runs itself with --worker, in the argument order worker parses.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--worker"), QLatin1String(engine == Engine::Sqlite ? "sqlite" : "postgres"), location, QString::number(i),
                  QString::number(seconds), out.filePath(QString::number(i))});
        processes.push_back(std::move(p));
    }
    bool ok = true;
    for (auto& p : processes) {
        // Waits up to 60 s per read for each worker's ready line; after one wait fails the
        // remaining workers are not waited on, and the race ends as failed.
        while (ok && !p->canReadLine())
            ok = p->waitForReadyRead(60000);
        p->readLine();
    }
    // Started before go is sent and read after every worker has exited, so the rates below divide
    // by that whole span.
    QElapsedTimer timer;
    timer.start();
    for (auto& p : processes)
        p->write("go\n");
    for (auto& p : processes)
        p->waitForBytesWritten(10000);
    Tally total;
    for (std::size_t i = 0; i < processes.size(); ++i) {
        processes[i]->waitForFinished(-1);
        // Any nonzero exit code or unreadable results file makes the race fail, and once ok is
        // false the remaining files are not read.
        ok = ok && processes[i]->exitCode() == 0 && readResults(out.filePath(QString::number(i)), total);
    }
    const double elapsed = timer.elapsed() / 1000.0;
    const int twoOpen = doubleOpen(bench.db(), QStringLiteral("clocktable"));
    const int twoOnBreak = doubleOpen(bench.db(), QStringLiteral("BreakTable"));
    const Check check = verify(bench.db(), total.confirmed);
    // Refused punches are allowed; a single failed one, a double-open employee, a missing punch or
    // a wrong total fails the race.
    const bool good = ok && twoOpen == 0 && twoOnBreak == 0 && check.missing == 0 && check.wrongTotals == 0
                      && total.failed == 0;
    std::printf("%s: %d processes for %d s: %ld confirmed punches, %ld refused, %ld failed; %.0f punches/s (%.0f "
                "attempts/s); punch time p50 %.2f ms, p99 %.2f ms; employees with two open records: %d, with two "
                "open breaks: %d; confirmed punches not found: %ld; wrong totals: %ld: %s\n",
                name, workers, seconds, total.done, total.refused, total.failed, total.done / elapsed,
                (total.done + total.refused + total.failed) / elapsed, percentileMs(total.micros, 0.5),
                percentileMs(total.micros, 0.99), twoOpen, twoOnBreak, check.missing, check.wrongTotals,
                good ? "OK" : "FAILED");
    std::fflush(stdout);
    return good;
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--worker"))
        return worker(args);
    // The first argument is the run time in seconds; it is 10 when missing or not positive.
    const int seconds = args.value(1).toInt() > 0 ? args.value(1).toInt() : 10;
    // All three races run even if an earlier one fails, since each is called before the results
    // are combined.
    const bool sqlite = race(Engine::Sqlite, 8, seconds);
    const bool postgres = race(Engine::Postgres, 50, seconds);
    const bool prepared = race(Engine::Postgres, 50, seconds, true);
    return sqlite && postgres && prepared ? 0 : 1;
}
