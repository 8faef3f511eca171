/*
 * Times each window's list against a raw read of the same statement. Both run in turn within every
 * iteration, so both see the same cache state. The milliseconds are summed over the iterations and
 * passed to report, which turns them into per-iteration counters. An iteration whose read fails,
 * or whose list has the wrong length, stops the benchmark with an error before anything is
 * reported.
 */
#include "ListBenches.h"

#include "BenchDatabase.h"
#include "data/TextRows.h"
#include "timerecords/ClockRecords.h"
#include "timerecords/StatusList.h"

#include <chrono>

namespace {
using Steady = std::chrono::steady_clock;

double msSince(Steady::time_point start)
{
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

void report(benchmark::State& state, double raw, double list)
{
    // The iteration count is clamped to 1, so the averages never divide by zero; the ratio is 0
    // when the raw read took no measurable time.
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["raw_ms"] = raw / n;
    state.counters["list_ms"] = list / n;
    // For example, 40 ms raw and 100 ms for the list over 10 iterations give raw_ms 4, list_ms 10
    // and ratio 2.5.
    state.counters["ratio"] = raw > 0 ? list / raw : 0;
}
}  // namespace

namespace ListBenches {

bool readRaw(Database& db, const QString& sql, const QVariantList& values, int columns)
{
    // Through the reader the lists themselves use (the client library's text), so that the ratio weighs
    // what the lists add to their statements, not one reader against another.
    return db.forEachText(sql, values, [columns](const TextRow& r) {
        // With `columns` 0, forEachText still fetches each row but no value is read.
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(r.text(c));
    });
}

void statusListVersusRaw(benchmark::State& state, BenchDatabase& bench, const QDateTime& now, int lines)
{
    StatusList list(bench.db());
    double raw = 0, window = 0;
    for (auto _ : state) {
        auto t = Steady::now();
        // Touches the first 9 columns of the status list's own statement, with no bound values.
        const bool ok = readRaw(bench.db(), StatusList::query(), {}, 9);
        raw += msSince(t);
        t = Steady::now();
        // Timed separately from the raw read, this includes all the list's own work; its line
        // count must equal `lines`.
        const auto shown = list.lines({}, now, 12);
        window += msSince(t);
        if (!ok || !shown || shown->size() != lines) {
            state.SkipWithError("the status list is incomplete");
            return;
        }
    }
    report(state, raw, window);
}

void editorListVersusRaw(benchmark::State& state, BenchDatabase& bench, const QString& userId, int records)
{
    ClockRecords editor(bench.db(), QStringLiteral("boss"));
    double raw = 0, window = 0;
    for (auto _ : state) {
        // Rows fetched, no value read: the yardstick the first figures of this list were measured by.
        auto t = Steady::now();
        const bool ok = readRaw(bench.db(),
                                QStringLiteral("SELECT ID, RowDate, ClockedIn, ClockedOut, MiscData FROM clocktable "
                                               "WHERE UserKey = ? ORDER BY ID DESC"),
                                {userId.toLower()}, 0);
        raw += msSince(t);
        t = Steady::now();
        QStringList entries;
        // Builds every record's entry text, so the list's formatting cost is part of list_ms.
        editor.forEachRecord(userId, [&entries](const ClockRecords::Record& r) { entries << r.entryText(); });
        window += msSince(t);
        if (!ok || entries.size() != records) {
            state.SkipWithError("the record list is incomplete");
            return;
        }
    }
    state.counters["records"] = records;
    report(state, raw, window);
}

}  // namespace ListBenches
