#include "data/TextRows.h"


#include <QDate>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {
int digits(QByteArrayView text, qsizetype at, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The bound values as text (dates and instants in ISO form); a null stays null.
QList<QByteArray> textValues(const QVariantList& values)
{
    QList<QByteArray> out;
    for (const QVariant& v : values) {
        if (v.isNull())
            out << QByteArray();
        else if (v.typeId() == QMetaType::QDate)
            out << v.toDate().toString(Qt::ISODate).toUtf8();
        else if (v.typeId() == QMetaType::QDateTime)
            out << v.toDateTime().toUTC().toString(Qt::ISODate).toUtf8();
        else
            out << v.toString().toUtf8();
        if (!v.isNull() && out.last().isNull())
            out.last() = QByteArray("");  // an empty text is not a null
    }
    return out;
}

QSqlError sqliteError(sqlite3* handle)
{
    return QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(handle)), QSqlError::StatementError,
                     QString::number(sqlite3_errcode(handle)));
}

QSqlError sqliteRows(sqlite3* handle, const QString& sql, const QVariantList& values,
                     const std::function<bool(const TextRow&)>& row)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        const QSqlError error = sqliteError(handle);
        sqlite3_finalize(statement);
        return error;
    }
    const QList<QByteArray> texts = textValues(values);
    for (int i = 0; i < texts.size(); ++i) {
        if (texts[i].isNull())
            sqlite3_bind_null(statement, i + 1);
        else
            sqlite3_bind_text(statement, i + 1, texts[i].constData(), int(texts[i].size()), SQLITE_TRANSIENT);
    }
    TextRow current;
    const int columns = sqlite3_column_count(statement);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        current.reset(columns);
        for (int c = 0; c < columns; ++c) {
            // No text is a NULL nearly always (the type is asked only then): one call fewer for most cells.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            if (text)
                current.set(c, text, sqlite3_column_bytes(statement, c), false);
            else
                current.set(c, text, 0, sqlite3_column_type(statement, c) == SQLITE_NULL);
        }
        if (!row(current)) {
            rc = SQLITE_DONE;
            break;
        }
    }
    const QSqlError error = rc == SQLITE_DONE ? QSqlError() : sqliteError(handle);
    // Finalizing releases the file's read lock at once.
    sqlite3_finalize(statement);
    return error;
}

// libpq numbers its placeholders.
QByteArray numberedPlaceholders(const QString& sql)
{
    QByteArray out;
    int n = 0;
    for (QChar c : sql) {
        if (c == QLatin1Char('?'))
            out += '$' + QByteArray::number(++n);
        else
            out += QString(c).toUtf8();
    }
    return out;
}

QSqlError serverError(PGconn* connection, const PGresult* result)
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return QSqlError(QString(), QString::fromUtf8(PQerrorMessage(connection)).trimmed(),
                     PQstatus(connection) == CONNECTION_OK ? QSqlError::StatementError : QSqlError::ConnectionError,
                     state ? QString::fromLatin1(state) : QString());
}

// Asks the server to end the statement now running on `connection`; the rest already on its way is drained.
void cancelOnServer(PGconn* connection)
{
    PGcancel* cancel = PQgetCancel(connection);
    if (!cancel)
        return;
    char why[256];
    PQcancel(cancel, why, sizeof why);
    PQfreeCancel(cancel);
}

// Row by row as the server sends them: a result of millions of rows is never held whole in memory.
QSqlError serverRows(PGconn* connection, const QString& sql, const QVariantList& values,
                     const std::function<bool(const TextRow&)>& row)
{
    const QList<QByteArray> texts = textValues(values);
    QVarLengthArray<const char*, 8> pointers;
    for (const QByteArray& t : texts)
        pointers.append(t.isNull() ? nullptr : t.constData());
    if (!PQsendQueryParams(connection, numberedPlaceholders(sql).constData(), int(pointers.size()), nullptr,
                           pointers.data(), nullptr, nullptr, 0))
        return serverError(connection, nullptr);
    PQsetSingleRowMode(connection);
    QSqlError error;
    TextRow current;
    bool stopped = false;
    // Every result is taken, also after a failure or a stop, so that the connection is free for the next
    // statement.
    while (PGresult* result = PQgetResult(connection)) {
        const ExecStatusType status = PQresultStatus(result);
        // The last result has no rows when single-row mode took; all of them when it did not.
        if ((status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) && !error.isValid()) {
            const int columns = PQnfields(result);
            for (int r = 0, rows = PQntuples(result); r < rows && !stopped; ++r) {
                current.reset(columns);
                for (int c = 0; c < columns; ++c)
                    current.set(c, PQgetvalue(result, r, c), PQgetlength(result, r, c), PQgetisnull(result, r, c) != 0);
                if (!row(current)) {
                    stopped = true;
                    cancelOnServer(connection);
                }
            }
        } else if (stopped) {
            // The server's answer to the cancel ("canceling statement due to user request"), or the end
            // it reached first: either way nothing went wrong.
        } else if (!error.isValid()) {
            error = serverError(connection, result);
        }
        PQclear(result);
    }
    if (!error.isValid() && PQstatus(connection) != CONNECTION_OK)
        error = serverError(connection, nullptr);
    return error;
}
}  // namespace

namespace TextRows {

QSqlError read(const QSqlDatabase& connection, Engine engine, const QString& sql, const QVariantList& values,
               const std::function<bool(const TextRow&)>& row)
{
    const QVariant handle = connection.driver()->handle();
    if (engine == Engine::Sqlite && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return sqliteRows(*static_cast<sqlite3* const*>(handle.constData()), sql, values, row);
    // The server driver names the handle by libpq's own struct name.
    if (engine == Engine::Postgres
        && (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0))
        return serverRows(*static_cast<PGconn* const*>(handle.constData()), sql, values, row);
    return QSqlError(QString(),
                     QStringLiteral("The database driver gives no connection handle to read from (%1).")
                         .arg(QLatin1String(handle.typeName())),
                     QSqlError::StatementError);
}

std::optional<qint64> julianDay(QByteArrayView text)
{
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const QDate day(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
    return day.isValid() ? std::optional<qint64>(day.toJulianDay()) : std::nullopt;
}

std::optional<qint64> epochSeconds(QByteArrayView text)
{
    const auto day = julianDay(text);
    if (!day || text.size() < 19 || (text[10] != ' ' && text[10] != 'T') || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const int h = digits(text, 11, 2), m = digits(text, 14, 2), s = digits(text, 17, 2);
    if (h < 0 || m < 0 || s < 0)
        return std::nullopt;
    qsizetype at = 19;
    while (at < text.size() && (text[at] == '.' || (text[at] >= '0' && text[at] <= '9')))
        ++at;  // fractions of a second do not count
    qint64 offset = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        const int sign = text[at] == '-' ? -1 : 1;
        const int oh = at + 3 <= text.size() ? digits(text, at + 1, 2) : -1;
        const int om = at + 6 <= text.size() && text[at + 3] == ':' ? digits(text, at + 4, 2) : 0;
        if (oh < 0 || om < 0)
            return std::nullopt;
        offset = sign * (oh * 3600 + om * 60);
    }
    return (*day - QDate(1970, 1, 1).toJulianDay()) * 86400 + h * 3600 + m * 60 + s - offset;
}

}  // namespace TextRows
