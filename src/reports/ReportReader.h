#pragma once
#include "data/ConnectionConfig.h"
#include "reports/ReportData.h"
#include "reports/ReportQuery.h"

#include <QObject>
#include <atomic>
#include <memory>

class QThread;

// Reads a report on a connection of its own in a worker thread. On the shared embedded file an open read
// holds the lock every other station needs to commit a punch; read on the window's thread, any event the
// window handles meanwhile (a modal box above all) would pause the read with that lock held. Here the read
// runs to its end whatever the window does, and the window takes the rows once it is done.
class ReportReader final : public QObject {
    Q_OBJECT
public:
    explicit ReportReader(QObject* parent = nullptr);
    // Cancels a read still running and waits for its thread.
    ~ReportReader() override;

    // Starts reading on a new connection opened with `config` (never creating a missing file).
    void start(const ConnectionConfig& config, const ReportQuery::Request& request);
    bool running() const;
    // The rows read so far (from any thread).
    int rowsRead() const { return m_read.load(); }
    // Asks the read to stop; what was read so far is kept.
    void cancel() { m_cancel.store(true); }

    // After finished(): the outcome and the rows.
    bool ok() const { return m_ok; }
    bool cancelled() const { return m_cancelled; }
    QString error() const { return m_error; }
    ReportData takeRows() { return std::move(m_rows); }

signals:
    // Emitted on the thread that started the read once the worker is done.
    void finished();

private:
    void read(const ConnectionConfig& config, const ReportQuery::Request& request);

    QThread* m_thread = nullptr;
    std::atomic<int> m_read{0};
    std::atomic<bool> m_cancel{false};
    // Written by the worker, read after it ended.
    bool m_ok = false;
    bool m_cancelled = false;
    QString m_error;
    ReportData m_rows;
};
