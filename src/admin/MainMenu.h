#pragma once
#include "admin/AdminConnection.h"
#include "admin/MenuContext.h"
#include "core/WindowLinks.h"

#include <QHash>
#include <QTimer>
#include <QWidget>
#include <functional>

class DatabaseFrames;
class FirstAdminFrame;
class AuditViewer;
class KioskPolicies;
class LoginFrame;
class MenuFrame;
class OptionFrames;
class SettingsWindow;
class QGroupBox;
class QLabel;
class ServerLoginAsker;
struct Services;

// The main menu: administrator login, first administrator, the menu frame with the option switches and the
// menu buttons, and the option and database frames; each frame is a class of its own, composed here.
// Created once, hidden rather than closed, for the whole run.
class FitScrollArea;

class MainMenu final : public QWidget, public MainMenuLink, private MenuContext {
    Q_OBJECT
public:
    enum class LoadResult { StayInMenu, ShowStation, EndProgram };

    MainMenu(Services& services, Notifier& notifier, KioskLink& kiosk, KioskPolicies& policies,
          ServerLoginAsker* loginAsker, QWidget* parent = nullptr);
    ~MainMenu() override;

    // The station opens the connection the menu's load resolves, so it is attached after the first load.
    void setStation(StationLink& station);

    // The main menu load; the menu is shown afterwards. StayInMenu: with its login or set-up frame.
    // ShowStation: the first load of the run launches the station: attach it, then run onShowClock
    // ("Show Clock"). EndProgram: a start failure was reported; the caller ends the program.
    LoadResult load();

    // MainMenuLink
    void openMainMenu() override;
    void shutDown() override;
    // The station's clock watch saw the system clock jump: "Show Clock" stays locked until a login.
    void lockClock() override;
    static QString lockText();

    void setWindowOpener(AdminWindow window, std::function<void()> open);
    // Closes every administration window, discarding what was typed and not saved.
    void setWindowCloser(std::function<void()> close) { m_closeWindows = std::move(close); }
    // Waits that let events run (two seconds after a time sync); tests pass a recorder.
    void setPause(std::function<void(int seconds)> pause) { m_pause = std::move(pause); }

    bool isLoading() const { return m_loading; }
    AuditViewer* auditViewer() const { return m_audit; }
    QWidget* control(const QString& name) const;

    // The frames, each with its controls and handlers.
    LoginFrame& login() const { return *m_login; }
    FirstAdminFrame& firstAdmin() const { return *m_firstAdmin; }
    MenuFrame& menuFrame() const { return *m_menuFrame; }
    OptionFrames& optionFrames() const { return *m_optionFrames; }
    DatabaseFrames& databaseFrames() const { return *m_databaseFrames; }
    SettingsWindow& settingsWindow() const { return *m_settings; }

    QGroupBox* m_menuBox;
    QTimer* m_hideTimer;
    // Shown while this computer's clock is far from the database server's.
    QLabel* m_clockWarning;

    // "Show Clock"; public for main(), which launches the station with it.
    void onShowClock();
    void onHideTick();
    using MenuContext::FrameData;
    // The attached station (null before the first load), for windows that step in front of it.
    using MenuContext::station;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LoadResult loadMenu();
    LoadResult loadOffline();
    void buildFrames();
    // The window at the size its frames need now, no larger than the screen and inside it.
    void fitWindow();
    // Shows the option frames' area while one of them is open.
    void showOptionFrameArea();
    void showFrameFor(bool noAdministrator);
    void showOptionView(Opt key);
    void refreshViews();
    void applyTimeSync();
    // Says above the menu what an administrator should put right: this computer's clock far from the
    // server's (audited once a run), a database file on a network file system.
    void showWarnings();

    // MenuContext
    void openMenu() override;
    void closeMenu() override;
    bool isMenuOpen() const override;
    void applyOnTop() override;
    void openWindow(AdminWindow window, bool hideMenu) override;
    void endSession() override;
    bool beginSession(const QString& userId, const QVariant& rowId, const QString& password) override;

    KioskLink& m_kiosk;
    KioskPolicies& m_policies;
    ServerLoginAsker* m_loginAsker;
    LoginFrame* m_login = nullptr;
    FirstAdminFrame* m_firstAdmin = nullptr;
    MenuFrame* m_menuFrame = nullptr;
    OptionFrames* m_optionFrames = nullptr;
    DatabaseFrames* m_databaseFrames = nullptr;
    AuditViewer* m_audit = nullptr;
    QHash<QString, QWidget*> m_controls;  // lower-cased control name -> widget
    QHash<AdminWindow, std::function<void()>> m_openers;
    std::function<void()> m_closeWindows;
    AdminConnection m_adminConnection{m_s};
    bool m_started = false;
    bool m_startAudited = false;  // "Time Clock Started" is written once a run
    bool m_clockWarned = false;   // the clocks' difference has been said and audited this run
    bool m_placed = false;   // placed on the screen when it first showed
    SettingsWindow* m_settings = nullptr;  // the options on tabs, with the frames they open
    QList<QGroupBox*> m_optionFrameList;
};
