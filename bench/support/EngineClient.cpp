#include "EngineClient.h"

#include "BenchDatabase.h"
#include "data/DatabaseLocation.h"

#include <QDate>
#include <QElapsedTimer>
#include <QProcess>

namespace EngineClient {

QString literal(QString sql, const QVariantList& values)
{
    for (const QVariant& value : values) {
        const QString text = value.typeId() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate) : value.toString();
        sql.replace(sql.indexOf(QLatin1Char('?')), 1, QLatin1Char('\'') + text + QLatin1Char('\''));
    }
    return sql;
}

std::optional<double> run(BenchDatabase& bench, const QString& sql)
{
    QString program = QStringLiteral("sqlite3");
    QStringList arguments{DatabaseLocation::databaseFile(bench.config().databaseDirectory), sql};
    if (bench.config().engine == Engine::Postgres) {
        const ServerSettings& s = bench.config().server;
        program = QStringLiteral("psql");
        arguments = {QStringLiteral("-h"), s.host(), QStringLiteral("-p"), QString::number(s.port()), QStringLiteral("-U"),
                     s.user, QStringLiteral("-d"), s.database, QStringLiteral("-Atqc"), sql};
    }
    QProcess client;
    client.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    client.start(program, arguments);
    if (!client.waitForFinished(-1) || client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
        return std::nullopt;
    return timer.nsecsElapsed() / 1e9;
}

}  // namespace EngineClient
