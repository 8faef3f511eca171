// The menu frame of the main menu and its option switches: views of the live Options.
#include "admin/Form5.h"

#include "admin/KioskPolicies.h"
#include "admin/TimeSync.h"
#include "core/AppPaths.h"
#include "core/Launcher.h"
#include "core/Options.h"
#include "core/Product.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "data/Database.h"
#include "data/FormCheckit.h"
#include "data/MainDataRows.h"
#include "station/TopMost.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Options that live in a frame of their own rather than in the menu frame.
const char* const kFramed[] = {"CheckHide", "CHourMin", "Text8", "TextFontName", "TextFontSize", "TextDisplayCount",
                               "TextWait", "TextPrint", "Text9", "TextLocation", "Textq10", "Textq14", "Textq15",
                               "Option1", "Option2", "Text3", "OptMessages1", "OptMessages2", "OptMessages3",
                               "OptMessages4", "OptMessages5", "OptMessages7", "OptMessages8"};
// Text boxes stored by their frame's "OK" rather than on every change.
const char* const kStoredOnOk[] = {"Text9", "TextLocation", "Textq10", "Textq14", "Textq15", "Text3"};

template <size_t N>
bool listed(const char* const (&names)[N], QStringView control)
{
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* n) { return control.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; });
}

QString barcodeQuestion()
{
    return QStringLiteral("This is an Optional Feature and does not need to be enabled to use the software") + kCrLf
           + kCrLf
           + QStringLiteral("The Barcode Option only works with a third party Barcode Scanner and the keyboard "
                            "discounted from the computer. A Barcode Scanner is NOT included with the purchase of "
                            "Chronivo")
           + kCrLf + kCrLf + QStringLiteral("Would you like to enable this feature now?");
}

QString breakQuestion()
{
    return QStringLiteral("Would you like to enable the break buttons?") + kCrLf + kCrLf
           + QStringLiteral("The Break Buttons should only be used to Track Paid Breaks and for unpaid Breack Users "
                            "should use the standard Clock In and Clock Out buttons.");
}

QString autoLoginAdvisory()
{
    return QStringLiteral("An automatic login can be set up with the login settings of your desktop (for example the "
                          "automatic login option of the display manager; see the documentation of your Linux "
                          "distribution).")
           + kCrLf + kCrLf
           + QStringLiteral("Note: Saving passwords can be a major security breach, it is not advised to save a "
                            "password or have an auto login on a machine that contains important, sensitive or "
                            "private data. Use an Auto Login at your own risk only. Take any tool for it only from "
                            "your distribution's own package archive, since other sites may carry different programs "
                            "of the same name.")
           + kCrLf + kCrLf
           + QStringLiteral("** You do not need an auto login to use Chronivo 2.1, an auto login is only to auto login "
                            "to your machine after the machine is restarted. **");
}

QString messageModeHelp()
{
    return QStringLiteral("* A Standard Message box will not let you use the program until you click OK to the "
                          "message box.  Standard Message Boxes may also cause a problem with Touch Screen Monitors")
           + kCrLf
           + QStringLiteral("* A Soft Message box will display another window in that lets you still use the program "
                            "without clicking ok")
           + kCrLf
           + QStringLiteral("* A Hard Message Box will display another winddow and block the user from using the clock "
                            "unitl OK is Clicked")
           + kCrLf
           + QStringLiteral("* Displaying the Message box on the screen will not display any message box, instead the "
                            "messages will be displayed at the top of the Chronivo");
}

}  // namespace

QWidget* Form5::makeOptionControl(const OptionDef& def, QWidget* parent)
{
    const QString name = QLatin1String(def.control);
    QWidget* w = nullptr;
    if (def.kind == OptionKind::Text) {
        auto* edit = new QLineEdit(parent);
        if (!listed(kStoredOnOk, name))
            connect(edit, &QLineEdit::textChanged, this, [this, name](const QString& t) { optionTextEdited(name, t); });
        w = edit;
    } else {
        QAbstractButton* b = def.kind == OptionKind::Choice ? static_cast<QAbstractButton*>(new QRadioButton(parent))
                                                              : new QCheckBox(parent);
        b->setText(QLatin1String(def.caption));
        connect(b, &QAbstractButton::clicked, this, [this, name](bool checked) { optionClicked(name, checked); });
        w = b;
    }
    w->setObjectName(name);
    m_controls.insert(name.toLower(), w);
    return w;
}

void Form5::buildMenu()
{
    Frame777 = new QGroupBox(QStringLiteral("Frame1"), this);
    Frame777->setObjectName(QStringLiteral("Frame777"));
    auto* grid = new QGridLayout(Frame777);

    // Every switch of the options table that has no frame of its own, in the table's order.
    int n = 0;
    for (const OptionDef& def : Options::table()) {
        if (listed(kFramed, QString::fromLatin1(def.control)) || def.kind == OptionKind::Text)
            continue;
        grid->addWidget(makeOptionControl(def, Frame777), n / 2, n % 2);
        ++n;
    }
    auto addCheck = [&](const char* name, const char* caption) {
        auto* box = new QCheckBox(QLatin1String(caption), Frame777);
        box->setObjectName(QLatin1String(name));
        grid->addWidget(box, n / 2, n % 2);
        ++n;
        return box;
    };
    Check5 = addCheck("Check5", "Specify Location of Network Database MDB File");
    Check15 = addCheck("Check15", "Run on Multiple Computers");
    Check12 = addCheck("Check12", "Font Settings");
    CheckMessage = addCheck("CheckMessage", "Notification Options");
    Check32 = addCheck("Check32", "Set Computer to Auto Login");
    n += n % 2;
    auto* text8 = makeOptionControl(*Options::find(u"Text8"), Frame777);
    grid->addWidget(text8, n / 2, 0, 1, 2);
    Command35 = new QPushButton(QStringLiteral("Contact Support"), Frame777);
    Command35->setObjectName(QStringLiteral("Command35"));
    grid->addWidget(Command35, n / 2, 0, 1, 2);
    n += 2;

    auto addButton = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QLatin1String(caption), Frame777);
        b->setObjectName(QLatin1String(name));
        grid->addWidget(b, n / 2, n % 2);
        ++n;
        return b;
    };
    CommandEdit = addButton("CommandEdit", "Add / Edit Users");
    Command20 = addButton("Command20", "Edit Clocked In / Out / Vaction / Days off");
    Command2 = addButton("Command2", "Run Reports");
    Command15 = addButton("Command15", "Show Clocked in Employees");
    Command3 = addButton("Command3", "Employee Status");
    Command34 = addButton("Command34", "View Audit");
    Command21 = addButton("Command21", "Hide Menu");
    Command39 = addButton("Command39", "Hide Clock");
    Command4 = addButton("Command4", "Shut Down");

    // A window that does not exist yet leaves its button disabled.
    m_openerButtons = {{AdminWindow::EmployeeEditor, CommandEdit}, {AdminWindow::TimeEntryEditor, Command20},
                       {AdminWindow::Reports, Command2},          {AdminWindow::ClockedIn, Command15},
                       {AdminWindow::EmployeeStatus, Command3}};
    for (QPushButton* b : m_openerButtons)
        b->setEnabled(false);
    connect(CommandEdit, &QPushButton::clicked, this, [this] { openWindow(AdminWindow::EmployeeEditor, true); });
    connect(Command20, &QPushButton::clicked, this, [this] { openWindow(AdminWindow::TimeEntryEditor, true); });
    connect(Command2, &QPushButton::clicked, this, [this] {
        Command2->setEnabled(false);
        if (m_station)
            m_station->hideClock();
        openWindow(AdminWindow::Reports, true);
        Command2->setEnabled(true);
    });
    connect(Command15, &QPushButton::clicked, this, [this] { openWindow(AdminWindow::ClockedIn, true); });
    connect(Command3, &QPushButton::clicked, this, [this] { openWindow(AdminWindow::EmployeeStatus, false); });
    connect(Command34, &QPushButton::clicked, this, [this] { m_audit->open(); });
    connect(Command21, &QPushButton::clicked, this, [this] {
        Frame777->hide();
        TimerHide->stop();
        FrameData();
    });
    connect(Command39, &QPushButton::clicked, this, [this] {
        if (m_station)
            m_station->hideClock();
    });
    connect(Command4, &QPushButton::clicked, this, &Form5::shutDown);
    connect(Command35, &QPushButton::clicked, this, [this] { m_s.launcher.openUrl(QUrl(Product::contactPage())); });

    connect(Check12, &QCheckBox::clicked, this, [this](bool on) { on ? showFrame(Frame8) : Frame8->hide(); });
    connect(Check32, &QCheckBox::clicked, this, [this] {
        m_notifier.notifyUser(autoLoginAdvisory());
        Check32->setChecked(false);
    });
    connect(CheckMessage, &QCheckBox::clicked, this, [this](bool on) {
        if (!on) {
            FrameNotification->hide();
            return;
        }
        FrameData();
        showFrame(FrameNotification);
        FrameDisplayOptions->show();
    });
}

void Form5::showFrame(QGroupBox* frame)
{
    frame->adjustSize();
    frame->move(0, 0);
    frame->show();
    frame->raise();
}

void Form5::storeOn(const QString& control, bool on)
{
    const OptionDef* def = Options::find(control);
    checkStored(m_s.options.setOn(control, on), def && def->kind == OptionKind::Shared);
}

void Form5::checkStored(bool stored, bool shared)
{
    if (stored) {
        m_unsavedReported = false;
        return;
    }
    if (shared)
        reportInline(m_s.db.lastError());
    else
        reportUnsaved();
}

void Form5::reportUnsaved()
{
    // Once for a run of failing writes (typing into a box fails at every key).
    if (m_unsavedReported)
        return;
    m_unsavedReported = true;
    m_notifier.notifyUser(QStringLiteral("The setting could not be saved and will be lost when Chronivo restarts.")
                          + kCrLf + kCrLf + m_s.settings.lastError());
}

void Form5::optionClicked(const QString& control, bool checked)
{
    m_ticks = 0;  // the menu is in use
    const auto is = [&](const char* name) { return control.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("Check127")) {
        if (checked && !m_loading && !m_s.prompter.yesNo(Product::title(), barcodeQuestion()))
            checked = false;
        storeOn(control, checked);
    } else if (is("Check9727")) {
        if (checked && !m_loading) {
            if (m_s.prompter.yesNo(Product::title(), breakQuestion()))
                m_notifier.notifyUser(QStringLiteral(
                    "Note: To see the break times in the reports you need to select the break option records"));
            else
                checked = false;
        }
        storeOn(control, checked);  // the station lays its break buttons out on the change
    } else if (is("Check2")) {
        storeOn(control, checked);
        if (checked)
            m_policies.switchOn();
        else
            m_kiosk.release();
    } else if (is("Check20") || is("Check21") || is("Check28") || is("CheckPrint")) {
        storeOn(control, checked);
        QGroupBox* frame = is("Check20") ? Frame10 : is("Check21") ? FrameCamera : is("Check28") ? Frame27 : FramePrint;
        checked ? showFrame(frame) : frame->hide();
    } else if (is("CheckOnTop")) {
        storeOn(control, checked);
        applyOnTop();
    } else if (is("OptMessages8")) {
        m_notifier.notifyUser(messageModeHelp());
        storeOn(control, false);  // help, not a mode
    } else if (is("Option1") || is("Option2")) {
        SetUpSetTime();  // kept by "OK" in "Set Remote Location"
    } else if (Options::find(control)->kind == OptionKind::Choice) {
        if (checked)
            checkStored(m_s.options.select(control), false);
    } else {
        storeOn(control, checked);
    }
}

void Form5::optionTextEdited(const QString& control, const QString& text)
{
    if (m_s.options.text(control) != text)
        checkStored(m_s.options.setText(control, text), false);
}

void Form5::setBox(const QString& control, bool on)
{
    if (auto* b = qobject_cast<QAbstractButton*>(control.isEmpty() ? nullptr : m_controls.value(control.toLower()))) {
        const QSignalBlocker quiet(b);
        b->setChecked(on);
    }
}

void Form5::showOptionView(const QString& control)
{
    QWidget* w = m_controls.value(control.toLower());
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        const QString text = m_s.options.text(control);
        if (edit->text() != text) {
            const QSignalBlocker quiet(edit);
            edit->setText(text);
        }
    } else if (w) {
        setBox(control, m_s.options.isOn(control));
    }
    if (control.compare(QLatin1String("Option1"), Qt::CaseInsensitive) == 0
        || control.compare(QLatin1String("Option2"), Qt::CaseInsensitive) == 0)
        SetUpSetTime();
    refreshViews();
}

void Form5::refreshViews()
{
    const Options& o = m_s.options;
    if (QWidget* text8 = control(QStringLiteral("Text8")))
        text8->setVisible(o.isOn(u"Check19"));
    Command35->setVisible(!o.isOn(u"Check19"));
    Command11->setVisible(!o.isOn(u"CheckHelp"));
    // The on-screen line's settings mean something only in that message mode.
    for (const char* name : {"OptMessages5", "OptMessages7", "CheckHide", "TextDisplayCount"})
        if (QWidget* w = control(QLatin1String(name)))
            w->setEnabled(o.isOn(u"OptMessages4"));
    Command34->setVisible(o.isOn(u"Check30"));
    if (o.isOn(u"Check10"))
        Command14->show();
}

void Form5::applyOnTop()
{
    const bool on = m_s.options.isOn(u"CheckOnTop");
    SetTopMost(this, on);
    if (m_station)
        SetTopMost(m_station->stationWindow(), on);
}

void Form5::applyTimeSync()
{
    const auto row = MainDataRows(m_s.db).timeSync();
    if (!row || !row->enabled)
        return;  // the options load left Check28 unchecked
    SetUpSetTime();
    const auto command = TimeSync::launchCommand(*row, AppPaths::programPath(QStringLiteral("zkrvdata")));
    if (!command)
        return;
    m_s.launcher.start(command->program, command->arguments);
    // Let the clock be set before the station reads the time.
    m_pause(2);
}

void Form5::SetUpSetTime()
{
    const auto* remote = qobject_cast<QAbstractButton*>(control(QStringLiteral("Option1")));
    Label3->setText(remote && remote->isChecked() ? TimeSync::remoteLabel() : TimeSync::internetLabel());
}
