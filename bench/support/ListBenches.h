#pragma once
#include <QDateTime>
#include <QString>
#include <QVariantList>

#include <benchmark/benchmark.h>

class BenchDatabase;
class Database;

// The status list and the time editor's record list built by the windows' own code, each beside its
// statement read raw on the same connection, in turn in every iteration: counters raw_ms, list_ms and
// ratio (list over raw).
namespace ListBenches {
// Reads a statement raw: every row fetched, its first `columns` values touched; false on failure.
bool readRaw(Database& db, const QString& sql, const QVariantList& values, int columns);
void statusListVersusRaw(benchmark::State& state, BenchDatabase& bench, const QDateTime& now, int lines);
void editorListVersusRaw(benchmark::State& state, BenchDatabase& bench, const QString& userId, int records);
}  // namespace ListBenches
