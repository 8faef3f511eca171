#pragma once
#include "BenchDatabase.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// Stations punching in processes of their own beside what a bench times, as the real ones would.
namespace PunchingStations {
// A station of this version: clocks one employee in and out until the stop file appears
// (--station engine location stop-file).
int station(const QStringList& args);
// A station of an earlier version, which knows no keys: it punches one made-up employee in and out with the
// plain statements it always sent, each waiting for the database as long as a station does, until the stop
// file exists (--older-station engine location stop-file).
int olderStation(const QStringList& args);
}  // namespace PunchingStations

// A station process of this bench (--station or --older-station) punching beside what a bench times.
class PunchingStation {
public:
    // Starts it and waits until it is ready.
    bool start(const char* mode, const BenchDatabase& bench);
    // Stops it and puts its punches, failed punches and longest wait into the counters; false when it did
    // not say them.
    bool stopInto(benchmark::State& state);

private:
    QString stop() const { return m_dir.filePath(QStringLiteral("stop")); }
    QTemporaryDir m_dir;
    QProcess m_process;
};
