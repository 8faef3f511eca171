#pragma once
#include <QString>
#include <QVariantList>
#include <optional>

class BenchDatabase;

// The engine's own command-line client (sqlite3, psql) running one statement on a bench database, with
// its output sent nowhere: the yardstick of a report.
namespace EngineClient {
// The statement with its values written in as literals (days in ISO form).
QString literal(QString sql, const QVariantList& values);
// The seconds the client took, start to end; nullopt when it failed (or is not installed).
std::optional<double> run(BenchDatabase& bench, const QString& sql);
}  // namespace EngineClient
