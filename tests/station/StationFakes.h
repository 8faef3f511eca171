#pragma once
#include "DatabaseTest.h"
#include "RecordingLauncher.h"
#include "ScriptedPrompter.h"
#include "core/Clock.h"
#include "core/Options.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "core/WindowLinks.h"
#include "data/PasswordHash.h"

#include <QStringList>
#include <QTimeZone>

class RecordingNotifier final : public Notifier {
public:
    void notifyUser(const QString& message) override { messages << message; }
    QString last() const { return messages.isEmpty() ? QString() : messages.last(); }
    QStringList messages;
};

class FakeMainMenu final : public MainMenuLink {
public:
    void openMainMenu() override { ++opened; }
    void shutDown() override { ++shutDowns; }
    int opened = 0;
    int shutDowns = 0;
};

class FakeKiosk final : public KioskLink {
public:
    void lockDown(QWidget*) override { ++lockDowns; }
    void release() override {}
    int lockDowns = 0;
};

// Everything a station needs, on a fresh database of the engine under test.
class StationTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        connection = config();
        services = std::make_unique<Services>(
            Services{settings, options, db, connection, clock, prompter, launcher, dataDir()});
    }

    void addEmployee(const QString& login, const QString& display = QString(), int disabled = 0,
                     const QString& password = QString())
    {
        exec(QStringLiteral("INSERT INTO usertable (UserIDLogin, DisplayText, Disabled, Passwordf) VALUES (?, ?, ?, ?)"),
             {login, display.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(display), disabled,
              password.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(PasswordHash::hash(password))});
    }

    int rows(const QString& table, const QString& login, const QString& where = QStringLiteral("1 = 1"))
    {
        return count(QStringLiteral("SELECT count(*) FROM %1 WHERE UserIDLogin = ? AND %2").arg(table, where), {login});
    }

    SettingsStore settings;
    Options options{settings, nullptr};
    ManualClock clock{QDateTime(QDate(2026, 12, 4), QTime(13, 5, 9), QTimeZone::systemTimeZone())};
    ScriptedPrompter prompter;
    RecordingLauncher launcher;
    ConnectionConfig connection;
    std::unique_ptr<Services> services;
};
