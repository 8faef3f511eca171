// The station window: its controls and start-up.
#include "station/StationWindow.h"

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
constexpr int kShortButton = 81;

QLineEdit* holder(QWidget* parent, const char* name)
{
    auto* box = named(new QLineEdit(parent), name);
    box->hide();
    return box;
}

FitButton* clockButton(QWidget* parent, const char* name, const QString& caption = QString())
{
    auto* b = named(new FitButton(caption, parent), name);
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

StationWindow::StationWindow(Services& services, Notifier& notifier, MainMenuLink& mainMenu, KioskLink* kiosk, QWidget* parent)
    : QWidget(parent),
      m_s(services),
      m_notifier(notifier),
      m_menuLink(mainMenu),
      m_kiosk(kiosk),
      m_waiting(services.clock),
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
    buildControls();
    // A changed option shows at once; a burst of changes lays the window out once.
    connect(&m_s.options, &Options::settled, this, [this] {
        if (!m_savingOwnOption)
            LoadData();
    });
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
    buildKeyboard();
    buildFrames();
    buildSelfService();
    buildHoldersAndTimers();
    buildWindowLayout();
    connectHandlers();
}

void StationWindow::buildMainFrame()
{
    m_mainFrame = named(new QFrame(this), "FrameMain");
    m_dateTime = named(new QLabel(m_mainFrame), "LabelWhen");
    m_dateTime->setAlignment(Qt::AlignCenter);
    m_userIdCaption = named(new QLabel(QStringLiteral("User ID:"), m_mainFrame), "LabelEnterUser");
    m_passwordCaption = named(new QLabel(QStringLiteral("Password:"), m_mainFrame), "LabelPassword");
    m_userId = named(new QLineEdit(m_mainFrame), "Text1");
    m_userId->setMaxLength(Schema::columnLength("usertable", "UserIDLogin"));
    m_password = named(new QLineEdit(m_mainFrame), "TextPassword");
    m_password->setContextMenuPolicy(Qt::NoContextMenu);
    m_userIdCaption->setBuddy(m_userId);
    m_passwordCaption->setBuddy(m_password);
    m_typeIntoUserId = named(new QRadioButton(QStringLiteral("User ID"), m_mainFrame), "OptUser");
    m_typeIntoPassword = named(new QRadioButton(QStringLiteral("Password"), m_mainFrame), "OptPassword");
    m_typeIntoUserId->setChecked(true);
    m_clockIn = clockButton(m_mainFrame, "Command1");
    m_clockOut = clockButton(m_mainFrame, "Command2");
    m_clockInOut = clockButton(m_mainFrame, "Command10");
    m_breakOut = clockButton(m_mainFrame, "Command11", QStringLiteral("Clock Out For a Break"));
    m_breakIn = clockButton(m_mainFrame, "Command7", QStringLiteral("Clock In From a Break"));
    static_cast<FitButton*>(m_breakOut)->setPreferredHeight(kShortButton);
    static_cast<FitButton*>(m_breakIn)->setPreferredHeight(kShortButton);
    m_notes = named(new FitButton(QStringLiteral("Notes"), m_mainFrame), "Command17");
    m_showKeyboard = named(new FitButton(QStringLiteral("Show Keyboard"), m_mainFrame), "Command8");
    m_mainMenu = named(new FitButton(QStringLiteral("Main Menu"), m_mainFrame), "Command5");
    m_close = named(new FitButton(QStringLiteral("Close"), m_mainFrame), "Command14");
    m_hoursWorked = named(new FitButton(QStringLiteral("Check Hours Worked"), m_mainFrame), "CommandCheckTotal");
    m_timeCard =
        named(new FitButton(QStringLiteral("Print Weekly Time Sheet"), m_mainFrame), "CommandCheckPrint");

    // The ID box has its label in every layout; the password row and the keyboard's target buttons show
    // only when a password is asked for.
    auto* entry = new QGridLayout;
    entry->addWidget(m_typeIntoUserId, 0, 0);
    entry->addWidget(m_userIdCaption, 0, 1);
    entry->addWidget(m_userId, 0, 2);
    entry->addWidget(m_typeIntoPassword, 1, 0);
    entry->addWidget(m_passwordCaption, 1, 1);
    entry->addWidget(m_password, 1, 2);
    entry->setColumnStretch(2, 1);

    auto* main = new QVBoxLayout(m_mainFrame);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(m_dateTime);
    main->addLayout(entry);
    main->addLayout(row({m_clockIn, m_clockOut, m_clockInOut}));
    main->addLayout(row({m_breakOut, m_breakIn}));
    main->addLayout(row({m_notes, m_showKeyboard, m_mainMenu, m_close}));
    main->addLayout(row({m_hoursWorked, m_timeCard}));
}

void StationWindow::buildFrames()
{
    m_companyText = named(new QLabel(this), "LabelCompany");
    m_companyText->setAlignment(Qt::AlignCenter);
    m_companyText->setTextFormat(Qt::PlainText);
    m_companyText->setWordWrap(true);
    // Wrapped texts take the column's width, whatever their length.
    m_companyText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_messageFrame = named(new QGroupBox(QStringLiteral("Chronivo Messages"), this), "FrameMessage");
    m_messageLine = named(new QLabel(m_messageFrame), "LabelMessage");
    m_messageLine->setWordWrap(true);
    m_messageLine->setTextFormat(Qt::PlainText);
    m_messageLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_messageLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_clearMessage = named(new FitButton(QStringLiteral("Clear"), m_messageFrame), "CommandMessage");
    auto* message = new QHBoxLayout(m_messageFrame);
    message->addWidget(m_messageLine, 1);
    message->addWidget(m_clearMessage, 0, Qt::AlignTop);
    m_clearMessage->hide();
    m_messageFrame->hide();

    m_notePanel = named(new QGroupBox(QStringLiteral("Add a Note"), this), "FrameQuick");
    m_note = named(new QLineEdit(m_notePanel), "TextQuick");
    m_closeNotes = named(new FitButton(QStringLiteral("Close Notes"), m_notePanel), "Command19");
    auto* notes = new QHBoxLayout(m_notePanel);
    notes->addWidget(m_note, 1);
    notes->addWidget(m_closeNotes);
    m_notePanel->hide();
}

void StationWindow::buildWindowLayout()
{
    // One column: the company text, the message frame, the main frame, then the panel that is open. A
    // maximized window keeps it in the middle.
    m_windowGrid = new QGridLayout(this);
    int line = 0;
    m_windowGrid->setRowStretch(line++, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{m_companyText, m_messageFrame, m_mainFrame, m_notePanel, m_totalPanel,
                                                      m_cardPanel})
        m_windowGrid->addWidget(w, line++, 1);
    m_windowGrid->setRowStretch(line, 1);
    m_windowGrid->setColumnStretch(0, 1);
    m_windowGrid->setColumnStretch(2, 1);
}

void StationWindow::buildHoldersAndTimers()
{
    m_passwordHold = holder(this, "TextHold");

    m_messageTimer = named(new QTimer(this), "TimerClear");
    m_messageTimer->setInterval(1000);
    m_holderTimer = named(new QTimer(this), "Timer55");
    m_holderTimer->setInterval(59999);
    m_watchTimer = named(new QTimer(this), "Timer77");
    m_watchTimer->setInterval(1000);
}

void StationWindow::connectHandlers()
{
    connect(m_clockIn, &QPushButton::clicked, this,
            [this] { punchButton(PunchKind::ClockIn, StationMessages::NotFoundForm::UserIdSpaced); });
    connect(m_clockOut, &QPushButton::clicked, this,
            [this] { punchButton(PunchKind::ClockOut, StationMessages::NotFoundForm::UserIdJoined); });
    connect(m_breakOut, &QPushButton::clicked, this,
            [this] { punchButton(PunchKind::BreakOut, StationMessages::NotFoundForm::UserIdSpaced); });
    connect(m_breakIn, &QPushButton::clicked, this,
            [this] { punchButton(PunchKind::BreakIn, StationMessages::NotFoundForm::UserIdJoined); });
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
    m_userId->installEventFilter(this);
    m_password->installEventFilter(this);
}

void StationWindow::buildKeyboard()
{
    m_keyboard = named(new QGroupBox(m_mainFrame), "FrameKeyboard");
    auto* keys = new QGridLayout(m_keyboard);
    keys->setSpacing(4);
    // Each key spans two columns, so that every letter row starts half a key further right.
    static const int rowStart[] = {0, 10, 19};
    for (int i = 0; i < 26; ++i) {
        auto* key = named(new FitButton(m_keyboard), "Command12");
        key->setProperty("index", i);
        key->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_letterKeys.append(key);
        const int line = i < 10 ? 0 : (i < 19 ? 1 : 2);
        keys->addWidget(key, line, line + 2 * (i - rowStart[line]), 1, 2);
    }
    const QStringList pad{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                          QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                          QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("."), QStringLiteral("-"),
                          QStringLiteral("&Clear")};
    for (int i = 0; i < pad.size(); ++i) {
        auto* key = named(new FitButton(pad.at(i), m_keyboard), "Command4");
        key->setProperty("index", i);
        key->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_digitKeys.append(key);
        const int line = i < 8 ? 3 : 4;
        const int column = i < 8 ? i : i - 8;
        keys->addWidget(key, line, 2 * column, 1, i == 12 ? 4 : 2);
        if (i == 12)
            connect(key, &QPushButton::clicked, this, &StationWindow::ClearEntryBoxes);
        else
            connect(key, &QPushButton::clicked, this, [this, key] { typeKey(key->text()); });
    }
    m_backSpace = named(new FitButton(QStringLiteral("Back Space"), m_keyboard), "BackSpaceCMD");
    m_backSpace->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    keys->addWidget(m_backSpace, 4, 12, 1, 8);
    for (int column = 0; column < 20; ++column)
        keys->setColumnStretch(column, 1);
    connect(m_backSpace, &QPushButton::clicked, this, &StationWindow::onBackSpace);
    static_cast<QVBoxLayout*>(m_mainFrame->layout())->addWidget(m_keyboard);
    m_keyboard->hide();
}

QFont StationWindow::buttonFont() const
{
    return QFont(m_s.options.text(Opt::FontName), m_s.options.number(Opt::FontSize, 12));
}

void StationWindow::SetUpTheKeys()
{
    static const QString letters = QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM");
    QFont bold = buttonFont();
    bold.setBold(true);
    for (int i = 0; i < m_letterKeys.size(); ++i) {
        QPushButton* key = m_letterKeys.at(i);
        if (i >= letters.size()) {
            key->hide();
            continue;
        }
        key->setText(letters.at(i));
        key->setFont(bold);
        disconnect(key, &QPushButton::clicked, this, nullptr);
        connect(key, &QPushButton::clicked, this, [this, key] { typeKey(key->text()); });
    }
}

void StationWindow::Form_Load()
{
    m_hoursAndMinutes->setChecked(m_s.settings.readInt(QStringLiteral("Options"), QStringLiteral("CHourMin"), 0) == 1);
    m_showKeyboard->setText(QStringLiteral("Show Keyboard"));
    LoadData();
    m_dateTime->setText(DateText::general(m_s.clock.now()));
    SetUpTheKeys();
    if (!m_s.db.ensureOpen(m_s.connection)) {
        m_loadFailed = true;
        m_errors.reportError(-1, QStringLiteral("1"), m_s.db.lastError());
        m_s.programEnd.end(1);
        return;
    }
    // The watch compares with this moment.
    m_watch.tick();
    m_messageTimer->start();
    m_holderTimer->start();
    m_watchTimer->start();
}

void StationWindow::emptyHolders()
{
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
