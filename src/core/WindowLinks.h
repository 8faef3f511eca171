#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// The calls between the station, the main menu and the notification dispatcher, so that each side is
// built and tested on its own and wired together in main().

// The notification dispatcher: every window shows its ordinary messages through it.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void notifyUser(const QString& message) = 0;
};

// What the dispatcher asks of the station for its on-screen message line.
class MessageLineLink {
public:
    virtual ~MessageLineLink() = default;
    // The station window: owner of the hard message window, and where the line shows.
    virtual QWidget* lineWindow() = 0;
    virtual QString messageLine() const = 0;
    virtual void showMessageLine(const QString& text) = 0;
    virtual void armMessageCountdown() = 0;
    // A wait that keeps the window working (an earlier message stays readable).
    virtual void pauseSeconds(int seconds) = 0;
};

// What the station asks of the main menu.
class MainMenuLink {
public:
    virtual ~MainMenuLink() = default;
    // "Main Menu" at the station: show the main menu window and run its load again.
    virtual void openMainMenu() = 0;
    // The one orderly end of the program (asks first).
    virtual void shutDown() = 0;
    // The station's clock watch saw the system time change: the main menu shows, and its "Show Clock"
    // stays locked until an administrator logs in.
    virtual void lockClock() = 0;
};

// What the main menu asks of the station.
class StationLink {
public:
    virtual ~StationLink() = default;
    // "Show Clock": main frame visible, options re-read (LoadData), focus in the user ID box, in front.
    virtual void showClock() = 0;
    // "Hide Clock".
    virtual void hideClock() = 0;
    virtual bool isClockVisible() const = 0;
    // The station's main frame, hidden while the clock-watch lock is on.
    virtual void setMainFrameVisible(bool visible) = 0;
    virtual QWidget* stationWindow() = 0;
};

// Kiosk lockdown: policies and the keyboard grab while the station shows.
class KioskLink {
public:
    virtual ~KioskLink() = default;
    // Called by the station's layout when the desktop lock is on: policies on, keys grabbed.
    virtual void lockDown(QWidget* station) = 0;
    // Policies off and keys released.
    virtual void release() = 0;
};

// What a window asks the file chooser for: its title, the name it offers and the kinds of file, the first
// offered ("CSV (*.csv)").
struct FileRequest {
    QString title;
    QString suggestedName;  // "hours-2026-12-07-to-2026-12-13.csv"
    QStringList filters;
};

// Where the reports and payroll windows ask for a file to write.
class FileChooserLink {
public:
    virtual ~FileChooserLink() = default;
    // Shows the chooser modally over `owner`: the chosen path, empty when cancelled. Replacing a file that
    // exists is the asking window's question.
    virtual QString chooseFile(QWidget* owner, const FileRequest& request) = 0;
};
