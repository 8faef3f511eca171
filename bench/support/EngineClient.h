#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

class BenchDatabase;

// The engine's own command-line client (sqlite3, psql) running one statement on a bench database: the
// yardstick of a report. Its time is the one the client measures itself (`.timer on`, `\timing`), so that
// starting it, connecting and a fresh session are not counted against the client.
namespace EngineClient {
// The statement with its values written in as literals (days in ISO form).
QString literal(QString sql, const QVariantList& values);

struct Result {
    double seconds = 0;  // the statement in the client, printing its rows included
    qint64 rows = 0;     // lines of output: one a row, as long as no value holds a line break
};
// Runs the statement with its rows printed to a scratch file; `options` go to the client before the rest
// (e.g. "-csv"). Nullopt when it failed (or is not installed) or printed no time.
std::optional<Result> runCounted(BenchDatabase& bench, const QString& sql, const QStringList& options = {});
// The seconds of runCounted.
std::optional<double> run(BenchDatabase& bench, const QString& sql);
}  // namespace EngineClient
