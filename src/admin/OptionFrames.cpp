/*
 * Builds the option frames that open over the main menu (notifications, fingerprint scanner,
 * camera, time sync and fonts) as group boxes of option controls made through MenuContext. It also
 * wires their buttons and the switches that open them. MenuContext::showFrame shows a frame, and
 * its OK, Close or Cancel button hides it. Text boxes are kept by a frame's OK (camera, time
 * sync), while switches are stored when clicked, through the handlers set in handleOptionClicks.
 * refresh enables the on-screen message settings only in that message mode.
 */
#include "admin/OptionFrames.h"

#include "admin/MenuContext.h"
#include "admin/MenuWidgets.h"
#include "admin/TimeSync.h"
#include "core/Launcher.h"
#include "core/Options.h"
#include "core/Services.h"
#include "core/WindowLinks.h"
#include "data/Database.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Line break placed between the paragraphs of the messages below.
const QString kCrLf = QStringLiteral("\r\n");

QString pluginMissing()
{
    return QStringLiteral("The fingerprint scanner's plug-in was not found at the location given. Check the location "
                          "of the plug-in and try again.");
}

QString messageModeHelp()
{
    return QStringLiteral("* A Standard Message box will not let you use the program until you click OK to the "
                          "message box.  Standard Message Boxes may also cause a problem with Touch Screen Monitors")
           + kCrLf
           + QStringLiteral("* A Soft Message box will display another window that lets you still use the program "
                            "without clicking ok")
           + kCrLf
           + QStringLiteral("* A Hard Message Box will display another window and block the user from using the clock "
                            "until OK is Clicked")
           + kCrLf
           + QStringLiteral("* Displaying the Message box on the screen will not display any message box, instead the "
                            "messages will be displayed at the top of the Chronivo");
}
}  // namespace

using MenuWidgets::button;
using MenuWidgets::label;

OptionFrames::OptionFrames(MenuContext& context, QWidget* menu, QAbstractButton* notificationSwitch,
                           QAbstractButton* fontSwitch)
    : QObject(menu), m_ctx(context)
{
    buildNotification(menu, notificationSwitch);
    buildScanner(menu);
    buildCamera(menu);
    buildTimeSync(menu);
    buildFont(menu, fontSwitch);
    // Runs last because the click handlers capture the frame pointers that the builders set.
    handleOptionClicks();
}

void OptionFrames::buildNotification(QWidget* menu, QAbstractButton* notificationSwitch)
{
    // Every control of this frame is an option control, registered in the context under its key.
    auto option = [this](Opt key, QWidget* parent) { return m_ctx.makeOptionControl(key, parent); };
    const auto [box, n] = MenuWidgets::frame(menu, "FrameNotification", QStringLiteral("Notification Options"));
    m_notificationBox = box;
    // The message modes on the left, the on-screen settings that depend on the last of them on the right.
    auto* modes = new QVBoxLayout;
    for (Opt mode : {Opt::StandardMessageBox, Opt::SoftMessageWindow, Opt::HardMessageWindow, Opt::OnScreenMessagesOnly})
        modes->addWidget(option(mode, box));
    QWidget* help = option(Opt::MessageHelp, box);
    // Help rather than a mode: it must not clear the chosen mode.
    if (auto* radio = qobject_cast<QRadioButton*>(help))
        radio->setAutoExclusive(false);
    modes->addWidget(help);
    n->addLayout(modes, 0, 0);
    // A nested frame inside the notification box that holds the settings of the on-screen mode.
    const auto display = MenuWidgets::frame(box, "FrameDisplayOptions", QStringLiteral("On-Screen Messages"));
    m_displayBox = display.box;
    for (Opt mode : {Opt::KeepMessageFrame, Opt::HideMessageFrame, Opt::RestoreSizeAfterMessage})
        display.grid->addWidget(option(mode, m_displayBox));
    // The label uses the option's caption from the options table.
    display.grid->addWidget(label(m_displayBox, QLatin1String(Options::def(Opt::MessageSeconds).caption)));
    display.grid->addWidget(option(Opt::MessageSeconds, m_displayBox));
    n->addWidget(m_displayBox, 0, 1);
    n->addWidget(label(box, QStringLiteral("Note: Notification Option is only for the Punch Clock")), 1, 0);
    m_notificationOk = button(box, "CommandQ7", QStringLiteral("OK"));
    n->addWidget(m_notificationOk, 1, 1, Qt::AlignRight);
    // setChecked does not emit clicked, so unpressing the opener here does not run its handler
    // below; the frame is hidden directly instead.
    connect(m_notificationOk, &QPushButton::clicked, this, [this, notificationSwitch] {
        notificationSwitch->setChecked(false);
        m_notificationBox->hide();
    });
    connect(notificationSwitch, &QAbstractButton::clicked, this, [this](bool on) {
        // Unpressing the opener only hides the frame.
        if (!on) {
            m_notificationBox->hide();
            return;
        }
        // Opening first hides every other option frame, then shows the nested display frame
        // together with this one.
        m_ctx.FrameData();
        m_displayBox->show();
        MenuContext::showFrame(m_notificationBox);
    });
}

void OptionFrames::buildScanner(QWidget* menu)
{
    const auto [box, p] = MenuWidgets::frame(menu, "FramePrint", QStringLiteral("Finger Print Scanner Options"));
    m_scannerBox = box;
    p->addWidget(label(box, QStringLiteral("Location of Finger Print Scanner Plug install location:")), 0, 0);
    p->addWidget(m_ctx.makeOptionControl(Opt::ScannerLocation, box), 0, 1);
    p->addWidget(label(box, QStringLiteral("Number of seconds to display scanner:")), 1, 0);
    p->addWidget(m_ctx.makeOptionControl(Opt::ScannerSeconds, box), 1, 1);
    m_addFingerprints = button(box, "Command1", QStringLiteral("Add User Finger Prints to DB"));
    m_scannerClose = button(box, "CommandPrintOK", QStringLiteral("Close"));
    p->addWidget(m_addFingerprints, 2, 0);
    p->addWidget(m_scannerClose, 2, 1);
    connect(m_addFingerprints, &QPushButton::clicked, this, &OptionFrames::onAddFingerprints);
    connect(m_scannerClose, &QPushButton::clicked, this, &OptionFrames::onScannerClose);
}

void OptionFrames::buildCamera(QWidget* menu)
{
    const auto [box, c] = MenuWidgets::frame(menu, "FrameCamera", QStringLiteral("Web Camera IP Address"));
    m_cameraBox = box;
    c->addWidget(label(box, QStringLiteral("Ip Address:")), 0, 0);
    c->addWidget(m_ctx.makeOptionControl(Opt::CameraAddress, box), 0, 1);
    c->addWidget(label(box, QStringLiteral("ZKRV Plug in Software Location")), 1, 0);
    c->addWidget(m_ctx.makeOptionControl(Opt::CameraPlugInLocation, box), 1, 1);
    m_cameraOk = button(box, "Command22", QStringLiteral("OK"));
    m_cameraCancel = button(box, "Command25", QStringLiteral("Cancel It"));
    c->addWidget(m_cameraOk, 2, 0);
    c->addWidget(m_cameraCancel, 2, 1);
    // OK stores both camera texts as typed, each through checkStored with shared set to false; the
    // frame hides whatever checkStored reports.
    connect(m_cameraOk, &QPushButton::clicked, this, [this] {
        for (Opt key : {Opt::CameraAddress, Opt::CameraPlugInLocation})
            m_ctx.checkStored(m_ctx.services().options.setText(key, m_ctx.optionText(key)), false);
        m_cameraBox->hide();
    });
    // Cancel only hides: the boxes keep what was typed, and nothing is stored.
    connect(m_cameraCancel, &QPushButton::clicked, m_cameraBox, &QWidget::hide);
}

void OptionFrames::buildTimeSync(QWidget* menu)
{
    const auto [box, t] = MenuWidgets::frame(menu, "Frame27", QStringLiteral("Set Remote Location"));
    m_timeSyncBox = box;
    t->addWidget(m_ctx.makeOptionControl(Opt::TimeFromRemoteComputer, box), 0, 0);
    t->addWidget(m_ctx.makeOptionControl(Opt::TimeFromInternet, box), 0, 1);
    // The caption starts with the internet label; SetUpSetTime switches it when a time source is
    // clicked.
    m_timeSyncLocationCaption = label(box, TimeSync::internetLabel());
    m_timeSyncLocationCaption->setObjectName(QStringLiteral("Label3"));
    t->addWidget(m_timeSyncLocationCaption, 1, 0, 1, 2);
    t->addWidget(m_ctx.makeOptionControl(Opt::TimeSyncLocation, box), 2, 0);
    m_timeSyncOk = button(box, "Command7", QStringLiteral("OK"));
    t->addWidget(m_timeSyncOk, 2, 1);
    auto* note = label(box, QStringLiteral("* When Chronivo is launched, it will set the time on the computer"));
    note->setObjectName(QStringLiteral("Label17"));
    t->addWidget(note, 3, 0, 1, 2);
    connect(m_timeSyncOk, &QPushButton::clicked, this, &OptionFrames::onTimeSyncOk);
}

void OptionFrames::buildFont(QWidget* menu, QAbstractButton* fontSwitch)
{
    const auto [box, f] = MenuWidgets::frame(menu, "Frame8", QStringLiteral("Font Settings"));
    m_fontBox = box;
    f->addWidget(label(box, QStringLiteral("Font Name")), 0, 0);
    f->addWidget(m_ctx.makeOptionControl(Opt::FontName, box), 0, 1);
    f->addWidget(label(box, QStringLiteral("Font Size")), 1, 0);
    f->addWidget(m_ctx.makeOptionControl(Opt::FontSize, box), 1, 1);
    m_fontOk = button(box, "Command28", QStringLiteral("OK"));
    m_fontDefaults = button(box, "Command29", QStringLiteral("Defaults"));
    f->addWidget(m_fontOk, 2, 0);
    f->addWidget(m_fontDefaults, 2, 1);
    connect(m_fontOk, &QPushButton::clicked, m_fontBox, &QWidget::hide);
    // Defaults fills only those of the two controls that are line edits; OK just hides the frame.
    connect(m_fontDefaults, &QPushButton::clicked, this, [this] {
        if (auto* size = m_ctx.optionControl<QLineEdit>(Opt::FontSize))
            size->setText(QStringLiteral("12"));
        if (auto* name = m_ctx.optionControl<QLineEdit>(Opt::FontName))
            name->setText(QStringLiteral("Verdana"));
    });
    // The checkable opener shows the frame when it is pressed and hides it when it is unpressed.
    connect(fontSwitch, &QAbstractButton::clicked, this,
            [this](bool on) { on ? MenuContext::showFrame(m_fontBox) : m_fontBox->hide(); });
}

void OptionFrames::handleOptionClicks()
{
    // A switch that opens its frame: stored, then the frame follows it.
    const std::pair<Opt, QGroupBox*> switches[] = {
        {Opt::Camera, m_cameraBox}, {Opt::TimeSyncAtLaunch, m_timeSyncBox}, {Opt::RequireFingerprint, m_scannerBox}};
    // For each of these three switches, a click stores the value and then shows or hides its
    // frame: Camera with the camera frame, TimeSyncAtLaunch with Set Remote Location, and
    // RequireFingerprint with the scanner frame.
    for (const auto& [key, frame] : switches)
        m_ctx.onOptionClicked(key, [this, key = key, frame = frame](bool checked) {
            m_ctx.storeOn(key, checked);
            checked ? MenuContext::showFrame(frame) : frame->hide();
        });
    m_ctx.onOptionClicked(Opt::MessageHelp, [this](bool) {
        // The help text is shown first, then the option is stored off so that it does not stay on.
        m_ctx.notifier().notifyUser(messageModeHelp());
        m_ctx.storeOn(Opt::MessageHelp, false);  // help, not a mode
    });
    // Kept by "OK" in "Set Remote Location".
    for (Opt source : {Opt::TimeFromRemoteComputer, Opt::TimeFromInternet})
        m_ctx.onOptionClicked(source, [this](bool) { SetUpSetTime(); });
}

void OptionFrames::SetUpSetTime()
{
    // The remote label shows when the remote button exists and is checked; otherwise the internet
    // label shows.
    const auto* remote = m_ctx.optionControl<QAbstractButton>(Opt::TimeFromRemoteComputer);
    m_timeSyncLocationCaption->setText(remote && remote->isChecked() ? TimeSync::remoteLabel() : TimeSync::internetLabel());
}

void OptionFrames::refresh()
{
    const Options& o = m_ctx.services().options;
    // The on-screen line's settings mean something only in that message mode.
    for (Opt dependent : {Opt::KeepMessageFrame, Opt::HideMessageFrame, Opt::RestoreSizeAfterMessage, Opt::MessageSeconds})
        if (QWidget* w = m_ctx.optionControl<QWidget>(dependent))
            w->setEnabled(o.isOn(Opt::OnScreenMessagesOnly));
}

void OptionFrames::onTimeSyncOk()
{
    const auto* remote = m_ctx.optionControl<QAbstractButton>(Opt::TimeFromRemoteComputer);
    // type is 1 when the remote button is checked and 2 otherwise, which includes the case where
    // the control is missing or not a button.
    const int type = remote && remote->isChecked() ? 1 : 2;
    const QString location = m_ctx.optionText(Opt::TimeSyncLocation);
    // An empty location turns TimeSyncAtLaunch off, both in its box and in storage, instead of
    // saving the settings; pressing OK with an empty box therefore turns off the switch that
    // opened the frame.
    if (location.isEmpty()) {
        m_ctx.setBox(Opt::TimeSyncAtLaunch, false);
        m_ctx.storeOn(Opt::TimeSyncAtLaunch, false);
    } else if (!m_ctx.services().options.setTimeSync(type, location)) {
        m_ctx.reportInline(m_ctx.services().db.lastError());
    }
    m_timeSyncBox->hide();
}

void OptionFrames::onAddFingerprints()
{
    const QString program = m_ctx.services().options.text(Opt::ScannerLocation);
    // The configured path must be an existing file; otherwise the user gets a message and nothing
    // is started.
    if (!QFileInfo(program).isFile()) {
        m_ctx.notifier().notifyUser(pluginMissing());
        return;
    }
    // Started with the fixed arguments shown.
    m_ctx.services().launcher.start(program, {QStringLiteral("Set"), QStringLiteral("Up"), QStringLiteral("User"),
                                              QStringLiteral("777")});
}

void OptionFrames::onScannerClose()
{
    // Closing with no plug-in at the path warns the user and turns fingerprint checks off.
    if (!QFileInfo(m_ctx.services().options.text(Opt::ScannerLocation)).isFile()) {
        m_ctx.notifier().notifyUser(pluginMissing() + kCrLf + kCrLf
                                    + QStringLiteral("Fingerprint checks at the station are off until the plug-in is "
                                                     "installed."));
        // Off for this run, so the station stops asking for scans; nothing is stored.
        m_ctx.services().options.switchOffForRun(Opt::RequireFingerprint);
    }
    // The frame is hidden in either case.
    m_scannerBox->hide();
}
