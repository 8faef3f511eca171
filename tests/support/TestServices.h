#pragma once
#include "RecordingLauncher.h"
#include "ScriptedPrompter.h"
#include "core/AdminSession.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Keyring.h"
#include "core/Options.h"
#include "core/ProgramEnd.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "core/WindowLinks.h"
#include "data/ConnectionConfig.h"
#include "data/Database.h"
#include "data/MainDataRows.h"
#include "ui/HelpWindow.h"

#include <QStringList>

// The program-wide objects of one run as main() builds them, with a manual clock, a scripted prompter and
// a recording launcher. A fixture inherits it after its database, so tests use the program's own names.
struct TestServices {
    TestServices(Database& db, const QDateTime& clockStart,
                 const QString& applicationDirectory = AppPaths::applicationDirectory())
        : rows(db),
          options(settings, &rows),
          clock(clockStart),
          help(kioskLauncher, HelpManual::candidates(AppPaths::programDirectory())),
          services{settings, options, db, connection, clock, prompter, kioskLauncher, keyring, help, programEnd, session,
                   applicationDirectory}
    {
    }

    SettingsStore settings;
    MainDataRows rows;
    Options options;
    ConnectionConfig connection;
    ManualClock clock;
    ScriptedPrompter prompter;
    RecordingLauncher launcher;  // what was started or opened, through the kiosk's gate as in main()
    AdminSession session;
    KioskLauncher kioskLauncher{launcher, session};
    DesktopKeyring keyring;  // none answers in tests: the password goes to its file
    HelpWindows help;  // the real help windows, on the manual the build made
    ProgramEnd programEnd;  // records the requests to end
    Services services;
};

// A database of the test's own, left closed for the code under test to open; a fixture inherits it
// before TestServices.
struct UnopenedDatabase {
    Database db;
};

// Records the messages the dispatcher would show.
class RecordingNotifier final : public Notifier {
public:
    void notifyUser(const QString& message) override { messages << message; }
    QString last() const { return messages.isEmpty() ? QString() : messages.last(); }
    QStringList messages;
};
