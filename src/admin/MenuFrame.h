#pragma once
#include "admin/MenuContext.h"

#include <QHash>
#include <QObject>

class KioskLink;
class KioskPolicies;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QPushButton;

// The menu frame (Frame777), open after a login: the option switches without a frame of their own, the
// switches that open an option frame, and the menu buttons.
class MenuFrame final : public QObject {
    Q_OBJECT
public:
    MenuFrame(MenuContext& context, KioskLink& kiosk, KioskPolicies& policies, QWidget* menu);

    // A window that does not exist yet leaves its button disabled.
    void setOpenerAvailable(AdminWindow window, bool available);
    // Follows the options that show or hide the frame's controls.
    void refresh();

    QGroupBox* Frame777;
    QPushButton *CommandEdit, *Command20, *Command2, *Command15, *Command3, *CommandPayroll, *CommandPayRules, *Command34,
        *Command21, *Command39,
        *Command4, *Command35;
    // Not-stored switches; the ones that open a frame are wired by the frame they open.
    QCheckBox *Check5, *Check12, *Check15, *Check32, *CheckMessage;

private:
    void addSwitches(QGridLayout* grid, QWidget* list, int& n);
    void addButtons(QGridLayout* grid);
    void connectButtons();
    void handleOptionClicks();

    MenuContext& m_ctx;
    KioskLink& m_kiosk;
    KioskPolicies& m_policies;
    QHash<AdminWindow, QPushButton*> m_openerButtons;
};
