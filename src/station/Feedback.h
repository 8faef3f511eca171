#pragma once
#include <QDateTime>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Database;

// What the station gives an employee after a punch: camera snapshot, sound and photo, chosen per
// employee. "In" follows a clock in or a break out, "Out" a clock out or a break in.
namespace Feedback {
enum class Kind { In, Out };

// The employee's feedback columns; nulls read as empty (numbers as absent).
struct Columns {
    QString displayText;
    std::optional<QString> userPhoto;
    int photoEnabled = 0;
    std::optional<int> photoDisplay;
    int soundEnabled = 0;
    QString soundFileIn;
    QString soundFileOut;
    QString photoOnOff;
    QString photoLocation;
    QString photoType;
    QString name;  // first and last name, as the confirmation banner greets the employee
};

// The enabled employee's columns; the ID matches in any letter case (the one typed exactly wins).
// Nullopt when the read failed; empty columns when nobody matches.
std::optional<Columns> read(Database& db, const QString& userId);
// The columns from a row that holds DisplayText, UserPhoto, PhotoEnabled, PhotoDisplay, SoundEnabled,
// SoundFileOut, SoundFileIn, PhotoOnOff, PhotoLocation, PhotoType, FirstName and LastName from `first` on.
Columns fromRecord(const QSqlRecord& r, int first);

struct Command {
    QString program;
    QStringList arguments;
};

// What the station knows at the moment of the feedback.
struct Setting {
    QString pluginLocation;  // "ZKRV Plug in Software Location"
    QString cameraAddress;   // "Ip Address:"
    QString playerPath;      // the sound player in the program directory
    QString userId;          // as typed
    QDateTime now;
    std::function<bool(const QString&)> exists;
};

// Every step decided: a command to start, or the message that skips it.
struct Plan {
    std::optional<Command> snapshot;
    QString snapshotMessage;
    std::optional<Command> sound;
    QString soundMessage;
    QString photoHandOver;  // for the photo window; empty when no photo shows
    QString photoMessage;
};
Plan plan(const Columns& columns, Kind kind, const Setting& setting);

// The plug-in: any "ZkrvPlug" taken out of the location box, "/ZkrvPlug" appended, doubled separators reduced.
QString pluginPath(const QString& location);
// The current time as text with blanks, ":" and "/" turned into "-", for the snapshot's file name.
QString stamp(const QDateTime& now);
QString cameraArgument(const QString& camera, const QString& type, const QString& folder, const QString& userId,
                       Kind kind, const QDateTime& now);
QString soundArgument(const QString& soundFile);
QString photoHandOver(const QString& userPhoto, int photoDisplay, const QDateTime& now);

QString pluginNotFound(const QString& plugin);
QString soundFileNotFound(const QString& file);
QString playerNotFound(const QString& player);
QString photoNotFound(const QString& file);
}  // namespace Feedback
