/*
 * Moves the shared connection in Services from the station's server login to the administrator's
 * own and back. begin keeps the station's settings in m_station and reopens under the
 * administrator's login; end puts them back and reopens.
 */
#include "admin/AdminConnection.h"

#include "core/Services.h"
#include "data/Database.h"
#include "data/ServerRoles.h"

bool AdminConnection::begin(const QVariant& rowId, const QString& password)
{
    // SQLite, or a connection not on the station login, is left as it is and counts as success.
    if (m_s.connection.engine != Engine::Postgres || !m_s.db.stationLogin())
        return true;
    m_station = m_s.connection;
    m_s.connection.server.user = ServerRoles::adminLogin(m_s.connection.server.database, rowId);
    m_s.connection.server.password = password;
    if (m_s.db.ensureOpen(m_s.connection) && !m_s.db.stationLogin())
        return true;
    const QString login = m_s.connection.server.user;
    // Read before end(), whose reopen under the station login could replace the error.
    const QString why = m_s.db.lastError();
    end();
    return m_s.db.fail(QStringLiteral("Your administrator login on the server, %1, could not be used (%2). It is made "
                                      "when an administrator sets your password in the employee editor, or when "
                                      "\"Prepare Server\" is run with your user ID.")
                           .arg(login, why.isEmpty() ? QStringLiteral("it has no administrator's rights") : why));
}

void AdminConnection::end()
{
    if (!m_station)
        return;
    m_s.connection = *m_station;
    m_station.reset();
    // A station that cannot reopen now does so at its next punch, as after any lost connection.
    m_s.db.ensureOpen(m_s.connection);
}
