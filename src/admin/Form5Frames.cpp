// The option frames of the main menu: database location, server settings, notification, fingerprint
// scanner, web camera, time synchronisation and font.
#include "admin/Form5.h"

#include "admin/DatabaseFolder.h"
#include "admin/TimeSync.h"
#include "core/Launcher.h"
#include "core/Options.h"
#include "core/Prompter.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "data/Database.h"
#include "data/DatabaseLocation.h"
#include "data/PasswordScrambler.h"
#include "data/Schema.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Line break placed between the paragraphs of the notices shown by this file's handlers.
const QString kCrLf = QStringLiteral("\r\n");

// Creates a named group box with a grid layout that the box owns. grid() depends on every frame
// being made here.
QGroupBox* frame(QWidget* parent, const char* name, const char* caption)
{
    auto* f = new QGroupBox(QLatin1String(caption), parent);
    f->setObjectName(QLatin1String(name));
    new QGridLayout(f);
    return f;
}

// The static_cast is valid only for boxes made by frame(), whose layout is always a QGridLayout.
QGridLayout* grid(QGroupBox* f)
{
    return static_cast<QGridLayout*>(f->layout());
}

QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLabel* label(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

QString pluginMissing()
{
    return QStringLiteral("The Software Plug In was not found in the specified location. You can download the "
                          "software by clicking the link Plug In Link on the current frame");
}
}  // namespace

// The frames are built hidden inside the menu widget. showFrame() later sizes each one, moves it
// to the top-left corner and raises it over the menu frame. Option controls come from
// makeOptionControl(), so each one is also registered for control() and optionControl().
void Form5::buildOptionFrames()
{
    auto option = [this](Opt key, QWidget* parent) { return makeOptionControl(key, parent); };

    FrameNotification = frame(this, "FrameNotification", "Notification Options");
    auto* n = grid(FrameNotification);
    int row = 0;
    // Four message-mode choices, each taking one full-width row (rows 0 to 3) above the display
    // sub-frame.
    for (Opt mode : {Opt::OptMessages1, Opt::OptMessages2, Opt::OptMessages3, Opt::OptMessages4})
        n->addWidget(option(mode, FrameNotification), row++, 0, 1, 2);
    FrameDisplayOptions = frame(FrameNotification, "FrameDisplayOptions", "");
    for (Opt mode : {Opt::OptMessages5, Opt::OptMessages7, Opt::CheckHide})
        grid(FrameDisplayOptions)->addWidget(option(mode, FrameDisplayOptions));
    n->addWidget(FrameDisplayOptions, row++, 0, 1, 2);
    // The control is made first and then fetched back as a radio button, because its
    // auto-exclusivity has to be switched off before it is placed.
    option(Opt::OptMessages8, FrameNotification);
    auto* help = optionControl<QRadioButton>(Opt::OptMessages8);
    // Without this, clicking the help entry would uncheck whichever message mode is chosen among
    // the radio buttons in the same frame. optionClicked() only shows help for it and stores it
    // off.
    help->setAutoExclusive(false);
    n->addWidget(help, row++, 0, 1, 2);
    n->addWidget(label(FrameNotification, QLatin1String(Options::def(Opt::TextDisplayCount).caption)), row, 0);
    n->addWidget(option(Opt::TextDisplayCount, FrameNotification), row++, 1);
    n->addWidget(label(FrameNotification, QStringLiteral("Note: Notification Option is only for the Punch Clock")), row++,
                 0, 1, 2);
    CommandQ7 = button(FrameNotification, "CommandQ7", "OK");
    n->addWidget(CommandQ7, row, 1);
    // setChecked() does not emit clicked, so unchecking CheckMessage here does not run its click
    // handler a second time.
    connect(CommandQ7, &QPushButton::clicked, this, [this] {
        CheckMessage->setChecked(false);
        FrameNotification->hide();
    });

    FramePrint = frame(this, "FramePrint", "Finger Print Scanner Options");
    auto* p = grid(FramePrint);
    p->addWidget(label(FramePrint, QStringLiteral("Location of Finger Print Scanner Plug install location:")), 0, 0);
    p->addWidget(option(Opt::TextPrint, FramePrint), 0, 1);
    p->addWidget(label(FramePrint, QStringLiteral("Number of seconds to display scanner:")), 1, 0);
    p->addWidget(option(Opt::TextWait, FramePrint), 1, 1);
    // The button's object name is "Command1", while the member is CommandPrint1.
    CommandPrint1 = button(FramePrint, "Command1", "Add User Finger Prints to DB");
    CommandPrintOK = button(FramePrint, "CommandPrintOK", "Close");
    p->addWidget(CommandPrint1, 2, 0);
    p->addWidget(CommandPrintOK, 2, 1);
    connect(CommandPrint1, &QPushButton::clicked, this, &Form5::CommandPrint1_Click);
    connect(CommandPrintOK, &QPushButton::clicked, this, &Form5::CommandPrintOK_Click);

    FrameCamera = frame(this, "FrameCamera", "Web Camera IP Address");
    auto* c = grid(FrameCamera);
    c->addWidget(label(FrameCamera, QStringLiteral("Ip Address:")), 0, 0);
    c->addWidget(option(Opt::Text9, FrameCamera), 0, 1);
    c->addWidget(label(FrameCamera, QStringLiteral("ZKRV Plug in Software Location")), 1, 0);
    c->addWidget(option(Opt::TextLocation, FrameCamera), 1, 1);
    Command22 = button(FrameCamera, "Command22", "OK");
    Command25 = button(FrameCamera, "Command25", "Cancel It");
    c->addWidget(Command22, 2, 0);
    c->addWidget(Command25, 2, 1);
    // Both camera boxes are in kStoredOnOk, so nothing is written while typing. Their text is
    // stored only here, and each failed write goes through the once-per-run notice of
    // checkStored().
    connect(Command22, &QPushButton::clicked, this, [this] {
        for (Opt key : {Opt::Text9, Opt::TextLocation})
            checkStored(m_s.options.setText(key, optionText(key)), false);
        FrameCamera->hide();
    });
    // Cancel hides the frame without storing anything. The boxes keep whatever was typed until the
    // next view refresh.
    connect(Command25, &QPushButton::clicked, FrameCamera, &QWidget::hide);

    Frame27 = frame(this, "Frame27", "Set Remote Location");
    auto* t = grid(Frame27);
    t->addWidget(option(Opt::Option1, Frame27), 0, 0);
    t->addWidget(option(Opt::Option2, Frame27), 0, 1);
    Label3 = label(Frame27, TimeSync::internetLabel());
    Label3->setObjectName(QStringLiteral("Label3"));
    t->addWidget(Label3, 1, 0, 1, 2);
    // Text3 is stored by Command7_Click() through setTimeSync(), not while typing.
    t->addWidget(option(Opt::Text3, Frame27), 2, 0);
    Command7 = button(Frame27, "Command7", "OK");
    t->addWidget(Command7, 2, 1);
    auto* note = label(Frame27, QStringLiteral("* When Chronivo is launched, it will set the time on the computer"));
    note->setObjectName(QStringLiteral("Label17"));
    t->addWidget(note, 3, 0, 1, 2);
    connect(Command7, &QPushButton::clicked, this, &Form5::Command7_Click);

    Frame8 = frame(this, "Frame8", "Font Settings");
    auto* f = grid(Frame8);
    f->addWidget(label(Frame8, QStringLiteral("Font Name")), 0, 0);
    f->addWidget(option(Opt::TextFontName, Frame8), 0, 1);
    f->addWidget(label(Frame8, QStringLiteral("Font Size")), 1, 0);
    f->addWidget(option(Opt::TextFontSize, Frame8), 1, 1);
    Command28 = button(Frame8, "Command28", "OK");
    Command29 = button(Frame8, "Command29", "Defaults");
    f->addWidget(Command28, 2, 0);
    f->addWidget(Command29, 2, 1);
    connect(Command28, &QPushButton::clicked, Frame8, &QWidget::hide);
    // The font boxes are not in kStoredOnOk. These setText calls fire textChanged, so "12" and
    // "Verdana" are stored at once, before Command28 hides the frame.
    connect(Command29, &QPushButton::clicked, this, [this] {
        optionControl<QLineEdit>(Opt::TextFontSize)->setText(QStringLiteral("12"));
        optionControl<QLineEdit>(Opt::TextFontName)->setText(QStringLiteral("Verdana"));
    });
}

// Check5 and Check15 must already exist, because buildMenu() creates them. These connections would
// fail on null pointers if this ran first.
void Form5::buildDatabaseFrames()
{
    Frame3 = frame(this, "Frame3", "DB Location");
    auto* d = grid(Frame3);
    Label5 = label(Frame3, QStringLiteral("( Enter the Loction of Punch Clock Database File KronvaleZKRV.qzd                    "
                                          "For Example C:\\Program Files\\Kronvale or \\\\SomeNetwork\\ShareName\\ )  The "
                                          "KronvaleZKRV.qzd file is located in the c:\\program files\\Chronivo\\ "
                                          "Directory  by default."));
    Label5->setObjectName(QStringLiteral("Label5"));
    TextDBLocation = new QLineEdit(Frame3);
    TextDBLocation->setObjectName(QStringLiteral("TextDBLocation"));
    Command12 = button(Frame3, "Command12", "Reset Path");
    Command17 = button(Frame3, "Command17", "OK");
    Command27 = button(Frame3, "Command27", "Cancel");
    d->addWidget(Label5, 0, 0, 1, 3);
    d->addWidget(TextDBLocation, 1, 0, 1, 3);
    d->addWidget(Command12, 2, 0);
    d->addWidget(Command17, 2, 1);
    d->addWidget(Command27, 2, 2);
    // "Reset Path" only fills the box. Nothing is stored until Command17_Click() accepts it.
    connect(Command12, &QPushButton::clicked, this, [this] { TextDBLocation->setText(m_s.applicationDirectory); });
    connect(Command17, &QPushButton::clicked, this, &Form5::Command17_Click);
    connect(Command27, &QPushButton::clicked, this, [this] {
        Frame3->hide();
        Check5->setChecked(false);
    });
    // toggled fires for programmatic changes too. That includes the setChecked(false) after OK or
    // Cancel, which clears and hides the frame here.
    connect(Check5, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            Frame3->hide();
            TextDBLocation->clear();
            return;
        }
        // The box shows the stored "Main/db" value, falling back to the directory the current
        // connection uses.
        TextDBLocation->setText(
            m_s.settings.read(QStringLiteral("Main"), QStringLiteral("db"), m_s.connection.databaseDirectory));
        showFrame(Frame3);
    });
    connect(Check15, &QCheckBox::clicked, this, [this](bool on) {
        FrameData();
        if (on && Check5->isChecked())
            showFrame(Frame3);  // already checked: the tidy-up just hid its frame
        else if (on)
            Check5->setChecked(true);
        m_notifier.notifyUser(QStringLiteral("If you want to run the software on Multiple computers, then a new "
                                             "location for the Database should be specified"));
    });

    Frame10 = frame(this, "Frame10", "SQL DB Settings");
    auto* s = grid(Frame10);
    auto* heading = new QLabel(
        QStringLiteral("User Name            Password              DB Name              IP Address"), Frame10);
    heading->setObjectName(QStringLiteral("Label15"));
    s->addWidget(heading, 0, 0, 1, 4);
    Textq11 = new QLineEdit(Frame10);
    Textq11->setObjectName(QStringLiteral("Textq11"));
    // Password echo hides what is in the box. The real password is kept separately in
    // m_sqlPassword.
    Textq11->setEchoMode(QLineEdit::Password);
    auto option = [this](Opt key) { return makeOptionControl(key, Frame10); };
    s->addWidget(option(Opt::Textq10), 1, 0);
    s->addWidget(Textq11, 1, 1);
    s->addWidget(option(Opt::Textq14), 1, 2);
    s->addWidget(option(Opt::Textq15), 1, 3);
    Check25 = new QCheckBox(QStringLiteral("Save SQL Password"), Frame10);
    Check25->setObjectName(QStringLiteral("Check25"));
    Command31 = button(Frame10, "Command31", "OK");
    Command32 = button(Frame10, "Command32", "Clear");
    s->addWidget(Check25, 2, 0, 1, 2);
    s->addWidget(Command31, 2, 2);
    s->addWidget(Command32, 2, 3);
    // textEdited fires only for user typing. The placeholder text that loadServerBoxes() writes
    // with setText() therefore never replaces the remembered password.
    connect(Textq11, &QLineEdit::textEdited, this, [this](const QString& t) { m_sqlPassword = t; });
    connect(Check25, &QCheckBox::clicked, this, &Form5::Check25_Click);
    connect(Command31, &QPushButton::clicked, this, &Form5::Command31_Click);
    connect(Command32, &QPushButton::clicked, this, &Form5::Command32_Click);
}

void Form5::Command17_Click()
{
    const QString text = TextDBLocation->text();
    // The check is case-insensitive, so a path ending in the database file name in any letter case
    // is refused before anything is written.
    if (text.contains(DatabaseLocation::databaseFileName(), Qt::CaseInsensitive)) {
        m_notifier.notifyUser(QStringLiteral("You should not enter the KronvaleZKRV.qzd into the text box, only enter "
                                             "the path where Kronvale.MDB is located"));
        return;
    }
    // An empty location means the application directory.
    const QString directory = text.isEmpty() ? m_s.applicationDirectory : text;
    // An empty refusal text means the folder is accepted. Anything else is shown to the user and
    // stops the change.
    if (const QString refusal = DatabaseFolder::refusal(directory); !refusal.isEmpty()) {
        m_notifier.notifyUser(refusal);
        return;
    }
    m_notifier.notifyUser(QStringLiteral("You May have to restart chronivo for the settings to take effect."));
    // Connections opened from now on use the new directory, also when the location file named another.
    if (!m_s.settings.write(QStringLiteral("Main"), QStringLiteral("db"), text))
        reportUnsaved();
    if (!DatabaseLocation::replaceLocationLine(m_s.applicationDirectory, text))
        m_notifier.notifyUser(QStringLiteral("The location file %1 could not be changed.")
                                  .arg(DatabaseLocation::locationFileName()));
    m_s.connection.databaseDirectory = directory;
    Frame3->hide();
    // This setChecked(false) also runs Check5's toggled handler, which clears the box.
    Check5->setChecked(false);
}

void Form5::loadServerBoxes()
{
    // The saved password is kept scrambled under "Sys/WMemory". When unscrambling yields nothing,
    // the password is empty and the save box ends up unchecked.
    const auto password =
        PasswordScrambler::unscramble(m_s.settings.read(QStringLiteral("Sys"), QStringLiteral("WMemory")));
    m_sqlPassword = password.value_or(QString());
    // One star per character, without the password itself in the box.
    Textq11->setText(QString(m_sqlPassword.trimmed().size(), QLatin1Char(' ')));
    Check25->setChecked(!m_sqlPassword.isEmpty());
}

void Form5::Check25_Click(bool checked)
{
    // Checking the box keeps the state only when the warning is accepted. Declining, or
    // unchecking, removes the saved password and forgets the typed one.
    if (checked
        && m_s.prompter.yesNo(QStringLiteral("Security Warning"),
                              QStringLiteral("Security Warning: Saving password can be a dangerous because a saved "
                                             "password can be stolen, Do you want to save the SQL Password?")))
        return;
    Check25->setChecked(false);
    m_s.settings.write(QStringLiteral("Sys"), QStringLiteral("WMemory"), QString());
    Textq11->clear();
    m_sqlPassword.clear();
}

void Form5::Command31_Click()
{
    // The button stays disabled through the pause and the server setup, so it cannot be clicked
    // again while events run.
    Command31->setEnabled(false);
    m_pause(1);
    // The password comes from m_sqlPassword, which is either the one loaded from settings or the
    // last one typed, never from the masked box.
    ServerSettings server{optionText(Opt::Textq10), m_sqlPassword, optionText(Opt::Textq14), optionText(Opt::Textq15)};
    m_s.options.setText(Opt::Textq10, server.user);
    // The scrambled password is written only while "Save SQL Password" is checked. Otherwise the
    // server settings are stored without it.
    if (Check25->isChecked())
        m_s.settings.write(QStringLiteral("Sys"), QStringLiteral("WMemory"), PasswordScrambler::scramble(server.password));
    m_s.options.setText(Opt::Textq14, server.database);
    m_s.options.setText(Opt::Textq15, server.address);

    // The creation script, on a connection of its own to the server just entered.
    {
        // The named connection exists only inside this block. It is kept apart from the program's
        // own database connection in m_s.db.
        Database setup(QStringLiteral("chronivo-server-setup"));
        ConnectionConfig config;
        config.engine = Engine::Postgres;
        config.server = server;
        // Schema::create() runs only when the connection opened. Either failure shows the setup
        // connection's last error in the menu.
        if (setup.open(config) != OpenStatus::Ok || !Schema::create(setup))
            reportInline(setup.lastError());
    }
    Frame10->hide();
    Command31->setEnabled(true);
    m_notifier.notifyUser(QStringLiteral(
        "The Chronivo will not Exit, Could you please restart the Chronivo for the Settings to take effect"));
}

void Form5::Command32_Click()
{
    // The stored server values and the saved password are emptied. The boxes in the frame keep
    // their text.
    m_s.options.setText(Opt::Textq10, QString());
    m_s.settings.write(QStringLiteral("Sys"), QStringLiteral("WMemory"), QString());
    m_s.options.setText(Opt::Textq14, QString());
    m_s.options.setText(Opt::Textq15, QString());
    Frame10->hide();
}

void Form5::Command7_Click()
{
    const auto* remote = optionControl<QAbstractButton>(Opt::Option1);
    // Type 1 when the first choice ("Option1") is checked, 2 otherwise, including when that
    // control is missing.
    const int type = remote && remote->isChecked() ? 1 : 2;
    const QString location = optionText(Opt::Text3);
    // An empty location switches time sync off, both the box and the stored Check28, instead of
    // storing an empty target.
    if (location.isEmpty()) {
        setBox(Opt::Check28, false);
        storeOn(Opt::Check28, false);
    } else if (!m_s.options.setTimeSync(type, location)) {
        // setTimeSync() writes to the database, so its failure is reported with the database's
        // error.
        reportInline(m_s.db.lastError());
    }
    Frame27->hide();
}

void Form5::CommandPrint1_Click()
{
    // The stored path is used, not the box's current text. Because TextPrint is stored on every
    // change, the two normally match.
    const QString program = m_s.options.text(Opt::TextPrint);
    if (!QFileInfo(program).isFile()) {
        m_notifier.notifyUser(pluginMissing());
        return;
    }
    // The plug-in is started with a fixed argument list of four words.
    m_s.launcher.start(program, {QStringLiteral("Set"), QStringLiteral("Up"), QStringLiteral("User"),
                                 QStringLiteral("777")});
}

void Form5::CommandPrintOK_Click()
{
    // Closing the frame is allowed even without the plug-in, but fingerprint checks are then
    // turned off.
    if (!QFileInfo(m_s.options.text(Opt::TextPrint)).isFile()) {
        m_notifier.notifyUser(pluginMissing() + QLatin1Char(',') + kCrLf
                              + QStringLiteral("The Finger Print Verification will be disabled until the Plugin software "
                                               "is installed."));
        // Off for this run, so the station stops asking for scans; nothing is stored.
        m_s.options.switchOffForRun(Opt::CheckPrint);
    }
    FramePrint->hide();
}
