/*
 * Tests InternetTime, the SetTimeInternet command of zkrvdata, which asks an NTP server for the
 * time and sets the clock from the answer. Packets are built by hand with timestamp() and reply(),
 * so parseReply can be fed good and bad replies directly. A LoopbackResponder on a local UDP port
 * then answers real requests from run(), whose clock and clock-setting step are passed in so no
 * system clock is touched. The last test only starts the shipped binary with a bad argument.
 */
#include "admin/InternetTime.h"
#include "core/Clock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTextStream>
#include <QUdpSocket>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {
// A whole second, so the seconds-only read in LoopbackResponder loses nothing.
const QDateTime kNow(QDate(2024, 3, 10), QTime(8, 0), Qt::UTC);

// An NTP timestamp (big-endian seconds since 1900 and fraction) for an instant.
QByteArray timestamp(const QDateTime& when)
{
    // Eight bytes: whole seconds at offset 0, fraction of a second at offset 4.
    QByteArray out(8, '\0');
    const qint64 ms = when.toMSecsSinceEpoch();
    // Adding the 2208988800 seconds between 1900 and 1970 moves the Unix count onto the NTP epoch.
    qToBigEndian(quint32(ms / 1000 + 2208988800LL), out.data());
    // Milliseconds become a 32-bit binary fraction: 500 ms gives 2^31, half of the 2^32 range.
    qToBigEndian(quint32(((ms % 1000) << 32) / 1000), out.data() + 4);
    return out;
}

// A server reply to `request` whose clock reads `serverTime` on receipt and on sending.
QByteArray reply(const QByteArray& request, const QDateTime& serverTime, quint8 first = 0x24, quint8 stratum = 2)
{
    // A 48-byte NTP header: byte 0 packs leap indicator, version and mode, where 0x24 means no
    // leap warning, version 4 and server mode; byte 1 is the stratum.
    QByteArray r(48, '\0');
    r[0] = char(first);
    r[1] = char(stratum);
    // The request's transmit timestamp at offset 40 is echoed as the originate timestamp at offset
    // 24, which is how a reply is matched to its request.
    r.replace(24, 8, request.mid(40, 8));
    // Receive and transmit timestamps are equal, as if the server answered instantly.
    r.replace(32, 8, timestamp(serverTime));
    r.replace(40, 8, timestamp(serverTime));
    return r;
}

// Answers every request on 127.0.0.1 as a server whose clock is ahead of the request by `ahead`.
class LoopbackResponder {
public:
    explicit LoopbackResponder(qint64 aheadMs) : m_aheadMs(aheadMs)
    {
        EXPECT_TRUE(m_socket.bind(QHostAddress::LocalHost, 0));
        QObject::connect(&m_socket, &QUdpSocket::readyRead, &m_socket, [this] {
            while (m_socket.hasPendingDatagrams()) {
                const QNetworkDatagram d = m_socket.receiveDatagram();
                ++requests;
                const QByteArray req = d.data();
                // Only the seconds of the request's transmit timestamp are read and the fraction
                // is dropped, so the reply time is the request's whole second plus the lead.
                const quint32 sec = qFromBigEndian<quint32>(req.constData() + 40);
                const QDateTime sent = QDateTime::fromSecsSinceEpoch(qint64(sec) - 2208988800LL, Qt::UTC);
                m_socket.writeDatagram(reply(req, sent.addMSecs(m_aheadMs)), d.senderAddress(), d.senderPort());
            }
        });
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_socket.localPort()); }
    int requests = 0;

private:
    QUdpSocket m_socket;
    qint64 m_aheadMs;
};
}  // namespace

TEST(InternetTime, RepliesAreCheckedBeforeTheirTimeIsUsed)
{
    const QByteArray req = InternetTime::request(kNow);
    ASSERT_EQ(req.size(), 48);
    // The low three bits of byte 0 are the mode, and 3 is client.
    EXPECT_EQ(quint8(req[0]) & 7, 3) << "client mode";
    const QDateTime received = kNow.addMSecs(200);
    struct Case {
        const char* name;
        QByteArray data;
        std::optional<qint64> offsetMs;
    };
    QByteArray foreignEcho = reply(req, kNow.addSecs(60));
    // Flipping the last byte of the echoed originate timestamp makes it no longer match the
    // request.
    foreignEcho[31] = char(foreignEcho[31] ^ 1);
    // Offsets follow ((T2-T1)+(T3-T4))/2: one minute ahead gives (60000+59800)/2 = 59900 ms, and
    // an hour behind gives (-3600000-3600200)/2 = -3600100 ms. A reply one byte short, client mode
    // 0x23, leap indicator 3 in 0xE4 for an unsynchronised clock, and stratum 0 for kiss-o'-death
    // are each refused.
    const Case cases[] = {
        {"ahead one minute", reply(req, kNow.addSecs(60)), 60000 - 100},
        {"behind an hour", reply(req, kNow.addSecs(-3600)), -3600000 - 100},
        {"short", reply(req, kNow).left(47), std::nullopt},
        {"client mode", reply(req, kNow, 0x23), std::nullopt},
        {"unsynchronised", reply(req, kNow, 0xE4), std::nullopt},
        {"kiss-o'-death", reply(req, kNow, 0x24, 0), std::nullopt},
        {"not our request", foreignEcho, std::nullopt},
    };
    for (const Case& c : cases) {
        QString error;
        const auto r = InternetTime::parseReply(c.data, kNow, received, &error);
        ASSERT_EQ(r.has_value(), c.offsetMs.has_value()) << c.name << ": " << error.toStdString();
        if (r)
            EXPECT_EQ(r->offsetMs, *c.offsetMs) << c.name;
        else
            EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

TEST(InternetTime, ServerSettingsAreHostsWithAnOptionalPort)
{
    using S = InternetTime::Server;
    // A bare IPv6 address without brackets is taken whole with the default port 123; port 0, a
    // non-numeric port and empty text are refused.
    const std::pair<const char*, std::optional<S>> cases[] = {
        {"pool.ntp.org", S{"pool.ntp.org", 123}},
        {"127.0.0.1:1123", S{"127.0.0.1", 1123}},
        {"[::1]:999", S{"::1", 999}},
        {"::1", S{"::1", 123}},
        {"host:0", std::nullopt},
        {"host:http", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        const auto s = InternetTime::parseServer(text);
        ASSERT_EQ(s.has_value(), expected.has_value()) << text;
        if (s) {
            EXPECT_EQ(s->host, expected->host) << text;
            EXPECT_EQ(s->port, expected->port) << text;
        }
    }
}

TEST(InternetTime, TheClockIsSetFromALoopbackServer)
{
    // The server runs 90 seconds ahead of each request.
    LoopbackResponder server(90 * 1000);
    ManualClock clock(kNow);
    QDateTime setTo;
    QString text;
    QTextStream errors(&text);
    const auto record = [&](const QDateTime& now, QString*) {
        setTo = now;
        return true;
    };
    // The set time equals kNow plus exactly the 90 s lead only if the manual clock reads kNow at
    // both send and receipt, so no round-trip delay enters the offset.
    EXPECT_EQ(InternetTime::run({"SetTimeInternet", "-8"}, server.address(), clock, record, errors), 0) << text.toStdString();
    EXPECT_EQ(server.requests, 1);
    EXPECT_EQ(setTo, kNow.addSecs(90));

    const auto refuse = [](const QDateTime&, QString* error) {
        *error = "not permitted to set the system clock";
        return false;
    };
    // When the set step fails, run returns 3 and writes that step's own message to the error
    // stream.
    EXPECT_EQ(InternetTime::run({"SetTimeInternet", "5.5"}, server.address(), clock, refuse, errors), 3);
    EXPECT_TRUE(text.contains("not permitted to set the system clock")) << text.toStdString();
}

TEST(InternetTime, BadArgumentsAndASilentServerAreClearFailures)
{
    ManualClock clock(kNow);
    QString text;
    QTextStream errors(&text);
    int sets = 0;
    const auto record = [&](const QDateTime&, QString*) { return ++sets > 0; };
    // A missing argument, the wrong command, a non-numeric or out-of-range number such as -20, and
    // an extra argument are all usage errors with exit 2.
    const QStringList bad[] = {{}, {"SetTimeInternet"}, {"SetTime", "-8"}, {"SetTimeInternet", "x"},
                               {"SetTimeInternet", "-20"}, {"SetTimeInternet", "-8", "extra"}};
    for (const QStringList& args : bad)
        EXPECT_EQ(InternetTime::run(args, "127.0.0.1:1", clock, record, errors), 2) << args.join(' ').toStdString();
    // The usage text is the first thing on the stream, written by the first bad call.
    EXPECT_TRUE(text.startsWith("usage: zkrvdata SetTimeInternet"));

    // A closed loopback port: refused at once, or no answer within the short wait.
    QUdpSocket closed;
    // Binding and then closing yields a loopback port that nothing listens on.
    ASSERT_TRUE(closed.bind(QHostAddress::LocalHost, 0));
    const quint16 port = closed.localPort();
    closed.close();
    // The extra 300 is the reply wait; an unreachable server gives exit 4, and the clock is never
    // set in this whole test.
    EXPECT_EQ(InternetTime::run({"SetTimeInternet", "-8"}, QStringLiteral("127.0.0.1:%1").arg(port), clock, record,
                                errors, 300),
              4);
    EXPECT_EQ(sets, 0);
}

TEST(InternetTime, TheShippedProgramRefusesBadArgumentsWithoutTouchingTheClock)
{
    // The binary is looked up in ../bin beside the test executable's folder.
    const QString program = QCoreApplication::applicationDirPath() + "/../bin/zkrvdata";
    ASSERT_TRUE(QFileInfo::exists(program)) << program.toStdString();
    QProcess p;
    p.start(program, {"SetTimeInternet", "not-a-number"});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 2);
    // A non-numeric argument makes the real program exit 2 with the usage text on standard error.
    EXPECT_TRUE(p.readAllStandardError().startsWith("usage: zkrvdata"));
}
