#pragma once
#include "data/ConnectionConfig.h"

#include <QVariant>
#include <optional>

struct Services;

// On a prepared server the administration works under the administrator's own login, from the main menu's
// login until the session ends; the station's login is taken back then. Elsewhere (the embedded file, a
// server whose stations still share one login) the connection stays as it is.
class AdminConnection {
public:
    explicit AdminConnection(Services& services) : m_s(services) {}

    // After the administrator's password was accepted: the shared connection opens as their login. False
    // when it cannot (the station's login is kept), with the reason in db.lastError().
    bool begin(const QVariant& rowId, const QString& password);
    // Back to the station's login; nothing when none was taken.
    void end();

private:
    Services& m_s;
    std::optional<ConnectionConfig> m_station;
};
