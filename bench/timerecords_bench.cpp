// The time entry editor's two lists with 100,000 clock records in the table: the employee list and one
// employee's records, read and turned into list entries through the editor's own code, next to the same
// queries read raw on the same engine.
#include "BenchDatabase.h"
#include "ListBenches.h"
#include "YearOfRecords.h"
#include "timerecords/ClockRecords.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

namespace {
constexpr int kEmployees = 200;
constexpr int kRecords = 100000;

// Fills the tables in two statements: employees emp0..emp199, records spread evenly over them.
bool fill(Database& db)
{
    const bool pg = db.engine() == Engine::Postgres;
    // A recursive count from 1 to %1, put before both inserts: arg(200) yields rows 1..200, which
    // become emp0..emp199.
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    // Postgres needs typed parameters here, while SQLite takes the text that db.instant and db.day
    // produce. The day is bound as a QDate on Postgres only.
    const QString instant = pg ? QStringLiteral("CAST(? AS timestamptz)") : QStringLiteral("CAST(? AS text)");
    const QString day = pg ? QStringLiteral("CAST(? AS date)") : QStringLiteral("CAST(? AS text)");
    const QDateTime in(QDate(2024, 5, 6), QTime(8, 0));
    if (!db.beginWrite())
        return false;
    // The multi-argument arg fills %1 with the day and both %2 with the instant cast, and the next
    // arg fills %3. The three ? then take day, in and in + 8 h in order. Record i goes to employee
    // i % 200, so emp7 gets i = 7, 207, …, 99807: 500 records.
    const bool ok =
        db.run(numbers.arg(kEmployees)
               + QStringLiteral("INSERT INTO usertable (FirstName, LastName, UserIDLogin, UserKey, Disabled) "
                                "SELECT 'First', 'Last' || (i - 1), 'emp' || (i - 1), 'emp' || (i - 1), 0 FROM n"))
        && db.run(numbers.arg(kRecords)
                      + QStringLiteral("INSERT INTO clocktable (RowDate, ClockedIn, ClockedOut, TotalClock, UserIDLogin, UserKey) "
                                       "SELECT %1, %2, %2, 480, 'emp' || (i % %3), 'emp' || (i % %3) FROM n")
                            .arg(day, instant)
                            .arg(kEmployees),
                  {pg ? QVariant(in.date()) : db.day(in.date()), db.instant(in), db.instant(in.addSecs(8 * 3600))});
    return ok ? db.commit() : (db.rollback(), false);
}

struct Filled {
    // Each benchmark builds and fills its own database before its loop, so the filling is never
    // timed. ok stays false if the database did not come up or the fill failed.
    explicit Filled(Engine engine) : bench(engine) { ok = bench.ok() && fill(bench.db()); }
    // False, with the reason, when the database could not be filled.
    bool ready(benchmark::State& state)
    {
        if (!ok)
            state.SkipWithError(bench.db().lastError().toUtf8().constData());
        return ok;
    }
    BenchDatabase bench;
    bool ok = false;
};

void EditorEmployees(benchmark::State& state, Engine engine)
{
    Filled f(engine);
    if (!f.ready(state))
        return;
    ClockRecords records(f.bench.db(), QStringLiteral("boss"));
    for (auto _ : state) {
        QStringList entries;
        // Each iteration builds all 200 entries through the editor's own code. DoNotOptimize keeps
        // the list from being dropped.
        records.forEachEmployee([&entries](const ClockRecords::Employee& e) { entries << e.entryText(); });
        benchmark::DoNotOptimize(entries);
    }
}

void EditorRecords(benchmark::State& state, Engine engine)
{
    Filled f(engine);
    if (!f.ready(state))
        return;
    ClockRecords records(f.bench.db(), QStringLiteral("boss"));
    for (auto _ : state) {
        QStringList entries;
        records.forEachRecord(QStringLiteral("EMP7"), [&entries](const ClockRecords::Record& r) { entries << r.entryText(); });
        // 100,000 / 200 = 500. A different count means the fill or the lookup broke, and the
        // benchmark stops rather than time the wrong work.
        if (entries.size() != kRecords / kEmployees) {
            state.SkipWithError("wrong number of records");
            break;
        }
    }
}

// The query alone: every row read, no conversion.
void RawQuery(benchmark::State& state, Engine engine, const char* sql, const QVariantList& values)
{
    Filled f(engine);
    if (!f.ready(state))
        return;
    // The statement is prepared once, outside the loop. Forward-only reading keeps the driver from
    // caching rows, and finish() releases the result so the next exec starts afresh.
    QSqlQuery query(f.bench.db().connection());
    query.setForwardOnly(true);
    query.prepare(QString::fromLatin1(sql));
    for (auto _ : state) {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values[i]);
        if (!query.exec()) {
            state.SkipWithError("query failed");
            break;
        }
        int rows = 0;
        while (query.next())
            ++rows;
        query.finish();
        benchmark::DoNotOptimize(rows);
    }
}

void RawEmployees(benchmark::State& state, Engine engine)
{
    RawQuery(state, engine, "SELECT FirstName, LastName, ID, UserIDLogin FROM usertable ORDER BY LastName ASC, ID ASC", {});
}

void RawRecords(benchmark::State& state, Engine engine)
{
    // Binds the key as fill stored it in UserKey ('emp7'), whereas the editor benchmarks are
    // handed "EMP7". Either way it reads the same 500 rows.
    RawQuery(state, engine,
             "SELECT ID, RowDate, ClockedIn, ClockedOut, MiscData FROM clocktable WHERE UserKey = ? ORDER BY ID DESC",
             {QStringLiteral("emp7")});
}

// One employee's records beside their statement in turn on every iteration: here (500 records) and on the
// year of records (500 records among 500,000).
void EditorRecordsVersusRaw(benchmark::State& state, Engine engine)
{
    Filled f(engine);
    if (f.ready(state))
        ListBenches::editorListVersusRaw(state, f.bench, QStringLiteral("EMP7"), kRecords / kEmployees);
}

void EditorRecordsVersusRawOnTheYear(benchmark::State& state, Engine engine)
{
    QString error;
    // Filled once under the name "year" from YearOfRecords' statements. 500,000 / 1,000 gives the
    // same 500 records per employee as here, so the two results differ only in the size of the
    // table around them.
    if (BenchDatabase* bench = BenchDatabase::filledOnce(engine, QStringLiteral("year"), YearOfRecords::fill(engine), error))
        ListBenches::editorListVersusRaw(state, *bench, QStringLiteral("EMP7"),
                                         YearOfRecords::kRecords / YearOfRecords::kEmployees);
    else
        state.SkipWithError(error.toUtf8().constData());
}
}  // namespace

// The single reads are timed in microseconds with the library's own iteration count. The
// side-by-side ones below run a fixed 50 iterations in milliseconds.
BENCHMARK_CAPTURE(RawEmployees, Sqlite, Engine::Sqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EditorEmployees, Sqlite, Engine::Sqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RawRecords, Sqlite, Engine::Sqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EditorRecords, Sqlite, Engine::Sqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RawEmployees, Postgres, Engine::Postgres)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EditorEmployees, Postgres, Engine::Postgres)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RawRecords, Postgres, Engine::Postgres)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EditorRecords, Postgres, Engine::Postgres)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EditorRecordsVersusRaw, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK_CAPTURE(EditorRecordsVersusRaw, Postgres, Engine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK_CAPTURE(EditorRecordsVersusRawOnTheYear, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK_CAPTURE(EditorRecordsVersusRawOnTheYear, Postgres, Engine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(50);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
