// Not a measurement: CTest runs it to check that a bench program that used a filled database ends with
// status 0 (they once crashed at exit, after their results, and stopped scripts/bench.sh).
#include "BenchDatabase.h"

#include <benchmark/benchmark.h>

namespace {
bool g_filled = false;

void FilledDatabase(benchmark::State& state)
{
    QString error;
    BenchDatabase* bench =
        BenchDatabase::filledOnce(Engine::Sqlite, {QStringLiteral("CREATE TABLE exit_check (i INTEGER)")}, error);
    if (!bench) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    g_filled = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench->db().isOpen());
}
}  // namespace

BENCHMARK(FilledDatabase)->Iterations(1);

int main(int argc, char** argv)
{
    const int status = runBenchmarks(argc, argv);
    return g_filled ? status : 1;
}
