// The station's layout: options, break buttons, the message frame, window size, state and place.
#include "station/Form1.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Options.h"
#include "core/ProgramEnd.h"
#include "core/Services.h"
#include "data/Database.h"
#include "station/MessageText.h"
#include "station/StationLayout.h"
#include "ui/FitButton.h"
#include "ui/ScreenFit.h"
#include "ui/TopMost.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {
// Floor for shrinkButtonsToFit: captions stop shrinking at 6 points even if the window still does
// not fit the screen.
constexpr int kSmallestPointSize = 6;
// Preferred heights for the three clock buttons: the tall one when the break buttons are hidden,
// the short one when Command11 and Command7 show as well.
constexpr int kTallButton = 176;
constexpr int kShortButton = 81;
}  // namespace

// Rebuilds the station from the current options. It ends with CheckBreak and then
// ArrangeStationLayout(false), which hides the message frame per StationLayout and refits the
// window, and emptyHolders clears the boxes on every call. Command8_Click, showClock and
// CommandMessage_Click all run it.
void Form1::LoadData()
{
    SetTopMost(this, on(Opt::CheckOnTop));
    // Lockdown happens only when the option is on and a kiosk object exists.
    if (on(Opt::Check2) && m_kiosk)
        m_kiosk->lockDown(this);
    // Without Check19 the company label gets empty text and is hidden.
    LabelCompany->setText(on(Opt::Check19) ? MessageText::breakLongWords(m_s.options.text(Opt::Text8), kLongestWord)
                                           : QString());
    LabelCompany->setVisible(on(Opt::Check19));
    const bool spanish = on(Opt::Check22);
    const QString crLf = StationMessages::crLf;
    // With Check22 each clock caption gets a second line after crLf.
    Command1->setText(spanish ? QStringLiteral("Clock In") + crLf + QStringLiteral("Entrada") : QStringLiteral("Clock In"));
    Command2->setText(spanish ? QStringLiteral("Clock Out") + crLf + QStringLiteral("Salida") : QStringLiteral("Clock Out"));
    Command10->setText(spanish ? QStringLiteral("Clock In / Clock Out") + crLf + QStringLiteral("  Entrada / Salida")
                               : QStringLiteral("Clock In / Clock Out"));
    // The one button takes the place of the two.
    const bool oneButton = on(Opt::Check3);
    Command10->setVisible(oneButton);
    Command1->setVisible(!oneButton);
    Command2->setVisible(!oneButton);
    CommandCheckPrint->setVisible(on(Opt::Check11));
    CommandCheckTotal->setVisible(on(Opt::Check17));
    // Starts again from the chosen point size, undoing any earlier shrinking; fitWindow shrinks
    // again if the window would not fit.
    applyButtonFont(buttonFont().pointSize());
    SetUpTheKeys();
    emptyHolders();

    // The ID box keeps its label in every layout; the password row comes with the password option.
    const bool password = on(Opt::Check27);
    // The password box, its label and both radio buttons appear or hide together.
    for (QWidget* w : std::initializer_list<QWidget*>{TextPassword, LabelPassword, OptPassword, OptUser})
        w->setVisible(password);
    LabelEnterUser->show();
    CheckBreak();
    ArrangeStationLayout(false);
}

bool Form1::captionFits(const QPushButton* b)
{
    // Mnemonic ampersands are measured as Qt shows them. A margin of 8 px in width and 4 px in
    // height is required: a 100x20 caption fits a 108x24 button but not a 107-pixel-wide one.
    const QSize text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
    return text.width() + 8 <= b->width() && text.height() + 4 <= b->height();
}

void Form1::CheckBreak()
{
    // The one option sets both the clock buttons' heights and whether the break buttons show.
    const bool breaks = on(Opt::Check9727);
    for (QPushButton* b : {Command1, Command2, Command10})
        static_cast<FitButton*>(b)->setPreferredHeight(breaks ? kShortButton : kTallButton);
    Command11->setVisible(breaks);
    Command7->setVisible(breaks);
}

// Packs the options into StationLayout::Input and applies the result. The window state is set only
// when it differs, so no needless state-change events reach enforceWindowState through
// changeEvent.
void Form1::ArrangeStationLayout(bool showMessage)
{
    StationLayout::Input in;
    in.onScreenMode = on(Opt::OptMessages4);
    in.checkHide = on(Opt::CheckHide);
    in.keepMaximized = on(Opt::Check1577);
    in.showMessage = showMessage;
    // True while the on-screen keyboard has not moved the window.
    in.keyboardTagEmpty = !keyboardMovedWindow();
    const StationLayout::Result r = StationLayout::arrange(in);
    FrameMessage->setVisible(r.frameMessageVisible);
    if (r.maximize && !(windowState() & Qt::WindowMaximized))
        setWindowState(Qt::WindowMaximized);
    if (r.makeNormal && windowState() != Qt::WindowNoState)
        setWindowState(Qt::WindowNoState);
    // Returns at once if the window ended up maximized.
    fitWindow();
}

void Form1::applyButtonFont(int pointSize)
{
    QFont font = buttonFont();
    font.setPointSize(pointSize);
    QFont bold = font;
    bold.setBold(true);
    // Only buttons whose object name starts with "Comm" are touched, so CheckTotalTime and
    // Canceling keep their own fonts. Command12 alone is bold.
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->objectName().startsWith(QLatin1String("Comm")))
            button->setFont(button->objectName() == QLatin1String("Command12") ? bold : font);
}

void Form1::shrinkButtonsToFit()
{
    // The screen room is measured once, but the least window size is measured again after each
    // font change. Example: from 14 points the loop tries 13, 12 and so on, stopping at the first
    // size that fits or at 6.
    const QSize room = ScreenFit::room(this);
    auto fits = [&] {
        const QSize least = ScreenFit::leastSize(this);
        return least.width() <= room.width() && least.height() <= room.height();
    };
    // The chosen size when it fits; smaller captions when the window would not fit the screen otherwise.
    int size = buttonFont().pointSize();
    applyButtonFont(size);
    while (!fits() && size > kSmallestPointSize)
        applyButtonFont(--size);
}

void Form1::fitWindow()
{
    // In these states the window manager sets the size, so nothing is fitted.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    shrinkButtonsToFit();
    ScreenFit::fitSize(this);
    // Grown past the screen's edge (the keyboard, a panel): back inside, and held there.
    if (m_place) {
        move(*m_place);
        ScreenFit::placeInside(this, false);
        // Later holds use the corrected spot, not the one that ran past the edge.
        m_place = pos();
    }
}

void Form1::showEvent(QShowEvent* event)
{
    // Placed before the window manager sees it: centred at first, then where it is held.
    if (!m_place && windowState() == Qt::WindowNoState) {
        fitWindow();
        ScreenFit::placeInside(this, true);
        m_place = pos();
    }
    QWidget::showEvent(event);
}

void Form1::enforceWindowState()
{
    // setWindowState raises a state change that returns here through changeEvent and Form_Resize.
    // The flag stops that nested call.
    if (m_stateBusy)
        return;
    m_stateBusy = true;
    const bool maximizedOption = on(Opt::Check1577);
    // The maximized option wins; Check97 forces the normal state only when it is off.
    if (!maximizedOption && on(Opt::Check97) && windowState() != Qt::WindowNoState)
        setWindowState(Qt::WindowNoState);
    else if (maximizedOption && !(windowState() & Qt::WindowMaximized))
        setWindowState(Qt::WindowMaximized);
    m_stateBusy = false;
}

void Form1::Form_Resize()
{
    // The layout keeps the window from getting smaller than its content.
    enforceWindowState();
}

void Form1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // State changes and resizes both end in Form_Resize.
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
    // Decides by the keyboard frame's visibility. openPanel decides by this button's caption, so
    // the captions set here must stay as they are.
    if (!FrameKeyboard->isVisibleTo(this)) {
        FrameKeyboard->show();
        Command8->setText(QStringLiteral("Hide Keyboard"));
        // The taller window may stand higher while the keyboard shows; it goes back afterwards.
        m_keyboardShown = true;
        m_placeBeforeKeyboard = m_place;
    } else {
        FrameKeyboard->hide();
        Command8->setText(QStringLiteral("Show Keyboard"));
        m_keyboardShown = false;
        // Restores the held place only if one was saved when the keyboard opened.
        if (m_placeBeforeKeyboard)
            m_place = m_placeBeforeKeyboard;
        m_placeBeforeKeyboard.reset();
    }
    // Lays the station out again so the window fits its new height.
    LoadData();
}

void Form1::showClock()
{
    // The main frame shows first, so LoadData fits the window with it before the window is shown,
    // raised and given focus.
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
    // The window is refitted to the frame's new state.
    fitWindow();
}
