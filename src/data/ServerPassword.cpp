/*
 * Makes server password verifiers through the open PostgreSQL connection's own libpq, checks that
 * a text has the verifier's shape, and generates random passwords. verifier returns an empty
 * string when the engine is not Postgres, the connection is closed, the driver handle is of
 * another type, libpq fails, or the result fails isVerifier; callers read that empty string as
 * failure.
 */
#include "data/ServerPassword.h"

#include "data/Database.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDriver>
#include <libpq-fe.h>

namespace ServerPassword {

QString verifier(const Database& db, const QString& password)
{
    const QSqlDatabase connection = db.connection();
    if (db.engine() != Engine::Postgres || !connection.isOpen())
        return {};
    const QVariant handle = connection.driver()->handle();
    // Only these two handle type names reach the cast below; any other driver handle yields an
    // empty result.
    if (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return {};
    PGconn* conn = *static_cast<PGconn* const*>(handle.constData());
    // The user name only salts the older md5 form; SCRAM makes a salt of its own.
    char* made = PQencryptPasswordConn(conn, password.toUtf8().constData(), "", "scram-sha-256");
    if (!made)
        return {};
    const QString text = QString::fromUtf8(made);
    // The text was copied into a QString first, so the libpq buffer can be released.
    PQfreemem(made);
    // A text that passes holds only digits, base64 characters, '$' and ':', never a quote.
    return isVerifier(text) ? text : QString();
}

bool isVerifier(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(
        "^SCRAM-SHA-256\\$[0-9]+:[A-Za-z0-9+/=]+\\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$"));
    // The pattern is anchored at both ends, so any text before or after the verifier fails the
    // match.
    return form.match(text).hasMatch();
}

QString generate()
{
    static const QLatin1String letters("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString out;
    // 28 of 57 letters: more than 160 bits from the system's random source.
    for (int i = 0; i < 28; ++i)
        out += QChar(letters.at(int(QRandomGenerator::system()->bounded(quint32(letters.size())))));
    return out;
}

}  // namespace ServerPassword
