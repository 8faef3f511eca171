/*
 * Turns the snapshot tool's single argument into a Request and writes the camera's reply to disk.
 * parse splits the argument at semicolons into camera, type, folder and name, checks them in that
 * order and reports only the first problem. cameraUrl and isPlainFileName do the address and name
 * checks. save first decodes the reply to prove it is an image, then writes it through QSaveFile,
 * so the target file only ever appears complete.
 */
#include "ZkrvPlug/SnapshotRequest.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>

namespace SnapshotRequest {

QUrl cameraUrl(const QString& address)
{
    const QString text = address.trimmed();
    QUrl url;
    if (text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        // A full URL is taken whole in strict mode, so its own path, query and user info are kept.
        url = QUrl(text, QUrl::StrictMode);
    } else {
        url.setScheme(QStringLiteral("http"));
        url.setAuthority(text, QUrl::StrictMode);
        url.setPath(QLatin1String(kSnapshotPath));
    }
    // A URL without a host, such as one from an empty address, comes back as an invalid QUrl,
    // which parse rejects.
    return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}

bool isPlainFileName(const QString& name)
{
    // Refuses an empty name, the two dot entries, any slash and an embedded NUL.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

std::optional<Request> parse(const QStringList& arguments, QString* error)
{
    // Splitting at semicolons means no part can hold one; a name containing a semicolon gives more
    // than four parts and gets the usage message.
    const QStringList parts = arguments.size() == 1 ? arguments.first().split(QLatin1Char(';')) : QStringList();
    if (parts.size() != 4) {
        *error = QStringLiteral("usage: ZkrvPlug CAMERA;TYPE;FOLDER;NAME (TYPE True for JPEG, False for BMP)");
        return std::nullopt;
    }
    Request request;
    request.camera = cameraUrl(parts[0]);
    const QString& type = parts[1];
    const QString& folder = parts[2];
    const QString& name = parts[3];
    if (!request.camera.isValid())
        *error = QStringLiteral("the camera address is neither host[:port] nor an http(s) URL");
    else if (type.compare(QLatin1String("True"), Qt::CaseInsensitive) != 0 &&
             type.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0)
        *error = QStringLiteral("the photo type must be True (JPEG) or False (BMP), not %1").arg(type);
    else if (folder.isEmpty() || !QFileInfo(folder).isDir())
        *error = QStringLiteral("the photo folder %1 does not exist").arg(folder);
    else if (!isPlainFileName(name))
        *error = QStringLiteral("the photo name %1 is not a plain file name").arg(name);
    else {
        // The type is compared without regard to case, so "true" and "TRUE" both choose JPEG.
        request.jpeg = type.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        request.filePath = QDir(folder).filePath(name + (request.jpeg ? QStringLiteral(".jpg") : QStringLiteral(".bmp")));
        return request;
    }
    return std::nullopt;
}

bool save(const QByteArray& data, const Request& request, QString* error)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull()) {
        *error = QStringLiteral("the camera's answer is not an image");
        return false;
    }
    QSaveFile file(request.filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(request.filePath, file.errorString());
        return false;
    }
    // A JPEG is kept as the camera sent it; any other picture is encoded in the format the name promises.
    const bool written = request.jpeg && format == "jpeg" ? file.write(data) == data.size()
                                                          : image.save(&file, request.jpeg ? "JPG" : "BMP");
    // cancelWriting discards the temporary file, so a failed write leaves no partial picture
    // behind.
    if (!written || !file.commit()) {
        file.cancelWriting();
        *error = QStringLiteral("cannot write %1: %2").arg(request.filePath, file.errorString());
        return false;
    }
    return true;
}

}  // namespace SnapshotRequest
