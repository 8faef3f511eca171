#pragma once
#include "data/ConnectionConfig.h"

#include <QByteArrayView>
#include <QSqlError>
#include <QVarLengthArray>
#include <QVariantList>
#include <functional>
#include <optional>

class QSqlDatabase;

// One row of a long result as the engine's own text, valid while the callback runs: a report of a year
// reads half a million rows, and building values for each cell costs more than the engine's reading.
class TextRow {
public:
    int columns() const { return static_cast<int>(m_cells.size()); }
    bool isNull(int column) const { return m_nulls[column]; }
    QByteArrayView text(int column) const { return m_cells[column]; }

    // Fills the row (the readers of each engine).
    void reset(int columns)
    {
        m_cells.resize(columns);
        m_nulls.resize(columns);
    }
    void set(int column, const char* data, qsizetype size, bool null)
    {
        m_cells[column] = QByteArrayView(data, size);
        m_nulls[column] = null;
    }

private:
    QVarLengthArray<QByteArrayView, 16> m_cells;
    QVarLengthArray<bool, 16> m_nulls;
};

namespace TextRows {
// Runs a statement with bound values on the connection's own handle and hands each row over as text; the
// error, invalid on success. Only Database calls it (Database::forEachText), which keeps the rules of every
// read: reopening, the NUL check, a resend after a server restart. `row` returns false to end the statement
// there (a cancelled report): the file's lock is released at once, the server stops sending.
QSqlError read(const QSqlDatabase& connection, Engine engine, const QString& sql, const QVariantList& values,
               const std::function<bool(const TextRow&)>& row);

// Seconds since the epoch of an instant as the engines write it: "yyyy-MM-dd HH:mm:ss" in UTC, or with
// fractions and an offset ("+00", "-06:00"); nullopt for anything else.
std::optional<qint64> epochSeconds(QByteArrayView text);
// The Julian day of "yyyy-MM-dd"; nullopt for anything else.
std::optional<qint64> julianDay(QByteArrayView text);
}  // namespace TextRows
