#include "data/Database.h"
#include "data/DatabaseBackground.h"

#include "data/DatabaseLocation.h"
#include "data/Schema.h"
#include "data/TextRows.h"

#include <QSqlError>

namespace {
const char* driverName(Engine engine)
{
    return engine == Engine::Sqlite ? "QSQLITE" : "QPSQL";
}

bool looksLikeLostConnection(const QSqlError& error)
{
    const QString text = error.text().toLower();
    return error.type() == QSqlError::ConnectionError || error.nativeErrorCode() == QLatin1String("57P01")
           || text.contains(QLatin1String("server closed the connection"))
           || text.contains(QLatin1String("no connection to the server"))
           || text.contains(QLatin1String("terminating connection"));
}
}  // namespace

Database::Database(QString connectionName) : m_name(std::move(connectionName)) {}

Database::~Database()
{
    close();
}

QString Database::missingDriverPackage(Engine engine)
{
    if (QSqlDatabase::isDriverAvailable(QLatin1String(driverName(engine))))
        return {};
    return engine == Engine::Sqlite ? QStringLiteral("libqt6sql6-sqlite") : QStringLiteral("libqt6sql6-psql");
}

QString Database::databaseFilePath() const
{
    return DatabaseLocation::databaseFile(m_config.databaseDirectory);
}

bool Database::fail(const QString& message)
{
    m_lastError = message;
    return false;
}

void Database::dropStatements()
{
    m_statements.clear();
}

void Database::closeConnection()
{
    dropStatements();
    if (QSqlDatabase::contains(m_name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    m_opened = false;
}

void Database::close()
{
    m_background.reset();
    closeConnection();
    // Closed on purpose: statements fail until the next open instead of reopening.
    m_configured = false;
}

bool Database::isOpen() const
{
    return m_opened && !m_lost && connection().isOpen();
}

OpenStatus Database::open(const ConnectionConfig& config, FileCreation creation)
{
    if (const auto status = takeBackground(config))
        return *status;
    closeConnection();
    m_inWrite = false;
    m_config = config;
    m_configured = true;
    m_lost = false;
    m_lastError.clear();
    m_lastNativeCode.clear();
    m_openWarnings.clear();
    m_oneOpenTables.clear();
    setServerLogin(false, false);
    const QString package = missingDriverPackage(config.engine);
    if (!package.isEmpty()) {
        fail(QStringLiteral("The database driver %1 is not installed (Debian package %2).")
                 .arg(QLatin1String(driverName(config.engine)), package));
        return OpenStatus::Failed;
    }
    m_opening = true;
    const OpenStatus status = config.engine == Engine::Sqlite ? openEmbedded(creation) : openServer();
    m_opening = false;
    m_opened = status == OpenStatus::Ok;
    m_everOpened = m_everOpened || m_opened;
    if (!m_opened)
        closeConnection();
    return status;
}

bool Database::ensureOpen(const ConnectionConfig& config)
{
    if (isOpen() && config == m_config && !embeddedFileMissing())
        return true;
    return open(config) == OpenStatus::Ok;
}

bool Database::ready()
{
    if (m_opening)
        return true;
    if (!m_configured)
        return fail(QStringLiteral("The database is not open."));
    // An open handle still reads a deleted file; a vanished file is reported, never read or recreated.
    if (embeddedFileMissing())
        closeConnection();
    if (m_opened && !m_lost)
        return true;
    // The rest of a change must not run on a new connection without the part the old one lost.
    if (m_inWrite)
        return fail(QStringLiteral("The connection to the database was lost during a change; nothing of it was saved."));
    const ConnectionConfig last = m_config;
    return open(last) == OpenStatus::Ok;
}

void Database::noteFailure(const QSqlError& error)
{
    m_lastError = error.text().trimmed();
    m_lastNativeCode = error.nativeErrorCode();
    if (m_config.engine == Engine::Postgres && looksLikeLostConnection(error))
        m_lost = true;
    if (!connection().isOpen())
        m_lost = true;
    // SQLite only says "readonly database" or "disk I/O error" when its file is gone.
    if (embeddedFileMissing()) {
        m_lastError = missingFileMessage(databaseFilePath());
        m_lost = true;
    }
}

bool Database::lastErrorWasMissingTable() const
{
    return m_lastNativeCode == QLatin1String("42P01") || m_lastError.contains(QLatin1String("no such table"));
}

bool Database::lastErrorWasUniqueViolation() const
{
    return m_lastNativeCode == QLatin1String("23505") || m_lastError.contains(QLatin1String("UNIQUE constraint failed"));
}

void Database::setKeepsOneOpen(const QString& table, bool kept)
{
    m_oneOpenTables.removeAll(table.toLower());
    if (kept)
        m_oneOpenTables << table.toLower();
}

std::shared_ptr<Database::Statement> Database::statement(const QString& sql)
{
    const auto cached = m_statements.value(sql);
    if (cached && !cached->reading)
        return cached;
    auto fresh = std::make_shared<Statement>();
    fresh->query = QSqlQuery(connection());
    // SQLite reads row by row. The server's driver would read forward-only results a row at a time too,
    // and drop the rest of one as soon as another statement runs; its results are read whole instead.
    fresh->query.setForwardOnly(m_config.engine == Engine::Sqlite);
    if (!fresh->query.prepare(sql)) {
        noteFailure(fresh->query.lastError());
        return nullptr;
    }
    // The same text run again while its first result is read gets a statement of its own.
    if (!cached)
        m_statements.insert(sql, fresh);
    return fresh;
}

// A server restart kills idle connections unseen: the first statement sent on one fails. A statement that
// cannot have done anything yet goes once more on a new connection, so the operation does not fail for it.
bool Database::reconnectedForResend(bool resend)
{
    return resend && m_lost && !m_inWrite && m_config.engine == Engine::Postgres && ready();
}

bool Database::execute(const QString& sql, const QVariantList& values, const std::function<void(const SqlRow&)>& row,
                       bool resend)
{
    if (!ready() || !acceptable(values))
        return false;
    const std::shared_ptr<Statement> st = statement(sql);
    if (!st)
        return reconnectedForResend(resend) && execute(sql, values, row, false);
    QSqlQuery& query = st->query;
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    ++m_statementsSent;
    if (!query.exec()) {
        noteFailure(query.lastError());
        m_statements.remove(sql);
        return reconnectedForResend(resend) && execute(sql, values, row, false);
    }
    m_rowsAffected = query.numRowsAffected();
    st->reading = true;
    const SqlRow current(query);
    while (row && query.next())
        row(current);
    st->reading = false;
    // next() is false at the end and on an error alike: a result cut short is a failure, not fewer rows.
    const QSqlError error = query.lastError();
    query.finish();
    if (error.isValid()) {
        noteFailure(error);
        m_statements.remove(sql);
        return false;
    }
    return true;
}

bool Database::acceptable(const QVariantList& values)
{
    // The server's driver cuts a text at a NUL (and could store none anyway): refused the same on every engine.
    for (const QVariant& value : values) {
        if (value.typeId() == QMetaType::QString && value.toString().contains(QChar(u'\0')))
            return fail(QStringLiteral("A text holds a NUL character (code 0), which cannot be stored or looked up; "
                                       "nothing was changed."));
    }
    return true;
}

bool Database::forEachText(const QString& sql, const QVariantList& values,
                           const std::function<void(const TextRow&)>& row)
{
    return readText(sql, values, [&row](const TextRow& r) {
        row(r);
        return true;
    }, !m_inWrite);
}

bool Database::forEachTextWhile(const QString& sql, const QVariantList& values,
                                const std::function<bool(const TextRow&)>& row)
{
    return readText(sql, values, row, !m_inWrite);
}

bool Database::readText(const QString& sql, const QVariantList& values, const std::function<bool(const TextRow&)>& row,
                        bool resend)
{
    if (!ready() || !acceptable(values))
        return false;
    ++m_statementsSent;
    bool handedOver = false;
    const QSqlError error = TextRows::read(connection(), m_config.engine, sql, values, [&](const TextRow& r) {
        handedOver = true;
        return row(r);
    });
    if (!error.isValid())
        return true;
    noteFailure(error);
    // Rows stream in as the server sends them: a read cut off after some of them goes no further, so that
    // no row is handed over twice.
    return !handedOver && reconnectedForResend(resend) && readText(sql, values, row, false);
}

std::optional<QList<QSqlRecord>> Database::rows(const QString& sql, const QVariantList& values)
{
    QList<QSqlRecord> all;
    if (!execute(sql, values, [&all](const SqlRow& r) { all.append(r); }, !m_inWrite))
        return std::nullopt;
    return all;
}

std::optional<QList<QSqlRecord>> Database::changeRows(const QString& sql, const QVariantList& values)
{
    QList<QSqlRecord> all;
    if (!execute(sql, values, [&all](const SqlRow& r) { all.append(r); }, false))
        return std::nullopt;
    return all;
}

bool Database::forEachRow(const QString& sql, const QVariantList& values, const std::function<void(const SqlRow&)>& row)
{
    return execute(sql, values, row, !m_inWrite);
}

bool Database::direct(const QString& sql)
{
    return runDirect(sql, false);
}

bool Database::runDirect(const QString& sql, bool resend)
{
    if (!ready())
        return false;
    QSqlQuery query(connection());
    ++m_statementsSent;
    if (!query.exec(sql)) {
        noteFailure(query.lastError());
        return reconnectedForResend(resend) && runDirect(sql, false);
    }
    return true;
}

bool Database::run(const QString& sql, const QVariantList& values)
{
    return execute(sql, values, {}, false);
}

std::optional<QVariant> Database::scalar(const QString& sql, const QVariantList& values)
{
    std::optional<QVariant> value;
    if (!execute(
            sql, values,
            [&value](const SqlRow& r) {
                if (!value)
                    value = r.value(0);
            },
            !m_inWrite))
        return std::nullopt;
    return value ? *value : QVariant();
}

bool Database::beginWrite()
{
    m_inWrite = runDirect(m_config.engine == Engine::Sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"), true);
    return m_inWrite;
}

bool Database::commit()
{
    if (direct(QStringLiteral("COMMIT"))) {
        m_inWrite = false;
        return true;
    }
    // A refused COMMIT (SQLite while another station reads) leaves the transaction open: undo it, or
    // every later BEGIN fails.
    const QString reason = m_lastError;
    rollback();
    return fail(reason);
}

void Database::rollback()
{
    if (isOpen())
        direct(QStringLiteral("ROLLBACK"));
    m_inWrite = false;
}
