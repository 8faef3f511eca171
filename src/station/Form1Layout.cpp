// The station's layout: options, break buttons, the message frame's place, window size and state.
#include "station/Form1.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Options.h"
#include "core/ProgramEnd.h"
#include "core/Services.h"
#include "core/Twips.h"
#include "data/Database.h"
#include "station/StationGeometry.h"
#include "station/StationLayout.h"
#include "ui/TopMost.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

using namespace StationGeometry;
using Twips::fromPixels;
using Twips::toPixels;

namespace {
constexpr int kSmallestPointSize = 6;
constexpr int kCaptionPadding = 8;  // pixels left for the button's frame
}  // namespace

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
    if (on(Opt::Check17) && windowState() == Qt::WindowNoState && !m_rememberedTop)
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
    in.keyboardTagEmpty = !keyboardMovedWindow();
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
    if (windowState() != Qt::WindowNoState || keyboardMovedWindow())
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

void Form1::Command8_Click()
{
    emptyHolders();
    if (!FrameKeyboard->isVisibleTo(this)) {
        FrameKeyboard->show();
        FrameKeyboard->raise();
        Command8->setText(QStringLiteral("Hide Keyboard"));
        m_topBeforeKeyboard = m_rememberedTop.value_or(0);
        m_rememberedTop = 500;
        if (!on(Opt::Check1577) || windowState() == Qt::WindowNoState)
            move(x(), toPixels(500));
    } else {
        FrameKeyboard->hide();
        Command8->setText(QStringLiteral("Show Keyboard"));
        m_rememberedTop = m_topBeforeKeyboard;
        m_topBeforeKeyboard.reset();
    }
    LoadData();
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
