// The payroll of a two-week period for 1,000 employees on the year of 500,000 records, next to the report of
// the same range (it must stay within 1.5 times the report).
#include "BenchDatabase.h"
#include "YearOfRecords.h"
#include "payroll/PayrollSheet.h"
#include "reports/ReportData.h"
#include "reports/ReportQuery.h"

#include <benchmark/benchmark.h>

namespace {
// The report and the payroll both read this same range, from its first day to its last, so their
// times can be set side by side.
const PayPeriod kTwoWeeks{QDate(2025, 6, 1), QDate(2025, 6, 14)};

BenchDatabase* filled(benchmark::State& state, Engine engine)
{
    QString error;
    // On failure the pointer is null and the benchmark is marked skipped here, so each caller only
    // has to return.
    BenchDatabase* bench = BenchDatabase::filledOnce(engine, YearOfRecords::fill(engine), error);
    if (!bench)
        state.SkipWithError(error.toUtf8().constData());
    return bench;
}

void ReportOfThePeriod(benchmark::State& state, Engine engine)
{
    BenchDatabase* bench = filled(state, engine);
    if (!bench)
        return;
    for (auto _ : state) {
        ReportData data;
        if (!ReportQuery(bench->db()).run({kTwoWeeks.first, kTwoWeeks.last}, data)) {
            state.SkipWithError(bench->db().lastError().toUtf8().constData());
            return;
        }
        // Overwritten on every iteration: the counter shows the row count of the last run.
        state.counters["rows"] = data.rowCount();
    }
}

void PayrollOfThePeriod(benchmark::State& state, Engine engine)
{
    BenchDatabase* bench = filled(state, engine);
    if (!bench)
        return;
    PayRules rules;
    // The only rule set here, 8 * 60 = 480; every other field of PayRules keeps its default.
    rules.dailyOvertime = 8 * 60;
    for (auto _ : state) {
        // An empty result means the query failed, and the reason is then read from the database's
        // last error.
        const auto sheet = PayrollQuery(bench->db()).run(rules, kTwoWeeks);
        if (!sheet) {
            state.SkipWithError(bench->db().lastError().toUtf8().constData());
            return;
        }
        state.counters["employees"] = double(sheet->employees.size());
    }
}
}  // namespace

// Five fixed runs each, since every run reads the whole filled year.
BENCHMARK_CAPTURE(ReportOfThePeriod, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(PayrollOfThePeriod, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(ReportOfThePeriod, Postgres, Engine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(PayrollOfThePeriod, Postgres, Engine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
