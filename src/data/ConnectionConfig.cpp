#include "data/ConnectionConfig.h"

#include "core/SettingsStore.h"
#include "data/PasswordScrambler.h"

#include <QRegularExpression>

namespace {
// "host:port", "[v6]:port"; a bare IPv6 address has more than one colon and no port.
QRegularExpressionMatch splitAddress(const QString& address)
{
    static const QRegularExpression re(QStringLiteral(R"(^\[?([^\[\]]*?)\]?:(\d{1,5})$)"));
    QRegularExpressionMatch m = re.match(address.trimmed());
    if (m.hasMatch() && m.captured(1).count(QLatin1Char(':')) > 0 && !address.trimmed().startsWith(u'['))
        return {};
    return m;
}
}  // namespace

QString ServerSettings::host() const
{
    const auto m = splitAddress(address);
    return m.hasMatch() ? m.captured(1) : address.trimmed();
}

int ServerSettings::port() const
{
    const auto m = splitAddress(address);
    return m.hasMatch() ? m.captured(2).toInt() : 5432;
}

ConnectionConfig ConnectionConfig::embedded(const QString& directory)
{
    ConnectionConfig config;
    config.databaseDirectory = directory;
    return config;
}

void ConnectionConfig::keepLoginOf(const ConnectionConfig& earlier)
{
    if (engine != Engine::Postgres || earlier.engine != Engine::Postgres || earlier.server.address != server.address
        || earlier.server.database != server.database)
        return;
    server.user = earlier.server.user;
    server.password = earlier.server.password;
}

ConnectionConfig ConnectionConfig::fromSettings(const SettingsStore& settings, const QString& databaseDirectory)
{
    ConnectionConfig config = embedded(databaseDirectory);
    if (settings.readInt(QStringLiteral("Main"), QStringLiteral("checkbox20"), 0) != 1)
        return config;
    config.engine = Engine::Postgres;
    config.server.user = settings.read(QStringLiteral("Data"), QStringLiteral("L1"));
    config.server.database = settings.read(QStringLiteral("Data"), QStringLiteral("L3"));
    config.server.address = settings.read(QStringLiteral("Data"), QStringLiteral("L4"));
    config.server.password =
        PasswordScrambler::unscramble(settings.read(QStringLiteral("Sys"), QStringLiteral("WMemory")))
            .value_or(QString());
    return config;
}
