#pragma once
#include "admin/AdminAccounts.h"
#include "core/Options.h"
#include "core/WindowLinks.h"
#include "data/AuditLog.h"

#include <QHash>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <functional>

class FormCheckit;
class KioskPolicies;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ServerLoginAsker;
struct Services;

// The other administrator windows, opened from the menu; each plugs in when it exists.
enum class AdminWindow { EmployeeEditor, TimeEntryEditor, Reports, ClockedIn, EmployeeStatus };

// The main menu: administrator login, first administrator, the option switches and the menu buttons.
// Created once, hidden rather than closed, for the whole run.
class Form5 final : public QWidget, public MainMenuLink {
    Q_OBJECT
public:
    enum class LoadResult { StayInMenu, ShowStation, EndProgram };

    Form5(Services& services, Notifier& notifier, KioskLink& kiosk, KioskPolicies& policies,
          ServerLoginAsker* loginAsker, QWidget* parent = nullptr);
    ~Form5() override;

    // The station opens the connection the menu's load resolves, so it is attached after the first load.
    void setStation(StationLink& station);

    // The main menu load; the menu is shown afterwards. StayInMenu: with its login or set-up frame.
    // ShowStation: the first load of the run launches the station: attach it, then run Command9_Click
    // ("Show Clock"). EndProgram: a start failure was reported; the caller ends the program.
    LoadResult load();

    // MainMenuLink
    void openMainMenu() override;
    void shutDown() override;

    // The station's clock watch saw the system clock jump: "Show Clock" stays locked until a login.
    void lockClock();
    static QString lockText();

    void setWindowOpener(AdminWindow window, std::function<void()> open);
    // Waits that let events run (two seconds after a time sync); tests pass a recorder.
    void setPause(std::function<void(int seconds)> pause) { m_pause = std::move(pause); }

    bool isLoading() const { return m_loading; }
    FormCheckit* auditViewer() const { return m_audit; }
    QWidget* control(const QString& name) const;

    // Frames
    QGroupBox *Frame7777, *Frame777, *Frame77777, *Frame47;
    QGroupBox *Frame3, *Frame10, *FrameNotification, *FrameDisplayOptions, *FramePrint, *FrameCamera, *Frame27,
        *Frame8;
    // Login frame
    QLineEdit *Text1, *Text2;
    QPushButton *Command5, *Command8, *Command9, *Command11, *Command14;
    QLabel* LabelShowClock;
    // First administrator
    QLabel* Label4;
    QLineEdit *TextAdmin, *TextPassword, *TextPassword2, *TextFirstName, *TextLastName;
    QPushButton *Command10, *Command41;
    // Menu buttons
    QPushButton *CommandEdit, *Command20, *Command2, *Command15, *Command3, *Command34, *Command21, *Command39,
        *Command4, *Command35;
    // Not-stored switches of the menu frame
    QCheckBox *Check5, *Check12, *Check15, *Check32, *CheckMessage, *Check25;
    // DB Location and SQL DB Settings
    QLineEdit *TextDBLocation, *Textq11;
    QLabel* Label5;
    QPushButton *Command12, *Command17, *Command27, *Command31, *Command32;
    // Option frames' buttons
    QPushButton *CommandQ7, *CommandPrint1, *CommandPrintOK, *Command22, *Command25, *Command7, *Command28,
        *Command29;
    QLabel* Label3;
    QTimer* TimerHide;

    // Handlers, public so that tests drive them like clicks.
    void Command5_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command14_Click();
    void Command17_Click();
    void Command31_Click();
    void Command32_Click();
    void Command7_Click();
    void CommandPrint1_Click();
    void CommandPrintOK_Click();
    void TimerHide_Timer();
    void FrameData();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    LoadResult loadMenu();
    void buildLoginFrames();
    void buildMenu();
    void buildOptionFrames();
    void buildDatabaseFrames();
    QWidget* makeOptionControl(Opt key, QWidget* parent);
    // The control that shows an option, as the kind of widget asked for; null when it is another kind.
    template <class T>
    T* optionControl(Opt key) const
    {
        return qobject_cast<T*>(m_optionControls.value(key));
    }
    // The text of an option's box as typed (boxes kept by their frame's "OK").
    QString optionText(Opt key) const
    {
        const auto* box = optionControl<QLineEdit>(key);
        return box ? box->text() : QString();
    }
    void optionClicked(Opt key, bool checked);
    void optionTextEdited(Opt key, const QString& text);
    void showOptionView(Opt key);
    void refreshViews();
    void showFrame(QGroupBox* frame);
    void storeOn(Opt key, bool on);
    void checkStored(bool stored, bool shared);
    void reportUnsaved();
    void setBox(Opt key, bool on);
    void loadServerBoxes();
    void applyTimeSync();
    void applyOnTop();
    void showMenuFrame();
    void openWindow(AdminWindow window, bool hideMenu);
    void reportInline(const QString& description);
    void Check25_Click(bool checked);
    void SetUpSetTime();

    Services& m_s;
    Notifier& m_notifier;
    StationLink* m_station = nullptr;
    KioskLink& m_kiosk;
    KioskPolicies& m_policies;
    ServerLoginAsker* m_loginAsker;
    AdminAccounts m_accounts;
    AuditLog m_auditLog;
    FormCheckit* m_audit = nullptr;
    QHash<QString, QWidget*> m_controls;  // lower-cased control name -> widget
    QHash<Opt, QWidget*> m_optionControls;
    QHash<AdminWindow, std::function<void()>> m_openers;
    QHash<AdminWindow, QPushButton*> m_openerButtons;
    std::function<void(int)> m_pause;
    QString m_sqlPassword;  // what the password box's stars stand for
    bool m_loading = false;
    bool m_noAdministrator = false;
    bool m_started = false;  // the first load of the run has happened
    bool m_unsavedReported = false;
    int m_ticks = 0;
};
