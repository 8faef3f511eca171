// The connection's TLS mode against the suite's own server, which offers TLS with a certificate for 127.0.0.1
// signed by a CA of its own (CHRONIVO_TEST_PG_CA); CHRONIVO_TEST_PG_OTHER_CA did not sign it.
#include "DatabaseTest.h"

#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>

namespace {
class ServerTlsTest : public FreshDirsTest {
protected:
    void SetUp() override
    {
        CHRONIVO_NEED_SERVER(qEnvironmentVariableIsEmpty("CHRONIVO_TEST_PG_CA"), "no PostgreSQL test server with TLS");
    }
    ConnectionConfig server(TlsMode tls, const QString& caFile) const
    {
        ConnectionConfig config;
        config.engine = Engine::Postgres;
        config.server.address = qEnvironmentVariable("CHRONIVO_TEST_PG");
        config.server.database = QStringLiteral("postgres");
        config.server.user = qEnvironmentVariable("CHRONIVO_TEST_PG_USER");
        config.server.tls = tls;
        config.server.caFile = caFile;
        return config;
    }
    const QString trusted = qEnvironmentVariable("CHRONIVO_TEST_PG_CA");
    const QString other = qEnvironmentVariable("CHRONIVO_TEST_PG_OTHER_CA");
};

TEST_F(ServerTlsTest, EachModeConnectsOnlyAsSecurelyAsItSays)
{
    // A CA file whose name holds quotes and a backslash: passed whole, never spliced into the options.
    const QString oddName = tempPath("o'dd\\ca x.crt");
    ASSERT_TRUE(QFile::copy(trusted, oddName));
    const struct {
        const char* name;
        TlsMode tls;
        QString caFile;
        const char* refusal;  // nullptr: connects over TLS
    } cases[] = {
        {"prefer", TlsMode::Prefer, QString(), nullptr},
        {"require without a CA", TlsMode::Require, QString(), nullptr},
        {"verify-full with the CA that signed", TlsMode::VerifyFull, trusted, nullptr},
        {"verify-full with an odd file name", TlsMode::VerifyFull, oddName, nullptr},
        {"verify-full with another CA", TlsMode::VerifyFull, other, "was refused: its connection could not be secured"},
        {"verify-full without a CA", TlsMode::VerifyFull, QString(), "no CA certificate file is chosen"},
        {"verify-full with a missing file", TlsMode::VerifyFull, tempPath("none.crt"), "cannot be read"},
        {"verify-full with a semicolon", TlsMode::VerifyFull, tempPath("a;sslmode=disable"), "cannot contain a semicolon"},
    };
    for (const auto& c : cases) {
        Database db(QStringLiteral("tls-test"));
        const ConnectionConfig config = server(c.tls, c.caFile);
        const OpenStatus status = db.open(config);
        if (!c.refusal) {
            ASSERT_EQ(status, OpenStatus::Ok) << c.name << ": " << db.lastError().toStdString();
            const auto ssl = db.scalar(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()"));
            ASSERT_TRUE(ssl.has_value()) << c.name;
            EXPECT_TRUE(ssl->toBool()) << c.name;
            // The session is set up alike whatever the TLS mode.
            const auto session =
                db.rows(QStringLiteral("SELECT current_setting('jit'), pg_size_bytes(current_setting('work_mem'))"));
            ASSERT_TRUE(session && session->size() == 1) << c.name;
            EXPECT_EQ(session->first().value(0).toString(), QStringLiteral("off")) << c.name;
            EXPECT_GE(session->first().value(1).toLongLong(), 16 * 1024 * 1024) << c.name;
            continue;
        }
        EXPECT_EQ(status, OpenStatus::Failed) << c.name;
        EXPECT_TRUE(db.lastError().contains(QLatin1String(c.refusal))) << c.name << ": " << db.lastError().toStdString();
        EXPECT_TRUE(db.lastError().contains(config.server.address) || db.lastError().contains(c.caFile))
            << c.name << ": " << db.lastError().toStdString();
    }
}

TEST(ServerSettingsTest, TheTlsModeIsStoredAsLibpqNamesIt)
{
    for (TlsMode mode : {TlsMode::Prefer, TlsMode::Require, TlsMode::VerifyFull})
        EXPECT_EQ(ServerSettings::tlsModeFromText(ServerSettings::tlsModeText(mode)), mode);
    // An older settings file has none: the connection behaves as it always did.
    EXPECT_EQ(ServerSettings::tlsModeFromText(QString()), TlsMode::Prefer);
}

class UnknownTlsModeTest : public FreshDirsTest {};

// A new station requires TLS; server settings an older version saved without a mode keep connecting as
// they always did; a stored mode is taken as stored.
TEST_F(UnknownTlsModeTest, ANewStationRequiresTlsAndOlderServerSettingsKeepTheirMode)
{
    struct Case {
        const char* address;
        const char* mode;
        TlsMode expected;
    } cases[] = {
        {"", "", TlsMode::Require},
        {"db.example:5432", "", TlsMode::Prefer},
        {"db.example:5432", "verify-full", TlsMode::VerifyFull},
        {"", "prefer", TlsMode::Prefer},
    };
    for (const Case& c : cases) {
        SettingsStore settings(tempPath(QStringLiteral("%1-%2.ini").arg(QLatin1String(c.address).size()).arg(QLatin1String(c.mode))));
        settings.write("Data", "L4", c.address);
        settings.write("Data", "TlsMode", c.mode);
        settings.write("Main", "checkbox20", "1");
        EXPECT_EQ(ServerSettings::storedTlsMode(settings), c.expected) << c.address << " " << c.mode;
        EXPECT_EQ(ConnectionConfig::fromSettings(settings, QString()).server.tls, c.expected) << c.address << " " << c.mode;
    }
}

// A mode the settings file names but nobody here understands is refused in words, never read as "prefer"
// (which would quietly connect without checking, or without TLS at all).
TEST_F(UnknownTlsModeTest, IsRefusedNamingTheValueAndTheModesUnderstood)
{
    SettingsStore settings(tempPath("chronivo.ini"));
    settings.write("Main", "checkbox20", "1");
    settings.write("Data", "L4", "127.0.0.1:1");
    settings.write("Data", "L3", "postgres");
    for (const char* mode : {"verify-ca", "requir", "disable"}) {
        SCOPED_TRACE(mode);
        settings.write("Data", "TlsMode", mode);
        const ConnectionConfig config = ConnectionConfig::fromSettings(settings, QString());
        EXPECT_EQ(config.server.unknownTlsMode, QString::fromLatin1(mode));
        Database db(QStringLiteral("unknown-tls"));
        EXPECT_EQ(db.open(config), OpenStatus::Failed);
        const QString error = db.lastError();
        EXPECT_TRUE(error.contains(QStringLiteral("\"%1\"").arg(QLatin1String(mode)))) << error.toStdString();
        EXPECT_TRUE(error.contains("\"prefer\", \"require\" and \"verify-full\"")) << error.toStdString();
    }
    // Known modes in any case, with blanks, or none at all still connect as they say.
    for (const char* mode : {" Verify-Full ", "REQUIRE", ""}) {
        settings.write("Data", "TlsMode", mode);
        EXPECT_TRUE(ConnectionConfig::fromSettings(settings, QString()).server.unknownTlsMode.isEmpty()) << mode;
    }
}
}  // namespace
