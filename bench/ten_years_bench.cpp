// Ten years of a business that never purged (TenYears: 5,000,000 clock records of 1,000 employees and
// 500,000 break records) on both engines: the start of the real program to its station window, a month's
// report beside the engine's own client, the status list and one employee's 5,000 records in the time
// editor beside their raw queries, how a report's time grows with its records, the first start of this
// version on it as an earlier version left it (no keys) while a station of that version punches, Verify
// Records beside reading the records, and Remove Old Records of the oldest year while a station punches. Each figure is measured side by side with its
// yardstick in the same iterations.
#include "BenchDatabase.h"
#include "EngineClient.h"
#include "ListBenches.h"
#include "PunchingStation.h"
#include "TenYears.h"
#include "data/RecordCheck.h"
#include "data/TextRows.h"
#include "reports/ReportData.h"
#include "reports/ReportQuery.h"
#include "timerecords/ClockRecords.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {
using Steady = std::chrono::steady_clock;

double msSince(Steady::time_point start)
{
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

BenchDatabase* tenYears(benchmark::State& state, Engine engine)
{
    QString error;
    BenchDatabase* bench = TenYears::database(engine, error);
    if (!bench)
        state.SkipWithError(error.toUtf8().constData());
    return bench;
}

// A user account of its own for the real program: its settings name the bench database, and the program
// ends as soon as its station window has painted (CHRONIVO_EXIT_WHEN_SHOWN), saying after how long.
class Home {
public:
    explicit Home(const ConnectionConfig& config)
    {
        const QString config_ = m_dir.filePath(QStringLiteral("config")), data = m_dir.filePath(QStringLiteral("data")),
                      run = m_dir.filePath(QStringLiteral("run"));
        for (const QString& d : {config_ + QStringLiteral("/Chronivo"), data + QStringLiteral("/Chronivo"), run})
            QDir().mkpath(d);
        QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (config.engine == Engine::Sqlite) {
            write(data + QStringLiteral("/Chronivo/KronvaleDT.DAT"), "DBLocation:" + config.databaseDirectory.toUtf8());
        } else {
            write(config_ + QStringLiteral("/Chronivo/Chronivo.ini"),
                  "[Main]\ncheckbox20=1\n[Data]\nL1=" + config.server.user.toUtf8() + "\nL3="
                      + config.server.database.toUtf8() + "\nL4=" + config.server.address.toUtf8() + "\n");
        }
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_);
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), data);
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
        m_env.insert(QStringLiteral("CHRONIVO_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
    }

    struct Start {
        double inProgramMs;  // from main() to the first paint, as the program tells it
        double wallMs;       // from starting the process to its end right after that paint
    };
    std::optional<Start> start()
    {
        QProcess p;
        p.setProcessEnvironment(m_env);
        const auto t = Steady::now();
        p.start(QStringLiteral(CHRONIVO_EXE), {});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return std::nullopt;
        const double wall = msSince(t);
        const QByteArray out = p.readAllStandardOutput();
        const qsizetype at = out.indexOf("station shown after ");
        if (at < 0)
            return std::nullopt;
        return Start{out.mid(at + 20).split(' ').first().toDouble(), wall};
    }

private:
    static void write(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
    }
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
};

// The program started on a database with only its administrator, then on the ten years, in turn.
void StartToStation(benchmark::State& state, Engine engine)
{
    BenchDatabase* years = tenYears(state, engine);
    if (!years)
        return;
    BenchDatabase empty(engine);
    if (!empty.ok() || !empty.db().run(TenYears::administrator())) {
        state.SkipWithError("no empty database");
        return;
    }
    Home emptyHome(empty.config()), yearsHome(years->config());
    double inEmpty = 0, inYears = 0, wallEmpty = 0, wallYears = 0, worst = 0;
    for (auto _ : state) {
        const auto a = emptyHome.start();
        const auto b = yearsHome.start();
        if (!a || !b) {
            state.SkipWithError("the program did not show its station");
            break;
        }
        inEmpty += a->inProgramMs;
        inYears += b->inProgramMs;
        wallEmpty += a->wallMs;
        wallYears += b->wallMs;
        worst = std::max(worst, b->inProgramMs);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["empty_ms"] = inEmpty / n;
    state.counters["ten_years_ms"] = inYears / n;
    state.counters["ten_years_worst_ms"] = worst;
    state.counters["empty_wall_ms"] = wallEmpty / n;
    state.counters["ten_years_wall_ms"] = wallYears / n;
}

// June 2021: about 41,000 records.
const ReportQuery::Request kMonth{QDate(2021, 6, 1), QDate(2021, 6, 30)};

// Each the quickest of its runs, taken in turn: a slow spell of the machine lengthens a run, never shortens it.
void MonthReportVersusClient(benchmark::State& state, Engine engine)
{
    BenchDatabase* bench = tenYears(state, engine);
    if (!bench)
        return;
    ReportQuery query(bench->db());
    const QString sql = EngineClient::literal(ReportQuery::recordStatement(kMonth), query.recordValues(kMonth));
    ReportData data;
    double report = 0, client = 0;
    for (auto _ : state) {
        const auto t = Steady::now();
        const bool ok = query.run(kMonth, data);
        const double ms = msSince(t);
        const auto seconds = EngineClient::run(*bench, sql);
        if (!ok || !seconds) {
            state.SkipWithError("the report or the command-line client failed");
            break;
        }
        const bool first = report == 0;
        report = first ? ms : std::min(report, ms);
        client = first ? *seconds * 1000 : std::min(client, *seconds * 1000);
    }
    state.counters["rows"] = data.rowCount();
    state.counters["report_ms"] = report;
    state.counters["client_ms"] = client;
    state.counters["ratio"] = client > 0 ? report / client : 0;
}

const QDateTime kNow(QDate(2026, 1, 2), QTime(9, 0), QTimeZone::utc());

void StatusListVersusRaw(benchmark::State& state, Engine engine)
{
    if (BenchDatabase* bench = tenYears(state, engine))
        ListBenches::statusListVersusRaw(state, *bench, kNow, TenYears::kEmployees + 1);
}

void EditorListVersusRaw(benchmark::State& state, Engine engine)
{
    if (BenchDatabase* bench = tenYears(state, engine))
        ListBenches::editorListVersusRaw(state, *bench, QStringLiteral("EMP7"), TenYears::kRecordsEach);
}

// Reports of the first 36 days (about 50,000 records), the first year (500,000) and all ten years, each the
// quickest of a few runs, the sizes taken in turn within every round: the machine's other work lengthens a
// run, never shortens it, and a slow spell then falls on every size rather than on one. Each size runs again
// into its own report, as a window does that shows a report once more: the small one would otherwise get
// memory the allocator already holds and the large ones fresh pages from the kernel (beyond glibc's mmap
// threshold), which times the kernel rather than the report (fresh_ms_ shows those first runs).
void ReportGrowth(benchmark::State& state, Engine engine)
{
    BenchDatabase* bench = tenYears(state, engine);
    if (!bench)
        return;
    const QDate first = TenYears::firstDay();
    const ReportQuery::Request spans[] = {{first, first.addDays(35)}, {first, first.addDays(364)}, {first, first.addYears(11)}};
    const char* const names[] = {"50k", "500k", "5M"};
    constexpr int kRounds = 4;
    double ms[3] = {}, fresh[3] = {};
    int rows[3] = {};
    for (auto _ : state) {
        ReportData data[3];
        double quickest[3] = {};
        // Round 0 fills each report for the first time; the rounds after it are timed.
        for (int round = 0; round <= kRounds; ++round) {
            for (int i = 0; i < 3; ++i) {
                const auto t = Steady::now();
                if (!ReportQuery(bench->db()).run(spans[i], data[i])) {
                    state.SkipWithError(bench->db().lastError().toUtf8().constData());
                    return;
                }
                const double took = msSince(t);
                if (round == 0)
                    fresh[i] += took;
                else
                    quickest[i] = round == 1 ? took : std::min(quickest[i], took);
                rows[i] = data[i].rowCount();
            }
        }
        for (int i = 0; i < 3; ++i)
            ms[i] += quickest[i];
    }
    for (int i = 0; i < 3; ++i) {
        state.counters[std::string("rows_") + names[i]] = rows[i];
        state.counters[std::string("ms_") + names[i]] = ms[i] / state.iterations();
        state.counters[std::string("fresh_ms_") + names[i]] = fresh[i] / state.iterations();
    }
    state.counters["step_50k_500k"] = ms[0] > 0 ? ms[1] / ms[0] : 0;
    state.counters["step_500k_5M"] = ms[1] > 0 ? ms[2] / ms[1] : 0;
}

// As an earlier version left a database: no key column, its indexes or triggers, no schema version, and the
// break table's index by ID that the keys replaced.
bool stripKeys(Database& db)
{
    const bool lite = db.engine() == Engine::Sqlite;
    QStringList sql;
    for (const char* index : {"usertable_key", "clocktable_key", "breaktable_key", "clocktable_key_in",
                              "breaktable_key_in", "clocktable_key_id", "clocktable_one_open", "breaktable_one_open"})
        sql << QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(index));
    const char* const tables[] = {"usertable", "clocktable", "BreakTable"};
    for (const char* table : tables)
        sql << QStringLiteral("DROP TRIGGER IF EXISTS %1_key_fill%2")
                   .arg(QString::fromLatin1(table).toLower(), lite ? QString() : QStringLiteral(" ON ") + QLatin1String(table));
    for (const char* table : tables)
        sql << QStringLiteral("ALTER TABLE %1 DROP COLUMN UserKey").arg(QLatin1String(table));
    sql << QStringLiteral("CREATE INDEX IF NOT EXISTS breaktable_login ON BreakTable (UserIDLogin, ClockedOut)")
        << (lite ? QStringLiteral("PRAGMA user_version = 0") : QStringLiteral("DROP TABLE IF EXISTS schemaversion"));
    for (const QString& s : sql)
        if (!db.direct(s))
            return false;
    return true;
}

// The first start of this version on such a database: the open that brings it up to date, timed. The
// database is left with its keys again, as it was. 5,000,000 records: the ten years themselves.
void FirstStartWithoutKeys(benchmark::State& state, Engine engine)
{
    const int records = int(state.range(0));
    QString error;
    BenchDatabase* bench = records == TenYears::kRecords
        ? TenYears::database(engine, error)
        : BenchDatabase::cachedOnce(engine, QStringLiteral("keyless-%1").arg(records),
                                    TenYears::fill(engine, TenYears::kEmployees, records / TenYears::kEmployees, records / 10),
                                    error);
    if (!bench) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    double worst = 0, total = 0;
    for (auto _ : state) {
        if (!stripKeys(bench->db())) {
            state.SkipWithError(bench->db().lastError().toUtf8().constData());
            return;
        }
        PunchingStation older;
        if (!older.start("--older-station", *bench)) {
            state.SkipWithError("the older station did not start");
            return;
        }
        Database first(QStringLiteral("first-start"));
        const auto t = Steady::now();
        const bool ok = first.open(bench->config()) == OpenStatus::Ok;
        const double ms = msSince(t);
        const bool punched = older.stopInto(state);
        if (!ok || !punched) {
            state.SkipWithError(ok ? "the older station failed" : first.lastError().toUtf8().constData());
            return;
        }
        worst = std::max(worst, ms);
        total += ms;
    }
    state.counters["records"] = records;
    state.counters["first_start_ms"] = total / double(state.iterations());
    state.counters["first_start_worst_ms"] = worst;
}

// Verify Records (every log's chain, every close's chain ends, the journal replayed against every record)
// beside its yardstick: reading the records themselves, the values it compares, through the program's
// fastest reader. The target is twice the yardstick.
void VerifyVersusRead(benchmark::State& state, Engine engine)
{
    BenchDatabase* bench = tenYears(state, engine);
    if (!bench)
        return;
    Database& db = bench->db();
    for (auto _ : state) {
        auto t = Steady::now();
        qint64 records = 0, bytes = 0;
        for (const char* table : {"clocktable", "BreakTable"}) {
            const bool ok = db.forEachText(QStringLiteral("SELECT ID, UserIDLogin, RowDate, ClockedIn, ClockedOut, "
                                                          "TotalClock, MiscData FROM %1")
                                               .arg(QLatin1String(table)),
                                           {}, [&](const TextRow& r) {
                                               ++records;
                                               for (int i = 0; i < r.columns(); ++i)
                                                   bytes += r.text(i).size();
                                               return true;
                                           });
            if (!ok) {
                state.SkipWithError(db.lastError().toUtf8().constData());
                return;
            }
        }
        const double readMs = msSince(t);
        t = Steady::now();
        const auto report = RecordCheck::run(db);
        const double verifyMs = msSince(t);
        if (!report) {
            state.SkipWithError(db.lastError().toUtf8().constData());
            return;
        }
        benchmark::DoNotOptimize(bytes);
        state.counters["records"] = double(records);
        state.counters["read_ms"] = readMs;
        state.counters["verify_ms"] = verifyMs;
        state.counters["verify_per_read"] = verifyMs / readMs;
        state.counters["problems"] = report->problems;
    }
}

// Remove Old Records of every record of the first year, while a station punches. Changes the database, so it
// runs last.
void RemoveOldestYear(benchmark::State& state, Engine engine)
{
    BenchDatabase* bench = tenYears(state, engine);
    if (!bench)
        return;
    const QDate before = TenYears::firstDay().addYears(1);
    for (auto _ : state) {
        PunchingStation punching;
        if (!punching.start("--station", *bench)) {
            state.SkipWithError("the station did not start");
            break;
        }
        const auto t = Steady::now();
        const auto removed = ClockRecords(bench->db(), QStringLiteral("boss")).purge(before, QDateTime::currentDateTime());
        const double seconds = msSince(t) / 1000;
        if (!punching.stopInto(state) || !removed) {
            state.SkipWithError("the purge or the station failed");
            break;
        }
        state.counters["removed"] = *removed;
        state.counters["purge_s"] = seconds;
    }
}
}  // namespace

BENCHMARK_CAPTURE(StartToStation, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(StartToStation, Postgres, Engine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(MonthReportVersusClient, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK_CAPTURE(MonthReportVersusClient, Postgres, Engine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK_CAPTURE(StatusListVersusRaw, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(StatusListVersusRaw, Postgres, Engine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(EditorListVersusRaw, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(EditorListVersusRaw, Postgres, Engine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(ReportGrowth, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(ReportGrowth, Postgres, Engine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(FirstStartWithoutKeys, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(500000)->Arg(TenYears::kRecords);
BENCHMARK_CAPTURE(FirstStartWithoutKeys, Postgres, Engine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(500000)->Arg(TenYears::kRecords);
BENCHMARK_CAPTURE(VerifyVersusRead, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(VerifyVersusRead, Postgres, Engine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(RemoveOldestYear, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(RemoveOldestYear, Postgres, Engine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--station") == 0) {
        QCoreApplication app(argc, argv);
        return PunchingStations::station(app.arguments());
    }
    if (argc > 1 && qstrcmp(argv[1], "--older-station") == 0) {
        QCoreApplication app(argc, argv);
        return PunchingStations::olderStation(app.arguments());
    }
    return runBenchmarks(argc, argv);
}
