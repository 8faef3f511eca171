/*
 * Moves rows from the adding thread to a handling thread in batches. add copies each row's cells
 * into the chunk being filled and passes it on every 2048 rows; pass queues the chunk and blocks
 * while four wait; handleChunks, on the handoff's own thread, rebuilds each row and calls the
 * handler. finish passes the partial chunk, marks the end and joins, so rows added before it are
 * all handled.
 */
#include "reports/RowHandoff.h"

namespace {
constexpr int kChunkRows = 2048;
// Chunks read and not yet handled: the reader waits beyond this.
constexpr size_t kWaitingChunks = 4;
}  // namespace

RowHandoff::RowHandoff(std::function<void(const TextRow&)> handle)
    : m_handle(std::move(handle)), m_thread([this] { handleChunks(); })
{
}

RowHandoff::~RowHandoff()
{
    finish();
}

void RowHandoff::add(const TextRow& row)
{
    Chunk& c = m_filling;
    c.columns = row.columns();
    for (int i = 0; i < row.columns(); ++i) {
        const QByteArrayView text = row.text(i);
        // Each cell takes two entries in cells, its offset in bytes and its length (-1 for null);
        // for example a row of "ab" and null gives bytes "ab" and cells 0, 2, 2, -1.
        c.cells.append(c.bytes.size());
        c.cells.append(row.isNull(i) ? -1 : text.size());
        c.bytes.append(text.data(), text.size());
    }
    if (++c.rows < kChunkRows)
        return;
    // The next chunk takes as much room as this one did, made at once rather than grown.
    Chunk next;
    next.bytes.reserve(c.bytes.size());
    next.cells.reserve(c.cells.size());
    pass(std::exchange(m_filling, std::move(next)));
}

void RowHandoff::pass(Chunk&& chunk)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_waiting.size() < kWaitingChunks; });
    m_waiting.push_back(std::move(chunk));
    m_changed.notify_all();
}

void RowHandoff::finish()
{
    if (!m_thread.joinable())
        return;
    if (m_filling.rows > 0)
        pass(std::exchange(m_filling, Chunk()));
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void RowHandoff::handleChunks()
{
    TextRow row;
    for (;;) {
        Chunk chunk;
        {
            std::unique_lock lock(m_mutex);
            // The thread ends only once finished is set and the queue is empty, so chunks queued
            // before finish are still handled.
            m_changed.wait(lock, [this] { return !m_waiting.empty() || m_finished; });
            if (m_waiting.empty())
                return;
            chunk = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        // Wakes a pass that is blocked on a full queue, now that there is room.
        m_changed.notify_all();
        const char* bytes = chunk.bytes.constData();
        for (int r = 0, cell = 0; r < chunk.rows; ++r) {
            row.reset(chunk.columns);
            for (int c = 0; c < chunk.columns; ++c, cell += 2) {
                const qsizetype size = chunk.cells[cell + 1];
                row.set(c, bytes + chunk.cells[cell], size < 0 ? 0 : size, size < 0);
            }
            m_handle(row);
        }
    }
}
