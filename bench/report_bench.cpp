// A year of 500,000 clock records of 1,000 employees: Run Report into the report rows, next to the same
// record statement read raw on the same connection.
#include "BenchDatabase.h"
#include "EngineClient.h"
#include "YearOfRecords.h"
#include "reports/ClockedInQuery.h"
#include "reports/ReportColumns.h"
#include "reports/ReportData.h"
#include "reports/ReportExport.h"
#include "reports/ReportModel.h"
#include "reports/ReportQuery.h"
#include "reports/ReportSave.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <chrono>

#include <benchmark/benchmark.h>

namespace {
// Every benchmark here that asks for the same engine gets the same database object, because the
// cache is keyed by engine and name. If the open or the fill fails, it returns null with the
// reason in error, and the caller then skips.
BenchDatabase* filled(Engine engine, QString& error)
{
    // Kept between runs on the embedded file: filling half a million records takes minutes on a busy machine.
    return BenchDatabase::cachedOnce(engine, QStringLiteral("year-of-records-1"), YearOfRecords::fill(engine), error);
}

// The whole of 2025. The report, export, raw and client benchmarks all read this range.
const ReportQuery::Request kYear{QDate(2025, 1, 1), QDate(2025, 12, 31)};
// About 42,000 records.
const ReportQuery::Request kMonth{QDate(2025, 3, 1), QDate(2025, 3, 31)};

// A line of /proc/self/status in MB: "VmRSS" the resident memory now, "VmHWM" its peak.
double statusMegabytes(const QByteArray& key)
{
    // The file is readable only on Linux. Elsewhere the open fails and every memory counter reads
    // 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // Matching the key with its colon keeps "VmRSS" from matching a longer key that starts the
    // same way. The value is in kB: "VmRSS:   204800 kB" gives "204800 kB", then "204800", and
    // 204800 / 1024 = 200 MB.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    // A missing key also reads as 0, so any difference taken from it reads 0 rather than failing.
    return 0;
}

double residentMegabytes()
{
    return statusMegabytes("VmRSS");
}

// Starts measuring the peak again from the memory in use now.
bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    // True only when the file opens and its single byte is written. ExportReport skips on false,
    // because its peak would otherwise still include earlier runs.
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// Every iteration runs the whole year's report into the same ReportData. "MB_held" is the resident
// memory after the last run less that before the first, so it includes the rows data still holds.
void RunReport(benchmark::State& state, Engine engine)
{
    QString error;
    BenchDatabase* bench = filled(engine, error);
    if (!bench) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    ReportData data;
    const double idle = residentMegabytes();
    for (auto _ : state) {
        // A new ReportQuery is made each iteration, so its construction is timed along with the
        // run. A failure ends the loop with the connection's message.
        if (!ReportQuery(bench->db()).run(kYear, data)) {
            state.SkipWithError(bench->db().lastError().toUtf8().constData());
            break;
        }
        benchmark::DoNotOptimize(data.rowCount());
    }
    // Taken from the last run, which must have succeeded for the loop to end normally.
    state.counters["rows"] = data.rowCount();
    state.counters["MB_held"] = residentMegabytes() - idle;
}

// Only Show Total(s) on the year's report: one pass, whatever the number of rows.
void OnlyShowTotals(benchmark::State& state, Engine engine)
{
    QString error;
    BenchDatabase* bench = filled(engine, error);
    ReportData year;
    // The year is read once, outside the timing. With no database the fill's error is reported,
    // otherwise the failed query's.
    if (!bench || !ReportQuery(bench->db()).run(kYear, year)) {
        state.SkipWithError(bench ? bench->db().lastError().toUtf8().constData() : error.toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        // keepTotalsOnly changes the rows it works on, so each iteration gets a fresh copy of the
        // full year. The copying is left out of the time.
        state.PauseTiming();
        ReportData rows = year;
        state.ResumeTiming();
        rows.keepTotalsOnly();
        benchmark::DoNotOptimize(rows.rowCount());
    }
}

// Save Report and Print Report with every column shown: the time, and the peak memory each adds above the
// report itself ("MB_peak_above_report"; it must stay under 200 MB). Rows go to the file as they are made,
// so the peak does not grow with the report. A delimited file is measured beside `sqlite3 -csv` printing
// the report's records ("client_ms", "ratio": the target is 2 at most); a month as PDF within 5 s.
void ExportReport(benchmark::State& state, const ReportQuery::Request& request, const QString& fileName)
{
    QString error;
    BenchDatabase* bench = filled(Engine::Sqlite, error);
    ReportData year;
    if (!bench || !ReportQuery(bench->db()).run(request, year)) {
        state.SkipWithError(bench ? bench->db().lastError().toUtf8().constData() : error.toUtf8().constData());
        return;
    }
    ReportModel model;
    // A blank first column with no field and width 1. It is not in shown, which collects
    // appendColumn's result less one for each menu column.
    model.appendColumn(QStringLiteral(" "), std::nullopt, 1);
    QList<int> shown;
    QList<PrintColumn> widths;
    for (int e : ReportColumns::loadOrder()) {
        const ReportColumnEntry& column = ReportColumns::menu()[e];
        // Adds every column of ReportColumns::loadOrder at the default width, so the export
        // carries all of them.
        shown << model.appendColumn(QLatin1String(column.header), column.field, ReportColumns::kDefaultWidth) - 1;
        // One print entry per shown column, all alike, passed to the save call.
        widths << PrintColumn{96, Qt::AlignLeft};
    }
    model.showRows(std::move(year));
    const ModelRows table(model, shown);
    // The directory and its file last to the function's end, so MB_file still finds the last file
    // written.
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    // True for "year.csv" and "year.txt". False for "month.pdf" and "zkrv.htm", so only the two
    // delimited files are compared with the client.
    const bool delimited = ReportSave::formatOf(path) != ReportSave::Format::Pdf && fileName != QLatin1String("zkrv.htm");
    // Built once: the record statement with the request's values written into it, for the
    // command-line client.
    const QString sql = EngineClient::literal(ReportQuery::recordStatement(request),
                                              ReportQuery(bench->db()).recordValues(request));
    double peak = 0, saved = 0, client = 0;
    for (auto _ : state) {
        // Resident memory just before the save. With the peak then reset to it, VmHWM less before
        // is what the save itself added.
        const double before = residentMegabytes();
        if (!resetPeak()) {
            state.SkipWithError("the peak memory cannot be reset (/proc/self/clear_refs)");
            break;
        }
        const auto t = std::chrono::steady_clock::now();
        // "zkrv.htm" goes through writeHtml. Every other name goes through ReportSave::save, which
        // takes its format from the path.
        const bool ok = fileName == QLatin1String("zkrv.htm")
                            ? ReportExport::writeHtml(table, path, &error)
                            : ReportSave::save(table, widths, path, true, QString(), &error);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
        if (!ok) {
            state.SkipWithError(error.toUtf8().constData());
            break;
        }
        // Keeps the largest rise over all iterations, so a single heavy run decides the counter.
        peak = std::max(peak, statusMegabytes("VmHWM") - before);
        // 0 means no run yet; after that the quickest save is kept. Saves of 950, 880, 910 and 900
        // ms give 880.
        saved = saved == 0 ? ms : std::min(saved, ms);
        if (!delimited)
            continue;
        // The client's run is kept out of the benchmark's own time, which then holds the saves
        // only.
        state.PauseTiming();
        const auto printed = EngineClient::runCounted(*bench, sql, {QStringLiteral("-csv")});
        state.ResumeTiming();
        // A client that printed another number of rows would make the ratio compare unlike work,
        // so the benchmark stops.
        if (!printed || printed->rows != model.rowCount()) {
            state.SkipWithError("the command-line client failed or printed another number of rows");
            break;
        }
        client = client == 0 ? printed->seconds * 1000 : std::min(client, printed->seconds * 1000);
    }
    state.counters["rows"] = model.rowCount();
    state.counters["MB_file"] = QFileInfo(path).size() / 1048576.0;
    state.counters["MB_peak_above_report"] = peak;
    state.counters["saved_ms"] = saved;
    if (delimited) {
        state.counters["client_ms"] = client;
        // The quickest save over the quickest client: 880 ms against 500 ms gives 1.76. With no
        // client time the ratio reads 0.
        state.counters["ratio"] = client > 0 ? saved / client : 0;
    }
}

// The clocked-in view: every employee's last record is open (1,000 rows).
void ClockedInView(benchmark::State& state, Engine engine)
{
    QString error;
    BenchDatabase* bench = filled(engine, error);
    if (!bench) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    // Reused by every run, so the counter shows the count from the last one.
    ReportData rows;
    for (auto _ : state) {
        if (!ClockedInQuery(bench->db()).run(rows)) {
            state.SkipWithError(bench->db().lastError().toUtf8().constData());
            break;
        }
    }
    state.counters["rows"] = rows.rowCount();
}

// The engine's own client running the record statement, its output sent nowhere.
void ClientRecordStatement(benchmark::State& state, Engine engine)
{
    QString error;
    BenchDatabase* bench = filled(engine, error);
    if (!bench) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    // The client's rows are the report's: a statement that printed fewer would make a ratio that flatters.
    ReportData report;
    if (!ReportQuery(bench->db()).run(kYear, report)) {
        state.SkipWithError(bench->db().lastError().toUtf8().constData());
        return;
    }
    // The same statement and values as the report, written as literal text so the client can run
    // it on its own.
    const QString sql = EngineClient::literal(ReportQuery::recordStatement(kYear), ReportQuery(bench->db()).recordValues(kYear));
    for (auto _ : state) {
        const auto printed = EngineClient::runCounted(*bench, sql);
        if (!printed) {
            state.SkipWithError("the command-line client failed (is it installed?)");
            break;
        }
        if (printed->rows != report.rowCount()) {
            state.SkipWithError(QStringLiteral("the client printed %1 rows, the report has %2")
                                    .arg(printed->rows)
                                    .arg(report.rowCount())
                                    .toUtf8()
                                    .constData());
            break;
        }
        // With UseManualTime in the registration, only this time reported by the client counts,
        // not the loop's wall time.
        state.SetIterationTime(printed->seconds);
        state.counters["rows"] = printed->rows;
    }
}

void RawRecordStatement(benchmark::State& state, Engine engine)
{
    QString error;
    BenchDatabase* bench = filled(engine, error);
    if (!bench) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    // ReportQuery here only supplies the bound values. The statement itself runs through a plain
    // QSqlQuery on the same connection.
    ReportQuery query(bench->db());
    QSqlQuery q(bench->db().connection());
    // Forward-only on the embedded file. On the server the query keeps Qt's default.
    q.setForwardOnly(engine == Engine::Sqlite);
    // Prepared once. Each iteration binds the values by position and runs it again.
    q.prepare(ReportQuery::recordStatement(kYear));
    const QVariantList values = query.recordValues(kYear);
    for (auto _ : state) {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!q.exec()) {
            state.SkipWithError("the raw statement failed");
            break;
        }
        int rows = 0;
        while (q.next()) {
            // Reads each of the first seven columns of every row, so fetching values is timed, not
            // only stepping over rows.
            for (int c = 0; c < 7; ++c)
                benchmark::DoNotOptimize(q.value(c));
            ++rows;
        }
        // Releases the result before the next bind and exec.
        q.finish();
        state.counters["rows"] = rows;
    }
}
}  // namespace

// The client, raw and report runs for each engine, three iterations each. Only the client
// benchmark reports manual time.
BENCHMARK_CAPTURE(ClientRecordStatement, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK_CAPTURE(RawRecordStatement, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RunReport, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ClientRecordStatement, Postgres, Engine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK_CAPTURE(RawRecordStatement, Postgres, Engine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RunReport, Postgres, Engine::Postgres)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_CAPTURE(ExportReport, YearCsv, kYear, QStringLiteral("year.csv"))->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK_CAPTURE(ExportReport, YearText, kYear, QStringLiteral("year.txt"))->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK_CAPTURE(ExportReport, YearPrintPage, kYear, QStringLiteral("zkrv.htm"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(ExportReport, MonthPdf, kMonth, QStringLiteral("month.pdf"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(OnlyShowTotals, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ClockedInView, Sqlite, Engine::Sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ClockedInView, Postgres, Engine::Postgres)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
