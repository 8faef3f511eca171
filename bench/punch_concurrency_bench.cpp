// Four stations clocking 200 employees in and out as fast as they can against one database: half the
// employees are shared by every station, the other half belong to one station each. Afterwards no
// employee may have two open records or overlapping records, every accepted punch must be in the table,
// and every total must match its times.
#include "BenchDatabase.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "station/PunchClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>

#include <cstdio>

namespace {
constexpr int kWorkers = 4;
constexpr int kShared = 100;
constexpr int kOwnEach = 25;  // 4 x 25 more: 200 employees

QString login(int i)
{
    return QStringLiteral("emp%1").arg(i);
}

struct Counts {
    long in = 0, out = 0, refused = 0, failed = 0;
};

int worker(const QStringList& args)
{
    // --worker engine location index rounds
    const bool sqlite = args.value(2) == QLatin1String("sqlite");
    ConnectionConfig config;
    if (sqlite) {
        config = ConnectionConfig::embedded(args.value(3));
    } else {
        config.engine = Engine::Postgres;
        config.server.address = qEnvironmentVariable("CHRONIVO_TEST_PG");
        config.server.user = qEnvironmentVariable("CHRONIVO_TEST_PG_USER");
        config.server.database = args.value(3);
    }
    const int index = args.value(4).toInt();
    const int rounds = args.value(5).toInt();
    Database db;
    if (db.open(config) != OpenStatus::Ok) {
        std::fprintf(stderr, "worker %d: %s\n", index, qPrintable(db.lastError()));
        return 2;
    }
    QStringList employees;
    for (int i = 0; i < kShared; ++i)
        employees << login(i);
    for (int i = 0; i < kOwnEach; ++i)
        employees << login(kShared + index * kOwnEach + i);
    SystemClock clock;
    PunchClock punches(db, clock);
    Counts c;
    for (int r = 0; r < rounds; ++r) {
        for (const QString& id : employees) {
            for (PunchKind kind : {PunchKind::ClockIn, PunchKind::ClockOut}) {
                const PunchResult result = punches.run(kind, id, std::nullopt, QString()).result;
                if (result == PunchResult::Done)
                    ++(kind == PunchKind::ClockIn ? c.in : c.out);
                else if (result == PunchResult::Failed) {
                    ++c.failed;
                    std::fprintf(stderr, "worker %d: %s\n", index, qPrintable(punches.lastError()));
                } else
                    ++c.refused;
            }
        }
    }
    std::printf("%ld %ld %ld %ld\n", c.in, c.out, c.refused, c.failed);
    return 0;
}

// The checks on the finished table; returns the problems found.
QStringList verify(Database& db, const Counts& c)
{
    QStringList problems;
    long rows = 0, closed = 0, open = 0, overlaps = 0, wrongTotals = 0;
    QString previousId;
    QDateTime previousOut;
    bool previousOpen = false;
    const bool read = db.forEachRow(QStringLiteral("SELECT UserIDLogin, ClockedIn, ClockedOut, TotalClock FROM clocktable "
                                                   "ORDER BY UserIDLogin, ClockedIn, ID"),
                                    {}, [&](const QSqlRecord& q) {
        ++rows;
        const QString id = q.value(0).toString();
        const QDateTime in = Database::toInstant(q.value(1));
        const QDateTime out = Database::toInstant(q.value(2));
        if (id == previousId && (previousOpen || in < previousOut))
            ++overlaps;
        if (out.isValid()) {
            ++closed;
            if (q.value(3).isNull() || q.value(3).toLongLong() != DateText::minuteBoundaries(in, out))
                ++wrongTotals;
        } else {
            ++open;
        }
        previousId = id;
        previousOut = out;
        previousOpen = !out.isValid();
    });
    if (!read)
        return {db.lastError()};
    if (overlaps)
        problems << QStringLiteral("%1 records overlap another record of the same employee").arg(overlaps);
    if (open)
        problems << QStringLiteral("%1 records left open").arg(open);
    if (rows != c.in)
        problems << QStringLiteral("%1 records for %2 accepted clock ins").arg(rows).arg(c.in);
    if (closed != c.out)
        problems << QStringLiteral("%1 closed records for %2 accepted clock outs").arg(closed).arg(c.out);
    if (wrongTotals)
        problems << QStringLiteral("%1 wrong totals").arg(wrongTotals);
    if (c.failed)
        problems << QStringLiteral("%1 failed punches").arg(c.failed);
    return problems;
}

bool race(Engine engine, int rounds)
{
    const char* name = engine == Engine::Sqlite ? "sqlite" : "postgres";
    BenchDatabase bench(engine);
    if (!bench.ok()) {
        std::printf("%s: skipped (%s)\n", name, qPrintable(bench.error()));
        return true;
    }
    for (int i = 0; i < kShared + kWorkers * kOwnEach; ++i)
        bench.db().run(QStringLiteral("INSERT INTO usertable (UserIDLogin, UserKey, Disabled) VALUES (?, ?, 0)"),
                       {login(i), login(i)});
    const QString location =
        engine == Engine::Sqlite ? bench.config().databaseDirectory : bench.config().server.database;
    QElapsedTimer timer;
    timer.start();
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < kWorkers; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--worker"), QLatin1String(name), location, QString::number(i), QString::number(rounds)});
        workers.push_back(std::move(p));
    }
    Counts total;
    bool ok = true;
    for (auto& p : workers) {
        p->waitForFinished(-1);
        const QStringList n = QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char(' '));
        if (p->exitCode() != 0 || n.size() != 4) {
            ok = false;
            continue;
        }
        total.in += n[0].toLong();
        total.out += n[1].toLong();
        total.refused += n[2].toLong();
        total.failed += n[3].trimmed().toLong();
    }
    const double seconds = timer.elapsed() / 1000.0;
    const QStringList problems = ok ? verify(bench.db(), total) : QStringList{QStringLiteral("a worker failed")};
    std::printf("%s: %d processes, %ld clock ins, %ld clock outs, %ld refused, %.1f s, %.0f punches/s "
                "(%.0f attempts/s): %s\n",
                name, kWorkers, total.in, total.out, total.refused, seconds, (total.in + total.out) / seconds,
                (total.in + total.out + total.refused) / seconds,
                problems.isEmpty() ? "OK" : qPrintable(problems.join(QStringLiteral("; "))));
    return problems.isEmpty();
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--worker"))
        return worker(args);
    const int rounds = args.value(1).toInt() > 0 ? args.value(1).toInt() : 2;
    const bool sqlite = race(Engine::Sqlite, rounds);
    const bool postgres = race(Engine::Postgres, rounds);
    return sqlite && postgres ? 0 : 1;
}
