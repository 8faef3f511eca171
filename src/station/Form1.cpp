#include "station/Form1.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Options.h"
#include "core/ProgramEnd.h"
#include "core/Product.h"
#include "core/Services.h"
#include "core/SettingsStore.h"
#include "core/Twips.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "station/StationLayout.h"
#include "ui/TopMost.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

using Twips::fromPixels;
using Twips::toPixels;

namespace {
constexpr int kFrameWidth = 7500;
constexpr int kEntryLeft = 4200;
constexpr int kButtonsTop = 1500;
constexpr int kTallButton = 2651;
constexpr int kShortButton = 1215;
constexpr int kBottomRowTop = 4320;
constexpr int kBottomRowHeight = 735;
constexpr int kSelfServiceTop = 5175;
constexpr int kSelfServiceHeight = 495;
constexpr int kRowGap = 60;
constexpr int kKeyboardTop = 5790;
constexpr int kKeyboardHeight = 2750;
constexpr int kSmallestPointSize = 6;
constexpr int kCaptionPadding = 8;  // pixels left for the button's frame

void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

int top(const QWidget* w)
{
    return fromPixels(w->y());
}

int bottom(const QWidget* w)
{
    return fromPixels(w->y() + w->height());
}

template <typename W>
W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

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
      m_errors(services.prompter, services.launcher, m_restorer)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Product::nameAndVersion());
    buildControls();
    // A changed option shows at once; a burst of changes lays the window out once.
    connect(&m_s.options, &Options::settled, this, &Form1::LoadData);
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
    buildKeyboard();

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

    // Self-service frames: their actions come with the self-service windows.
    FrameTotal = named(new QGroupBox(QStringLiteral("Check Total Time an Employee has worked."), this), "FrameTotal");
    FramePrint = named(new QGroupBox(QStringLiteral("Print Individual Time Card"), this), "FramePrint");
    CHourMin = named(new QCheckBox(QStringLiteral("Display Totals in Hours and Minutes"), FrameTotal), "CHourMin");
    place(FrameTotal, 0, 4920, kFrameWidth, 2000);
    place(FramePrint, 0, 4920, kFrameWidth, 2000);
    place(CHourMin, 120, 1500, 4000, 375);
    FrameTotal->hide();
    FramePrint->hide();

    TextUserLogin = holder(this, "TextUserLogin");
    Text2 = holder(this, "Text2");
    Text4 = holder(this, "Text4");
    Text5 = holder(this, "Text5");
    Text8 = holder(this, "Text8");
    Text9 = holder(this, "Text9");
    TextHold = holder(this, "TextHold");
    Text110 = holder(this, "Text110");
    Text111 = holder(this, "Text111");

    TimerClear = named(new QTimer(this), "TimerClear");
    TimerClear->setInterval(1000);
    Timer55 = named(new QTimer(this), "Timer55");
    Timer55->setInterval(59999);
    Timer77 = named(new QTimer(this), "Timer77");
    Timer77->setInterval(1000);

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
    connect(CHourMin, &QCheckBox::clicked, this, [this](bool checked) { m_s.options.setOn(Opt::CHourMin, checked); });
    connect(TimerClear, &QTimer::timeout, this, &Form1::TimerClear_Timer);
    connect(Timer55, &QTimer::timeout, this, &Form1::Timer55_Timer);
    connect(Timer77, &QTimer::timeout, this,
            [this] { LabelWhen->setText(DateText::general(m_s.clock.now())); });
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
    // The self-service panel's cancel key; it comes with that panel.
    Canceling = named(new QPushButton(QStringLiteral("Cancel It"), FrameKeyboard), "Canceling");
    Canceling->hide();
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
    if (command1Tag.isEmpty() || command1Tag == QLatin1String("0")) {
        command1Tag = QString::number(fromPixels(y()));
        command2Tag = QString::number(fromPixels(x()));
    }
    TimerClear->start();
    Timer55->start();
    Timer77->start();
}

void Form1::emptyHolders()
{
    for (QLineEdit* box : {Text4, Text9, Text8, TextUserLogin})
        box->clear();
}

void Form1::LoadData()
{
    SetTopMost(this, on(Opt::CheckOnTop));
    if (on(Opt::Check2) && m_kiosk)
        m_kiosk->lockDown(this);
    LabelCompany->setText(on(Opt::Check19) ? m_s.options.text(Opt::Text8) : QString());
    LabelCompany->setVisible(on(Opt::Check19));
    const bool spanish = on(Opt::Check22);
    const QString crLf = StationMessages::crLf;
    Command1->setText(spanish ? QStringLiteral("Clock In") + crLf + QStringLiteral("Entrada") : QStringLiteral("Clock In"));
    Command2->setText(spanish ? QStringLiteral("Clock Out") + crLf + QStringLiteral("Salida") : QStringLiteral("Clock Out"));
    Command10->setText(spanish ? QStringLiteral("Clock In / Clock Out") + crLf + QStringLiteral("  Entrada / Salida")
                               : QStringLiteral("Clock In / Clock Out"));
    // The one button covers the two.
    const bool oneButton = on(Opt::Check3);
    Command10->setVisible(oneButton);
    Command1->setVisible(!oneButton);
    Command2->setVisible(!oneButton);
    if (oneButton)
        Command10->raise();
    CommandCheckPrint->setVisible(on(Opt::Check11));
    CommandCheckTotal->setVisible(on(Opt::Check17));
    if (on(Opt::Check17) && windowState() == Qt::WindowNoState && command1Tag.isEmpty())
        resize(width(), toPixels(6525));
    const QFont buttons = buttonFont();
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->objectName().startsWith(QLatin1String("Comm")))
            button->setFont(buttons);
    SetUpTheKeys();
    emptyHolders();

    const int whenBottom = bottom(LabelWhen);
    const bool password = on(Opt::Check27);
    if (password) {
        place(LabelEnterUser, kEntryLeft, whenBottom + 120, 1200, 375);
        place(Text1, 5520, top(LabelEnterUser), 1799, 375);
        place(LabelPassword, kEntryLeft, bottom(LabelEnterUser) + 120, 1200, 375);
        place(TextPassword, 5520, top(LabelPassword), 1799, 375);
        place(OptUser, 120, top(Text1), 1800, 375);
        place(OptPassword, 120, top(TextPassword), 1800, 375);
    } else {
        place(Text1, kEntryLeft, whenBottom + 120, 3120, 375);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{TextPassword, LabelPassword, LabelEnterUser, OptPassword, OptUser})
        w->setVisible(password);
    CheckBreak();
    // The frame ends below its lowest row, so that the notes frame can stand right under it. Asked of
    // the keyboard itself: the whole window may be hidden while it lays out.
    const bool selfService = CommandCheckTotal->isVisibleTo(this) || CommandCheckPrint->isVisibleTo(this);
    const int frameHeight = FrameKeyboard->isVisibleTo(this) ? kKeyboardTop + kKeyboardHeight
                            : selfService                     ? kSelfServiceTop + kSelfServiceHeight + kRowGap
                                                              : kBottomRowTop + kBottomRowHeight + kRowGap;
    FrameMain->resize(toPixels(kFrameWidth), toPixels(frameHeight));
    ArrangeStationLayout(false);
    fitButtonTexts();
}

void Form1::fitButtonTexts()
{
    // A caption that does not fit its button takes a smaller font rather than being cut.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        QFont f = b->font();
        while (f.pointSize() > kSmallestPointSize && !captionFits(b)) {
            f.setPointSize(f.pointSize() - 1);
            b->setFont(f);
        }
    }
}

bool Form1::captionFits(const QPushButton* b)
{
    const QSize text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
    return text.width() + kCaptionPadding <= b->width() && text.height() + kCaptionPadding / 2 <= b->height();
}

void Form1::CheckBreak()
{
    const bool breaks = on(Opt::Check9727);
    const int height = breaks ? kShortButton : kTallButton;
    for (QPushButton* b : {Command1, Command2, Command10})
        b->resize(b->width(), toPixels(height));
    Command11->setVisible(breaks);
    Command7->setVisible(breaks);
    if (breaks) {
        const int breakTop = bottom(Command2) + 120;
        place(Command11, 120, breakTop, 3600, kShortButton);
        place(Command7, 3840, breakTop, 3600, kShortButton);
        Command11->raise();
        Command7->raise();
    }
}

void Form1::ArrangeStationLayout(bool showMessage)
{
    StationLayout::Input in;
    in.onScreenMode = on(Opt::OptMessages4);
    in.checkHide = on(Opt::CheckHide);
    in.keepMaximized = on(Opt::Check1577);
    in.companyName = on(Opt::Check19);
    in.showMessage = showMessage;
    const QScreen* s = screen();
    in.screen = s ? QSize(fromPixels(s->geometry().width()), fromPixels(s->geometry().height())) : QSize();
    auto twips = [](const QWidget* w) { return QSize(fromPixels(w->width()), fromPixels(w->height())); };
    in.frameMain = twips(FrameMain);
    in.frameMessage = twips(FrameMessage);
    in.labelCompany = twips(LabelCompany);
    in.windowNormal = windowState() == Qt::WindowNoState;
    in.keyboardTagEmpty = keyboardTag.isEmpty();
    in.keyboardTop = top(FrameKeyboard);
    in.keyboardHeight = fromPixels(FrameKeyboard->height());
    in.lowestRowTop = kBottomRowTop;
    in.lowestRowHeight = kBottomRowHeight;
    if (CommandCheckTotal->isVisibleTo(this))
        in.checkTotal = std::pair{top(CommandCheckTotal), fromPixels(CommandCheckTotal->height())};
    if (CommandCheckPrint->isVisibleTo(this))
        in.checkPrint = std::pair{top(CommandCheckPrint), fromPixels(CommandCheckPrint->height())};
    in.keyboardVisible = FrameKeyboard->isVisibleTo(this);

    const StationLayout::Result r = StationLayout::arrange(in);
    FrameMessage->setVisible(r.frameMessageVisible);
    if (r.maximize && !(windowState() & Qt::WindowMaximized))
        setWindowState(Qt::WindowMaximized);
    if (r.makeNormal && windowState() != Qt::WindowNoState)
        setWindowState(Qt::WindowNoState);
    FrameMain->move(toPixels(r.frameMain.x()), toPixels(r.frameMain.y()));
    if (r.frameMessage)
        FrameMessage->move(toPixels(r.frameMessage->x()), toPixels(r.frameMessage->y()));
    if (r.labelCompany)
        LabelCompany->move(toPixels(r.labelCompany->x()), toPixels(r.labelCompany->y()));
    if (r.keyboardLeft)
        FrameKeyboard->move(toPixels(*r.keyboardLeft), FrameKeyboard->y());
    if (windowState() == Qt::WindowNoState && (r.width || r.height))
        resize(r.width ? toPixels(*r.width) : width(), r.height ? toPixels(*r.height) : height());
}

void Form1::enforceWindowState()
{
    if (m_stateBusy)
        return;
    m_stateBusy = true;
    const bool maximizedOption = on(Opt::Check1577);
    if (!maximizedOption && on(Opt::Check97) && windowState() != Qt::WindowNoState)
        setWindowState(Qt::WindowNoState);
    else if (maximizedOption && !(windowState() & Qt::WindowMaximized))
        setWindowState(Qt::WindowMaximized);
    m_stateBusy = false;
}

void Form1::Form_Resize()
{
    enforceWindowState();
    // The minimum size holds only for a normal window while the keyboard has not moved it.
    if (windowState() != Qt::WindowNoState || !keyboardTag.isEmpty())
        return;
    const int w = fromPixels(width());
    const int h = fromPixels(height());
    if (w < 7815 || h < 5880)
        resize(toPixels(w < 7815 ? 7815 : w), toPixels(h < 5880 ? 5900 : h));
}

void Form1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

void Form1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Only the shutdown procedure ends the program.
    event->ignore();
}

void Form1::showClock()
{
    FrameMain->show();
    LoadData();
    show();
    raise();
    activateWindow();
    Text1->setFocus();
}

void Form1::hideClock()
{
    hide();
}

bool Form1::isClockVisible() const
{
    return isVisible();
}

void Form1::setMainFrameVisible(bool visible)
{
    FrameMain->setVisible(visible);
}
