#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Clock;
class QTextStream;

// The time program's work: ask an NTP server for the time over SNTP and set the system clock.
namespace InternetTime {
// A client request whose transmit time is `sent` (the server echoes it back as the originate time).
QByteArray request(const QDateTime& sent);

struct Reply {
    qint64 offsetMs = 0;  // server clock minus ours
};
// Checks a server reply to the request sent at `sent` and received at `received`; nullopt with the reason
// in error when it is not a usable answer (wrong size, mode, echo, unsynchronised or kiss-o'-death server).
std::optional<Reply> parseReply(const QByteArray& data, const QDateTime& sent, const QDateTime& received,
                                QString* error);

// "host", "host:port" or "[v6]:port"; 123 when no port is given.
struct Server {
    QString host;
    quint16 port = 123;
};
std::optional<Server> parseServer(const QString& text);

// Asks the server once; nullopt with the reason in error on failure or after timeoutMs.
std::optional<Reply> query(const Server& server, const Clock& clock, int timeoutMs, QString* error);

inline QString defaultServer() { return QStringLiteral("pool.ntp.org"); }

using SetClock = std::function<bool(const QDateTime& now, QString* error)>;
// The program: arguments "SetTimeInternet" and the time zone offset in hours. The system clock keeps UTC
// here (the time zone setting gives local time), so the offset is checked but does not shift the clock.
// Exit codes: 0 set, 2 bad arguments, 3 the clock could not be set, 4 no usable answer.
int run(const QStringList& arguments, const QString& serverText, const Clock& clock, const SetClock& setClock,
        QTextStream& errors, int timeoutMs = 5000);
// clock_settime(CLOCK_REALTIME); false with the reason when not permitted.
bool setSystemClock(const QDateTime& now, QString* error);
}  // namespace InternetTime
