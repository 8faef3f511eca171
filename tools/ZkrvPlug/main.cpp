// ZkrvPlug: saves one still image of a network camera. Usage: ZkrvPlug CAMERA;TYPE;FOLDER;NAME
// (the station's command line). Exit status 0 saved, 2 anything else, with the reason on standard error;
// a failed snapshot leaves no file.
#include "ZkrvPlug/SnapshotRequest.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTextStream>
#include <QTimer>

namespace {

constexpr int kSilenceMs = 5000;
// A camera that trickles bytes must not hold the plug-in forever either.
constexpr int kWholeFetchMs = 30000;
constexpr qint64 kMaxImageBytes = 32 * 1024 * 1024;

// Why a fetch failed, without the address's user name and password.
QString failure(QNetworkReply& reply, const QString& abortReason)
{
    if (!abortReason.isEmpty())
        return abortReason;
    const int http = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (http != 0)
        return QStringLiteral("the camera answered HTTP %1 %2")
            .arg(http)
            .arg(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    if (reply.error() == QNetworkReply::OperationCanceledError || reply.error() == QNetworkReply::TimeoutError)
        return QStringLiteral("the camera did not answer within %1 seconds").arg(kSilenceMs / 1000);
    QString text = reply.errorString();
    const QString password = reply.url().password();
    if (!password.isEmpty())
        text.replace(password, QStringLiteral("****"));
    return text;
}

// The camera's answer, or nothing (and *error) after a network failure, an HTTP error or too long a wait.
std::optional<QByteArray> fetch(const QUrl& camera, QString* error)
{
    QNetworkAccessManager network;
    QNetworkRequest get(camera);
    get.setTransferTimeout(kSilenceMs);
    QNetworkReply* reply = network.get(get);
    QString abortReason;
    const auto abortWith = [&](const QString& reason) {
        abortReason = reason;
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64) {
        if (received > kMaxImageBytes)
            abortWith(QStringLiteral("the camera's answer is larger than any snapshot"));
    });
    QTimer::singleShot(kWholeFetchMs, reply, [&] {
        abortWith(QStringLiteral("the camera did not send its image within %1 seconds").arg(kWholeFetchMs / 1000));
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    if (reply->error() != QNetworkReply::NoError || !abortReason.isEmpty()) {
        *error = failure(*reply, abortReason);
        return std::nullopt;
    }
    return reply->readAll();
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream errors(stderr);
    QString error;
    const auto request = SnapshotRequest::parse(app.arguments().mid(1), &error);
    if (!request) {
        errors << "ZkrvPlug: " << error << Qt::endl;
        return 2;
    }
    const auto image = fetch(request->camera, &error);
    if (!image || !SnapshotRequest::save(*image, *request, &error)) {
        errors << "ZkrvPlug: no snapshot from " << request->camera.toDisplayString(QUrl::RemoveUserInfo) << ": "
               << error << Qt::endl;
        return 2;
    }
    return 0;
}
