/*
 * Turns the station's stored server settings into a ConnectionConfig and into the driver's TLS
 * options. fromSettings reads the keys, and storedTlsMode and isTlsModeText decide the mode and
 * flag a name that is not understood. tlsOptions later refuses such a name, or a CA file that is
 * missing, unreadable or holds a semicolon, and gives its reason through `why`. host and port
 * split the address text on each call, with splitAddress telling a port apart from the colons of
 * an IPv6 address.
 */
#include "data/ConnectionConfig.h"

#include "core/SettingsStore.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {
// "host:port", "[v6]:port"; a bare IPv6 address has more than one colon and no port.
QRegularExpressionMatch splitAddress(const QString& address)
{
    // Examples: "db.local:6543" gives host db.local and port 6543, and "[::1]:5433" gives ::1 and
    // 5433. "fe80::1" matches with "fe80:" and "1", but that capture holds a colon without a
    // leading '[', so the match is dropped and the whole text is the host, with port 5432.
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

QString ServerSettings::tlsModeText(TlsMode mode)
{
    switch (mode) {
    case TlsMode::Require:
        return QStringLiteral("require");
    case TlsMode::VerifyFull:
        return QStringLiteral("verify-full");
    case TlsMode::Prefer:
        // Prefer, and any value outside the three, falls through to "prefer".
        break;
    }
    return QStringLiteral("prefer");
}

TlsMode ServerSettings::tlsModeFromText(const QString& text)
{
    // Only the two stricter modes are looked for; any other text, "prefer" included, gives Prefer.
    for (TlsMode mode : {TlsMode::Require, TlsMode::VerifyFull})
        if (text.trimmed().compare(tlsModeText(mode), Qt::CaseInsensitive) == 0)
            return mode;
    return TlsMode::Prefer;
}

TlsMode ServerSettings::storedTlsMode(const SettingsStore& settings)
{
    const QString stored = settings.read(QStringLiteral("Data"), QStringLiteral("TlsMode")).trimmed();
    if (!stored.isEmpty())
        return tlsModeFromText(stored);
    const bool olderServerSettings = !settings.read(QStringLiteral("Data"), QStringLiteral("L4")).trimmed().isEmpty();
    return olderServerSettings ? TlsMode::Prefer : TlsMode::Require;
}

bool ServerSettings::isTlsModeText(const QString& text)
{
    // This is a round trip. "Verify-Full" reads as VerifyFull and writes back as "verify-full",
    // which is equal ignoring case, so the result is true. "verify-ca" reads as Prefer and writes
    // back as "prefer", so the result is false.
    return text.trimmed().compare(tlsModeText(tlsModeFromText(text)), Qt::CaseInsensitive) == 0;
}

QString ServerSettings::tlsOptions(QString* why) const
{
    // `why` is written on every refusal, so a caller must pass a valid pointer.
    if (!unknownTlsMode.isEmpty()) {
        *why = QStringLiteral("The TLS mode \"%1\" in the server settings is not understood; the modes understood are "
                              "\"%2\", \"%3\" and \"%4\". Choose one in the server settings.")
                   .arg(unknownTlsMode, tlsModeText(TlsMode::Prefer), tlsModeText(TlsMode::Require),
                        tlsModeText(TlsMode::VerifyFull));
        return QString();
    }
    const QString mode = QStringLiteral("sslmode=") + tlsModeText(tls);
    if (tls != TlsMode::VerifyFull)
        return mode;
    if (caFile.isEmpty()) {
        *why = QStringLiteral("The server %1 is to be verified, but no CA certificate file is chosen in the server "
                              "settings.").arg(address);
        return QString();
    }
    // The driver splits its options at ';': a file name holding one would name another file.
    if (caFile.contains(QLatin1Char(';'))) {
        *why = QStringLiteral("The CA certificate file name \"%1\" cannot contain a semicolon.").arg(caFile);
        return QString();
    }
    if (!QFileInfo(caFile).isReadable()) {
        *why = QStringLiteral("The CA certificate file \"%1\" for the server %2 cannot be read.").arg(caFile, address);
        return QString();
    }
    // Quoted as libpq reads a value: no file name can add an option of its own.
    QString quoted = caFile;
    // Backslashes are doubled before quotes are escaped; the other order would double the
    // backslash just put before each quote. Example: C:\certs\ca.pem is written as
    // C:\\certs\\ca.pem inside the quotes.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return mode + QStringLiteral(";sslrootcert='") + quoted + QLatin1Char('\'');
}

ConnectionConfig ConnectionConfig::embedded(const QString& directory)
{
    ConnectionConfig config;
    config.databaseDirectory = directory;
    return config;
}

void ConnectionConfig::keepLoginOf(const ConnectionConfig& earlier)
{
    // The login is taken only when both configurations are on a server with the same address and
    // database text; otherwise user and password are left as they are.
    if (engine != Engine::Postgres || earlier.engine != Engine::Postgres || earlier.server.address != server.address
        || earlier.server.database != server.database)
        return;
    server.user = earlier.server.user;
    server.password = earlier.server.password;
}

ConnectionConfig ConnectionConfig::fromSettings(const SettingsStore& settings, const QString& databaseDirectory)
{
    ConnectionConfig config = embedded(databaseDirectory);
    // Any value of "Main"/"checkbox20" other than 1, its absence included, leaves the embedded
    // configuration on the given directory.
    if (settings.readInt(QStringLiteral("Main"), QStringLiteral("checkbox20"), 0) != 1)
        return config;
    config.engine = Engine::Postgres;
    config.server.user = settings.read(QStringLiteral("Data"), QStringLiteral("L1"));
    config.server.database = settings.read(QStringLiteral("Data"), QStringLiteral("L3"));
    config.server.address = settings.read(QStringLiteral("Data"), QStringLiteral("L4"));
    const QString tls = settings.read(QStringLiteral("Data"), QStringLiteral("TlsMode")).trimmed();
    config.server.tls = ServerSettings::storedTlsMode(settings);
    // An unknown name still leaves tls as Prefer, but unknownTlsMode then makes tlsOptions refuse
    // the connection.
    if (!tls.isEmpty() && !ServerSettings::isTlsModeText(tls))
        config.server.unknownTlsMode = tls;
    config.server.caFile = settings.read(QStringLiteral("Data"), QStringLiteral("TlsCaFile"));
    return config;
}
