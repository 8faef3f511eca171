// The station window: its controls and start-up.
#include "station/StationWindow.h"

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Options.h"
#include "core/ProgramEnd.h"
#include "core/Services.h"
#include "data/Database.h"
#include "station/PhotoWindow.h"
#include "core/Product.h"
#include "core/SettingsStore.h"
#include "data/Schema.h"
#include "station/TouchControls.h"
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
// The break buttons ask for this smaller height instead of kTallButton; buildMainFrame sets it
// after creating them.
constexpr int kShortButton = 81;

// A hidden line edit that holds text for the window without ever showing it.
QLineEdit* holder(QWidget* parent, const char* name)
{
    auto* box = named(new QLineEdit(parent), name);
    box->hide();
    return box;
}

FitButton* clockButton(QWidget* parent, const char* name, const QString& caption = QString())
{
    // The Preferred policy lets a layout squeeze the button below its preferred height on a small
    // screen. Returning a TouchButton as FitButton* requires TouchButton to derive from FitButton.
    auto* b = named(new TouchButton(caption, parent), name);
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

// Members are initialized in their declaration order, not the order of this list. m_scan takes
// m_waiting and m_errors takes m_restorer, so both must be declared before the members that use
// them.
StationWindow::StationWindow(Services& services, Notifier& notifier, MainMenuLink& mainMenu, KioskLink* kiosk, QWidget* parent)
    : QWidget(parent),
      m_s(services),
      m_notifier(notifier),
      m_menuLink(mainMenu),
      m_kiosk(kiosk),
      m_waiting(services.clock),
      m_offline(services.clock, AppPaths::punchJournalFile(services.applicationDirectory),
                AppPaths::knownPasswordsFile(services.applicationDirectory)),
      m_punch(services.db, services.clock),
      m_tries(services.clock),
      m_scan(services.settings, services.launcher, m_waiting),
      m_restorer(services.settings, services.applicationDirectory),
      m_errors(services.prompter, services.launcher, m_restorer, services.session),
      m_audit(services.db, services.options, services.clock),
      m_watch(services.clock)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Product::windowTitle(QStringLiteral("Time Clock")));
    // Controls are built before anything reads them: Form_Load sets m_hoursAndMinutes and the
    // boxes.
    buildControls();
    // A changed option shows at once; a burst of changes lays the window out once.
    connect(&m_s.options, &Options::settled, this, [this] {
        // A change the window saved itself does not reload the window's data.
        if (!m_savingOwnOption)
            LoadData();
    });
    // Form_Load may end the program when the database cannot be opened and there is no offline
    // route.
    Form_Load();
}

StationWindow::~StationWindow() = default;

bool StationWindow::on(Opt key) const
{
    return m_s.options.isOn(key);
}

void StationWindow::notify(const QString& text)
{
    m_notifier.notifyUser(text);
}

void StationWindow::buildControls()
{
    const QFont verdana(QStringLiteral("Verdana"), 10);
    setFont(verdana);
    buildMainFrame();
    buildFrames();
    buildKeyboard();
    buildSelfService();
    buildHoldersAndTimers();
    buildWindowLayout();
    // buildWindowLayout reparents the note, total and card panels and adds the keyboard, so it
    // runs after the builders. connectHandlers runs last, once every control and timer exists.
    connectHandlers();
}

void StationWindow::buildMainFrame()
{
    m_mainFrame = named(new QFrame(this), "FrameMain");
    m_dateTime = named(new QLabel(m_mainFrame), "LabelWhen");
    m_dateTime->setAlignment(Qt::AlignCenter);
    m_waitingMark = named(new QLabel(m_mainFrame), "LabelWaiting");
    m_waitingMark->setAlignment(Qt::AlignCenter);
    m_waitingMark->setStyleSheet(QStringLiteral("QLabel { background: #fff3cd; color: #664d03; padding: 2px 8px; }"));
    m_waitingMark->hide();
    m_userIdCaption = named(new QLabel(QStringLiteral("User ID:"), m_mainFrame), "LabelEnterUser");
    m_passwordCaption = named(new QLabel(QStringLiteral("Password:"), m_mainFrame), "LabelPassword");
    m_userId = named(new TouchEdit(m_mainFrame), "Text1");
    // The box accepts no more characters than the UserIDLogin column holds.
    m_userId->setMaxLength(Schema::columnLength("usertable", "UserIDLogin"));
    m_password = named(new TouchEdit(m_mainFrame), "TextPassword");
    // Without a context menu the password box offers no Paste from the mouse.
    m_password->setContextMenuPolicy(Qt::NoContextMenu);
    m_userIdCaption->setBuddy(m_userId);
    m_passwordCaption->setBuddy(m_password);
    m_typeIntoUserId = named(new TouchRadio(QStringLiteral("User ID"), m_mainFrame), "OptUser");
    m_typeIntoPassword = named(new TouchRadio(QStringLiteral("Password"), m_mainFrame), "OptPassword");
    // The keyboard starts out typing into the User ID box.
    m_typeIntoUserId->setChecked(true);
    m_clockIn = clockButton(m_mainFrame, "Command1");
    m_clockOut = clockButton(m_mainFrame, "Command2");
    m_clockInOut = clockButton(m_mainFrame, "Command10");
    m_breakOut = clockButton(m_mainFrame, "Command11", QStringLiteral("Clock Out For a Break"));
    m_breakIn = clockButton(m_mainFrame, "Command7", QStringLiteral("Clock In From a Break"));
    static_cast<FitButton*>(m_breakOut)->setPreferredHeight(kShortButton);
    static_cast<FitButton*>(m_breakIn)->setPreferredHeight(kShortButton);
    m_notes = named(new TouchButton(QStringLiteral("Notes"), m_mainFrame), "Command17");
    m_showKeyboard = named(new TouchButton(QStringLiteral("Show Keyboard"), m_mainFrame), "Command8");
    m_mainMenu = named(new TouchButton(QStringLiteral("Main Menu"), m_mainFrame), "Command5");
    m_close = named(new TouchButton(QStringLiteral("Close"), m_mainFrame), "Command14");
    m_hoursWorked = named(new TouchButton(QStringLiteral("Check Hours Worked"), m_mainFrame), "CommandCheckTotal");
    m_timeCard =
        named(new TouchButton(QStringLiteral("Print Weekly Time Sheet"), m_mainFrame), "CommandCheckPrint");
    for (QWidget* w : std::initializer_list<QWidget*>{m_notes, m_showKeyboard, m_mainMenu, m_close, m_hoursWorked, m_timeCard})
        w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    // The ID box has its label in every layout; the password row and the keyboard's target buttons show
    // only when a password is asked for.
    auto* entry = new QGridLayout;
    entry->addWidget(m_typeIntoUserId, 0, 0);
    entry->addWidget(m_userIdCaption, 0, 1);
    entry->addWidget(m_userId, 0, 2);
    entry->addWidget(m_typeIntoPassword, 1, 0);
    entry->addWidget(m_passwordCaption, 1, 1);
    entry->addWidget(m_password, 1, 2);
    // Only the boxes' column stretches, so the radios and captions keep their natural width.
    entry->setColumnStretch(2, 1);

    // On a large screen the clock buttons take most of the room, then the others.
    auto* main = new QVBoxLayout(m_mainFrame);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(m_dateTime);
    main->addWidget(m_waitingMark);
    main->addLayout(entry);
    // The rows share the height 3:2:1:1, clock buttons first.
    main->addLayout(row({m_clockIn, m_clockOut, m_clockInOut}), 3);
    main->addLayout(row({m_breakOut, m_breakIn}), 2);
    main->addLayout(row({m_notes, m_showKeyboard, m_mainMenu, m_close}), 1);
    main->addLayout(row({m_hoursWorked, m_timeCard}), 1);
}

void StationWindow::buildFrames()
{
    m_companyText = named(new QLabel(this), "LabelCompany");
    m_companyText->setAlignment(Qt::AlignCenter);
    m_companyText->setTextFormat(Qt::PlainText);
    m_companyText->setWordWrap(true);
    // Wrapped texts take the column's width, whatever their length.
    m_companyText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    // The punch just made, in large letters across the window.
    m_banner = named(new QLabel(this), "LabelBanner");
    m_banner->setAlignment(Qt::AlignCenter);
    m_banner->setTextFormat(Qt::PlainText);
    m_banner->setWordWrap(true);
    m_banner->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_banner->setMargin(8);
    m_banner->setAutoFillBackground(true);
    // Hidden until a punch shows it; m_bannerTimer clears it again.
    m_banner->hide();

    m_messageFrame = named(new QGroupBox(QStringLiteral("Chronivo Messages"), this), "FrameMessage");
    m_messageLine = named(new QLabel(m_messageFrame), "LabelMessage");
    m_messageLine->setWordWrap(true);
    m_messageLine->setTextFormat(Qt::PlainText);
    m_messageLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_messageLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_clearMessage = named(new TouchButton(QStringLiteral("Clear"), m_messageFrame), "CommandMessage");
    auto* message = new QHBoxLayout(m_messageFrame);
    message->addWidget(m_messageLine, 1);
    message->addWidget(m_clearMessage, 0, Qt::AlignTop);
    m_clearMessage->hide();
    // The Clear button and the whole message frame start hidden.
    m_messageFrame->hide();

    // Beside the station's buttons: the note, an open self-service panel and the keyboard.
    m_side = named(new QWidget(this), "FrameSide");
    m_notePanel = named(new QGroupBox(QStringLiteral("Add a Note"), m_side), "FrameQuick");
    m_note = named(new TouchEdit(m_notePanel), "TextQuick");
    m_closeNotes = named(new TouchButton(QStringLiteral("Close Notes"), m_notePanel), "Command19");
    auto* notes = new QHBoxLayout(m_notePanel);
    notes->addWidget(m_note, 1);
    notes->addWidget(m_closeNotes);
    m_notePanel->hide();
}

void StationWindow::buildWindowLayout()
{
    // The company text across the window; under it the banner, the message frame and the main frame and,
    // beside them from the top, whatever is open (the note, a panel, the keyboard). A maximized window gives
    // them all its room.
    auto* side = new QVBoxLayout(m_side);
    side->setContentsMargins(0, 0, 0, 0);
    for (QWidget* panel : {static_cast<QWidget*>(m_notePanel), static_cast<QWidget*>(m_totalPanel),
                           static_cast<QWidget*>(m_cardPanel)}) {
        // setParent moves each panel into the side column, whichever widget built it.
        panel->setParent(m_side);
        side->addWidget(panel, 0, Qt::AlignTop);
    }
    // The keyboard takes the column's leftover height, and the panels stay at the top.
    side->addWidget(m_keyboard, 1);
    auto* station = new QVBoxLayout;
    station->addWidget(m_banner);
    station->addWidget(m_messageFrame);
    station->addWidget(m_mainFrame, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(station, 3);
    // The station column gets three parts of the width to the side column's two.
    body->addWidget(m_side, 2);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_companyText);
    column->addLayout(body, 1);
}

void StationWindow::buildHoldersAndTimers()
{
    m_passwordHold = holder(this, "TextHold");

    m_messageTimer = named(new QTimer(this), "TimerClear");
    // The message, watch and contact timers tick every 1, 1 and 30 seconds; the holder timer every
    // 59999 ms.
    m_messageTimer->setInterval(1000);
    m_holderTimer = named(new QTimer(this), "Timer55");
    m_holderTimer->setInterval(59999);
    m_watchTimer = named(new QTimer(this), "Timer77");
    m_watchTimer->setInterval(1000);
    m_contactTimer = named(new QTimer(this), "TimerContact");
    m_contactTimer->setInterval(30000);
    m_bannerTimer = named(new QTimer(this), "TimerBanner");
    m_bannerTimer->setInterval(kBannerMs);
    // Single-shot: each start of the banner timer clears the banner once, kBannerMs later.
    m_bannerTimer->setSingleShot(true);
}

void StationWindow::connectHandlers()
{
    connect(m_clockIn, &QPushButton::clicked, this,
            [this] { punchButton(PunchKind::ClockIn); });
    connect(m_clockOut, &QPushButton::clicked, this,
            [this] { punchButton(PunchKind::ClockOut); });
    connect(m_breakOut, &QPushButton::clicked, this,
            [this] { punchButton(PunchKind::BreakOut); });
    connect(m_breakIn, &QPushButton::clicked, this,
            [this] { punchButton(PunchKind::BreakIn); });
    // Clock In/Out has its own handler rather than a fixed punch kind.
    connect(m_clockInOut, &QPushButton::clicked, this, &StationWindow::onClockInOut);
    connect(m_close, &QPushButton::clicked, this, &StationWindow::onClose);
    connect(m_mainMenu, &QPushButton::clicked, this, &StationWindow::onMainMenu);
    connect(m_notes, &QPushButton::clicked, this, &StationWindow::onNotes);
    connect(m_closeNotes, &QPushButton::clicked, this, &StationWindow::onCloseNotes);
    connect(m_showKeyboard, &QPushButton::clicked, this, &StationWindow::onShowKeyboard);
    connect(m_clearMessage, &QPushButton::clicked, this, &StationWindow::onClearMessage);
    connect(m_note, &QLineEdit::textChanged, this, &StationWindow::onNoteChanged);
    connect(m_password, &QLineEdit::textChanged, this, &StationWindow::onPasswordChanged);
    connect(m_messageTimer, &QTimer::timeout, this, &StationWindow::onMessageTick);
    connect(m_holderTimer, &QTimer::timeout, this, &StationWindow::onHolderTick);
    connect(m_watchTimer, &QTimer::timeout, this, &StationWindow::onWatchTick);
    connect(m_contactTimer, &QTimer::timeout, this, &StationWindow::onContactTick);
    connect(m_bannerTimer, &QTimer::timeout, this, &StationWindow::clearBanner);
    // Enter in the boxes is the number pad's Enter: a barcode reader that ends with Enter punches at once.
    connect(m_userId, &QLineEdit::returnPressed, this, &StationWindow::onEnter);
    connect(m_password, &QLineEdit::returnPressed, this, &StationWindow::onEnter);
    // The window filters the keys and events of both entry boxes in its eventFilter.
    m_userId->installEventFilter(this);
    m_password->installEventFilter(this);
}

QFont StationWindow::buttonFont() const
{
    return QFont(m_s.options.text(Opt::FontName), m_s.options.number(Opt::FontSize, 12));
}

void StationWindow::Form_Load()
{
    // Read from the "Options" section, key "CHourMin"; only the value 1 checks the box, and a
    // missing key reads as 0.
    m_hoursAndMinutes->setChecked(m_s.settings.readInt(QStringLiteral("Options"), QStringLiteral("CHourMin"), 0) == 1);
    m_showKeyboard->setText(QStringLiteral("Show Keyboard"));
    LoadData();
    m_dateTime->setText(DateText::general(m_s.clock.now()));
    SetUpTheKeys();
    // A station that has had contact with its server takes punches in its journal while the server is away.
    const bool offline = m_s.db.engine() == Engine::Postgres && m_offline.journal().contact().known();
    // When the database cannot open and no offline route exists, the failure is recorded, reported
    // and the program ends with 1, returning before any timer starts. With an offline route the
    // window starts even when the open fails.
    if (!m_s.db.ensureOpen(m_s.connection) && !offline) {
        m_loadFailed = true;
        m_errors.reportError(-1, QStringLiteral("1"), m_s.db.lastError());
        m_s.programEnd.end(1);
        return;
    }
    // The journal is handed to the punch logic whether or not the server is reachable now.
    m_punch.keepOffline(&m_offline);
    if (m_s.db.engine() == Engine::Postgres) {
        // One contact check runs at once, then the timer repeats it every 30 seconds.
        onContactTick();
        m_contactTimer->start();
    }
    // The watch compares with this moment.
    m_watch.tick();
    m_messageTimer->start();
    m_holderTimer->start();
    m_watchTimer->start();
}

void StationWindow::emptyHolders()
{
    // Empties the four hidden boxes that hold the self-service panels' user IDs and passwords.
    for (QLineEdit* box : {m_totalUser, m_totalPassword, m_cardPassword, m_cardUser})
        box->clear();
}

void StationWindow::closeEvent(QCloseEvent* event)
{
    // Only the shutdown procedure ends the program. Closing the window (Alt+F4, the close box) is the
    // "Close" button: it asks to shut down when that is allowed, and says why not otherwise.
    event->ignore();
    onClose();
}
