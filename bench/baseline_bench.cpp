// The yardstick for the punch and report benchmarks: one raw prepared insert and one raw count, on the
// embedded file (synchronous FULL) and on PostgreSQL, without any of the program's own code paths.
#include "BenchDatabase.h"

#include <QDateTime>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {
void RawInsert(benchmark::State& state, Engine engine)
{
    BenchDatabase bench(engine);
    if (!bench.ok()) {
        state.SkipWithError(bench.error().toUtf8().constData());
        return;
    }
    QSqlQuery insert(bench.db().connection());
    // A closed record: each employee may have only one open one.
    insert.prepare(QStringLiteral("INSERT INTO clocktable (ClockedIn, ClockedOut, RowDate, UserIDLogin, UserKey) VALUES "
                                  "(?, ?, ?, ?, ?)"));
    const QDateTime when = QDateTime::currentDateTime();
    for (auto _ : state) {
        insert.bindValue(0, bench.db().instant(when));
        insert.bindValue(1, bench.db().instant(when));
        insert.bindValue(2, bench.db().day(when.date()));
        insert.bindValue(3, QStringLiteral("emp%1").arg(state.iterations() % 200));
        insert.bindValue(4, QStringLiteral("emp%1").arg(state.iterations() % 200));
        if (!insert.exec())
            state.SkipWithError("insert failed");
    }
}

void RawCount(benchmark::State& state, Engine engine)
{
    BenchDatabase bench(engine);
    if (!bench.ok()) {
        state.SkipWithError(bench.error().toUtf8().constData());
        return;
    }
    // One open record for each of 200 employees among 2,000.
    for (int i = 0; i < 2000; ++i)
        bench.db().run(QStringLiteral("INSERT INTO clocktable (UserIDLogin, UserKey, ClockedOut) VALUES (?, ?, ?)"),
                       {QStringLiteral("emp%1").arg(i % 200), QStringLiteral("emp%1").arg(i % 200),
                        bench.db().instant(i < 200 ? QDateTime() : QDateTime::currentDateTime())});
    QSqlQuery count(bench.db().connection());
    count.setForwardOnly(true);
    count.prepare(QStringLiteral("SELECT count(*) FROM clocktable WHERE UserKey = ? AND ClockedOut IS NULL"));
    for (auto _ : state) {
        count.bindValue(0, QStringLiteral("emp%1").arg(state.iterations() % 200));
        if (!count.exec() || !count.next())
            state.SkipWithError("count failed");
        benchmark::DoNotOptimize(count.value(0).toInt());
        count.finish();
    }
}
}  // namespace

BENCHMARK_CAPTURE(RawInsert, Sqlite, Engine::Sqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RawInsert, Postgres, Engine::Postgres)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RawCount, Sqlite, Engine::Sqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RawCount, Postgres, Engine::Postgres)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
