// The station's layout: options, break buttons, the message frame, window size, state and place.
#include "station/StationWindow.h"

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

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {
constexpr int kSmallestPointSize = 6;
constexpr int kTallButton = 176;
constexpr int kShortButton = 81;
}  // namespace

void StationWindow::LoadData()
{
    SetTopMost(this, on(Opt::StayOnTop));
    if (on(Opt::DisableCtrlAltDelete) && m_kiosk)
        m_kiosk->lockDown(this);
    m_companyText->setText(on(Opt::ShowCompanyText) ? MessageText::breakLongWords(m_s.options.text(Opt::CompanyText), kLongestWord)
                                           : QString());
    m_companyText->setVisible(on(Opt::ShowCompanyText));
    const bool spanish = on(Opt::SpanishText);
    const QString crLf = StationMessages::crLf;
    m_clockIn->setText(spanish ? QStringLiteral("Clock In") + crLf + QStringLiteral("Entrada") : QStringLiteral("Clock In"));
    m_clockOut->setText(spanish ? QStringLiteral("Clock Out") + crLf + QStringLiteral("Salida") : QStringLiteral("Clock Out"));
    m_clockInOut->setText(spanish ? QStringLiteral("Clock In / Clock Out") + crLf + QStringLiteral("  Entrada / Salida")
                               : QStringLiteral("Clock In / Clock Out"));
    // The one button takes the place of the two.
    const bool oneButton = on(Opt::OneClockButton);
    m_clockInOut->setVisible(oneButton);
    m_clockIn->setVisible(!oneButton);
    m_clockOut->setVisible(!oneButton);
    m_timeCard->setVisible(on(Opt::PrintTimeCard));
    m_hoursWorked->setVisible(on(Opt::EmployeesCheckHours));
    applyButtonFont(buttonFont().pointSize());
    SetUpTheKeys();
    emptyHolders();

    // The ID box keeps its label in every layout; the password row comes with the password option.
    const bool password = on(Opt::PasswordToClock);
    for (QWidget* w : std::initializer_list<QWidget*>{m_password, m_passwordCaption, m_typeIntoPassword, m_typeIntoUserId})
        w->setVisible(password);
    m_userIdCaption->show();
    CheckBreak();
    ArrangeStationLayout(false);
}

bool StationWindow::captionFits(const QPushButton* b)
{
    const QSize text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
    return text.width() + 8 <= b->width() && text.height() + 4 <= b->height();
}

void StationWindow::CheckBreak()
{
    const bool breaks = on(Opt::BreakTracking);
    for (QPushButton* b : {m_clockIn, m_clockOut, m_clockInOut})
        static_cast<FitButton*>(b)->setPreferredHeight(breaks ? kShortButton : kTallButton);
    m_breakOut->setVisible(breaks);
    m_breakIn->setVisible(breaks);
}

void StationWindow::ArrangeStationLayout(bool showMessage)
{
    StationLayout::Input in;
    in.onScreenMode = on(Opt::OnScreenMessagesOnly);
    in.checkHide = on(Opt::RestoreSizeAfterMessage);
    in.keepMaximized = on(Opt::KeepMaximized);
    in.showMessage = showMessage;
    in.keyboardTagEmpty = !keyboardMovedWindow();
    const StationLayout::Result r = StationLayout::arrange(in);
    m_messageFrame->setVisible(r.frameMessageVisible);
    if (r.maximize && !(windowState() & Qt::WindowMaximized))
        setWindowState(Qt::WindowMaximized);
    if (r.makeNormal && windowState() != Qt::WindowNoState)
        setWindowState(Qt::WindowNoState);
    fitWindow();
}

void StationWindow::applyButtonFont(int pointSize)
{
    QFont font = buttonFont();
    font.setPointSize(pointSize);
    QFont bold = font;
    bold.setBold(true);
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->objectName().startsWith(QLatin1String("Comm")))
            button->setFont(button->objectName() == QLatin1String("Command12") ? bold : font);
}

void StationWindow::shrinkButtonsToFit()
{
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

void StationWindow::fitWindow()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    shrinkButtonsToFit();
    ScreenFit::fitSize(this);
    // Grown past the screen's edge (the keyboard, a panel): back inside, and held there.
    if (m_place) {
        move(*m_place);
        ScreenFit::placeInside(this, false);
        m_place = pos();
    }
}

void StationWindow::showEvent(QShowEvent* event)
{
    // Placed before the window manager sees it: centred at first, then where it is held.
    if (!m_place && windowState() == Qt::WindowNoState) {
        fitWindow();
        ScreenFit::placeInside(this, true);
        m_place = pos();
    }
    QWidget::showEvent(event);
}

void StationWindow::enforceWindowState()
{
    if (m_stateBusy)
        return;
    m_stateBusy = true;
    const bool maximizedOption = on(Opt::KeepMaximized);
    if (!maximizedOption && on(Opt::BlockMoving) && windowState() != Qt::WindowNoState)
        setWindowState(Qt::WindowNoState);
    else if (maximizedOption && !(windowState() & Qt::WindowMaximized))
        setWindowState(Qt::WindowMaximized);
    m_stateBusy = false;
}

void StationWindow::Form_Resize()
{
    // The layout keeps the window from getting smaller than its content.
    enforceWindowState();
}

void StationWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

void StationWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void StationWindow::onShowKeyboard()
{
    emptyHolders();
    if (!m_keyboard->isVisibleTo(this)) {
        m_keyboard->show();
        m_showKeyboard->setText(QStringLiteral("Hide Keyboard"));
        // The taller window may stand higher while the keyboard shows; it goes back afterwards.
        m_keyboardShown = true;
        m_placeBeforeKeyboard = m_place;
    } else {
        m_keyboard->hide();
        m_showKeyboard->setText(QStringLiteral("Show Keyboard"));
        m_keyboardShown = false;
        if (m_placeBeforeKeyboard)
            m_place = m_placeBeforeKeyboard;
        m_placeBeforeKeyboard.reset();
    }
    LoadData();
}

void StationWindow::showClock()
{
    // A time card or a report copied earlier is nobody's business at the station.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->clear();
    m_mainFrame->show();
    LoadData();
    show();
    raise();
    activateWindow();
    m_userId->setFocus();
}

void StationWindow::hideClock()
{
    hide();
}

bool StationWindow::isClockVisible() const
{
    return isVisible();
}

void StationWindow::setMainFrameVisible(bool visible)
{
    m_mainFrame->setVisible(visible);
    fitWindow();
}
