#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// What ZkrvPlug is asked to fetch and where the picture goes, checked before the camera is asked.
namespace SnapshotRequest {

// The still-image path of common network cameras, used when only an address is configured.
inline constexpr char kSnapshotPath[] = "/axis-cgi/jpg/image.cgi";

struct Request {
    QUrl camera;
    bool jpeg = true;  // false: converted to BMP
    QString filePath;  // FOLDER/NAME plus ".jpg" or ".bmp"
};

// The one argument CAMERA;TYPE;FOLDER;NAME; nothing (and *error set) when any part is unusable.
std::optional<Request> parse(const QStringList& arguments, QString* error);

// A full http(s) URL as given; a bare address or host:port gets the snapshot path. Invalid when unusable.
QUrl cameraUrl(const QString& address);

// A file name that stays inside its folder.
bool isPlainFileName(const QString& name);

// Writes the camera's answer as the request's picture, all or nothing. False (and *error) for data that is
// not an image or a file that cannot be written.
bool save(const QByteArray& data, const Request& request, QString* error);

}  // namespace SnapshotRequest
