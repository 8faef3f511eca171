#pragma once
#include "data/Database.h"

#include <QList>
#include <QTemporaryDir>
#include <memory>

// A fresh database on either engine for a benchmark: a SQLite file in a temporary folder, or a scratch
// database on the PostgreSQL server named by CHRONIVO_TEST_PG ("host:port") and CHRONIVO_TEST_PG_USER.
class BenchDatabase {
public:
    // A fresh database; with a seed (SQLite only), a copy of that file.
    explicit BenchDatabase(Engine engine, const QString& seedFile = QString());
    ~BenchDatabase();
    static bool serverAvailable();
    // One database per engine (and name) for the whole run, filled by the statements the first time it is
    // asked for; null (with the reason) when it cannot be had.
    static BenchDatabase* filledOnce(Engine engine, const QStringList& fill, QString& error);
    static BenchDatabase* filledOnce(Engine engine, const QString& name, const QStringList& fill, QString& error);
    // The same for the largest databases: filled in bulk, and on SQLite kept as a file in the build folder
    // (named by `name`, which changes whenever the fill does) that later runs copy instead of filling.
    static BenchDatabase* cachedOnce(Engine engine, const QString& name, const QStringList& fill, QString& error);

    // Runs the statements as a bulk load: the record tables' indexes are dropped first and made again
    // afterwards, then the engine's statistics are gathered on the server. False (with the reason) on failure.
    bool bulkFill(const QStringList& statements);

    Database& db() { return m_db; }
    const ConnectionConfig& config() const { return m_config; }
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }

private:
    QTemporaryDir m_dir;
    ConnectionConfig m_config;
    Database m_db;
    QString m_scratch;
    bool m_ok = false;
    QString m_error;
};

// The p-th percentile (0 to 1) of timings in microseconds, in milliseconds; 0 for none.
double percentileMs(QList<qint64> micros, double p);

// The employees a punching benchmark clocks: "emp0" to "emp<count - 1>", each with a display text.
bool addBenchEmployees(Database& db, int count);

// Runs benchmarks inside an application (Qt SQL needs one; printing needs a GUI one, offscreen).
int runBenchmarks(int argc, char** argv);
// The same in parts, for a program that makes its own application (a QApplication for windows): the
// environment first, then the benchmarks once the application exists.
void prepareBenchEnvironment();
int runBenchmarksInApplication(int argc, char** argv);
