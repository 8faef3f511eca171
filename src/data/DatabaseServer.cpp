// Opening a connection to the server: its TLS mode, its refusals in words, and the session's settings.
#include "data/Database.h"
#include "data/Schema.h"

#include <QSqlError>

namespace {
constexpr int kConnectTimeoutSeconds = 5;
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
    db.setConnectOptions(QStringLiteral("connect_timeout=%1;").arg(kConnectTimeoutSeconds) + tls);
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
        // Missing tables are created here; a login that may not create them still opens, and the
        // administrator count reports the database unusable.
        Schema::ensure(*this);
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
