/*
 * Decides what the station does for an employee after a punch. read() fetches one employee's
 * columns through fromRecord(), and plan() turns those columns plus a Setting into commands to
 * start or messages to show. The arguments come from pluginPath(), cameraArgument(),
 * soundArgument() and photoHandOver(). plan() checks files only through Setting.exists, so it
 * touches no files itself. Every not-found message starts with notFound(), which names the file or
 * says that none is set, followed by a blank line.
 */
#include "station/Feedback.h"

#include "core/DateText.h"
#include "core/Product.h"
#include "data/Database.h"
#include "data/UserIds.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace Feedback {
namespace {
const QString kCrLf = QStringLiteral("\r\n");
// The player refuses to play without it.
const QString kPlayerToken = QStringLiteral("tzrbkxlqvhdjwsoa");

QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

std::optional<int> number(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const int n = v.toInt(&ok);
    // Text that does not convert to an integer counts as absent, just like a null.
    return ok ? std::optional(n) : std::nullopt;
}

QString notFound(const QString& file)
{
    // A name made only of blanks counts as unset.
    const QString what = file.trimmed().isEmpty() ? QStringLiteral("No file name is set.")
                                                  : QStringLiteral("The file %1 was not found.").arg(file);
    return what + kCrLf + kCrLf;
}
}  // namespace

std::optional<Columns> read(Database& db, const QString& userId)
{
    const auto rows = db.rows(
        QStringLiteral("SELECT UserIDLogin, DisplayText, UserPhoto, PhotoEnabled, PhotoDisplay, SoundEnabled, "
                       "SoundFileOut, SoundFileIn, PhotoOnOff, PhotoLocation, PhotoType, FirstName, LastName FROM usertable "
                       "WHERE UserKey = ? AND Disabled = 0"),
        {UserIds::key(userId)});
    if (!rows)
        return std::nullopt;
    Columns c;
    // Each matching row overwrites c, so without an exact-case match the last row returned wins;
    // with no rows c stays default (empty columns).
    for (const QSqlRecord& r : *rows) {
        // Offset 1 skips UserIDLogin, which is column 0 of the select.
        c = fromRecord(r, 1);
        // Two IDs that differ only in case: the one typed exactly wins.
        if (r.value(0).toString() == userId)
            break;
    }
    return c;
}

Columns fromRecord(const QSqlRecord& r, int first)
{
    Columns c;
    const auto at = [&](int i) { return r.value(first + i); };
    c.displayText = text(at(0));
    // Unlike the other text columns, a null photo stays absent, and plan() then skips the photo
    // step.
    c.userPhoto = at(1).isNull() ? std::nullopt : std::optional(at(1).toString());
    // A null or non-numeric flag reads as 0, so the step is off.
    c.photoEnabled = number(at(2)).value_or(0);
    c.photoDisplay = number(at(3));
    c.soundEnabled = number(at(4)).value_or(0);
    c.soundFileOut = text(at(5));
    c.soundFileIn = text(at(6));
    c.photoOnOff = text(at(7));
    c.photoLocation = text(at(8));
    c.photoType = text(at(9));
    // Each half is trimmed and the joined result trimmed again, so a missing last name leaves no
    // trailing space: "Ann" with a null gives "Ann".
    c.name = (text(at(10)).trimmed() + QLatin1Char(' ') + text(at(11)).trimmed()).trimmed();
    return c;
}

QString pluginPath(const QString& location)
{
    // The setting names the folder or the program itself; a folder of that name is a folder.
    QString path = location;
    // Example: "/opt/cam/ZkrvPlug" chops to "/opt/cam/", gains the suffix as "/opt/cam//ZkrvPlug",
    // and the reduction gives "/opt/cam/ZkrvPlug"; "/opt/cam" gets the suffix directly.
    if (path.endsWith(QStringLiteral("/ZkrvPlug")) || path == QStringLiteral("ZkrvPlug"))
        path.chop(8);
    path += QStringLiteral("/ZkrvPlug");
    // Static, so the pattern is built once for all calls.
    static const QRegularExpression doubled(QStringLiteral("/{2,}"));
    return path.replace(doubled, QStringLiteral("/"));
}

QString stamp(const QDateTime& now)
{
    QString s = DateText::general(now);
    // Some locales put a narrow no-break space before AM/PM: every blank goes.
    for (QChar& c : s)
        if (c.isSpace() || c == QLatin1Char(':') || c == QLatin1Char('/'))
            c = QLatin1Char('-');
    return s;
}

QString cameraArgument(const QString& camera, const QString& type, const QString& folder, const QString& userId,
                       Kind kind, const QDateTime& now)
{
    const QString tag = kind == Kind::In ? QStringLiteral("-ClockedIn-") : QStringLiteral("-ClockedOut-");
    // The fields are joined by ';', with the kind tag and the stamp appended to the user ID, e.g.
    // cam;jpg;folder;42-ClockedIn-<stamp>.
    return camera + QLatin1Char(';') + type + QLatin1Char(';') + folder + QLatin1Char(';') + userId + tag + stamp(now);
}

QString soundArgument(const QString& soundFile)
{
    return soundFile + QStringLiteral("::") + kPlayerToken;
}

QString photoHandOver(const QString& userPhoto, int photoDisplay, const QDateTime& now)
{
    // Three fields joined by "::": the photo path, the display number and the current time as
    // general date text.
    return userPhoto + QStringLiteral("::") + QString::number(photoDisplay) + QStringLiteral("::") +
           DateText::general(now);
}

QString pluginNotFound(const QString& plugin)
{
    return notFound(plugin)
           + QStringLiteral("To take photos at clock in and out, install the AXIS camera and the ZKRV camera plug-in. "
                            "To take no photos, clear Turn on Camera in the main menu's settings and Take Snap Shot of "
                            "this user in the employee editor.");
}

namespace {
// How to turn the sound off: the last sentence of both sound messages.
QString noSoundHint()
{
    return QStringLiteral("To play no sound, clear Enable Wav Sound Files for this employee in the employee editor.");
}
}  // namespace

QString soundFileNotFound(const QString& file)
{
    return notFound(file) + QStringLiteral("To play a sound at clock in and out, make sure this sound file exists. ")
           + noSoundHint();
}

QString playerNotFound(const QString& player)
{
    return notFound(player)
           + QStringLiteral("To play sounds, the program VIR1 must be in the folder Chronivo is installed in. If it "
                            "is missing, install Chronivo again from ")
           + Product::webAddress() + QStringLiteral(". ") + noSoundHint();
}

QString photoNotFound(const QString& file)
{
    return notFound(file)
           + QStringLiteral("To show the employee's photo at clock in and out, make sure this photo file exists. It is "
                            "the photo on file, for example /home/pictures/UserPhoto.jpg, not the one the camera takes.");
}

Plan plan(const Columns& c, Kind kind, const Setting& s)
{
    Plan p;
    // Only the exact text "1", blanks aside, turns the snapshot on.
    if (c.photoOnOff.trimmed() == QLatin1String("1")) {
        const QString plugin = pluginPath(s.pluginLocation);
        // When the plug-in is missing, no command is planned and the message says why.
        if (s.exists(plugin))
            p.snapshot = Command{plugin, {cameraArgument(s.cameraAddress, c.photoType, c.photoLocation, s.userId, kind, s.now)}};
        else
            p.snapshotMessage = pluginNotFound(plugin);
    }
    if (c.soundEnabled == 1) {
        const QString file = kind == Kind::In ? c.soundFileIn : c.soundFileOut;
        // The sound file is checked before the player, so when both are missing only the sound
        // file's message shows.
        if (!s.exists(file))
            p.soundMessage = soundFileNotFound(file);
        else if (!s.exists(s.playerPath))
            p.soundMessage = playerNotFound(s.playerPath);
        else
            p.sound = Command{s.playerPath, {soundArgument(file)}};
    }
    // All three must hold: a photo flag of 1, a non-null photo path and a display number.
    if (c.photoEnabled == 1 && c.userPhoto && c.photoDisplay) {
        if (s.exists(*c.userPhoto))
            p.photoHandOver = photoHandOver(*c.userPhoto, *c.photoDisplay, s.now);
        else
            p.photoMessage = photoNotFound(*c.userPhoto);
    }
    // A step that is not enabled leaves both its command and its message empty.
    return p;
}
}  // namespace Feedback
