// What the employee sees and hears after a punch: snapshot, confirmation, sound and photo.
#include "station/StationWindow.h"

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Launcher.h"
#include "core/Options.h"
#include "core/Services.h"
#include "data/Database.h"
#include "station/Feedback.h"
#include "station/FileExists.h"
#include "station/PhotoWindow.h"

namespace {
Feedback::Kind feedbackKind(PunchKind kind)
{
    // ClockIn and BreakOut give In feedback; every other kind gives Out.
    return kind == PunchKind::ClockIn || kind == PunchKind::BreakOut ? Feedback::Kind::In : Feedback::Kind::Out;
}
}  // namespace

PhotoWindow& StationWindow::photoWindow()
{
    // The photo window is created on first use and kept for the station window's life.
    if (!m_photo)
        m_photo = std::make_unique<PhotoWindow>();
    return *m_photo;
}

QString StationWindow::giveFeedback(PunchKind kind, const QString& userId, const PunchOutcome& outcome)
{
    const QString& displayText = outcome.displayText;
    // The record is written; feedback that cannot be read or given does not undo it.
    // A punch kept offline greets with the station's copy: the server is away.
    std::optional<Feedback::Columns> columns;
    // For a kept punch the columns come from the offline copy. If the employee is not in it, they
    // stay empty and no failure is reported.
    if (outcome.kept) {
        if (const auto copied = m_offline.journal().employee(userId))
            columns = copied->feedback;
    } else {
        columns = Feedback::read(m_s.db, userId);
    }
    Feedback::Plan plan;
    // Without columns the plan stays default, with no snapshot, sound or photo.
    if (columns) {
        const Feedback::Setting setting{m_s.options.text(Opt::CameraPlugInLocation), m_s.options.text(Opt::CameraAddress),
                                        AppPaths::programPath(QStringLiteral("VIR1")), userId, m_s.clock.now(),
                                        FileExists};
        plan = Feedback::plan(*columns, feedbackKind(kind), setting);
    }
    if (plan.snapshot)
        m_s.launcher.start(plan.snapshot->program, plan.snapshot->arguments);
    else if (!plan.snapshotMessage.isEmpty())
        notify(plan.snapshotMessage);
    // The time shown is taken again: it may be a second past the stored one.
    const QDateTime now = m_s.clock.now();
    if (bannerMode()) {
        const QString name = columns ? columns->name : QString();
        // The user ID stands in for the name only when both the name and the display text are
        // empty. A kept punch shows its stored time, not now.
        QString text = StationMessages::banner(kind, name.isEmpty() && displayText.isEmpty() ? userId : name, displayText,
                                               (outcome.kept ? outcome.when : now).toLocalTime().time(), on(Opt::SpanishText));
        if (outcome.kept)
            text += QLatin1Char('\n') + StationMessages::keptOffline(on(Opt::SpanishText));
        showBanner(kind, text);
    } else {
        QString text = StationMessages::confirmation(kind, displayText, DateText::general(outcome.kept ? outcome.when : now),
                                                     on(Opt::SpanishText));
        if (outcome.kept)
            text += QStringLiteral("\n\n") + StationMessages::keptOffline(on(Opt::SpanishText));
        notify(text);
    }
    if (plan.sound)
        m_s.launcher.start(plan.sound->program, plan.sound->arguments);
    else if (!plan.soundMessage.isEmpty())
        notify(plan.soundMessage);
    if (!plan.photoMessage.isEmpty())
        notify(plan.photoMessage);
    // A failed database read is reported last, after all feedback is given, because reportFailure
    // may end the program.
    if (!columns && !outcome.kept)
        reportFailure(-1, m_s.db.lastError());
    // punchButton shows this hand-over after freeing the buttons.
    return plan.photoHandOver;
}

void StationWindow::showPhoto(const QString& handOver)
{
    PhotoWindow& photo = photoWindow();
    photo.showRequest(handOver);
    // After a one-second pause, the window waits until the photo window is no longer visible.
    PauseSeconds(1);
    m_waiting.until([&photo] { return !photo.isVisible(); });
}
