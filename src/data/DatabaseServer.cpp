// Opening a connection to the server: its TLS mode, its refusals in words, the session's settings, and an open
// started on another thread for the next open to take.
#include "data/Database.h"
#include "data/DatabaseBackground.h"
#include "data/Schema.h"
#include "data/UpgradeProgress.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QThread>

namespace {
// A station that gets no answer within this keeps its punches in its journal instead (the server is away).
constexpr int kConnectTimeoutSeconds = 3;
// A connection lost during a statement is noticed within seconds: data sent and not acknowledged, or a peer
// that stops answering the keepalive probes, ends it.
const char* const kLostConnectionOptions =
    "tcp_user_timeout=3000;keepalives=1;keepalives_idle=5;keepalives_interval=1;keepalives_count=3;";
constexpr int kSortMemoryKb = 16 * 1024;

// libpq's words when TLS could not be set up as asked: no TLS offered, or a certificate that does not verify.
bool refusedAsInsecure(const QString& text)
{
    const QString lower = text.toLower();
    return lower.contains(QLatin1String("ssl")) || lower.contains(QLatin1String("certificate"));
}
}  // namespace

OpenStatus Database::openServer()
{
    const ServerSettings& s = m_config.server;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    // The driver quotes each value itself, so no typed value can change the connection string.
    db.setHostName(s.host());
    db.setPort(s.port());
    db.setDatabaseName(s.database);
    db.setUserName(s.user);
    db.setPassword(s.password);
    QString tlsRefusal;
    const QString tls = s.tlsOptions(&tlsRefusal);
    if (tls.isEmpty()) {
        fail(tlsRefusal);
        return OpenStatus::Failed;
    }
    db.setConnectOptions(QStringLiteral("connect_timeout=%1;").arg(kConnectTimeoutSeconds)
                         + QLatin1String(kLostConnectionOptions) + tls);
    if (db.open()) {
        m_opened = true;
        // The session's settings, in one statement rather than in the connection's options, which a pooler
        // in between may refuse; a server that takes neither goes on as it is. The just-in-time compiler is
        // off: the statements here are short, and compiling their plans costs more than it saves (a second
        // on a status list of 50,000 employees). Sorts get 16 MB unless the server gives more already, so
        // that such a list is ordered in memory rather than on disk.
        direct(QStringLiteral("SELECT set_config('jit', 'off', false), CASE WHEN pg_size_bytes(current_setting("
                              "'work_mem')) < %1 THEN set_config('work_mem', '%2kB', false) END")
                   .arg(kSortMemoryKb * 1024)
                   .arg(kSortMemoryKb));
        if (!m_actor.isEmpty())
            applyActor();
        // Missing tables are created here; a login that may not create them still opens, and the
        // administrator count reports the database unusable. A database a newer program has changed is
        // not written to at all.
        if (Schema::ensure(*this) == Schema::Ensured::TooNew)
            return OpenStatus::Failed;
        return OpenStatus::Ok;
    }
    const QString text = db.lastError().text();
    if (refusedAsInsecure(text))
        fail(QStringLiteral("The server %1 was refused: its connection could not be secured as the server settings "
                            "ask (%2). %3")
                 .arg(s.address, ServerSettings::tlsModeText(s.tls), text.trimmed()));
    else
        fail(QStringLiteral("The database %1 on the server %2 cannot be opened: %3")
                 .arg(s.database, s.address, text.trimmed()));
    const QString lower = text.toLower();
    if (lower.contains(QLatin1String("authentication failed")) || lower.contains(QLatin1String("no password supplied")))
        return OpenStatus::AuthenticationFailed;
    return OpenStatus::Failed;
}

void Database::openInBackground(const ConnectionConfig& config)
{
    m_background.reset();
    if (config.engine != Engine::Postgres)
        return;
    m_background = std::make_unique<Background>(m_name + QStringLiteral("-background"));
    Database* db = &m_background->db;
    db->m_upgradeProgress = m_upgradeProgress;
    QThread* owner = QThread::currentThread();
    m_background->status = std::async(std::launch::async, [db, config, owner] {
        const OpenStatus status = db->open(config);
        // From here on the connection is used by the thread that asked for it.
        if (QSqlDatabase::contains(db->m_name))
            db->connection().driver()->moveToThread(owner);
        return status;
    });
}

std::optional<OpenStatus> Database::takeBackground(const ConnectionConfig& config)
{
    if (!m_background)
        return std::nullopt;
    const std::unique_ptr<Background> background = std::move(m_background);
    // An upgrade on the other thread says what it does; its window is painted from here meanwhile.
    while (m_upgradeProgress && background->status.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
        m_upgradeProgress->keepShowing();
    const OpenStatus status = background->status.get();
    if (m_upgradeProgress)
        m_upgradeProgress->keepShowing();
    if (config.engine != Engine::Postgres || !(background->db.m_config.server == config.server))
        return std::nullopt;
    closeConnection();
    swapState(background->db);
    m_config = config;
    m_everOpened = m_everOpened || background->db.m_everOpened;
    m_statementsSent += background->db.m_statementsSent;
    return status;
}

void Database::swapState(Database& other)
{
    std::swap(m_name, other.m_name);
    std::swap(m_config, other.m_config);
    std::swap(m_configured, other.m_configured);
    std::swap(m_everOpened, other.m_everOpened);
    std::swap(m_opening, other.m_opening);
    std::swap(m_inWrite, other.m_inWrite);
    std::swap(m_opened, other.m_opened);
    std::swap(m_lost, other.m_lost);
    std::swap(m_stationLogin, other.m_stationLogin);
    std::swap(m_preparedServer, other.m_preparedServer);
    std::swap(m_lastError, other.m_lastError);
    std::swap(m_lastNativeCode, other.m_lastNativeCode);
    std::swap(m_rowsAffected, other.m_rowsAffected);
    std::swap(m_statementsSent, other.m_statementsSent);
    std::swap(m_openWarnings, other.m_openWarnings);
    std::swap(m_oneOpenTables, other.m_oneOpenTables);
    std::swap(m_statements, other.m_statements);
}
