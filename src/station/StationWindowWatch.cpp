// The station's once-a-second watch: the system clock and the window's place.
#include "station/StationWindow.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Options.h"
#include "core/Services.h"
#include "data/Database.h"

#include <QFrame>
#include <QLabel>

void StationWindow::onWatchTick()
{
    // The date and time are refreshed on every tick; a jump reported by the watch also locks the
    // station.
    const bool jumped = m_watch.tick();
    m_dateTime->setText(DateText::general(m_s.clock.now()));
    if (jumped)
        lockStation();
    holdPosition();
}

void StationWindow::lockStation()
{
    // Nobody clocks against a changed clock until an administrator has looked at it.
    m_mainFrame->hide();
    // Called after hiding the main frame, because updateSide then hides the keyboard, and the side
    // area too if nothing else is open.
    updateSide();
    m_menuLink.lockClock();
    if (m_audit.record(AuditLog::timeChanged()))
        return;
    bool ok = false;
    // The native code is reported when it reads as a number, and -1 otherwise.
    const int code = m_s.db.lastNativeCode().toInt(&ok);
    reportFailure(ok ? code : -1, m_s.db.lastError());
}

void StationWindow::holdPosition()
{
    // Only a visible window that is held in place and not maximized is watched. The first such
    // tick records the place, and later ticks move the window back to it.
    if (!on(Opt::BlockMoving) || !isVisible() || (windowState() & Qt::WindowMaximized))
        return;
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (!m_place) {
        m_place = pos();
        return;
    }
    if (pos() != *m_place)
        move(*m_place);
}

void StationWindow::onContactTick()
{
    // Server contact and the waiting mark apply only to the Postgres engine. Elsewhere the count
    // is 0, so the mark stays hidden.
    if (m_s.db.engine() != Engine::Postgres)
        return;
    m_punch.contactServer();
    showWaiting();
}

void StationWindow::showWaiting()
{
    const int waiting = m_s.db.engine() == Engine::Postgres ? m_offline.journal().waiting() : 0;
    const QString text = StationMessages::waitingMark(waiting, on(Opt::SpanishText));
    if (m_waitingMark->text() != text)
        m_waitingMark->setText(text);
    m_waitingMark->setVisible(waiting > 0);
}
