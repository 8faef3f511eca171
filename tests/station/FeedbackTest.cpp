/*
 * Tests Feedback, which turns an employee's photo and sound columns into the actions for a punch:
 * a camera snapshot command, a sound player command and a photo hand-over text. Each action comes
 * with a message when a file it needs is missing. The pure helpers format paths and arguments.
 * plan combines them with a Setting whose predicate answers whether a file exists, so the
 * parameterized cases vary only that set of files. Feedback::read loads the columns from the
 * database, and the station tests click Clock In with fakes to check the launched command, the
 * photo window wait and the order of messages.
 */
#include "StationFakes.h"
#include "core/Product.h"
#include "station/Feedback.h"
#include "station/StationWindow.h"
#include "station/PhotoWindow.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTimer>

namespace {
// Shared punch time. Its stamp 1-05-09-PM shows the 12-hour hour unpadded and minutes and seconds
// padded to two digits.
const QDateTime kPunch(QDate(2026, 12, 4), QTime(13, 5, 9));

TEST(FeedbackCommands, PluginPathTakesTheNameOnceWithSingleSeparators)
{
    // Repeated separators collapse to one, and the plug-in name is appended unless the last path
    // part already equals it. A trailing slash leaves an empty last part, so the name is added
    // again. A part that only ends with the name does not count, and an empty location yields the
    // name under the root.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/chronivo", "/opt/chronivo/ZkrvPlug"},
        {"/opt/chronivo/", "/opt/chronivo/ZkrvPlug"},
        {"/opt/chronivo/ZkrvPlug", "/opt/chronivo/ZkrvPlug"},
        {"//opt//chronivo//ZkrvPlug", "/opt/chronivo/ZkrvPlug"},
        {"/opt///chronivo", "/opt/chronivo/ZkrvPlug"},
        {"", "/ZkrvPlug"},
        {"/opt/ZkrvPlug/", "/opt/ZkrvPlug/ZkrvPlug"},
        {"/opt/ZkrvPlug/bin", "/opt/ZkrvPlug/bin/ZkrvPlug"},
        {"/opt/MyZkrvPlug", "/opt/MyZkrvPlug/ZkrvPlug"},
    };
    for (const auto& [location, plugin] : cases)
        EXPECT_EQ(Feedback::pluginPath(QString::fromUtf8(location)), QString::fromUtf8(plugin)) << location;
}

TEST(FeedbackCommands, ArgumentsOfThePluginAndThePlayer)
{
    EXPECT_EQ(Feedback::stamp(kPunch), QStringLiteral("12-4-2026-1-05-09-PM"));
    // Fields join with semicolons: address, camera type, shot folder, then the login, ClockedIn or
    // ClockedOut, and the stamp joined by hyphens.
    EXPECT_EQ(Feedback::cameraArgument(QStringLiteral("10.0.0.9"), QStringLiteral("AXIS 2100"),
                                       QStringLiteral("/srv/shots"), QStringLiteral("ann"), Feedback::Kind::In, kPunch),
              QStringLiteral("10.0.0.9;AXIS 2100;/srv/shots;ann-ClockedIn-12-4-2026-1-05-09-PM"));
    // Empty address, type and folder still keep their slots, which gives three leading semicolons.
    EXPECT_EQ(Feedback::cameraArgument(QString(), QString(), QString(), QStringLiteral("7"), Feedback::Kind::Out, kPunch),
              QStringLiteral(";;;7-ClockedOut-12-4-2026-1-05-09-PM"));
    // The path is kept whole, space included, and a fixed suffix follows after a double colon.
    EXPECT_EQ(Feedback::soundArgument(QStringLiteral("/snd/in file.wav")),
              QStringLiteral("/snd/in file.wav::tzrbkxlqvhdjwsoa"));
    // Photo path, display seconds and the punch time as date text, joined by double colons.
    EXPECT_EQ(Feedback::photoHandOver(QStringLiteral("/p/ann.jpg"), 5, kPunch),
              QStringLiteral("/p/ann.jpg::5::12/4/2026 1:05:09 PM"));
}

// Which files exist decides each step; a missing one gives its message and skips only that step.
struct PlanCase {
    const char* name;
    // Paths the exists predicate reports as present; any other path counts as missing.
    QSet<QString> files;
    Feedback::Kind kind;
    // Expected messages; an empty one means the step reports nothing.
    QString snapshotMessage, soundMessage, photoMessage;
    // Whether the snapshot command, the sound command and a non-empty photo hand-over are
    // expected.
    bool snapshot, sound, photo;
};

class FeedbackPlan : public testing::TestWithParam<PlanCase> {};

const QString kPlugin = QStringLiteral("/opt/cam/ZkrvPlug");
const QString kPlayer = QStringLiteral("/usr/lib/chronivo/VIR1");
const QString kSoundIn = QStringLiteral("/snd/in.wav");
const QString kSoundOut = QStringLiteral("/snd/out.wav");
const QString kPhoto = QStringLiteral("/p/ann.jpg");

// Columns with the camera, sound and photo all switched on and every file name set; the photo
// shows for 3 seconds.
Feedback::Columns everything()
{
    Feedback::Columns c;
    c.photoOnOff = QStringLiteral("1");
    c.photoType = QStringLiteral("AXIS");
    c.photoLocation = QStringLiteral("/srv/shots");
    c.soundEnabled = 1;
    c.soundFileIn = kSoundIn;
    c.soundFileOut = kSoundOut;
    c.photoEnabled = 1;
    c.userPhoto = kPhoto;
    c.photoDisplay = 3;
    return c;
}

TEST_P(FeedbackPlan, EachStepStartsOrSaysWhatIsMissing)
{
    const PlanCase& t = GetParam();
    // The plug-in location already ends with the plug-in name, so pluginPath keeps it equal to
    // kPlugin. The predicate looks up the case's file set.
    const Feedback::Setting setting{QStringLiteral("/opt/cam/ZkrvPlug"), QStringLiteral("10.0.0.9"), kPlayer,
                                    QStringLiteral("ann"), kPunch, [&](const QString& f) { return t.files.contains(f); }};
    const Feedback::Plan p = Feedback::plan(everything(), t.kind, setting);
    EXPECT_EQ(p.snapshotMessage, t.snapshotMessage);
    EXPECT_EQ(p.soundMessage, t.soundMessage);
    EXPECT_EQ(p.photoMessage, t.photoMessage);
    ASSERT_EQ(p.snapshot.has_value(), t.snapshot);
    ASSERT_EQ(p.sound.has_value(), t.sound);
    EXPECT_EQ(!p.photoHandOver.isEmpty(), t.photo);
    // The kind picks both the tag in the camera argument and which of the two sound files is
    // played.
    const QString tag = t.kind == Feedback::Kind::In ? QStringLiteral("-ClockedIn-") : QStringLiteral("-ClockedOut-");
    if (p.snapshot) {
        EXPECT_EQ(p.snapshot->program, kPlugin);
        EXPECT_EQ(p.snapshot->arguments,
                  QStringList{QStringLiteral("10.0.0.9;AXIS;/srv/shots;ann") + tag + QStringLiteral("12-4-2026-1-05-09-PM")});
    }
    if (p.sound) {
        EXPECT_EQ(p.sound->program, kPlayer);
        const QString file = t.kind == Feedback::Kind::In ? kSoundIn : kSoundOut;
        EXPECT_EQ(p.sound->arguments, QStringList{file + QStringLiteral("::tzrbkxlqvhdjwsoa")});
    }
    if (t.photo) {
        EXPECT_EQ(p.photoHandOver, QStringLiteral("/p/ann.jpg::3::12/4/2026 1:05:09 PM"));
    }
}

// Messages put a blank line, two CRLFs, between the problem and the advice.
const QString kCrLf = QStringLiteral("\r\n");
const QString kPluginMissing =
    QStringLiteral("The file /opt/cam/ZkrvPlug was not found.\r\n\r\nTo take photos at clock in and out, install the "
                   "AXIS camera and the ZKRV camera plug-in. To take no photos, clear Turn on Camera in the main menu's "
                   "settings and Take Snap Shot of this user in the employee editor.");
const QString kSoundMissing =
    QStringLiteral("The file /snd/out.wav was not found.\r\n\r\nTo play a sound at clock in and out, make sure this "
                   "sound file exists. To play no sound, clear Enable Wav Sound Files for this employee in the employee "
                   "editor.");
// The player message embeds the web address from Product rather than a literal.
const QString kPlayerMissing =
    QStringLiteral("The file /usr/lib/chronivo/VIR1 was not found.\r\n\r\nTo play sounds, the program VIR1 must be in "
                   "the folder Chronivo is installed in. If it is missing, install Chronivo again from ") +
    Product::webAddress() +
    QStringLiteral(". To play no sound, clear Enable Wav Sound Files for this employee in the employee editor.");
const QString kPhotoMissing = QStringLiteral(
    "The file /p/ann.jpg was not found.\r\n\r\nTo show the employee's photo at clock in and out, make sure this "
    "photo file exists. It is the photo on file, for example /home/pictures/UserPhoto.jpg, not the one the camera "
    "takes.");

// NoPlugin lacks the out sound yet still plans sound, because it punches in and only that kind's
// file is checked. Nothing lacks both the out sound and the player but reports the sound file, so
// the sound file is checked before the player.
const PlanCase kPlans[] = {
    {"AllThere", {kPlugin, kPlayer, kSoundIn, kSoundOut, kPhoto}, Feedback::Kind::In, {}, {}, {}, true, true, true},
    {"AllThereOut", {kPlugin, kPlayer, kSoundIn, kSoundOut, kPhoto}, Feedback::Kind::Out, {}, {}, {}, true, true, true},
    {"NoPlugin", {kPlayer, kSoundIn, kPhoto}, Feedback::Kind::In, kPluginMissing, {}, {}, false, true, true},
    {"NoSoundFile", {kPlugin, kPlayer, kSoundIn, kPhoto}, Feedback::Kind::Out, {}, kSoundMissing, {}, true, false, true},
    {"NoPlayer", {kPlugin, kSoundIn, kPhoto}, Feedback::Kind::In, {}, kPlayerMissing, {}, true, false, true},
    {"NoPhoto", {kPlugin, kPlayer, kSoundIn}, Feedback::Kind::In, {}, {}, kPhotoMissing, true, true, false},
    {"Nothing", {}, Feedback::Kind::Out, kPluginMissing, kSoundMissing, kPhotoMissing, false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Files, FeedbackPlan, testing::ValuesIn(kPlans),
                         [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

TEST(FeedbackCommands, SwitchedOffOrUnsetFeedbackDoesNothing)
{
    // Empty plug-in location and address, and a predicate that finds no file, so any enabled step
    // would produce a message.
    const Feedback::Setting setting{QString(), QString(), kPlayer, QStringLiteral("ann"), kPunch,
                                    [](const QString&) { return false; }};
    Feedback::Columns none = everything();
    none.photoOnOff = QStringLiteral("0");
    none.soundEnabled = 0;
    none.photoEnabled = 0;
    // nulls keeps photoEnabled at 1 but drops photoDisplay; an unset display time alone is enough
    // to plan no photo and say nothing.
    Feedback::Columns nulls = everything();
    nulls.photoOnOff.clear();
    nulls.soundEnabled = 0;
    nulls.photoDisplay.reset();
    // With every step off or unset, none of the predicate's false answers turns into a message.
    for (const Feedback::Columns& c : {none, nulls}) {
        const Feedback::Plan p = Feedback::plan(c, Feedback::Kind::In, setting);
        EXPECT_FALSE(p.snapshot || p.sound);
        EXPECT_TRUE(p.snapshotMessage.isEmpty() && p.soundMessage.isEmpty() && p.photoMessage.isEmpty());
        EXPECT_TRUE(p.photoHandOver.isEmpty());
    }
    // A sound switched on without a file name says so.
    Feedback::Columns silent = none;
    silent.soundEnabled = 1;
    silent.soundFileIn.clear();
    EXPECT_EQ(Feedback::plan(silent, Feedback::Kind::In, setting).soundMessage,
              QStringLiteral("No file name is set.") + kCrLf + kCrLf +
                  QStringLiteral("To play a sound at clock in and out, make sure this sound file exists. To play no "
                                 "sound, clear Enable Wav Sound Files for this employee in the employee editor."));
}

class FeedbackStationTest : public DispatchedStationTest {
protected:
    // Opening write-only creates an empty file in the test's temp folder, so exists checks find
    // it; returns its full path.
    QString file(const QString& name)
    {
        QFile f(tempPath(name));
        f.open(QIODevice::WriteOnly);
        return f.fileName();
    }
    // Adds an employee greeted as "Hi " plus the login, then turns on the camera and photo columns
    // with the given photo path and display seconds.
    void feedbackFor(const QString& login, const QString& photo, int display, int disabled = 0)
    {
        addEmployee(login, QStringLiteral("Hi ") + login, disabled);
        exec(QStringLiteral("UPDATE usertable SET PhotoOnOff = 1, PhotoType = 'AXIS', PhotoLocation = '/srv/shots', "
                            "PhotoEnabled = 1, UserPhoto = ?, PhotoDisplay = ? WHERE UserIDLogin = ?"),
             {photo, display, login});
    }
};

TEST_P(FeedbackStationTest, ReadMatchesAnyCaseOfEnabledEmployeesOnly)
{
    feedbackFor(QStringLiteral("Ann"), QStringLiteral("/p/ann.jpg"), 4);
    feedbackFor(QStringLiteral("gone"), QStringLiteral("/p/gone.jpg"), 4, 1);
    addEmployee(QStringLiteral("bare"));
    // The lookup uses a differently cased login, so read matches logins regardless of case.
    const auto ann = Feedback::read(db, QStringLiteral("aNN"));
    ASSERT_TRUE(ann);
    EXPECT_EQ(ann->displayText, QStringLiteral("Hi Ann"));
    EXPECT_EQ(ann->photoOnOff, QStringLiteral("1"));
    EXPECT_EQ(ann->photoLocation, QStringLiteral("/srv/shots"));
    EXPECT_EQ(ann->userPhoto, QStringLiteral("/p/ann.jpg"));
    EXPECT_EQ(ann->photoDisplay, 4);
    const auto gone = Feedback::read(db, QStringLiteral("gone"));
    ASSERT_TRUE(gone);
    // The disabled employee's row is still found, but its photo path comes back unset.
    EXPECT_FALSE(gone->userPhoto);
    const auto bare = Feedback::read(db, QStringLiteral("bare"));
    ASSERT_TRUE(bare);
    // An employee with no feedback columns set reads as empty switch text, no display time and
    // sound off.
    EXPECT_TRUE(bare->photoOnOff.isEmpty());
    EXPECT_FALSE(bare->photoDisplay);
    EXPECT_EQ(bare->soundEnabled, 0);
}

TEST_P(FeedbackStationTest, PunchStartsThePluginOnceAndWaitsForThePhotoWithButtonsFree)
{
    const QString folder = tempPath(QStringLiteral("cam"));
    QDir().mkpath(folder);
    // Creates the plug-in file in the cam folder. The option is set to that full path, which
    // pluginPath keeps unchanged.
    const QString plugin = file(QStringLiteral("cam/ZkrvPlug"));
    options.setText(Opt::CameraPlugInLocation, folder + QStringLiteral("/ZkrvPlug"));
    options.setText(Opt::CameraAddress, QStringLiteral("10.0.0.9"));
    feedbackFor(QStringLiteral("ann"), file(QStringLiteral("ann.jpg")), 2);
    addEmployee(QStringLiteral("bob"));
    station->show();
    PhotoWindow& photo = station->photoWindow();
    int ticks = 0;
    bool shownDuringWait = false;
    bool bobPunched = false;
    QTimer ticker;
    // click blocks until the photo window hides, so this 1 ms timer fires inside that wait and
    // drives both the clock and the test's steps.
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        clock.advance(1);
        ++ticks;
        shownDuringWait = shownDuringWait || photo.isVisible();
        if (ticks == 2) {
            // The next employee clocks in while the photo shows.
            station->m_userId->setText(QStringLiteral("bob"));
            // Records whether the button is still usable while the first punch waits, then clocks
            // in the second employee during that wait.
            bobPunched = station->m_clockIn->isEnabled();
            station->m_clockIn->click();
        }
        if (ticks == 4)
            photo.hide();  // its own timer would do this after PhotoDisplay seconds
    });
    ticker.start(1);
    station->m_userId->setText(QStringLiteral("ann"));
    station->m_clockIn->click();
    ticker.stop();

    // At least four ticks prove the first click did not return before the photo hid at the fourth.
    EXPECT_GE(ticks, 4) << "the punch waits until the photo window hides";
    EXPECT_TRUE(shownDuringWait);
    // A PhotoDisplay of 2 seconds becomes a 2000 ms close timer.
    EXPECT_EQ(photo.m_closeTimer->interval(), 2000);
    EXPECT_TRUE(bobPunched);
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("ann")), 1);
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("bob")), 1);
    // The second employee has no camera columns, so only one launch happens.
    ASSERT_EQ(launcher.calls.size(), 1) << "one snapshot for ann, none for bob";
    EXPECT_EQ(launcher.calls[0].program, plugin);
    EXPECT_EQ(launcher.calls[0].arguments,
              QStringList{QStringLiteral("10.0.0.9;AXIS;/srv/shots;ann-ClockedIn-12-4-2026-1-05-09-PM")});
    const QStringList shown = prompter.texts();
    ASSERT_GE(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Hi ann"))) << shown[0].toStdString();
    // The button is usable again once the wait ends.
    EXPECT_TRUE(station->m_clockIn->isEnabled());
}

TEST_P(FeedbackStationTest, MissingFilesAreReportedAfterTheRecordIsWritten)
{
    // Points the plug-in at a missing folder, so the appended plug-in path does not exist.
    options.setText(Opt::CameraPlugInLocation, tempPath(QStringLiteral("nowhere")));
    feedbackFor(QStringLiteral("ann"), tempPath(QStringLiteral("missing.jpg")), 2);
    // Sound is switched on with no file name set.
    exec(QStringLiteral("UPDATE usertable SET SoundEnabled = 1 WHERE UserIDLogin = 'ann'"));
    station->m_userId->setText(QStringLiteral("ann"));
    station->m_clockIn->click();
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("ann")), 1);
    EXPECT_TRUE(launcher.calls.isEmpty());
    const QStringList shown = prompter.texts();
    // Four prompts in this order: plug-in message, greeting, sound message, photo message. The
    // clock row still exists, nothing is launched and the photo window stays hidden.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("The file ") + tempPath(QStringLiteral("nowhere/ZkrvPlug"))));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Hi ann"))) << shown[1].toStdString();
    EXPECT_TRUE(shown[2].startsWith(QStringLiteral("No file name is set.")));
    EXPECT_TRUE(shown[3].startsWith(QStringLiteral("The file ") + tempPath(QStringLiteral("missing.jpg"))));
    EXPECT_FALSE(station->photoWindow().isVisible());
}

CHRONIVO_ON_BOTH_ENGINES(FeedbackStationTest);
}  // namespace
