// The station window: its controls and start-up.
#include "station/Form1.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Options.h"
#include "core/ProgramEnd.h"
#include "core/Services.h"
#include "data/Database.h"
#include "station/Form8.h"
#include "core/Product.h"
#include "core/SettingsStore.h"
#include "data/Schema.h"
#include "ui/FitButton.h"
#include "ui/Named.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Clock buttons ask for this much height (touch screens); they give it up on a small screen.
constexpr int kTallButton = 176;
// The two break buttons ask for this shorter height.
constexpr int kShortButton = 81;

QLineEdit* holder(QWidget* parent, const char* name)
{
    // Holder boxes are created hidden and are placed in no layout.
    auto* box = named(new QLineEdit(parent), name);
    box->hide();
    return box;
}

FitButton* clockButton(QWidget* parent, const char* name, const QString& caption = QString())
{
    auto* b = named(new FitButton(caption, parent), name);
    // A Preferred policy in both directions lets the layouts stretch or shrink the button.
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    b->setPreferredHeight(kTallButton);
    return b;
}

// A row of buttons that share its width equally.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets)
{
    auto* r = new QHBoxLayout;
    for (QWidget* w : widgets)
        r->addWidget(w, 1);
    return r;
}
}  // namespace

Form1::Form1(Services& services, Notifier& notifier, MainMenuLink& mainMenu, KioskLink* kiosk, QWidget* parent)
    : QWidget(parent),
      m_s(services),
      m_notifier(notifier),
      m_mainMenu(mainMenu),
      m_kiosk(kiosk),
      m_waiting(services.clock),
      m_punch(services.db, services.clock),
      m_scan(services.settings, services.launcher, m_waiting),
      m_restorer(services.settings, services.applicationDirectory, &services.db),
      m_errors(services.prompter, services.launcher, m_restorer),
      m_audit(services.db, services.options, services.clock),
      m_watch(services.clock)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Product::windowTitle(QStringLiteral("Time Clock")));
    // The controls must exist before the options connection and Form_Load(), since both touch
    // them.
    buildControls();
    // A changed option shows at once; a burst of changes lays the window out once.
    connect(&m_s.options, &Options::settled, this, [this] {
        // While m_savingOwnOption is set, settled option changes do not reload the window.
        if (!m_savingOwnOption)
            LoadData();
    });
    Form_Load();
}

Form1::~Form1() = default;

bool Form1::on(Opt key) const
{
    return m_s.options.isOn(key);
}

void Form1::notify(const QString& text)
{
    m_notifier.notifyUser(text);
}

void Form1::buildControls()
{
    // Verdana 10 is the window's default font; SetUpTheKeys later gives the letter keys the font
    // from the options.
    const QFont verdana(QStringLiteral("Verdana"), 10);
    setFont(verdana);
    // buildKeyboard must follow buildMainFrame because it adds FrameKeyboard to FrameMain's
    // layout; buildWindowLayout comes after the other builders because it places the frames they
    // create.
    buildMainFrame();
    buildKeyboard();
    buildFrames();
    buildSelfService();
    buildHoldersAndTimers();
    buildWindowLayout();
    // Handlers are connected last, once every control they refer to exists.
    connectHandlers();
}

void Form1::buildMainFrame()
{
    FrameMain = named(new QFrame(this), "FrameMain");
    LabelWhen = named(new QLabel(FrameMain), "LabelWhen");
    LabelWhen->setAlignment(Qt::AlignCenter);
    LabelEnterUser = named(new QLabel(QStringLiteral("User ID:"), FrameMain), "LabelEnterUser");
    LabelPassword = named(new QLabel(QStringLiteral("Password:"), FrameMain), "LabelPassword");
    Text1 = named(new QLineEdit(FrameMain), "Text1");
    // The ID box takes no more characters than the UserIDLogin column holds.
    Text1->setMaxLength(Schema::columnLength("usertable", "UserIDLogin"));
    TextPassword = named(new QLineEdit(FrameMain), "TextPassword");
    // Removing the context menu takes away its paste entry; other pastes are handled in
    // TextPassword_Change.
    TextPassword->setContextMenuPolicy(Qt::NoContextMenu);
    LabelEnterUser->setBuddy(Text1);
    LabelPassword->setBuddy(TextPassword);
    OptUser = named(new QRadioButton(QStringLiteral("User ID"), FrameMain), "OptUser");
    OptPassword = named(new QRadioButton(QStringLiteral("Password"), FrameMain), "OptPassword");
    // The ID box is the keyboard's target at start.
    OptUser->setChecked(true);
    Command1 = clockButton(FrameMain, "Command1");
    Command2 = clockButton(FrameMain, "Command2");
    Command10 = clockButton(FrameMain, "Command10");
    Command11 = clockButton(FrameMain, "Command11", QStringLiteral("Clock Out For a Break"));
    Command7 = clockButton(FrameMain, "Command7", QStringLiteral("Clock In From a Break"));
    // The break buttons share a row and take the shorter height.
    static_cast<FitButton*>(Command11)->setPreferredHeight(kShortButton);
    static_cast<FitButton*>(Command7)->setPreferredHeight(kShortButton);
    Command17 = named(new FitButton(QStringLiteral("Notes"), FrameMain), "Command17");
    Command8 = named(new FitButton(QStringLiteral("Show Keyboard"), FrameMain), "Command8");
    Command5 = named(new FitButton(QStringLiteral("Main Menu"), FrameMain), "Command5");
    Command14 = named(new FitButton(QStringLiteral("Close"), FrameMain), "Command14");
    CommandCheckTotal = named(new FitButton(QStringLiteral("Check Hours Worked"), FrameMain), "CommandCheckTotal");
    CommandCheckPrint =
        named(new FitButton(QStringLiteral("Print Weekly Time Sheet"), FrameMain), "CommandCheckPrint");

    // The ID box has its label in every layout; the password row and the keyboard's target buttons show
    // only when a password is asked for.
    auto* entry = new QGridLayout;
    entry->addWidget(OptUser, 0, 0);
    entry->addWidget(LabelEnterUser, 0, 1);
    entry->addWidget(Text1, 0, 2);
    entry->addWidget(OptPassword, 1, 0);
    entry->addWidget(LabelPassword, 1, 1);
    entry->addWidget(TextPassword, 1, 2);
    // Only the box column stretches; the radio buttons and labels keep their size.
    entry->setColumnStretch(2, 1);

    auto* main = new QVBoxLayout(FrameMain);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(LabelWhen);
    main->addLayout(entry);
    // Rows from the top: the three clock buttons, the two break buttons, the tool buttons, then
    // the hours and time sheet buttons.
    main->addLayout(row({Command1, Command2, Command10}));
    main->addLayout(row({Command11, Command7}));
    main->addLayout(row({Command17, Command8, Command5, Command14}));
    main->addLayout(row({CommandCheckTotal, CommandCheckPrint}));
}

void Form1::buildFrames()
{
    LabelCompany = named(new QLabel(this), "LabelCompany");
    LabelCompany->setAlignment(Qt::AlignCenter);
    // Plain text: the company text shows as given and is never read as rich text.
    LabelCompany->setTextFormat(Qt::PlainText);
    LabelCompany->setWordWrap(true);
    // Wrapped texts take the column's width, whatever their length.
    LabelCompany->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    FrameMessage = named(new QGroupBox(QStringLiteral("Chronivo Messages"), this), "FrameMessage");
    LabelMessage = named(new QLabel(FrameMessage), "LabelMessage");
    LabelMessage->setWordWrap(true);
    LabelMessage->setTextFormat(Qt::PlainText);
    LabelMessage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LabelMessage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    CommandMessage = named(new FitButton(QStringLiteral("Clear"), FrameMessage), "CommandMessage");
    auto* message = new QHBoxLayout(FrameMessage);
    message->addWidget(LabelMessage, 1);
    // AlignTop keeps the Clear button at the top while a long message wraps downward.
    message->addWidget(CommandMessage, 0, Qt::AlignTop);
    // The message frame and its Clear button start hidden.
    CommandMessage->hide();
    FrameMessage->hide();

    FrameQuick = named(new QGroupBox(QStringLiteral("Add a Note"), this), "FrameQuick");
    TextQuick = named(new QLineEdit(FrameQuick), "TextQuick");
    Command19 = named(new FitButton(QStringLiteral("Close Notes"), FrameQuick), "Command19");
    auto* notes = new QHBoxLayout(FrameQuick);
    notes->addWidget(TextQuick, 1);
    notes->addWidget(Command19);
    // The notes panel starts hidden.
    FrameQuick->hide();
}

void Form1::buildWindowLayout()
{
    // One column: the company text, the message frame, the main frame, then the panel that is open. A
    // maximized window keeps it in the middle.
    m_windowGrid = new QGridLayout(this);
    int line = 0;
    // Row 0, the row after the last widget, and columns 0 and 2 are empty stretch cells that take
    // up any extra space.
    m_windowGrid->setRowStretch(line++, 1);
    // Each widget gets its own row in column 1, in this order; hidden widgets take no room in the
    // grid.
    for (QWidget* w : std::initializer_list<QWidget*>{LabelCompany, FrameMessage, FrameMain, FrameQuick, FrameTotal,
                                                      FramePrint})
        m_windowGrid->addWidget(w, line++, 1);
    m_windowGrid->setRowStretch(line, 1);
    m_windowGrid->setColumnStretch(0, 1);
    m_windowGrid->setColumnStretch(2, 1);
}

void Form1::buildHoldersAndTimers()
{
    TextHold = holder(this, "TextHold");

    TimerClear = named(new QTimer(this), "TimerClear");
    TimerClear->setInterval(1000);
    Timer55 = named(new QTimer(this), "Timer55");
    // 59999 ms is one millisecond under a minute.
    Timer55->setInterval(59999);
    Timer77 = named(new QTimer(this), "Timer77");
    Timer77->setInterval(1000);
}

void Form1::connectHandlers()
{
    // Clock in and break out word a not-found ID in the spaced form; clock out and break in use
    // the joined form.
    connect(Command1, &QPushButton::clicked, this,
            [this] { punchButton(PunchKind::ClockIn, StationMessages::NotFoundForm::UserIdSpaced); });
    connect(Command2, &QPushButton::clicked, this,
            [this] { punchButton(PunchKind::ClockOut, StationMessages::NotFoundForm::UserIdJoined); });
    connect(Command11, &QPushButton::clicked, this,
            [this] { punchButton(PunchKind::BreakOut, StationMessages::NotFoundForm::UserIdSpaced); });
    connect(Command7, &QPushButton::clicked, this,
            [this] { punchButton(PunchKind::BreakIn, StationMessages::NotFoundForm::UserIdJoined); });
    // Command10 is the one-button punch: Command10_Click picks the kind before punching.
    connect(Command10, &QPushButton::clicked, this, &Form1::Command10_Click);
    connect(Command14, &QPushButton::clicked, this, &Form1::Command14_Click);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(Command17, &QPushButton::clicked, this, &Form1::Command17_Click);
    connect(Command19, &QPushButton::clicked, this, &Form1::Command19_Click);
    connect(Command8, &QPushButton::clicked, this, &Form1::Command8_Click);
    connect(CommandMessage, &QPushButton::clicked, this, &Form1::CommandMessage_Click);
    connect(TextQuick, &QLineEdit::textChanged, this, &Form1::TextQuick_Change);
    connect(TextPassword, &QLineEdit::textChanged, this, &Form1::TextPassword_Change);
    connect(TimerClear, &QTimer::timeout, this, &Form1::TimerClear_Timer);
    connect(Timer55, &QTimer::timeout, this, &Form1::Timer55_Timer);
    connect(Timer77, &QTimer::timeout, this, &Form1::Timer77_Timer);
    // The filter tracks focus and clicks on the two boxes; see eventFilter.
    Text1->installEventFilter(this);
    TextPassword->installEventFilter(this);
}

void Form1::buildKeyboard()
{
    FrameKeyboard = named(new QGroupBox(FrameMain), "FrameKeyboard");
    auto* keys = new QGridLayout(FrameKeyboard);
    keys->setSpacing(4);
    // Each key spans two columns, so that every letter row starts half a key further right.
    static const int rowStart[] = {0, 10, 19};
    for (int i = 0; i < 26; ++i) {
        // The letter keys get no caption here; SetUpTheKeys gives them their letters and click
        // handlers.
        auto* key = named(new FitButton(FrameKeyboard), "Command12");
        key->setProperty("index", i);
        key->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        Command12.append(key);
        // Indices 0-9 go to row 0, 10-18 to row 1 and 19-25 to row 2; key 12 lands in row 1 at
        // column 1 + 2*(12-10) = 5.
        const int line = i < 10 ? 0 : (i < 19 ? 1 : 2);
        keys->addWidget(key, line, line + 2 * (i - rowStart[line]), 1, 2);
    }
    const QStringList pad{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                          QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                          QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("."), QStringLiteral("-"),
                          QStringLiteral("&Clear")};
    for (int i = 0; i < pad.size(); ++i) {
        auto* key = named(new FitButton(pad.at(i), FrameKeyboard), "Command4");
        key->setProperty("index", i);
        key->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        Command4.append(key);
        // Pad keys 0-7 fill row 3; keys 8-12 fill row 4 from column 0, with "&Clear" at index 12
        // spanning four columns (8 to 11).
        const int line = i < 8 ? 3 : 4;
        const int column = i < 8 ? i : i - 8;
        keys->addWidget(key, line, 2 * column, 1, i == 12 ? 4 : 2);
        if (i == 12)
            connect(key, &QPushButton::clicked, this, &Form1::ClearEntryBoxes);
        else
            connect(key, &QPushButton::clicked, this, [this, key] { typeKey(key->text()); });
    }
    BackSpaceCMD = named(new FitButton(QStringLiteral("Back Space"), FrameKeyboard), "BackSpaceCMD");
    BackSpaceCMD->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Back Space fills row 4 from column 12 to 19, right after the Clear key.
    keys->addWidget(BackSpaceCMD, 4, 12, 1, 8);
    // Twenty equal columns make every two-column key the same width.
    for (int column = 0; column < 20; ++column)
        keys->setColumnStretch(column, 1);
    connect(BackSpaceCMD, &QPushButton::clicked, this, &Form1::BackSpaceCMD_Click);
    // The cast assumes FrameMain's layout is the QVBoxLayout made in buildMainFrame, so that
    // method must run first.
    static_cast<QVBoxLayout*>(FrameMain->layout())->addWidget(FrameKeyboard);
    FrameKeyboard->hide();
}

QFont Form1::buttonFont() const
{
    // The font name and size come from the options, with 12 passed as the default size.
    return QFont(m_s.options.text(Opt::TextFontName), m_s.options.number(Opt::TextFontSize, 12));
}

void Form1::SetUpTheKeys()
{
    // Letters in keyboard order, top row first, matching the 10-9-7 rows of buildKeyboard.
    static const QString letters = QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM");
    QFont bold = buttonFont();
    bold.setBold(true);
    for (int i = 0; i < Command12.size(); ++i) {
        QPushButton* key = Command12.at(i);
        // Any key beyond the letters is hidden rather than given a caption.
        if (i >= letters.size()) {
            key->hide();
            continue;
        }
        key->setText(letters.at(i));
        key->setFont(bold);
        // Old click connections to this window are dropped first, so calling SetUpTheKeys again
        // does not type each letter twice.
        disconnect(key, &QPushButton::clicked, this, nullptr);
        connect(key, &QPushButton::clicked, this, [this, key] { typeKey(key->text()); });
    }
}

void Form1::Form_Load()
{
    // The check box is on only when the stored value is exactly 1; a missing value reads as 0.
    CHourMin->setChecked(m_s.settings.readInt(QStringLiteral("Options"), QStringLiteral("CHourMin"), 0) == 1);
    Command8->setText(QStringLiteral("Show Keyboard"));
    LoadData();
    LabelWhen->setText(DateText::general(m_s.clock.now()));
    SetUpTheKeys();
    // When the open fails, the error is reported, m_loadFailed marks the window and the program is
    // asked to end; the timers never start.
    if (!m_s.db.ensureOpen(m_s.connection)) {
        m_loadFailed = true;
        m_errors.reportError(-1, QStringLiteral("1"), m_s.db.lastError());
        m_s.programEnd.end(1);
        return;
    }
    // The watch compares with this moment.
    m_watch.tick();
    // The timers start only after the database is open and the watch has its baseline.
    TimerClear->start();
    Timer55->start();
    Timer77->start();
}

void Form1::emptyHolders()
{
    // Clears four holder boxes; the ID and password boxes are left alone (see emptyCredentials).
    for (QLineEdit* box : {Text4, Text9, Text8, TextUserLogin})
        box->clear();
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Only the shutdown procedure ends the program. Closing the window (Alt+F4, the close box) is the
    // "Close" button: it asks to shut down when that is allowed, and says why not otherwise.
    event->ignore();
    Command14_Click();
}
