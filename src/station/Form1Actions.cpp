// The station's clocking and credential handlers.
#include "station/Form1.h"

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

using NotFoundForm = StationMessages::NotFoundForm;

void Form1::reportFailure(int number, const QString& description)
{
    // Only an EndProgram outcome ends the program; any other outcome leaves the station running.
    if (m_errors.reportError(number, QStringLiteral("1"), description) == ErrorReport::Outcome::EndProgram)
        m_s.programEnd.end(1);
}

void Form1::punchButton(PunchKind kind, NotFoundForm form)
{
    // photo is declared outside the block so it outlives the Busy guard.
    QString photo;
    {
        // Taps on the clocking buttons wait for the end of this punch (scan, message, pause).
        const Busy busy({Command1, Command2, Command10, Command11, Command7});
        photo = punchAndConfirm(kind, form);
    }
    // The photo shows with the buttons free: the next employee need not wait for it.
    if (!photo.isEmpty())
        showPhoto(photo);
}

QString Form1::punchAndConfirm(PunchKind kind, NotFoundForm form)
{
    const bool password = on(Opt::Check27);
    const bool spanish = on(Opt::Check22);
    // A blank or whitespace-only password is refused before any punch or scan, and the boxes are
    // emptied.
    if (password && TextPassword->text().trimmed().isEmpty()) {
        emptyCredentials();
        notify(StationMessages::passwordMissing());
        return {};
    }
    const QString userId = Text1->text();
    // scan stays empty when fingerprint checking is off; the lambda captures userId by reference,
    // which stays alive until run() returns.
    std::function<ScanResult()> scan;
    if (on(Opt::CheckPrint))
        scan = [&] { return m_scan.scan(m_s.options.text(Opt::TextPrint), userId); };
    // With passwords on, the text held by m_mask is passed, not the text the box shows.
    const PunchOutcome outcome = m_punch.run(kind, userId, password ? std::optional(m_mask.hold()) : std::nullopt,
                                             TextQuick->text(), scan);
    // Finished before any message shows, whatever the outcome: a tap meanwhile starts a new operation, and
    // the next person's digits never join a refused ID.
    emptyCredentials();
    switch (outcome.result) {
    case PunchResult::Done:
        // Only a successful punch can return a photo hand-over, through giveFeedback.
        return giveFeedback(kind, userId, outcome.displayText);
    case PunchResult::Failed:
        reportFailure(m_punch.lastErrorNumber(), m_punch.lastError());
        return {};
    case PunchResult::FingerprintFailed:
        // A failed fingerprint also clears Text2 before the refusal shows.
        Text2->clear();
        notify(StationMessages::refusal(kind, outcome.result, form, spanish, password));
        return {};
    default:
        notify(StationMessages::refusal(kind, outcome.result, form, spanish, password));
        return {};
    }
}

void Form1::emptyCredentials()
{
    Text1->clear();
    TextPassword->clear();
    TextHold->clear();
    m_mask.clear();
}

void Form1::Command10_Click()
{
    // The same password check as punchAndConfirm, made before oneButtonKind looks up the kind.
    if (on(Opt::Check27) && TextPassword->text().trimmed().isEmpty()) {
        emptyCredentials();
        notify(StationMessages::passwordMissing());
        return;
    }
    const auto kind = m_punch.oneButtonKind(Text1->text());
    // No kind means the lookup failed: the error is reported and nothing is punched.
    if (!kind) {
        emptyCredentials();
        reportFailure(m_punch.lastErrorNumber(), m_punch.lastError());
        return;
    }
    // The one-button punch always words a not-found ID in the joined form.
    punchButton(*kind, NotFoundForm::UserIdJoined);
}

void Form1::ClearEntryBoxes()
{
    // Clears every entry and holder box, a wider set than emptyCredentials.
    for (QLineEdit* box : {Text1, TextPassword, TextUserLogin, Text8, Text2, Text5, TextHold, Text4, Text9, Text110,
                           Text111})
        box->clear();
    m_mask.clear();
}

void Form1::TextPassword_Change()
{
    // m_masking guards against re-entry, because setText below fires textChanged again.
    if (m_masking)
        return;
    m_masking = true;
    const PasswordMask::Shown shown =
        m_mask.change(TextPassword->text(), TextPassword->cursorPosition(), m_typingOnScreen);
    if (TextPassword->text() != shown.text)
        TextPassword->setText(shown.text);
    // The cursor goes to the end after every change.
    TextPassword->setCursorPosition(static_cast<int>(shown.text.size()));
    TextHold->setText(m_mask.hold());
    m_masking = false;
    // The paste notice comes after m_masking is reset, so the box is settled first.
    if (shown.refused)
        notify(StationMessages::pasteRefused());
}

void Form1::TextPassword_Click()
{
    // A click on a fully selected password clears it; otherwise the cursor moves to the end.
    if (TextPassword->hasSelectedText() && TextPassword->selectedText() == TextPassword->text())
        TextPassword->clear();
    if (TextPassword->cursorPosition() != TextPassword->text().size())
        TextPassword->setCursorPosition(static_cast<int>(TextPassword->text().size()));
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == Text1)
            OptUser->setChecked(true);
        else if (watched == TextPassword)
            OptPassword->setChecked(true);
    } else if (watched == TextPassword && event->type() == QEvent::MouseButtonRelease) {
        // A zero timer defers the call so it runs after the line edit has handled the release and
        // placed its cursor.
        QTimer::singleShot(0, this, &Form1::TextPassword_Click);
    }
    // Events are never consumed here; the base filter decides.
    return QWidget::eventFilter(watched, event);
}

void Form1::typeKey(const QString& character)
{
    const bool toPassword = OptPassword->isChecked();
    // With Check127 on, the on-screen keys may not type into the ID box; the password box still
    // takes them.
    if (!toPassword && on(Opt::Check127)) {
        notify(StationMessages::barcodeOnly());
        return;
    }
    QLineEdit* target = toPassword ? TextPassword : Text1;
    // The flag is set only around setText, so TextPassword_Change sees on-screen typing as such.
    m_typingOnScreen = true;
    target->setText(target->text() + character);
    m_typingOnScreen = false;
}

void Form1::BackSpaceCMD_Click()
{
    QLineEdit* target = OptPassword->isChecked() ? TextPassword : Text1;
    if (target->text().isEmpty())
        return;
    m_typingOnScreen = true;
    // Only the last character is removed, wherever the cursor is.
    target->setText(target->text().chopped(1));
    m_typingOnScreen = false;
}
