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
const QString kCrLf = QStringLiteral("\r\n");

QString pluginMissing()
{
    return QStringLiteral("The Software Plug In was not found in the specified location. You can download the "
                          "software by clicking the link Plug In Link on the current frame");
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

OptionFrames::OptionFrames(MenuContext& context, QWidget* menu, QCheckBox* checkMessage, QCheckBox* check12)
    : QObject(menu), m_ctx(context)
{
    buildNotification(menu, checkMessage);
    buildScanner(menu);
    buildCamera(menu);
    buildTimeSync(menu);
    buildFont(menu, check12);
    handleOptionClicks();
}

void OptionFrames::buildNotification(QWidget* menu, QCheckBox* checkMessage)
{
    auto option = [this](Opt key, QWidget* parent) { return m_ctx.makeOptionControl(key, parent); };
    const auto [box, n] = MenuWidgets::frame(menu, "FrameNotification", QStringLiteral("Notification Options"));
    FrameNotification = box;
    // The message modes on the left, the on-screen settings that depend on the last of them on the right.
    auto* modes = new QVBoxLayout;
    for (Opt mode : {Opt::OptMessages1, Opt::OptMessages2, Opt::OptMessages3, Opt::OptMessages4})
        modes->addWidget(option(mode, box));
    QWidget* help = option(Opt::OptMessages8, box);
    // Help rather than a mode: it must not clear the chosen mode.
    if (auto* radio = qobject_cast<QRadioButton*>(help))
        radio->setAutoExclusive(false);
    modes->addWidget(help);
    n->addLayout(modes, 0, 0);
    const auto display = MenuWidgets::frame(box, "FrameDisplayOptions", QStringLiteral("On-Screen Messages"));
    FrameDisplayOptions = display.box;
    for (Opt mode : {Opt::OptMessages5, Opt::OptMessages7, Opt::CheckHide})
        display.grid->addWidget(option(mode, FrameDisplayOptions));
    display.grid->addWidget(label(FrameDisplayOptions, QLatin1String(Options::def(Opt::TextDisplayCount).caption)));
    display.grid->addWidget(option(Opt::TextDisplayCount, FrameDisplayOptions));
    n->addWidget(FrameDisplayOptions, 0, 1);
    n->addWidget(label(box, QStringLiteral("Note: Notification Option is only for the Punch Clock")), 1, 0);
    CommandQ7 = button(box, "CommandQ7", QStringLiteral("OK"));
    n->addWidget(CommandQ7, 1, 1, Qt::AlignRight);
    connect(CommandQ7, &QPushButton::clicked, this, [this, checkMessage] {
        checkMessage->setChecked(false);
        FrameNotification->hide();
    });
    connect(checkMessage, &QCheckBox::clicked, this, [this](bool on) {
        if (!on) {
            FrameNotification->hide();
            return;
        }
        m_ctx.FrameData();
        FrameDisplayOptions->show();
        MenuContext::showFrame(FrameNotification);
    });
}

void OptionFrames::buildScanner(QWidget* menu)
{
    const auto [box, p] = MenuWidgets::frame(menu, "FramePrint", QStringLiteral("Finger Print Scanner Options"));
    FramePrint = box;
    p->addWidget(label(box, QStringLiteral("Location of Finger Print Scanner Plug install location:")), 0, 0);
    p->addWidget(m_ctx.makeOptionControl(Opt::TextPrint, box), 0, 1);
    p->addWidget(label(box, QStringLiteral("Number of seconds to display scanner:")), 1, 0);
    p->addWidget(m_ctx.makeOptionControl(Opt::TextWait, box), 1, 1);
    CommandPrint1 = button(box, "Command1", QStringLiteral("Add User Finger Prints to DB"));
    CommandPrintOK = button(box, "CommandPrintOK", QStringLiteral("Close"));
    p->addWidget(CommandPrint1, 2, 0);
    p->addWidget(CommandPrintOK, 2, 1);
    connect(CommandPrint1, &QPushButton::clicked, this, &OptionFrames::CommandPrint1_Click);
    connect(CommandPrintOK, &QPushButton::clicked, this, &OptionFrames::CommandPrintOK_Click);
}

void OptionFrames::buildCamera(QWidget* menu)
{
    const auto [box, c] = MenuWidgets::frame(menu, "FrameCamera", QStringLiteral("Web Camera IP Address"));
    FrameCamera = box;
    c->addWidget(label(box, QStringLiteral("Ip Address:")), 0, 0);
    c->addWidget(m_ctx.makeOptionControl(Opt::Text9, box), 0, 1);
    c->addWidget(label(box, QStringLiteral("ZKRV Plug in Software Location")), 1, 0);
    c->addWidget(m_ctx.makeOptionControl(Opt::TextLocation, box), 1, 1);
    Command22 = button(box, "Command22", QStringLiteral("OK"));
    Command25 = button(box, "Command25", QStringLiteral("Cancel It"));
    c->addWidget(Command22, 2, 0);
    c->addWidget(Command25, 2, 1);
    connect(Command22, &QPushButton::clicked, this, [this] {
        for (Opt key : {Opt::Text9, Opt::TextLocation})
            m_ctx.checkStored(m_ctx.services().options.setText(key, m_ctx.optionText(key)), false);
        FrameCamera->hide();
    });
    connect(Command25, &QPushButton::clicked, FrameCamera, &QWidget::hide);
}

void OptionFrames::buildTimeSync(QWidget* menu)
{
    const auto [box, t] = MenuWidgets::frame(menu, "Frame27", QStringLiteral("Set Remote Location"));
    Frame27 = box;
    t->addWidget(m_ctx.makeOptionControl(Opt::Option1, box), 0, 0);
    t->addWidget(m_ctx.makeOptionControl(Opt::Option2, box), 0, 1);
    Label3 = label(box, TimeSync::internetLabel());
    Label3->setObjectName(QStringLiteral("Label3"));
    t->addWidget(Label3, 1, 0, 1, 2);
    t->addWidget(m_ctx.makeOptionControl(Opt::Text3, box), 2, 0);
    Command7 = button(box, "Command7", QStringLiteral("OK"));
    t->addWidget(Command7, 2, 1);
    auto* note = label(box, QStringLiteral("* When Chronivo is launched, it will set the time on the computer"));
    note->setObjectName(QStringLiteral("Label17"));
    t->addWidget(note, 3, 0, 1, 2);
    connect(Command7, &QPushButton::clicked, this, &OptionFrames::Command7_Click);
}

void OptionFrames::buildFont(QWidget* menu, QCheckBox* check12)
{
    const auto [box, f] = MenuWidgets::frame(menu, "Frame8", QStringLiteral("Font Settings"));
    Frame8 = box;
    f->addWidget(label(box, QStringLiteral("Font Name")), 0, 0);
    f->addWidget(m_ctx.makeOptionControl(Opt::TextFontName, box), 0, 1);
    f->addWidget(label(box, QStringLiteral("Font Size")), 1, 0);
    f->addWidget(m_ctx.makeOptionControl(Opt::TextFontSize, box), 1, 1);
    Command28 = button(box, "Command28", QStringLiteral("OK"));
    Command29 = button(box, "Command29", QStringLiteral("Defaults"));
    f->addWidget(Command28, 2, 0);
    f->addWidget(Command29, 2, 1);
    connect(Command28, &QPushButton::clicked, Frame8, &QWidget::hide);
    connect(Command29, &QPushButton::clicked, this, [this] {
        if (auto* size = m_ctx.optionControl<QLineEdit>(Opt::TextFontSize))
            size->setText(QStringLiteral("12"));
        if (auto* name = m_ctx.optionControl<QLineEdit>(Opt::TextFontName))
            name->setText(QStringLiteral("Verdana"));
    });
    connect(check12, &QCheckBox::clicked, this,
            [this](bool on) { on ? MenuContext::showFrame(Frame8) : Frame8->hide(); });
}

void OptionFrames::handleOptionClicks()
{
    // A switch that opens its frame: stored, then the frame follows it.
    const std::pair<Opt, QGroupBox*> switches[] = {
        {Opt::Check21, FrameCamera}, {Opt::Check28, Frame27}, {Opt::CheckPrint, FramePrint}};
    for (const auto& [key, frame] : switches)
        m_ctx.onOptionClicked(key, [this, key = key, frame = frame](bool checked) {
            m_ctx.storeOn(key, checked);
            checked ? MenuContext::showFrame(frame) : frame->hide();
        });
    m_ctx.onOptionClicked(Opt::OptMessages8, [this](bool) {
        m_ctx.notifier().notifyUser(messageModeHelp());
        m_ctx.storeOn(Opt::OptMessages8, false);  // help, not a mode
    });
    // Kept by "OK" in "Set Remote Location".
    for (Opt source : {Opt::Option1, Opt::Option2})
        m_ctx.onOptionClicked(source, [this](bool) { SetUpSetTime(); });
}

void OptionFrames::SetUpSetTime()
{
    const auto* remote = m_ctx.optionControl<QAbstractButton>(Opt::Option1);
    Label3->setText(remote && remote->isChecked() ? TimeSync::remoteLabel() : TimeSync::internetLabel());
}

void OptionFrames::refresh()
{
    const Options& o = m_ctx.services().options;
    // The on-screen line's settings mean something only in that message mode.
    for (Opt dependent : {Opt::OptMessages5, Opt::OptMessages7, Opt::CheckHide, Opt::TextDisplayCount})
        if (QWidget* w = m_ctx.optionControl<QWidget>(dependent))
            w->setEnabled(o.isOn(Opt::OptMessages4));
}

void OptionFrames::Command7_Click()
{
    const auto* remote = m_ctx.optionControl<QAbstractButton>(Opt::Option1);
    const int type = remote && remote->isChecked() ? 1 : 2;
    const QString location = m_ctx.optionText(Opt::Text3);
    if (location.isEmpty()) {
        m_ctx.setBox(Opt::Check28, false);
        m_ctx.storeOn(Opt::Check28, false);
    } else if (!m_ctx.services().options.setTimeSync(type, location)) {
        m_ctx.reportInline(m_ctx.services().db.lastError());
    }
    Frame27->hide();
}

void OptionFrames::CommandPrint1_Click()
{
    const QString program = m_ctx.services().options.text(Opt::TextPrint);
    if (!QFileInfo(program).isFile()) {
        m_ctx.notifier().notifyUser(pluginMissing());
        return;
    }
    m_ctx.services().launcher.start(program, {QStringLiteral("Set"), QStringLiteral("Up"), QStringLiteral("User"),
                                              QStringLiteral("777")});
}

void OptionFrames::CommandPrintOK_Click()
{
    if (!QFileInfo(m_ctx.services().options.text(Opt::TextPrint)).isFile()) {
        m_ctx.notifier().notifyUser(pluginMissing() + QLatin1Char(',') + kCrLf
                                    + QStringLiteral("The Finger Print Verification will be disabled until the Plugin "
                                                     "software is installed."));
        // Off for this run, so the station stops asking for scans; nothing is stored.
        m_ctx.services().options.switchOffForRun(Opt::CheckPrint);
    }
    FramePrint->hide();
}
