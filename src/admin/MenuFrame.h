#pragma once
#include "admin/MenuContext.h"

#include <QHash>
#include <QObject>

class KioskLink;
class KioskPolicies;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class SettingsWindow;

// The menu's task frame, open after a login: the tasks as large buttons, each with a line of explanation,
// and the station's controls. The option switches it makes live in the Settings window.
class MenuFrame final : public QObject {
    Q_OBJECT
public:
    MenuFrame(MenuContext& context, KioskLink& kiosk, KioskPolicies& policies, QWidget* menu,
              SettingsWindow& settings);

    // A window that does not exist yet leaves its button disabled.
    void setOpenerAvailable(AdminWindow window, bool available);
    // Follows the options that show or hide the frame's controls.
    void refresh();
    // The menu opens: later changes of "Keep records for" are logged against the value it has now.
    void noteKeptYears();
    // The menu opens after a login: says what the stations' journals left to review, read once (no writes).
    void showJournalNotice();

    QGroupBox* m_box;
    // Above the tasks while punches from station journals wait for review or a station still holds some.
    QWidget* m_journalBox;
    QLabel* m_journalNotice;
    QPushButton* m_journalOpen;  // opens Time Edit, where the punches are reviewed
    QPushButton *m_editUsers, *m_editRecords, *m_runReports, *m_clockedIn, *m_employeeStatus, *m_payroll, *m_payRules, *m_viewAudit,
        *m_hideMenu, *m_hideClock,
        *m_shutDown, *m_contactSupport, *m_openSettings, *m_help;
    // Buttons that open a frame of settings (pressed while it is open), wired by the frame they open, and
    // the one that says how an automatic login is set up.
    QPushButton *m_databaseLocation, *m_fontSettings, *m_multipleComputers, *m_autoLogin, *m_notificationOptions;

private:
    void addSwitches();
    void addButtons(QGridLayout* grid);
    void addJournalNotice(QGridLayout* grid);
    void connectButtons();
    void handleOptionClicks();
    void logKeptYears();

    MenuContext& m_ctx;
    KioskLink& m_kiosk;
    KioskPolicies& m_policies;
    SettingsWindow& m_settings;
    QHash<AdminWindow, QPushButton*> m_openerButtons;
    int m_keptYears = 0;  // "Keep records for" as last logged
};
