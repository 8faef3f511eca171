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
#include <QLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>

#include <algorithm>
#include <QTimer>

namespace {
constexpr int kSmallestPointSize = 6;
constexpr int kTallButton = 176;
constexpr int kShortButton = 81;
// The kiosk screen the chosen font size is made for; larger screens scale it up, to this much at most.
constexpr double kKioskWidth = 800;
constexpr double kKioskHeight = 600;
constexpr double kLargestScale = 2.5;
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
    // A feature that is off has no button to answer that it is off.
    m_notes->setVisible(on(Opt::EnableNotes));
    m_close->setVisible(on(Opt::AllUsersMayExit));
    if (!on(Opt::EnableNotes) && !m_notePanel->isHidden())
        onCloseNotes();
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

void StationWindow::applyButtonFont(int pointSize, double emphasis)
{
    QFont font = buttonFont();
    font.setPointSize(pointSize);
    QFont bold = font;
    bold.setBold(true);
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->objectName().startsWith(QLatin1String("Comm")))
            button->setFont(button->objectName() == QLatin1String("Command12") ? bold : font);
    m_backSpace->setFont(font);
    // Read from a step or two away: the time, the ID being typed and the banner are larger than the buttons,
    // more so on a kiosk's full screen; the pad's digits are bold, as on a telephone.
    const bool kiosk = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    const auto scaled = [&](const QFont& base, double factor) {
        QFont f = base;
        f.setPointSize(std::max(1, static_cast<int>(pointSize * (1 + (factor - 1) * emphasis) + 0.5)));
        return f;
    };
    m_dateTime->setFont(scaled(bold, kiosk ? 2.0 : 1.4));
    m_banner->setFont(scaled(bold, kiosk ? 1.6 : 1.3));
    m_companyText->setFont(scaled(font, kiosk ? 1.2 : 1.0));
    for (QWidget* w : std::initializer_list<QWidget*>{m_userId, m_password, m_userIdCaption, m_passwordCaption})
        w->setFont(scaled(font, kiosk ? 1.6 : 1.2));
    for (QPushButton* k : m_numberPad->findChildren<QPushButton*>())
        k->setFont(scaled(bold, 1.2));
}

void StationWindow::fitFontsTo(const QSize& room, int startSize)
{
    if (m_fittingFonts)
        return;
    m_fittingFonts = true;
    auto fits = [&] {
        const QSize least = ScreenFit::leastSize(this);
        return least.width() <= room.width() && least.height() <= room.height();
    };
    // The chosen size when it fits; when the window would not fit otherwise, the large texts give way first,
    // then every caption.
    static constexpr double kEmphasis[] = {1.0, 0.5, 0.0};
    for (int size = startSize; size >= kSmallestPointSize; --size)
        for (double emphasis : kEmphasis) {
            applyButtonFont(size, emphasis);
            if (fits()) {
                m_fittingFonts = false;
                return;
            }
        }
    m_fittingFonts = false;
}

void StationWindow::shrinkButtonsToFit()
{
    fitFontsTo(ScreenFit::room(this), buttonFont().pointSize());
}

void StationWindow::updateSide()
{
    m_keyboard->setVisible(m_keyboardShown && !m_mainFrame->isHidden());
    bool open = false;
    for (QWidget* w : std::initializer_list<QWidget*>{m_notePanel, m_totalPanel, m_cardPanel, m_keyboard})
        open = open || !w->isHidden();
    m_side->setVisible(open);
}

void StationWindow::fitWindow()
{
    updateSide();
    if (windowState() & Qt::WindowMinimized)
        return;
    // A maximized window has its screen's size: what it shows gives way (smaller captions) instead of
    // stretching it past the screen's edge.
    const bool kiosk = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    if (kiosk && layout()->sizeConstraint() != QLayout::SetNoConstraint) {
        layout()->setSizeConstraint(QLayout::SetNoConstraint);
        setMinimumSize(0, 0);
    } else if (!kiosk) {
        layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    }
    if (kiosk) {
        // The kiosk's fonts grow with its screen (the layout gives the controls the room), as far as all fits.
        const double scale = std::clamp(std::min(width() / kKioskWidth, height() / kKioskHeight), 1.0, kLargestScale);
        fitFontsTo(size(), static_cast<int>(buttonFont().pointSize() * scale + 0.5));
        return;
    }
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
    // A maximized station takes its screen's size: its fonts follow.
    if ((windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && event->size() != event->oldSize())
        fitWindow();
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
