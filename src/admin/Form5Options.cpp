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
#include "ui/TopMost.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

namespace {
// Line break placed between the paragraphs of this file's questions and notices.
const QString kCrLf = QStringLiteral("\r\n");

// Options that live in a frame of their own rather than in the menu frame.
constexpr Opt kFramed[] = {Opt::CheckHide, Opt::CHourMin, Opt::Text8, Opt::TextFontName, Opt::TextFontSize,
                           Opt::TextDisplayCount, Opt::TextWait, Opt::TextPrint, Opt::Text9, Opt::TextLocation,
                           Opt::Textq10, Opt::Textq14, Opt::Textq15, Opt::Option1, Opt::Option2, Opt::Text3,
                           Opt::OptMessages1, Opt::OptMessages2, Opt::OptMessages3, Opt::OptMessages4,
                           Opt::OptMessages5, Opt::OptMessages7, Opt::OptMessages8};
// Text boxes stored by their frame's "OK" rather than on every change.
constexpr Opt kStoredOnOk[] = {Opt::Text9, Opt::TextLocation, Opt::Textq10, Opt::Textq14, Opt::Textq15, Opt::Text3};

// Linear search of a fixed key array; the lists are short.
template <size_t N>
bool listed(const Opt (&keys)[N], Opt key)
{
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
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

// Text options become line edits, Choice options radio buttons, and all other options check boxes.
// Each is named after the table's control name and registered lower-cased for control() lookups.
QWidget* Form5::makeOptionControl(Opt key, QWidget* parent)
{
    const OptionDef& def = Options::def(key);
    QWidget* w = nullptr;
    if (def.kind == OptionKind::Text) {
        auto* edit = new QLineEdit(parent);
        // Boxes listed in kStoredOnOk are not connected here. Their frame's OK handler reads them
        // with optionText().
        if (!listed(kStoredOnOk, key))
            connect(edit, &QLineEdit::textChanged, this, [this, key](const QString& t) { optionTextEdited(key, t); });
        w = edit;
    } else {
        QAbstractButton* b = nullptr;
        if (def.kind == OptionKind::Choice)
            b = new QRadioButton(parent);
        else
            b = new QCheckBox(parent);
        b->setText(QLatin1String(def.caption));
        // clicked comes only from user clicks (or click()), not from setChecked(), so views
        // updated by setBox() never store anything.
        connect(b, &QAbstractButton::clicked, this, [this, key](bool checked) { optionClicked(key, checked); });
        w = b;
    }
    w->setObjectName(QLatin1String(def.control));
    m_controls.insert(w->objectName().toLower(), w);
    m_optionControls.insert(key, w);
    return w;
}

// Controls fill a two-column grid: item n goes to row n / 2 and column n % 2. For example, the
// fifth item (n = 4) lands in row 2, column 0.
void Form5::buildMenu()
{
    Frame777 = new QGroupBox(QStringLiteral("Frame1"), this);
    Frame777->setObjectName(QStringLiteral("Frame777"));
    auto* grid = new QGridLayout(Frame777);

    // Every switch of the options table that has no frame of its own, in the table's order.
    int n = 0;
    // Text options are skipped because menu text boxes are only placed explicitly, as Text8 is
    // below.
    for (const OptionDef& def : Options::table()) {
        if (listed(kFramed, def.key) || def.kind == OptionKind::Text)
            continue;
        grid->addWidget(makeOptionControl(def.key, Frame777), n / 2, n % 2);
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
    // Rounds n up to an even number so the next item starts a fresh row. After 7 items n becomes
    // 8, which is row 4, column 0.
    n += n % 2;
    auto* text8 = makeOptionControl(Opt::Text8, Frame777);
    // Text8 and Command35 share the same full-width row. refreshViews() shows exactly one of them,
    // depending on Check19.
    grid->addWidget(text8, n / 2, 0, 1, 2);
    Command35 = new QPushButton(QStringLiteral("Contact Support"), Frame777);
    Command35->setObjectName(QStringLiteral("Command35"));
    grid->addWidget(Command35, n / 2, 0, 1, 2);
    // Skips the whole shared row, so the buttons begin on the next row.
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
    // Only the buttons for the five AdminWindow entries are disabled. View Audit, Hide, Shut Down
    // and the switches stay usable.
    for (QPushButton* b : m_openerButtons)
        b->setEnabled(false);
    connect(CommandEdit, &QPushButton::clicked, this, [this] { openWindow(AdminWindow::EmployeeEditor, true); });
    connect(Command20, &QPushButton::clicked, this, [this] { openWindow(AdminWindow::TimeEntryEditor, true); });
    // The button is disabled while the clock is hidden and the window is opened, then enabled
    // again.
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
    // Hiding the menu frame also stops TimerHide, so its ticks do not act on a menu that is
    // already hidden.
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
    // The box only shows the advisory and unchecks itself. Nothing is stored.
    connect(Check32, &QCheckBox::clicked, this, [this] {
        m_notifier.notifyUser(autoLoginAdvisory());
        Check32->setChecked(false);
    });
    // Before the frame is shown, FrameData() runs, and the display sub-frame is made visible again
    // inside it.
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

void Form5::storeOn(Opt key, bool on)
{
    // Shared options are stored in the database, so their failures carry the database's error. All
    // others go to the settings store.
    checkStored(m_s.options.setOn(key, on), Options::def(key).kind == OptionKind::Shared);
}

void Form5::checkStored(bool stored, bool shared)
{
    if (stored) {
        // A successful write re-arms the notice, so a later run of failures is reported again.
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

void Form5::optionClicked(Opt key, bool checked)
{
    // Any click on an option resets the tick count that TimerHide keeps.
    m_ticks = 0;  // the menu is in use
    switch (key) {
    case Opt::Check127:
        // The barcode question is asked only for a user click outside a load. A declined question
        // stores the option off.
        if (checked && !m_loading && !m_s.prompter.yesNo(Product::title(), barcodeQuestion()))
            checked = false;
        storeOn(key, checked);
        return;
    case Opt::Check9727:
        if (checked && !m_loading) {
            if (m_s.prompter.yesNo(Product::title(), breakQuestion()))
                m_notifier.notifyUser(QStringLiteral(
                    "Note: To see the break times in the reports you need to select the break option records"));
            else
                checked = false;
        }
        storeOn(key, checked);  // the station lays its break buttons out on the change
        return;
    // Check2 stores the switch first. Turning it on applies the kiosk policies, and turning it off
    // releases the kiosk.
    case Opt::Check2:
        storeOn(key, checked);
        if (checked)
            m_policies.switchOn();
        else
            m_kiosk.release();
        return;
    case Opt::Check20:
    case Opt::Check21:
    case Opt::Check28:
    case Opt::CheckPrint: {
        storeOn(key, checked);
        // Each of these switches owns a settings frame. For example, checking Check21 stores it on
        // and opens the camera frame.
        QGroupBox* frame = key == Opt::Check20   ? Frame10
                           : key == Opt::Check21 ? FrameCamera
                           : key == Opt::Check28 ? Frame27
                                                 : FramePrint;
        checked ? showFrame(frame) : frame->hide();
        return;
    }
    case Opt::CheckOnTop:
        storeOn(key, checked);
        applyOnTop();
        return;
    case Opt::OptMessages8:
        m_notifier.notifyUser(messageModeHelp());
        storeOn(key, false);  // help, not a mode
        return;
    case Opt::Option1:
    case Opt::Option2:
        SetUpSetTime();  // kept by "OK" in "Set Remote Location"
        return;
    // For a Choice, only the button that became checked is stored, through select(). The buttons
    // it unchecked store nothing.
    default:
        if (Options::def(key).kind != OptionKind::Choice)
            storeOn(key, checked);
        else if (checked)
            checkStored(m_s.options.select(key), false);
    }
}

void Form5::optionTextEdited(Opt key, const QString& text)
{
    // Writing only on a real difference avoids extra writes, and so extra failure notices, when
    // the text already matches.
    if (m_s.options.text(key) != text)
        checkStored(m_s.options.setText(key, text), false);
}

void Form5::setBox(Opt key, bool on)
{
    if (auto* b = optionControl<QAbstractButton>(key)) {
        // Blocks the button's signals, so toggled handlers do not react to a view update.
        const QSignalBlocker quiet(b);
        b->setChecked(on);
    }
}

// Brings one control in line with the live Options and then refreshes the dependent views. Text is
// replaced only when it differs, so a box being typed in keeps its cursor.
void Form5::showOptionView(Opt key)
{
    if (auto* edit = optionControl<QLineEdit>(key)) {
        const QString text = m_s.options.text(key);
        if (edit->text() != text) {
            const QSignalBlocker quiet(edit);
            edit->setText(text);
        }
    } else {
        setBox(key, m_s.options.isOn(key));
    }
    if (key == Opt::Option1 || key == Opt::Option2)
        SetUpSetTime();
    refreshViews();
}

void Form5::refreshViews()
{
    const Options& o = m_s.options;
    // Check19 decides which of the two items sharing that row is visible.
    if (QWidget* text8 = optionControl<QWidget>(Opt::Text8))
        text8->setVisible(o.isOn(Opt::Check19));
    Command35->setVisible(!o.isOn(Opt::Check19));
    Command11->setVisible(!o.isOn(Opt::CheckHelp));
    // The on-screen line's settings mean something only in that message mode.
    for (Opt dependent : {Opt::OptMessages5, Opt::OptMessages7, Opt::CheckHide, Opt::TextDisplayCount})
        if (QWidget* w = optionControl<QWidget>(dependent))
            w->setEnabled(o.isOn(Opt::OptMessages4));
    Command34->setVisible(o.isOn(Opt::Check30));
    // Command14 is only ever shown here, never hidden.
    if (o.isOn(Opt::Check10))
        Command14->show();
}

void Form5::applyOnTop()
{
    // The menu and, once attached, the station window follow the same on-top setting.
    const bool on = m_s.options.isOn(Opt::CheckOnTop);
    SetTopMost(this, on);
    if (m_station)
        SetTopMost(m_station->stationWindow(), on);
}

void Form5::applyTimeSync()
{
    // Nothing happens without a time-sync row that is enabled in the database.
    const auto row = MainDataRows(m_s.db).timeSync();
    if (!row || !row->enabled)
        return;  // the options load left Check28 unchecked
    SetUpSetTime();
    // No launch command means nothing is started and there is no pause.
    const auto command = TimeSync::launchCommand(*row, AppPaths::programPath(QStringLiteral("zkrvdata")));
    if (!command)
        return;
    m_s.launcher.start(command->program, command->arguments);
    // Let the clock be set before the station reads the time.
    m_pause(2);
}

// Sets the time-sync label from the first choice: the remote label when Option1 is checked, the
// internet label otherwise, including when the control is missing.
void Form5::SetUpSetTime()
{
    const auto* remote = optionControl<QAbstractButton>(Opt::Option1);
    Label3->setText(remote && remote->isChecked() ? TimeSync::remoteLabel() : TimeSync::internetLabel());
}
