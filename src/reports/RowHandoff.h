#pragma once
#include "data/TextRows.h"

#include <QByteArray>
#include <QList>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Rows of one long read handed, a chunk at a time, to a second thread that makes them into records: the
// engine's reading and the making of records run side by side, over one statement and so one consistent
// view of the records. Few chunks wait at a time, so memory stays that of a few thousand rows.
class RowHandoff {
public:
    // Starts the thread that calls `handle` for every row, in the order they were added.
    explicit RowHandoff(std::function<void(const TextRow&)> handle);
    // Finishes first when finish() was not called.
    ~RowHandoff();
    RowHandoff(const RowHandoff&) = delete;
    RowHandoff& operator=(const RowHandoff&) = delete;

    // Copies a row (valid only while the reader's callback runs) into the chunk being filled.
    void add(const TextRow& row);
    // Hands the last chunk over and returns once every row added has been handled.
    void finish();

private:
    struct Chunk {
        QByteArray bytes;
        QList<qsizetype> cells;  // per cell its offset and size into bytes; size -1 for a NULL
        int columns = 0;
        int rows = 0;
    };
    void pass(Chunk&& chunk);
    void handleChunks();

    std::function<void(const TextRow&)> m_handle;
    Chunk m_filling;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Chunk> m_waiting;
    bool m_finished = false;
    std::thread m_thread;
};
