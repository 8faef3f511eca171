#pragma once
#include "core/Options.h"
#include "data/AuditLog.h"

#include <QHash>
#include <QLineEdit>
#include <functional>

class Notifier;
class QGroupBox;
class QWidget;
class StationLink;
struct Services;

// The other administrator windows, opened from the menu; each plugs in when it exists.
enum class AdminWindow { EmployeeEditor, TimeEntryEditor, Reports, ClockedIn, EmployeeStatus, Payroll, PayRules };

// What the frames of the main menu share: the services, the option controls by key, the way a failed write
// is told, and the few calls into the menu window that composes them. A frame knows no other frame.
class MenuContext {
public:
    MenuContext(Services& services, Notifier& notifier, QWidget* menu);
    virtual ~MenuContext();
    MenuContext(const MenuContext&) = delete;
    MenuContext& operator=(const MenuContext&) = delete;

    Services& services() const { return m_s; }
    Notifier& notifier() const { return m_notifier; }
    AuditLog& auditLog() { return m_auditLog; }
    QWidget* menuWindow() const { return m_menu; }
    StationLink* station() const { return m_station; }
    bool isLoading() const { return m_loading; }
    void pause(int seconds) const { m_pause(seconds); }

    // The control that shows an option, created here so that it is a view of Options; clicks go to the
    // option's handler when one was given, else the value is stored.
    QWidget* makeOptionControl(Opt key, QWidget* parent);
    void onOptionClicked(Opt key, std::function<void(bool checked)> handler);
    // The control as the kind of widget asked for; null when it is another kind.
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
    void setBox(Opt key, bool on);
    // Shows the live value in the option's control without counting as a click.
    void showOptionValue(Opt key);

    void storeOn(Opt key, bool on);
    void checkStored(bool stored, bool shared);
    void reportUnsaved();
    void reportInline(const QString& description);
    static void showFrame(QGroupBox* frame);
    // Hides every option frame (all but the menu's own frames).
    void FrameData();
    // The idle timer counts again from now.
    void menuInUse() { m_ticks = 0; }

    // The menu window's part.
    virtual void openMenu() = 0;
    virtual void closeMenu() = 0;
    virtual bool isMenuOpen() const = 0;
    virtual void shutDown() = 0;
    virtual void applyOnTop() = 0;
    virtual void openWindow(AdminWindow window, bool hideMenu) = 0;
    // The administrator leaves: nobody is logged in any more and every administration window closes.
    virtual void endSession() = 0;
    // The administrator whose password was accepted is logged in, under their own server login where the
    // server has one for each; false (db.lastError() says why) when that login cannot be used.
    virtual bool beginSession(const QString& userId, const QVariant& rowId, const QString& password) = 0;

protected:
    void optionClicked(Opt key, bool checked);
    void optionTextEdited(Opt key, const QString& text);

    Services& m_s;
    Notifier& m_notifier;
    QWidget* m_menu;
    AuditLog m_auditLog;
    StationLink* m_station = nullptr;
    std::function<void(int)> m_pause;
    QHash<Opt, QWidget*> m_optionControls;
    QHash<Opt, std::function<void(bool)>> m_clickHandlers;
    bool m_loading = false;
    bool m_unsavedReported = false;
    int m_ticks = 0;
};
