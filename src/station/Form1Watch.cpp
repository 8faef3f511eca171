// The station's once-a-second watch: the system clock and the window's place.
#include "station/Form1.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Options.h"
#include "core/Services.h"
#include "data/Database.h"

#include <QFrame>
#include <QLabel>

void Form1::Timer77_Timer()
{
    const bool jumped = m_watch.tick();
    LabelWhen->setText(DateText::general(m_s.clock.now()));
    if (jumped)
        lockStation();
    holdPosition();
}

void Form1::lockStation()
{
    // Nobody clocks against a changed clock until an administrator has looked at it.
    FrameMain->hide();
    m_mainMenu.lockClock();
    if (m_audit.record(AuditLog::timeChanged()))
        return;
    bool ok = false;
    const int code = m_s.db.lastNativeCode().toInt(&ok);
    reportFailure(ok ? code : -1, m_s.db.lastError());
}

void Form1::holdPosition()
{
    if (!on(Opt::Check97) || !isVisible() || (windowState() & Qt::WindowMaximized))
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
