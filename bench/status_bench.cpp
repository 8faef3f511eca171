// The employee status list for 5,000 employees with 200 clock records each, built through the window's own
// code, next to the one query it runs read raw on the same connection; the same on the year of records, and
// how the list's time grows with the employees.
#include "BenchDatabase.h"
#include "ListBenches.h"
#include "TenYears.h"
#include "YearOfRecords.h"
#include "timerecords/StatusList.h"

#include <QTimeZone>

#include <benchmark/benchmark.h>
#include <chrono>

namespace {
// 5,000 employees with 200 records each make one million clock rows. StatusListWindowCode expects
// exactly kEmployees lines.
constexpr int kEmployees = 5000;
constexpr int kRecordsEach = 200;

// The server and the embedded file each fill their own rows in one statement (a series, or a recursive
// count); every employee's last record and every tenth employee's break stay open.
QStringList fillStatements(Engine engine)
{
    // Row i belongs to employee i % 5000 on day i / 5000. Days therefore run from 0 to 199, one
    // record per employee per day.
    const int records = kEmployees * kRecordsEach;
    // Day 199 is 2026-07-19, clocked in at 14:00 with ClockedOut NULL; every earlier day closes at
    // 22:00. TotalClock is 480 on every row. The break series 0, 10, …, 4990 gives 500 open
    // breaks.
    if (engine == Engine::Postgres)
        return {QStringLiteral("INSERT INTO usertable (UserIDLogin, FirstName, LastName, Disabled) SELECT 'emp' || i, "
                               "'First', 'Last' || i, 0 FROM generate_series(0, %1) i").arg(kEmployees - 1),
                QStringLiteral("INSERT INTO clocktable (UserIDLogin, ClockedIn, ClockedOut, TotalClock, RowDate) SELECT "
                               "'emp' || (i % %1), timestamptz '2026-01-01 14:00Z' + (i / %1) * interval '1 day', "
                               "CASE WHEN i / %1 = %2 THEN NULL ELSE timestamptz '2026-01-01 22:00Z' + (i / %1) * "
                               "interval '1 day' END, 480, date '2026-01-01' + i / %1 FROM generate_series(0, %3) i")
                    .arg(kEmployees).arg(kRecordsEach - 1).arg(records - 1),
                QStringLiteral("INSERT INTO BreakTable (UserIDLogin, ClockedIn, RowDate) SELECT 'emp' || i, "
                               "timestamptz '2026-07-19 18:00Z', date '2026-07-19' FROM generate_series(0, %1, 10) i")
                    .arg(kEmployees - 1)};
    // A recursive CTE counts from 0 to the bound set by arg. Each insert's own %1 and %2 are
    // filled on its own literal before the two are joined, because the member call binds tighter
    // than +.
    const QString count = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    return {count.arg(kEmployees - 1)
                + QStringLiteral("INSERT INTO usertable (UserIDLogin, FirstName, LastName, Disabled) SELECT 'emp' || i, "
                                 "'First', 'Last' || i, 0 FROM n"),
            count.arg(records - 1)
                + QStringLiteral("INSERT INTO clocktable (UserIDLogin, ClockedIn, ClockedOut, TotalClock, RowDate) SELECT "
                                 "'emp' || (i % %1), datetime('2026-01-01 14:00:00', '+' || (i / %1) || ' days'), "
                                 "CASE WHEN i / %1 = %2 THEN NULL ELSE datetime('2026-01-01 22:00:00', '+' || (i / %1) "
                                 "|| ' days') END, 480, date('2026-01-01', '+' || (i / %1) || ' days') FROM n")
                      .arg(kEmployees)
                      .arg(kRecordsEach - 1),
            count.arg(kEmployees - 1)
                + QStringLiteral("INSERT INTO BreakTable (UserIDLogin, ClockedIn, RowDate) SELECT 'emp' || i, "
                                 "'2026-07-19 18:00:00', '2026-07-19' FROM n WHERE i % 10 = 0")};
}

// Not cached on disk: the statements run again on every program run, into the database kept under
// the empty name.
BenchDatabase* filled(Engine engine, QString& error)
{
    return BenchDatabase::filledOnce(engine, fillStatements(engine), error);
}

// The morning after the last records and breaks, all of which start on 2026-07-19 and are still
// open. It is given in UTC, like the server statements' timestamps.
const QDateTime kNow(QDate(2026, 7, 20), QTime(9, 0), QTimeZone::utc());

void StatusListWindowCode(benchmark::State& state, Engine engine)
{
    QString error;
    BenchDatabase* bench = filled(engine, error);
    if (!bench) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    // One StatusList is reused, so only lines() is timed. It must return one line per employee,
    // 5,000 in all.
    StatusList list(bench->db());
    for (auto _ : state) {
        const auto lines = list.lines({}, kNow, 12);
        // An empty result or any other count ends the benchmark.
        if (!lines || lines->size() != kEmployees) {
            state.SkipWithError("the status list is incomplete");
            break;
        }
        benchmark::DoNotOptimize(lines->size());
    }
}

void StatusListRawQuery(benchmark::State& state, Engine engine)
{
    QString error;
    BenchDatabase* bench = filled(engine, error);
    if (!bench) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        // Only the list's own query, read raw on the same connection with no bound values.
        if (!ListBenches::readRaw(bench->db(), StatusList::query(), {}, 9)) {
            state.SkipWithError("the raw query failed");
            break;
        }
    }
}

// The same two in turn on every iteration, on this database and on the year of records (1,000 employees
// with 500 records each).
void StatusListVersusRaw(benchmark::State& state, Engine engine)
{
    QString error;
    // Skips with the fill's error when the database could not be made.
    if (BenchDatabase* bench = filled(engine, error))
        ListBenches::statusListVersusRaw(state, *bench, kNow, kEmployees);
    else
        state.SkipWithError(error.toUtf8().constData());
}

void StatusListVersusRawOnTheYear(benchmark::State& state, Engine engine)
{
    QString error;
    // The name "year" makes this a database of its own, filled statement by statement through
    // filledOnce. It is separate from the cached "year-of-records-1" that the report benchmarks
    // use.
    if (BenchDatabase* bench = BenchDatabase::filledOnce(engine, QStringLiteral("year"), YearOfRecords::fill(engine), error))
        ListBenches::statusListVersusRaw(state, *bench, kNow, YearOfRecords::kEmployees);
    else
        state.SkipWithError(error.toUtf8().constData());
}

// The list of 500, 5,000 and 50,000 employees with 20 records each (and a break for every tenth): each
// step of ten times the employees should cost about ten times the time.
void StatusListGrowth(benchmark::State& state, Engine engine)
{
    const int sizes[] = {500, 5000, 50000};
    BenchDatabase* benches[3] = {};
    for (int i = 0; i < 3; ++i) {
        QString error;
        // One cached database per size, named by it. The last argument is 50, 500 and 5,000.
        benches[i] = BenchDatabase::cachedOnce(engine, QStringLiteral("status-%1-1").arg(sizes[i]),
                                               TenYears::fill(engine, sizes[i], 20, sizes[i] / 10), error);
        // If any size fails, the whole benchmark is skipped, so the three are only ever reported
        // together.
        if (!benches[i]) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
    }
    double ms[3] = {};
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            const auto t = std::chrono::steady_clock::now();
            // A fresh StatusList per size, timed with its construction. ms[i] sums over all
            // iterations.
            const auto lines = StatusList(benches[i]->db()).lines({}, kNow, 12);
            ms[i] += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
            // Expects one line more than the employees filled: 501, 5,001 and 50,001.
            if (!lines || lines->size() != sizes[i] + 1) {
                state.SkipWithError("the status list is incomplete");
                return;
            }
        }
    }
    for (int i = 0; i < 3; ++i)
        state.counters[QStringLiteral("ms_%1").arg(sizes[i]).toStdString()] = ms[i] / state.iterations();
    // A ratio of sums, equal to the ratio of averages because every size ran the same number of
    // times. For example, 50 ms and 520 ms give 10.4.
    state.counters["step_500_5000"] = ms[0] > 0 ? ms[1] / ms[0] : 0;
    state.counters["step_5000_50000"] = ms[1] > 0 ? ms[2] / ms[1] : 0;
}
}  // namespace

// On each engine the raw query is registered before the window code. The VersusRaw and Growth runs
// get fixed iteration counts.
BENCHMARK_CAPTURE(StatusListRawQuery, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StatusListWindowCode, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StatusListRawQuery, Postgres, Engine::Postgres)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StatusListWindowCode, Postgres, Engine::Postgres)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StatusListVersusRaw, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(StatusListVersusRaw, Postgres, Engine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(StatusListVersusRawOnTheYear, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(StatusListVersusRawOnTheYear, Postgres, Engine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(StatusListGrowth, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(StatusListGrowth, Postgres, Engine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
