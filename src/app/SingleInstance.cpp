/*
 * At start, a successful connection to the socket means another instance owns it: one "raise" line
 * is sent and one reply line read. Without a connection this instance listens instead and answers
 * such requests, replying with what it brought to the front, or "none".
 */
#include "app/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
constexpr int kConnectMs = 2000;
// The running instance may be inside a load; give it time to come back to its event loop.
constexpr int kAnswerMs = 10000;
const QByteArray kRaise = QByteArrayLiteral("raise\n");
}  // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent) : QObject(parent), m_path(std::move(socketPath)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultSocketPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/chronivo.socket");
}

SingleInstance::Start SingleInstance::start()
{
    QLocalSocket peer;
    peer.connectToServer(m_path);
    if (peer.waitForConnected(kConnectMs)) {
        peer.write(kRaise);
        peer.flush();
        // Loops because one readyRead may bring only part of the line; each wait may take up to
        // ten seconds, and a stall ends as NoAnswer with the socket's error text.
        while (!peer.canReadLine()) {
            if (!peer.waitForReadyRead(kAnswerMs)) {
                m_detail = peer.errorString();
                return Start::NoAnswer;
            }
        }
        m_detail = QString::fromUtf8(peer.readLine().trimmed());
        return Start::HandedOver;
    }
    m_server = new QLocalServer(this);
    // Only this user may ask for a hand-over.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
    if (!m_server->listen(m_path)) {
        // Nobody answered above, so the socket file is a leftover.
        QLocalServer::removeServer(m_path);
        if (!m_server->listen(m_path)) {
            m_detail = m_server->errorString();
            return Start::Failed;
        }
    }
    return Start::First;
}

void SingleInstance::answer()
{
    while (QLocalSocket* peer = m_server->nextPendingConnection()) {
        // Each peer deletes itself once it disconnects, so served connections do not pile up under
        // the server.
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
            // A partial line waits for the next readyRead.
            if (!peer->canReadLine())
                return;
            const QByteArray request = peer->readLine();
            // Anything other than exactly one "raise" line, such as extra bytes after it, closes
            // the connection with no answer.
            if (request != kRaise || peer->bytesAvailable() > 0) {
                peer->disconnectFromServer();
                return;
            }
            // With no raise callback, or one that names nothing, the reply is "none".
            const QString raised = m_raise ? m_raise() : QString();
            peer->write((raised.isEmpty() ? QStringLiteral("none") : raised).toUtf8() + '\n');
            peer->flush();
            peer->disconnectFromServer();
        });
    }
}
