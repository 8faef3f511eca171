// The station's clocking and credential handlers.
#include "station/StationWindow.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Options.h"
#include "core/ProgramEnd.h"
#include "core/Services.h"
#include "data/Database.h"
#include "ui/Busy.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

void StationWindow::reportFailure(int number, const QString& description)
{
    // The report is given the error number and description together with a fixed "1"; only an
    // EndProgram outcome ends the program, with exit code 1, and any other outcome returns here so
    // the caller carries on.
    if (m_errors.reportError(number, QStringLiteral("1"), description) == ErrorReport::Outcome::EndProgram)
        m_s.programEnd.end(1);
}

// The Busy guard lives only in the inner block, so the five clocking buttons are released before
// the photo is shown.
void StationWindow::punchButton(PunchKind kind)
{
    QString photo;
    {
        // Taps on the clocking buttons wait for the end of this punch (scan, message, pause).
        const Busy busy({m_clockIn, m_clockOut, m_clockInOut, m_breakOut, m_breakIn});
        photo = punchAndConfirm(kind);
    }
    // The photo shows with the buttons free: the next employee need not wait for it.
    if (!photo.isEmpty())
        showPhoto(photo);
}

// The checks run in order (missing password, then an ID still waiting after wrong passwords, then
// the punch itself), and every path except a completed punch returns an empty hand-over.
QString StationWindow::punchAndConfirm(PunchKind kind)
{
    const bool password = on(Opt::PasswordToClock);
    const bool spanish = on(Opt::SpanishText);
    // A password of spaces only counts as missing, because the text is trimmed first.
    if (password && m_password->text().trimmed().isEmpty()) {
        emptyCredentials();
        notify(StationMessages::passwordMissing());
        return {};
    }
    const QString userId = m_userId->text();
    if (password && m_tries.waitFor(userId) > 0) {
        emptyCredentials();
        notify(PasswordTries::waitText(spanish));
        return {};
    }
    // The scan stays empty unless a fingerprint is required. The lambda captures userId and this
    // by reference, so it holds only while this call runs.
    std::function<ScanResult()> scan;
    if (on(Opt::RequireFingerprint))
        scan = [&] { return m_scan.scan(m_s.options.text(Opt::ScannerLocation), userId); };
    // The password passed is the mask's hold, not the box's text, because the box shows what the
    // mask returned.
    const PunchOutcome outcome = m_punch.run(kind, userId, password ? std::optional(m_mask.hold()) : std::nullopt,
                                             m_note->text(), scan);
    // Finished before any message shows, whatever the outcome: a tap meanwhile starts a new operation, and
    // the next person's digits never join a refused ID.
    emptyCredentials();
    // Only NotFound counts as a wrong try, and Failed counts neither way. Every other result,
    // including a fingerprint refusal, counts as accepted.
    if (password && outcome.result == PunchResult::NotFound)
        m_tries.refused(userId);
    else if (password && outcome.result != PunchResult::Failed)
        m_tries.accepted(userId);
    // Only Done shows the waiting mark and gives feedback, which may return a photo hand-over.
    switch (outcome.result) {
    case PunchResult::Done:
        showWaiting();
        return giveFeedback(kind, userId, outcome);
    case PunchResult::Failed:
        reportFailure(m_punch.lastErrorNumber(), m_punch.lastError());
        return {};
    case PunchResult::FingerprintFailed:
        m_cardFrom->clear();
        notify(StationMessages::refusal(kind, outcome.result, userId, spanish, password));
        return {};
    default:
        notify(StationMessages::refusal(kind, outcome.result, userId, spanish, password));
        return {};
    }
}

// The visible boxes, the hidden hold and the mask's state are cleared together, so the next
// keystroke starts a fresh password.
void StationWindow::emptyCredentials()
{
    m_userId->clear();
    m_password->clear();
    m_passwordHold->clear();
    m_mask.clear();
}

// The password is checked here before the employee's state is looked up. A missing kind means the
// lookup failed and is reported as an error; otherwise punchButton runs its own checks again.
void StationWindow::onClockInOut()
{
    if (on(Opt::PasswordToClock) && m_password->text().trimmed().isEmpty()) {
        emptyCredentials();
        notify(StationMessages::passwordMissing());
        return;
    }
    const auto kind = m_punch.oneButtonKind(m_userId->text());
    if (!kind) {
        emptyCredentials();
        reportFailure(m_punch.lastErrorNumber(), m_punch.lastError());
        return;
    }
    punchButton(*kind);
}

void StationWindow::ClearEntryBoxes()
{
    // All eleven entry boxes, self-service ones included, are cleared. The on-screen "&Clear" key
    // is connected here.
    for (QLineEdit* box : {m_userId, m_password, m_cardUser, m_cardPassword, m_cardFrom, m_cardTo, m_passwordHold, m_totalUser, m_totalPassword, m_totalFrom,
                           m_totalTo})
        box->clear();
    m_mask.clear();
}

void StationWindow::onPasswordChanged()
{
    // m_masking is set while the box is rewritten, so a nested call caused by that rewrite returns
    // at once.
    if (m_masking)
        return;
    m_masking = true;
    const PasswordMask::Shown shown =
        m_mask.change(m_password->text(), m_password->cursorPosition(), m_typingOnScreen);
    if (m_password->text() != shown.text)
        m_password->setText(shown.text);
    // The cursor is put back at the end after every rewrite.
    m_password->setCursorPosition(static_cast<int>(shown.text.size()));
    // The hold mirrors the mask's hidden value that punchAndConfirm sends.
    m_passwordHold->setText(m_mask.hold());
    m_masking = false;
    // The refusal is given only after the guard is cleared.
    if (shown.refused)
        notify(StationMessages::pasteRefused());
}

void StationWindow::onPasswordClicked()
{
    // A click that leaves the whole text selected empties the box; otherwise the cursor is pushed
    // to the end.
    if (m_password->hasSelectedText() && m_password->selectedText() == m_password->text())
        m_password->clear();
    if (m_password->cursorPosition() != m_password->text().size())
        m_password->setCursorPosition(static_cast<int>(m_password->text().size()));
}

bool StationWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Focus on either box checks its radio button, so on-screen keys type into the box focused
    // last.
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_userId)
            m_typeIntoUserId->setChecked(true);
        else if (watched == m_password)
            m_typeIntoPassword->setChecked(true);
    } else if (watched == m_password && event->type() == QEvent::MouseButtonRelease) {
        // A zero-delay timer lets the line edit finish its own click handling before
        // onPasswordClicked reads the selection and cursor.
        QTimer::singleShot(0, this, &StationWindow::onPasswordClicked);
    }
    // Events are passed on, never swallowed.
    return QWidget::eventFilter(watched, event);
}
