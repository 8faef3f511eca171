// The station window: its controls and start-up.
#include "station/Form1.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Options.h"
#include "core/ProgramEnd.h"
#include "core/Services.h"
#include "core/Twips.h"
#include "data/Database.h"
#include "station/Form8.h"
#include "station/StationGeometry.h"
#include "core/Product.h"
#include "core/SettingsStore.h"
#include "data/Schema.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace StationGeometry;
using Twips::fromPixels;
using Twips::toPixels;

namespace {
QLineEdit* holder(QWidget* parent, const char* name)
{
    auto* box = named(new QLineEdit(parent), name);
    box->hide();
    return box;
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
    setWindowTitle(Product::nameAndVersion());
    buildControls();
    // A changed option shows at once; a burst of changes lays the window out once.
    connect(&m_s.options, &Options::settled, this, [this] {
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
    const QFont verdana(QStringLiteral("Verdana"), 10);
    setFont(verdana);
    buildMainFrame();
    buildKeyboard();
    buildFrames();
    buildSelfService();
    buildHoldersAndTimers();
    connectHandlers();
}

void Form1::buildMainFrame()
{
    FrameMain = named(new QFrame(this), "FrameMain");
    LabelWhen = named(new QLabel(FrameMain), "LabelWhen");
    LabelWhen->setAlignment(Qt::AlignCenter);
    place(LabelWhen, 0, 0, kFrameWidth, 375);
    LabelEnterUser = named(new QLabel(QStringLiteral("User ID:"), FrameMain), "LabelEnterUser");
    LabelPassword = named(new QLabel(QStringLiteral("Password:"), FrameMain), "LabelPassword");
    Text1 = named(new QLineEdit(FrameMain), "Text1");
    Text1->setMaxLength(Schema::columnLength("usertable", "UserIDLogin"));
    TextPassword = named(new QLineEdit(FrameMain), "TextPassword");
    TextPassword->setContextMenuPolicy(Qt::NoContextMenu);
    OptUser = named(new QRadioButton(QStringLiteral("User ID"), FrameMain), "OptUser");
    OptPassword = named(new QRadioButton(QStringLiteral("Password"), FrameMain), "OptPassword");
    OptUser->setChecked(true);
    Command1 = named(new QPushButton(FrameMain), "Command1");
    Command2 = named(new QPushButton(FrameMain), "Command2");
    Command10 = named(new QPushButton(FrameMain), "Command10");
    Command11 = named(new QPushButton(QStringLiteral("Clock Out For a Break"), FrameMain), "Command11");
    Command7 = named(new QPushButton(QStringLiteral("Clock In From a Break"), FrameMain), "Command7");
    place(Command1, 120, kButtonsTop, 3600, kTallButton);
    place(Command2, 3840, kButtonsTop, 3600, kTallButton);
    place(Command10, 120, kButtonsTop, 7320, kTallButton);
    Command17 = named(new QPushButton(QStringLiteral("Notes"), FrameMain), "Command17");
    Command8 = named(new QPushButton(QStringLiteral("Show Keyboard"), FrameMain), "Command8");
    Command5 = named(new QPushButton(QStringLiteral("Main Menu"), FrameMain), "Command5");
    Command14 = named(new QPushButton(QStringLiteral("Close"), FrameMain), "Command14");
    place(Command17, 120, kBottomRowTop, 1770, kBottomRowHeight);
    place(Command8, 1950, kBottomRowTop, 1770, kBottomRowHeight);
    place(Command5, 3780, kBottomRowTop, 1770, kBottomRowHeight);
    place(Command14, 5610, kBottomRowTop, 1830, kBottomRowHeight);
    CommandCheckTotal = named(new QPushButton(QStringLiteral("Check Hours Worked"), FrameMain), "CommandCheckTotal");
    CommandCheckPrint =
        named(new QPushButton(QStringLiteral("Print Weekly Time Sheet"), FrameMain), "CommandCheckPrint");
    place(CommandCheckTotal, 120, kSelfServiceTop, 3600, kSelfServiceHeight);
    place(CommandCheckPrint, 3840, kSelfServiceTop, 3600, kSelfServiceHeight);
}

void Form1::buildFrames()
{
    LabelCompany = named(new QLabel(this), "LabelCompany");
    LabelCompany->setAlignment(Qt::AlignCenter);
    LabelCompany->setTextFormat(Qt::PlainText);
    place(LabelCompany, 175, 120, kFrameWidth, 495);
    FrameMessage = named(new QGroupBox(QStringLiteral("Chronivo Messages"), this), "FrameMessage");
    place(FrameMessage, 175, 120, kFrameWidth, 1095);
    LabelMessage = named(new QLabel(FrameMessage), "LabelMessage");
    LabelMessage->setWordWrap(true);
    LabelMessage->setTextFormat(Qt::PlainText);
    place(LabelMessage, 120, 240, 6000, 735);
    CommandMessage = named(new QPushButton(QStringLiteral("Clear"), FrameMessage), "CommandMessage");
    place(CommandMessage, 6240, 360, 1140, 495);
    CommandMessage->hide();
    FrameMessage->hide();

    FrameQuick = named(new QGroupBox(QStringLiteral("Add a Note"), this), "FrameQuick");
    place(FrameQuick, 0, 4920, kFrameWidth, 1095);
    TextQuick = named(new QLineEdit(FrameQuick), "TextQuick");
    place(TextQuick, 120, 360, 6000, 375);
    Command19 = named(new QPushButton(QStringLiteral("Close Notes"), FrameQuick), "Command19");
    place(Command19, 6240, 300, 1500, 495);
    FrameQuick->hide();
}

void Form1::buildHoldersAndTimers()
{
    TextHold = holder(this, "TextHold");

    TimerClear = named(new QTimer(this), "TimerClear");
    TimerClear->setInterval(1000);
    Timer55 = named(new QTimer(this), "Timer55");
    Timer55->setInterval(59999);
    Timer77 = named(new QTimer(this), "Timer77");
    Timer77->setInterval(1000);
}

void Form1::connectHandlers()
{
    connect(Command1, &QPushButton::clicked, this,
            [this] { punchButton(PunchKind::ClockIn, StationMessages::NotFoundForm::UserIdSpaced); });
    connect(Command2, &QPushButton::clicked, this,
            [this] { punchButton(PunchKind::ClockOut, StationMessages::NotFoundForm::UserIdJoined); });
    connect(Command11, &QPushButton::clicked, this,
            [this] { punchButton(PunchKind::BreakOut, StationMessages::NotFoundForm::UserIdSpaced); });
    connect(Command7, &QPushButton::clicked, this,
            [this] { punchButton(PunchKind::BreakIn, StationMessages::NotFoundForm::UserIdJoined); });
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
    Text1->installEventFilter(this);
    TextPassword->installEventFilter(this);
}

void Form1::buildKeyboard()
{
    FrameKeyboard = named(new QGroupBox(FrameMain), "FrameKeyboard");
    place(FrameKeyboard, 0, kKeyboardTop, kFrameWidth, kKeyboardHeight);
    for (int i = 0; i < 26; ++i) {
        auto* key = named(new QPushButton(FrameKeyboard), "Command12");
        key->setProperty("index", i);
        Command12.append(key);
    }
    const QStringList pad{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                          QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                          QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("."), QStringLiteral("-"),
                          QStringLiteral("&Clear")};
    for (int i = 0; i < pad.size(); ++i) {
        auto* key = named(new QPushButton(pad.at(i), FrameKeyboard), "Command4");
        key->setProperty("index", i);
        Command4.append(key);
        const int row = i < 8 ? 0 : 1;
        const int column = i < 8 ? i : i - 8;
        place(key, 240 + column * 650, 1650 + row * 550, i == 12 ? 1200 : 600, 495);
        if (i == 12)
            connect(key, &QPushButton::clicked, this, &Form1::ClearEntryBoxes);
        else
            connect(key, &QPushButton::clicked, this, [this, key] { typeKey(key->text()); });
    }
    BackSpaceCMD = named(new QPushButton(QStringLiteral("Back Space"), FrameKeyboard), "BackSpaceCMD");
    place(BackSpaceCMD, 240 + 5 * 650 + 600, 1650 + 550, 1500, 495);
    connect(BackSpaceCMD, &QPushButton::clicked, this, &Form1::BackSpaceCMD_Click);
    FrameKeyboard->hide();
}

QFont Form1::buttonFont() const
{
    return QFont(m_s.options.text(Opt::TextFontName), m_s.options.number(Opt::TextFontSize, 12));
}

void Form1::SetUpTheKeys()
{
    static const QString letters = QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM");
    static const int rowStart[] = {0, 10, 19};
    QFont bold = buttonFont();
    bold.setBold(true);
    for (int i = 0; i < Command12.size(); ++i) {
        QPushButton* key = Command12.at(i);
        if (i >= letters.size()) {
            key->hide();
            continue;
        }
        const int row = i < 10 ? 0 : (i < 19 ? 1 : 2);
        const int column = i - rowStart[row];
        place(key, 240 + row * 325 + column * 650, row * 550, 600, 495);
        key->setText(letters.at(i));
        key->setFont(bold);
        disconnect(key, &QPushButton::clicked, this, nullptr);
        connect(key, &QPushButton::clicked, this, [this, key] { typeKey(key->text()); });
    }
}

void Form1::Form_Load()
{
    CHourMin->setChecked(m_s.settings.readInt(QStringLiteral("Options"), QStringLiteral("CHourMin"), 0) == 1);
    Command8->setText(QStringLiteral("Show Keyboard"));
    LoadData();
    LabelWhen->setText(DateText::general(m_s.clock.now()));
    SetUpTheKeys();
    if (!m_s.db.ensureOpen(m_s.connection)) {
        m_loadFailed = true;
        m_errors.reportError(-1, QStringLiteral("1"), m_s.db.lastError());
        m_s.programEnd.end(1);
        return;
    }
    if (!m_rememberedTop || *m_rememberedTop == 0) {
        m_rememberedTop = fromPixels(y());
        m_rememberedLeft = fromPixels(x());
    }
    // The watch compares with this moment.
    m_watch.tick();
    TimerClear->start();
    Timer55->start();
    Timer77->start();
}

void Form1::emptyHolders()
{
    for (QLineEdit* box : {Text4, Text9, Text8, TextUserLogin})
        box->clear();
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Only the shutdown procedure ends the program.
    event->ignore();
}
