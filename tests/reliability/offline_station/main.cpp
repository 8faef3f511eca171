// A station as a process of its own for the outage tests: its own punch journal and station name, the
// system's clock, and one of three jobs:
//   contact        reach the server once (the station's copy of the employees is made then)
//   punch FILE     punch each line "KIND USER" of FILE (KIND: in, out, breakout, breakin) and append each
//                  confirmed punch to LOG after its confirmation: "KIND USER kept|online EPOCH_MS"
//   deliver        print "ready SESSION_PID", then contact the server until no punch waits
// Arguments: ADDRESS DATABASE USER JOURNAL STATION LOG JOB [FILE]; the password in CHRONIVO_STATION_PASSWORD.
// Exit status 0 when every punch was confirmed (or everything delivered), 3 when one was refused.
#include "core/Clock.h"
#include "data/ConnectionConfig.h"
#include "data/Database.h"
#include "station/OfflinePunches.h"
#include "station/PunchClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
const char* const kKindWords[] = {"in", "out", "breakout", "breakin"};  // the order of PunchKind

std::optional<PunchKind> kindOf(const QByteArray& word)
{
    for (int k = 0; k < 4; ++k)
        if (word == kKindWords[k])
            return static_cast<PunchKind>(k);
    return std::nullopt;
}

int punchAll(PunchClock& punches, const Clock& clock, const QString& file, int log)
{
    QFile lines(file);
    if (!lines.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
        return 2;
    }
    int status = 0;
    qint64 last = -1;
    for (const QByteArray& line : lines.readAll().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() != 2)
            continue;
        const auto kind = kindOf(parts[0]);
        if (!kind)
            return 2;
        // A millisecond of its own for each punch: offline stamps are the server's time moved on by the
        // monotonic clock, so two punches within one millisecond would share their instant.
        while (clock.monotonicMs() <= last)
            QThread::usleep(200);
        last = clock.monotonicMs();
        const QString user = QString::fromUtf8(parts[1]);
        const PunchOutcome outcome = punches.punch(*kind, user, QString());
        if (outcome.result != PunchResult::Done) {
            std::printf("refused %s %s %d %s\n", parts[0].constData(), parts[1].constData(),
                        static_cast<int>(outcome.result), qPrintable(punches.lastError()));
            status = 3;
            continue;
        }
        const QByteArray entry = parts[0] + ' ' + parts[1] + (outcome.kept ? " kept " : " online ")
                                 + QByteArray::number(outcome.when.toMSecsSinceEpoch()) + '\n';
        if (::write(log, entry.constData(), static_cast<size_t>(entry.size())) != entry.size())
            return 1;
    }
    return status;
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString job = args.value(6);
    if (args.size() < 7 || (job == "punch") != (args.size() == 8)) {
        std::fprintf(stderr, "usage: offline_station ADDRESS DATABASE USER JOURNAL STATION LOG "
                             "contact|punch FILE|deliver\n");
        return 2;
    }
    ConnectionConfig config;
    config.engine = Engine::Postgres;
    config.server.address = args[0];
    config.server.database = args[1];
    config.server.user = args[2];
    config.server.password = qEnvironmentVariable("CHRONIVO_STATION_PASSWORD");
    Database db;
    // Opening a server that is away fails; the punches then go to the journal.
    db.open(config);
    SystemClock clock;
    OfflinePunches offline(clock, args[3], args[3] + ".passwords", args[4]);
    PunchClock punches(db, clock);
    punches.keepOffline(&offline);

    if (job == "punch") {
        const int log = ::open(args[5].toLocal8Bit().constData(), O_WRONLY | O_APPEND | O_CREAT, 0600);
        return log < 0 ? 1 : punchAll(punches, clock, args[7], log);
    }
    if (job == "deliver") {
        // The server session, which a test that kills this process waits out.
        std::printf("ready %lld\n", db.scalar("SELECT pg_backend_pid()").value_or(0).toLongLong());
        std::fflush(stdout);
    } else if (job != "contact") {
        return 2;
    }
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        if (punches.contactServer() && (job == "contact" || offline.journal().waiting() == 0))
            return 0;
        QThread::msleep(100);
    }
    std::fprintf(stderr, "not delivered: %s (%d waiting)\n", qPrintable(punches.lastError()),
                 offline.journal().waiting());
    return 1;
}
