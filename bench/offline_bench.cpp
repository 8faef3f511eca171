// A station while its server is away: a punch confirmed once it is in the journal (its fsync included), and
// the delivery of a long outage's journal when the server answers again.
// The journal lives in a folder on the disk (TMPDIR), not in memory: its fsync is what a punch waits for.
#include "BenchDatabase.h"
#include "core/Clock.h"
#include "station/OfflinePunches.h"
#include "station/PunchClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <benchmark/benchmark.h>

namespace {
constexpr int kEmployees = 200;
constexpr int kWaiting = 10000;

QString login(int i)
{
    return QStringLiteral("emp%1").arg(i % kEmployees);
}

// The same database as seen from a station that cannot reach it: nothing listens at the address.
ConnectionConfig away(ConnectionConfig config)
{
    config.server.address = QStringLiteral("127.0.0.1:1");
    return config;
}

// Clock in for the first round of employees, out for the next, and so on.
PunchKind kindOf(std::int64_t i)
{
    return (i / kEmployees) % 2 == 0 ? PunchKind::ClockIn : PunchKind::ClockOut;
}

// A station that took its copy of the employees while the server answered, then lost it: nothing listens at
// the address it punches through.
struct AwayStation {
    AwayStation(Clock& clock, BenchDatabase& bench, const QString& journal, const QString& passwords)
        : offline(clock, journal, passwords, QStringLiteral("bench")), punches(station, clock)
    {
        reached = offline.contact(bench.db()).reached;
        station.open(away(bench.config()));
        punches.keepOffline(&offline);
    }
    OfflinePunches offline;
    Database station;
    PunchClock punches;
    bool reached = false;
};

// From the button to the confirmation, the server away: checked against the copy, written and fsynced.
void OfflinePunchConfirmed(benchmark::State& state)
{
    BenchDatabase bench(Engine::Postgres);
    QTemporaryDir dir;
    if (!bench.ok() || !addBenchEmployees(bench.db(), kEmployees) || !dir.isValid()) {
        state.SkipWithError(bench.error().toUtf8().constData());
        return;
    }
    SystemClock clock;
    AwayStation s(clock, bench, dir.filePath(QStringLiteral("journal.sqlite")), dir.filePath(QStringLiteral("passwords")));
    if (!s.reached) {
        state.SkipWithError("no first contact");
        return;
    }
    QList<qint64> micros;
    std::int64_t i = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const PunchOutcome outcome = s.punches.punch(kindOf(i), login(static_cast<int>(i)), QString());
        micros << std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
        ++i;
        if (outcome.result != PunchResult::Done || !outcome.kept) {
            state.SkipWithError((QStringLiteral("not kept: ") + s.punches.lastError()).toUtf8().constData());
            break;
        }
    }
    state.counters["median_ms"] = percentileMs(micros, 0.5);
    state.counters["p99_ms"] = percentileMs(micros, 0.99);
    state.counters["max_ms"] = percentileMs(micros, 1.0);
}

// A journal of kWaiting punches, delivered at the next contact (with the count told to the server and the
// copy refreshed, as the station does it).
void DeliverWaitingPunches(benchmark::State& state)
{
    BenchDatabase bench(Engine::Postgres);
    QTemporaryDir dir;
    if (!bench.ok() || !addBenchEmployees(bench.db(), kEmployees) || !dir.isValid()) {
        state.SkipWithError(bench.error().toUtf8().constData());
        return;
    }
    SystemClock clock;
    const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
    {
        // Filled in memory, where its fsyncs cost nothing, and copied to the disk once closed.
        QTemporaryDir memory(QStringLiteral("/dev/shm/chronivo-bench-XXXXXX"));
        const QString filled = memory.isValid() ? memory.filePath(QStringLiteral("journal.sqlite")) : path;
        {
            AwayStation s(clock, bench, filled, dir.filePath(QStringLiteral("passwords")));
            if (!s.reached) {
                state.SkipWithError("no first contact");
                return;
            }
            for (int i = 0; i < kWaiting; ++i)
                if (!s.punches.punch(kindOf(i), login(i), QString()).kept) {
                    state.SkipWithError((QStringLiteral("not kept: ") + s.punches.lastError()).toUtf8().constData());
                    return;
                }
        }
        if (filled != path && !QFile::copy(filled, path)) {
            state.SkipWithError("journal not copied");
            return;
        }
    }
    OfflinePunches offline(clock, path, dir.filePath(QStringLiteral("passwords")), QStringLiteral("bench"));
    DeliveryResult result;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        result = offline.contact(bench.db());
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
    }
    const auto stored = bench.db().scalar(QStringLiteral("SELECT count(*) FROM punchreceipts WHERE Outcome = 0"));
    if (result.delivered != kWaiting || result.reviewed != 0 || result.waiting != 0 || stored.value_or(0).toInt() != kWaiting) {
        state.SkipWithError(QStringLiteral("delivered %1, reviewed %2, waiting %3, stored %4")
                                .arg(result.delivered)
                                .arg(result.reviewed)
                                .arg(result.waiting)
                                .arg(stored.value_or(-1).toInt())
                                .toUtf8()
                                .constData());
        return;
    }
    state.counters["punches"] = result.delivered;
    state.counters["punches_per_s"] = seconds > 0 ? result.delivered / seconds : 0;
}
}  // namespace

BENCHMARK(OfflinePunchConfirmed)->Iterations(2000)->Unit(benchmark::kMillisecond);
// Once: a second run would meet the receipts of the first.
BENCHMARK(DeliverWaitingPunches)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
