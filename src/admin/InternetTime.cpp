/*
 * Asks a time server for the time over SNTP and sets the system clock from the answer. request
 * builds a 48-byte client packet carrying the send time, and parseReply accepts a reply only if it
 * echoes that time, then works out the clock offset from the four NTP timestamps. query resolves
 * the server, sends the request over UDP and waits in a local event loop for a matching reply or
 * the timeout. run checks the arguments, reads the server setting with parseServer, queries, and
 * hands the corrected time to the injected SetClock, mapping each failure to its own exit code.
 */
#include "admin/InternetTime.h"

#include "core/Clock.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QTextStream>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace {
constexpr int kPacketSize = 48;
// Seconds from the NTP era (1900) to the Unix epoch.
constexpr qint64 kEraOffset = 2208988800LL;

// Writes an NTP timestamp, 32-bit seconds since 1900 then a 32-bit binary fraction, both
// big-endian; 500 ms past a second becomes the fraction (500 << 32) / 1000 = 2^31.
void writeTimestamp(char* at, const QDateTime& when)
{
    const qint64 ms = when.toMSecsSinceEpoch();
    const quint32 seconds = quint32(ms / 1000 + kEraOffset);
    const quint32 fraction = quint32(((ms % 1000) << 32) / 1000);
    qToBigEndian(seconds, at);
    qToBigEndian(fraction, at + 4);
}

// Milliseconds since the Unix epoch; 0 for an empty timestamp.
qint64 readTimestamp(const char* at)
{
    // Reverses writeTimestamp: a fraction of 2^31 gives (2^31 * 1000) >> 32 = 500 ms, so whole
    // milliseconds written here read back unchanged.
    const quint32 seconds = qFromBigEndian<quint32>(at);
    const quint32 fraction = qFromBigEndian<quint32>(at + 4);
    if (seconds == 0 && fraction == 0)
        return 0;
    return (qint64(seconds) - kEraOffset) * 1000 + ((qint64(fraction) * 1000) >> 32);
}
}  // namespace

namespace InternetTime {

QByteArray request(const QDateTime& sent)
{
    QByteArray packet(kPacketSize, '\0');
    packet[0] = char((0 << 6) | (4 << 3) | 3);  // no leap warning, version 4, client
    // The transmit timestamp field at byte 40 is the one a server copies into its originate field,
    // which parseReply checks.
    writeTimestamp(packet.data() + 40, sent);
    return packet;
}

std::optional<Reply> parseReply(const QByteArray& data, const QDateTime& sent, const QDateTime& received,
                                QString* error)
{
    // Every refusal sets error, if given, and yields nullopt.
    auto refuse = [error](const char* why) -> std::optional<Reply> {
        if (error)
            *error = QLatin1String(why);
        return std::nullopt;
    };
    if (data.size() < kPacketSize)
        return refuse("the reply is too short");
    // The first byte packs leap (top two bits), version and mode (low three bits); mode 4 is a
    // server reply.
    const auto first = quint8(data[0]);
    const int leap = first >> 6;
    const int mode = first & 7;
    const auto stratum = quint8(data[1]);
    if (mode != 4)
        return refuse("the reply is not from a server");
    if (leap == 3)
        return refuse("the server's clock is not synchronised");
    // Stratum 0 is a kiss-o'-death answer and anything above 15 is out of range, so neither
    // carries a usable time.
    if (stratum == 0 || stratum > 15)
        return refuse("the server refused to answer");
    // The originate time must echo our request, so a stray or forged packet is not taken.
    if (data.mid(24, 8) != request(sent).mid(40, 8))
        return refuse("the reply does not answer our request");
    // t1 and t4 are our send and receive times; t2 and t3 are the server's receive and transmit
    // times read from bytes 32 and 40.
    const qint64 t1 = sent.toMSecsSinceEpoch();
    const qint64 t2 = readTimestamp(data.constData() + 32);
    const qint64 t3 = readTimestamp(data.constData() + 40);
    const qint64 t4 = received.toMSecsSinceEpoch();
    if (t2 == 0 || t3 == 0)
        return refuse("the reply holds no time");
    // Averages the two one-way differences so equal network delays cancel: t1=1000, t2=1600,
    // t3=1610, t4=1020 gives (600 + 590) / 2 = 595 ms ahead.
    return Reply{((t2 - t1) + (t3 - t4)) / 2};
}

std::optional<Server> parseServer(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    Server server;
    QString portText;
    // "[::1]:124" gives host "::1" and port 124; anything after ']' other than ':' is refused, and
    // "[]" ends with an empty host and is refused.
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        if (close < 0)
            return std::nullopt;
        server.host = t.mid(1, close - 1);
        if (t.size() > close + 1) {
            if (t[close + 1] != QLatin1Char(':'))
                return std::nullopt;
            portText = t.mid(close + 2);
        }
    } else if (t.count(QLatin1Char(':')) == 1) {
        server.host = t.section(QLatin1Char(':'), 0, 0);
        portText = t.section(QLatin1Char(':'), 1);
    } else {
        server.host = t;
    }
    if (!portText.isEmpty()) {
        bool ok = false;
        const uint port = portText.toUInt(&ok);
        if (!ok || port == 0 || port > 65535)
            return std::nullopt;
        server.port = quint16(port);
    }
    return server.host.isEmpty() ? std::nullopt : std::optional<Server>(server);
}

std::optional<Reply> query(const Server& server, const Clock& clock, int timeoutMs, QString* error)
{
    // A literal address is used as is; otherwise the name is resolved and its first address taken.
    QHostAddress address(server.host);
    if (address.isNull()) {
        const QHostInfo info = QHostInfo::fromName(server.host);
        if (info.addresses().isEmpty()) {
            if (error)
                *error = QStringLiteral("cannot find the time server %1").arg(server.host);
            return std::nullopt;
        }
        address = info.addresses().first();
    }
    QUdpSocket socket;
    // The send time is taken before the request is built, and that same value is later passed to
    // parseReply for the echo check.
    const QDateTime sent = clock.now();
    std::optional<Reply> reply;
    // Starts as the timeout message; a reply that parseReply refuses overwrites it, so after a
    // timeout the last refusal is what gets reported.
    QString why = QStringLiteral("no answer from %1 within %2 seconds").arg(server.host).arg(timeoutMs / 1000.0);
    QEventLoop loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QUdpSocket::readyRead, &loop, [&] {
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket.receiveDatagram();
            // Datagrams from any other address or port are read and dropped; the loop keeps
            // waiting until a reply parses or the timer quits it.
            if (datagram.senderAddress().isEqual(address, QHostAddress::TolerantConversion)
                && datagram.senderPort() == server.port) {
                reply = parseReply(datagram.data(), sent, clock.now(), &why);
                if (reply)
                    loop.quit();
            }
        }
    });
    QObject::connect(&socket, &QUdpSocket::errorOccurred, &loop, [&] {
        why = socket.errorString();
        loop.quit();
    });
    // A short or failed write ends the query at once, before the loop runs.
    if (socket.writeDatagram(request(sent), address, server.port) != kPacketSize) {
        if (error)
            *error = socket.errorString();
        return std::nullopt;
    }
    loop.exec();
    if (!reply && error)
        *error = why;
    return reply;
}

bool setSystemClock(const QDateTime& now, QString* error)
{
    const qint64 ms = now.toMSecsSinceEpoch();
    timespec ts{};
    ts.tv_sec = time_t(ms / 1000);
    // The remainder in milliseconds becomes nanoseconds: 1500 ms gives tv_sec 1 and tv_nsec
    // 500000000.
    ts.tv_nsec = long(ms % 1000) * 1000000L;
    if (clock_settime(CLOCK_REALTIME, &ts) == 0)
        return true;
    if (error)
        *error = errno == EPERM ? QStringLiteral("not permitted to set the system clock (run it as root or give it "
                                                 "the CAP_SYS_TIME capability)")
                                : QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

int run(const QStringList& arguments, const QString& serverText, const Clock& clock, const SetClock& setClock,
        QTextStream& errors, int timeoutMs)
{
    bool ok = false;
    // The offset is only parsed and range-checked; a missing or non-numeric value leaves ok false
    // and falls into the usage message.
    const double offset = arguments.size() == 2 ? arguments[1].toDouble(&ok) : 0;
    if (arguments.size() != 2 || arguments[0].compare(QLatin1String("SetTimeInternet"), Qt::CaseInsensitive) != 0
        || !ok || offset < -14 || offset > 14) {
        errors << "usage: zkrvdata SetTimeInternet <time zone offset in hours, -12 to 14>\n";
        return 2;
    }
    // An empty setting falls back to defaultServer.
    const auto server = parseServer(serverText.isEmpty() ? defaultServer() : serverText);
    if (!server) {
        errors << "zkrvdata: the time server setting \"" << serverText << "\" is not a host name or address\n";
        return 2;
    }
    QString error;
    const auto reply = query(*server, clock, timeoutMs, &error);
    if (!reply) {
        errors << "zkrvdata: " << error << "\n";
        return 4;
    }
    // The clock is read again after the query, so the time spent waiting for the reply is not lost
    // from the corrected time.
    const QDateTime now = clock.now().addMSecs(reply->offsetMs);
    if (!setClock(now, &error)) {
        errors << "zkrvdata: the internet time is " << now.toUTC().toString(Qt::ISODateWithMs) << " but " << error
               << "\n";
        return 3;
    }
    return 0;
}

}  // namespace InternetTime
