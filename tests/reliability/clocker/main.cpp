// Clocks employees in and out in a loop until it is killed, writing each confirmed punch to a log line
// after its commit: "in|out USER EPOCH". Used by the crash tests.
// Arguments: sqlite DIR | postgres ADDRESS DATABASE USER (password in CHRONIVO_CLOCKER_PASSWORD),
// then LOG EMPLOYEES START_EPOCH.
#include "core/Clock.h"
#include "data/ConnectionConfig.h"
#include "data/Database.h"
#include "station/PunchClock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimeZone>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    ConnectionConfig config;
    if (args.value(0) == "sqlite" && args.size() == 5) {
        config = ConnectionConfig::embedded(args[1]);
        args = args.mid(2);
    } else if (args.value(0) == "postgres" && args.size() == 7) {
        config.engine = Engine::Postgres;
        config.server = {args[3], qEnvironmentVariable("CHRONIVO_CLOCKER_PASSWORD"), args[2], args[1]};
        args = args.mid(4);
    } else {
        std::fprintf(stderr, "usage: crash_clocker sqlite DIR | postgres ADDRESS DATABASE USER, LOG EMPLOYEES START\n");
        return 2;
    }
    const int log = ::open(args[0].toLocal8Bit().constData(), O_WRONLY | O_APPEND | O_CREAT, 0600);
    const int employees = args[1].toInt();
    Database db;
    if (log < 0 || employees < 1 || db.open(config) != OpenStatus::Ok) {
        std::fprintf(stderr, "cannot start: %s\n", qPrintable(db.lastError()));
        return 1;
    }
    // Every punch gets an instant of its own, a minute after the one before, on the server too.
    Database::stampWithStationClockForTests(true);
    ManualClock clock(QDateTime::fromSecsSinceEpoch(args[2].toLongLong(), Qt::UTC));
    PunchClock punches(db, clock);
    // The server session's process, which the test waits out after the kill: a commit the kill cut off
    // from its answer may still be under way there.
    const qint64 session =
        config.engine == Engine::Postgres ? db.scalar(QStringLiteral("SELECT pg_backend_pid()")).value_or(0).toLongLong() : 0;
    std::printf("ready %lld\n", static_cast<long long>(session));
    std::fflush(stdout);
    for (qint64 i = 0;; ++i) {
        const QString user = QStringLiteral("E%1").arg(i % employees);
        clock.advance(60);
        const std::optional<PunchKind> kind = punches.oneButtonKind(user);
        if (!kind)
            continue;
        const PunchOutcome outcome = punches.punch(*kind, user, QString());
        if (outcome.result != PunchResult::Done)
            continue;
        const QByteArray line = (*kind == PunchKind::ClockIn ? "in " : "out ") + user.toUtf8() + ' '
                                + QByteArray::number(outcome.when.toSecsSinceEpoch()) + '\n';
        if (::write(log, line.constData(), static_cast<size_t>(line.size())) != line.size())
            return 1;
    }
}
