/*
 * Runs one ReportQuery on a worker thread over a read-only database connection that only that
 * thread uses. start() resets every result field and then launches the thread. The worker writes
 * the outcome, error and rows. The owner reads them only after finished(), which is forwarded from
 * QThread::finished. Progress and cancel requests cross threads through the two atomics.
 */
#include "reports/ReportReader.h"

#include "data/Database.h"

#include <QThread>

namespace {
// Gives each worker's connection a distinct name, so two reads alive at once never share one.
std::atomic<int> g_connections{0};
}  // namespace

ReportReader::ReportReader(QObject* parent) : QObject(parent) {}

ReportReader::~ReportReader()
{
    if (m_thread) {
        cancel();
        // Waiting after the cancel request keeps the worker from writing into members that are
        // being destroyed.
        m_thread->wait();
        delete m_thread;
    }
}

bool ReportReader::running() const
{
    return m_thread && !m_thread->isFinished();
}

void ReportReader::start(const ConnectionConfig& config, const ReportQuery::Request& request)
{
    // A previous read is not cancelled here: it is waited out before its results are reset.
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
    m_read.store(0);
    m_cancel.store(false);
    m_ok = m_cancelled = false;
    m_error.clear();
    m_rows.clear();
    // The lambda copies `config` and `request`, so the caller's objects may go away once start()
    // returns.
    m_thread = QThread::create([this, config, request] { read(config, request); });
    // Delivered on this object's thread, after the worker has written its results.
    connect(m_thread, &QThread::finished, this, &ReportReader::finished);
    m_thread->start();
}

void ReportReader::read(const ConnectionConfig& config, const ReportQuery::Request& request)
{
    // A connection of this thread alone: Qt SQL connections are used only where they were made.
    Database db(QStringLiteral("chronivo-report-%1").arg(g_connections.fetch_add(1)));
    db.setOnlyReads(true);
    if (db.open(config, FileCreation::Refuse) != OpenStatus::Ok) {
        m_error = db.lastError();
        return;
    }
    ReportQuery query(db);
    // Publishes the row count and tells the query to stop as soon as cancel() has been called.
    m_ok = query.run(request, m_rows, [this](int read) {
        m_read.store(read);
        return !m_cancel.load();
    });
    m_cancelled = query.cancelled();
    if (!m_ok)
        m_error = db.lastError();
    // The final count is the number of rows actually kept, also after a cancel or a failure.
    m_read.store(m_rows.rowCount());
}
