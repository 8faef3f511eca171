/*
 * Runs one statement through the engine's command-line client as a child process and reads back
 * the time the client reports. runCounted builds the argument list for each engine: sqlite3 gets
 * the statement on its standard input so that its timer applies, while psql gets `\timing on` and
 * the statement as two -c commands. Standard output goes to a temporary file, which is then
 * scanned line by line: a timing line sets the seconds and every other line counts as a row. run
 * keeps only the seconds, and literal prepares a statement for these clients, which take no bound
 * values.
 */
#include "EngineClient.h"

#include "BenchDatabase.h"
#include "data/DatabaseLocation.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace EngineClient {
namespace {
// "Run Time: real 0.360 user 0.30 sys 0.05" (sqlite3), "Time: 360.123 ms" or "Time: 1360.1 ms (00:01.360)" (psql).
std::optional<double> timingLine(const QByteArray& line)
{
    // Anchored at the start of the line, so a printed row that contains these words further along
    // is not taken for a timing line; only sqlite3's real time is captured, and user and sys are
    // ignored.
    static const QRegularExpression sqlite(QStringLiteral(R"(^Run Time: real ([0-9.]+))"));
    static const QRegularExpression psql(QStringLiteral(R"(^Time: ([0-9.]+) ms)"));
    const QString text = QString::fromUtf8(line);
    if (const auto m = sqlite.match(text); m.hasMatch())
        return m.captured(1).toDouble();
    if (const auto m = psql.match(text); m.hasMatch())
        return m.captured(1).toDouble() / 1000.0;
    return std::nullopt;
}
}  // namespace

QString literal(QString sql, const QVariantList& values)
{
    for (const QVariant& value : values) {
        const QString text = value.typeId() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate) : value.toString();
        // Each value replaces the first '?' still left, so values fill the placeholders in order:
        // "a = ? AND b = ?" with {5, "x"} becomes "a = '5' AND b = 'x'".
        sql.replace(sql.indexOf(QLatin1Char('?')), 1, QLatin1Char('\'') + text + QLatin1Char('\''));
    }
    return sql;
}

std::optional<Result> runCounted(BenchDatabase& bench, const QString& sql, const QStringList& options)
{
    QString program = QStringLiteral("sqlite3");
    // The shell times only what it reads as input, not a statement given as an argument.
    QStringList arguments = options;
    arguments << QStringLiteral("-batch") << QStringLiteral("-cmd") << QStringLiteral(".timer on")
              << DatabaseLocation::databaseFile(bench.config().databaseDirectory);
    // The trailing semicolon and newline end the statement for the shell, so it runs and is timed
    // before the input closes.
    QByteArray input = sql.toUtf8() + ";\n";
    if (bench.config().engine == Engine::Postgres) {
        const ServerSettings& s = bench.config().server;
        program = QStringLiteral("psql");
        // Starts again from `options` alone, dropping the sqlite3 arguments built above.
        arguments = options;
        arguments << QStringLiteral("-h") << s.host() << QStringLiteral("-p") << QString::number(s.port())
                  << QStringLiteral("-U") << s.user << QStringLiteral("-d") << s.database << QStringLiteral("-Atq")
                  << QStringLiteral("-c") << QStringLiteral("\\timing on") << QStringLiteral("-c") << sql;
        // psql takes the statement from -c, so nothing is written to its input; the write channel
        // is still closed below.
        input.clear();
    }
    QTemporaryFile output;
    if (!output.open())
        return std::nullopt;
    // Only the name is needed, because the child writes into the file by name; the file itself
    // lasts until `output` goes out of scope.
    output.close();
    QProcess client;
    client.setStandardOutputFile(output.fileName());
    client.start(program, arguments);
    client.write(input);
    client.closeWriteChannel();
    // Waits with no time limit; a client that cannot start, crashes or exits with a nonzero code
    // gives nullopt.
    if (!client.waitForFinished(-1) || client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
        return std::nullopt;
    QFile printed(output.fileName());
    if (!printed.open(QIODevice::ReadOnly))
        return std::nullopt;
    Result result;
    std::optional<double> seconds;
    while (!printed.atEnd()) {
        const QByteArray line = printed.readLine();
        // With several timing lines the last one wins; any line that is not a timing line counts
        // as a row.
        if (const auto t = timingLine(line))
            seconds = *t;
        else
            ++result.rows;
    }
    // A client that exited cleanly but printed no time is treated as a failure.
    if (!seconds)
        return std::nullopt;
    result.seconds = *seconds;
    return result;
}

std::optional<double> run(BenchDatabase& bench, const QString& sql)
{
    const auto result = runCounted(bench, sql);
    return result ? std::optional<double>(result->seconds) : std::nullopt;
}

}  // namespace EngineClient
