/*
 * Exercises the ZkrvPlug snapshot tool in two ways: SnapshotRequest's address and argument parsing
 * is called directly, and the shipped program is run against a FakeCamera listening on a loopback
 * port. Each program test builds a FakeCamera with one canned HTTP answer and passes its address,
 * a type, the test's photos folder and a file name to the program as a single semicolon-joined
 * argument. It then checks the exit code, the error text, the request line the camera logged and
 * the files left in the folder. An empty answer makes the camera hold the connection silently,
 * which is how the timeout path is reached.
 */
#include "ShippedProgram.h"
#include "TestEnvironment.h"
#include "ZkrvPlug/SnapshotRequest.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Returns the image encoded in the given Qt format name; the bytes stay empty if saving fails, so
// an unsupported format would yield an empty body.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage testPicture()
{
    // The 32 by 24 size is what the tests compare decoded files against after a trip through the
    // tool.
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

// A camera on 127.0.0.1: answers every request with one fixed HTTP answer, or never answers at all.
class FakeCamera {
public:
    explicit FakeCamera(QByteArray answer) : m_answer(std::move(answer))
    {
        // Port 0 lets the system pick a free port, which address() reads back.
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // Drains every pending connection, since one newConnection signal can stand for
            // several; each socket is the context of its own handler, so the handler goes away
            // with it.
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
        });
    }
    static QByteArray http(int status, const QByteArray& type, const QByteArray& body)
    {
        // Builds a complete response whose Content-Length is the body's byte count and which asks
        // the client to close; the reason phrase is the same word for every status, so only the
        // number differs.
        return "HTTP/1.1 " + QByteArray::number(status) + " Status\r\nContent-Type: " + type +
               "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    // No scheme and no path, so the tool must add both; the first test shows which path a bare
    // address gets.
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    // First line of each request whose headers arrived complete, for example GET
    // /axis-cgi/jpg/image.cgi HTTP/1.1.
    QStringList requestLines;

private:
    void serve(QTcpSocket* socket)
    {
        // A request can arrive in several reads, so each socket's bytes accumulate here until the
        // blank line that ends the headers appears.
        QByteArray& request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // Only the request line is kept: the text before the first CRLF.
        requestLines << QString::fromLatin1(request.left(request.indexOf("\r\n")));
        if (m_answer.isEmpty())
            return;  // holds the connection open without a word
        // Answers once and then disconnects, matching the Connection: close header.
        socket->write(m_answer);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_answer;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

class ZkrvPlugTest : public FreshDirsTest {
protected:
    // The folder must exist beforehand, because a request whose folder is missing is refused.
    ZkrvPlugTest() { QDir().mkpath(folder()); }
    QString folder() const { return tempPath(QStringLiteral("photos")); }
    // Hidden files are listed too, so a leftover temporary or partial file would also fail a check
    // for an empty folder.
    QStringList savedFiles() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }
    // Packs camera, type, folder and name into one argument separated by semicolons; the default
    // name is what the JPEG test expects back as 7-ClockedIn-1.jpg.
    ProgramRun snapshot(const FakeCamera& camera, const QString& type, const QString& name = QStringLiteral("7-ClockedIn-1"))
    {
        return runShipped(QStringLiteral("ZkrvPlug"), {camera.address() + ';' + type + ';' + folder() + ';' + name});
    }
};

}  // namespace

TEST(ZkrvPlugRequest, CameraAddressesGetTheSnapshotPathUnlessTheyAreFullUrls)
{
    const std::pair<const char*, const char*> cases[] = {
        {"192.168.1.20", "http://192.168.1.20/axis-cgi/jpg/image.cgi"},
        {" cam.local:8080 ", "http://cam.local:8080/axis-cgi/jpg/image.cgi"},
        {"[::1]:81", "http://[::1]:81/axis-cgi/jpg/image.cgi"},
        {"viewer:pw@10.0.0.5", "http://viewer:pw@10.0.0.5/axis-cgi/jpg/image.cgi"},
        {"http://cam/snapshot.jpg?resolution=640x480", "http://cam/snapshot.jpg?resolution=640x480"},
        {"HTTPS://cam:8443/still", "https://cam:8443/still"},
        {"", ""},
        {"cam/snapshot.jpg", ""},
        {"http://", ""},
        {"cam:port", ""},
    };
    for (const auto& [address, expected] : cases)
        EXPECT_EQ(SnapshotRequest::cameraUrl(address).toString(), expected) << address;
}

TEST(ZkrvPlugRequest, ArgumentsAreCheckedAndTheNameCannotLeaveTheFolder)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    // True in any letter case gives .jpg and False gives .bmp, while Jpeg is refused. A trailing
    // slash on the folder and two dots inside a name are accepted; an empty name, . or .., a slash
    // in the name, a missing or empty folder, a camera with a path, other than four fields, or
    // fields split over two arguments are refused.
    const struct {
        QStringList arguments;
        const char* file;  // nullptr: refused
    } cases[] = {
        {{"cam;True;" + d + ";7-ClockedIn-12-04-2026-1-05-09-PM"}, "7-ClockedIn-12-04-2026-1-05-09-PM.jpg"},
        {{"cam;False;" + d + "/;Zoë"}, "Zoë.bmp"},
        {{"cam;true;" + d + ";a..b"}, "a..b.jpg"},
        {{}, nullptr},
        {{"cam;True;" + d, "x"}, nullptr},
        {{"cam;True;" + d}, nullptr},
        {{"cam;True;" + d + ";x;y"}, nullptr},
        {{"cam;Jpeg;" + d + ";x"}, nullptr},
        {{"cam;True;" + d + "/missing;x"}, nullptr},
        {{"cam;True;;x"}, nullptr},
        {{"cam;True;" + d + ";"}, nullptr},
        {{"cam;True;" + d + ";."}, nullptr},
        {{"cam;True;" + d + ";.."}, nullptr},
        {{"cam;True;" + d + ";../x"}, nullptr},
        {{"cam;True;" + d + ";sub/x"}, nullptr},
        {{"cam;True;" + d + ";/etc/x"}, nullptr},
        {{"cam/x;True;" + d + ";x"}, nullptr},
    };
    for (const auto& c : cases) {
        QString error;
        const auto request = SnapshotRequest::parse(c.arguments, &error);
        const std::string label = c.arguments.join(QStringLiteral(" | ")).toStdString();
        ASSERT_EQ(request.has_value(), c.file != nullptr) << label << ": " << error.toStdString();
        if (request) {
            // Comparing absolute paths makes the trailing-slash folder equal to the plain one, and
            // the file must sit directly in it.
            EXPECT_EQ(QFileInfo(request->filePath).absolutePath(), QFileInfo(d).absoluteFilePath()) << label;
            EXPECT_EQ(QFileInfo(request->filePath).fileName(), QString::fromUtf8(c.file)) << label;
        } else {
            // Every refusal must say why.
            EXPECT_FALSE(error.isEmpty()) << label;
        }
    }
}

TEST_F(ZkrvPlugTest, AJpegIsSavedAsTheCameraSentIt)
{
    const QByteArray jpeg = encoded(testPicture(), "JPG");
    FakeCamera camera(FakeCamera::http(200, "image/jpeg", jpeg));
    const ProgramRun run = snapshot(camera, QStringLiteral("True"));
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // A bare address means exactly one GET for the default snapshot path.
    EXPECT_EQ(camera.requestLines, QStringList{"GET /axis-cgi/jpg/image.cgi HTTP/1.1"});
    EXPECT_EQ(savedFiles(), QStringList{"7-ClockedIn-1.jpg"});
    QFile saved(folder() + "/7-ClockedIn-1.jpg");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // With the JPEG type the camera's bytes are stored unchanged rather than re-encoded.
    EXPECT_EQ(saved.readAll(), jpeg);
    EXPECT_EQ(QImage(saved.fileName()).size(), testPicture().size());
}

TEST_F(ZkrvPlugTest, ABmpIsDecodedAndConvertedWhateverTheCameraSent)
{
    // Both bodies are labelled image/jpeg, so the PNG case shows the BMP is made from the decoded
    // picture whatever the label says.
    for (const char* format : {"JPG", "PNG"}) {
        FakeCamera camera(FakeCamera::http(200, "image/jpeg", encoded(testPicture(), format)));
        const ProgramRun run = snapshot(camera, QStringLiteral("False"), QStringLiteral("from-") + format);
        ASSERT_TRUE(run.ended) << format;
        EXPECT_EQ(run.exitCode, 0) << format << run.errors.toStdString();
        QImageReader saved(folder() + "/from-" + format + ".bmp");
        EXPECT_EQ(saved.format(), "bmp") << format;
        EXPECT_EQ(saved.read().size(), testPicture().size()) << format;
    }
    // A ".jpg" that the camera sent as PNG is a real JPEG file too.
    FakeCamera camera(FakeCamera::http(200, "image/png", encoded(testPicture(), "PNG")));
    // Type True with a PNG body still yields a JPEG file, converted rather than stored as
    // received.
    ASSERT_EQ(snapshot(camera, QStringLiteral("True"), QStringLiteral("png")).exitCode, 0);
    EXPECT_EQ(QImageReader(folder() + "/png.jpg").format(), "jpeg");
}

TEST_F(ZkrvPlugTest, AnAnswerThatIsNoImageLeavesNoFile)
{
    const QByteArray jpeg = encoded(testPicture(), "JPG");
    // Each answer fails differently: wrong type, a JPEG cut to 40 bytes, an empty body, a 404
    // carrying a valid picture so the status is checked and not only the body, and a 500.
    const std::pair<const char*, QByteArray> answers[] = {
        {"an HTML page", FakeCamera::http(200, "text/html", "<html><body>Login required</body></html>")},
        {"a cut-off JPEG", FakeCamera::http(200, "image/jpeg", jpeg.left(40))},
        {"nothing", FakeCamera::http(200, "image/jpeg", {})},
        {"an error with a picture", FakeCamera::http(404, "image/jpeg", jpeg)},
        {"a server error", FakeCamera::http(500, "text/plain", "busy")},
    };
    for (const auto& [what, answer] : answers) {
        FakeCamera camera(answer);
        const ProgramRun run = snapshot(camera, QStringLiteral("True"));
        ASSERT_TRUE(run.ended) << what;
        // All these failures share exit code 2 and a message naming the camera URL, and none
        // leaves any file, hidden or not.
        EXPECT_EQ(run.exitCode, 2) << what;
        EXPECT_TRUE(run.errors.contains("ZkrvPlug: no snapshot from http://127.0.0.1:")) << what << run.errors.toStdString();
        EXPECT_EQ(savedFiles(), QStringList()) << what;
    }
}

TEST_F(ZkrvPlugTest, ACameraThatNeverAnswersGivesUp)
{
    FakeCamera silent({});
    const ProgramRun run = snapshot(silent, QStringLiteral("False"));
    // run.ended being true shows the tool stops waiting on its own.
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errors.contains("did not answer")) << run.errors.toStdString();
    // One logged request line proves the request was sent before the tool gave up.
    EXPECT_EQ(silent.requestLines.size(), 1);
    EXPECT_EQ(savedFiles(), QStringList());
}

TEST_F(ZkrvPlugTest, ANameThatLeavesTheFolderIsRefusedBeforeTheCameraIsAsked)
{
    FakeCamera camera(FakeCamera::http(200, "image/jpeg", encoded(testPicture(), "JPG")));
    // One camera serves all three runs, so its log covers every name.
    for (const QString& name : {QStringLiteral("../escaped"), QStringLiteral(".."), QStringLiteral("sub/x")}) {
        const ProgramRun run = snapshot(camera, QStringLiteral("True"), name);
        ASSERT_TRUE(run.ended) << name.toStdString();
        EXPECT_EQ(run.exitCode, 2) << name.toStdString();
        EXPECT_FALSE(run.errors.isEmpty());
    }
    // The camera was never contacted, so names are checked before any request is made.
    EXPECT_TRUE(camera.requestLines.isEmpty());
    // This is the parent of the photos folder, where ../escaped would have landed.
    EXPECT_FALSE(QFileInfo::exists(tempPath("escaped.jpg")));
    EXPECT_EQ(savedFiles(), QStringList());

    // Three fields instead of four give the usage line and exit code 2.
    const ProgramRun usage = runShipped(QStringLiteral("ZkrvPlug"), {camera.address() + ";True;" + folder()});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(usage.errors.contains("ZkrvPlug: usage: ZkrvPlug CAMERA;TYPE;FOLDER;NAME")) << usage.errors.toStdString();
}

TEST_F(ZkrvPlugTest, ThePasswordInTheCameraAddressIsNeverPrinted)
{
    const std::pair<const char*, QByteArray> answers[] = {
        {"refused", FakeCamera::http(401, "text/plain", "no")},
        {"not an image", FakeCamera::http(200, "text/plain", "no")},
    };
    for (const auto& [what, answer] : answers) {
        FakeCamera camera(answer);
        // A full URL with credentials and its own path, so the default snapshot path is not added.
        const QString address = "http://viewer:s3cret@" + camera.address() + "/still.jpg";
        const ProgramRun run = runShipped(QStringLiteral("ZkrvPlug"), {address + ";True;" + folder() + ";x"});
        EXPECT_EQ(run.exitCode, 2) << what;
        // The request line carries only the path; the credentials are not in it.
        EXPECT_EQ(camera.requestLines.value(0), "GET /still.jpg HTTP/1.1") << what;
        EXPECT_TRUE(run.errors.contains("no snapshot from http://127.0.0.1:")) << what << run.errors.toStdString();
        // For both the 401 and the non-image answer, the printed URL shows host and port but never
        // the password.
        EXPECT_FALSE(run.errors.contains("s3cret")) << what << run.errors.toStdString();
    }
}
