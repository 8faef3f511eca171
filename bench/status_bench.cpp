// The employee status list for 5,000 employees with 200 clock records each, built through the window's own
// code, next to the one query it runs read raw on the same connection.
#include "BenchDatabase.h"
#include "timerecords/StatusList.h"

#include <QSqlQuery>
#include <QTimeZone>

#include <benchmark/benchmark.h>

namespace {
constexpr int kEmployees = 5000;
constexpr int kRecordsEach = 200;

// The server and the embedded file each fill their own rows in one statement (a series, or a recursive
// count); every employee's last record and every tenth employee's break stay open.
QStringList fillStatements(Engine engine)
{
    const int records = kEmployees * kRecordsEach;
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

BenchDatabase* filled(Engine engine, QString& error)
{
    return BenchDatabase::filledOnce(engine, fillStatements(engine), error);
}

const QDateTime kNow(QDate(2026, 7, 20), QTime(9, 0), QTimeZone::utc());

void StatusListWindowCode(benchmark::State& state, Engine engine)
{
    QString error;
    BenchDatabase* bench = filled(engine, error);
    if (!bench) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    StatusList list(bench->db());
    for (auto _ : state) {
        const auto lines = list.lines({}, kNow, 12);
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
    QSqlQuery q(bench->db().connection());
    q.setForwardOnly(engine == Engine::Sqlite);
    q.prepare(StatusList::query());
    for (auto _ : state) {
        if (!q.exec()) {
            state.SkipWithError("the raw query failed");
            break;
        }
        int rows = 0;
        while (q.next()) {
            for (int c = 0; c < 9; ++c)
                benchmark::DoNotOptimize(q.value(c));
            ++rows;
        }
        q.finish();
        benchmark::DoNotOptimize(rows);
    }
}
}  // namespace

BENCHMARK_CAPTURE(StatusListRawQuery, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StatusListWindowCode, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StatusListRawQuery, Postgres, Engine::Postgres)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StatusListWindowCode, Postgres, Engine::Postgres)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
