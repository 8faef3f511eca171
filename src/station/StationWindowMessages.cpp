// The station's notes, message line, timers and the buttons that leave it.
#include "station/StationWindow.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Options.h"
#include "core/ProgramEnd.h"
#include "core/Services.h"
#include "data/Database.h"
#include "station/MessageText.h"
#include "ui/Busy.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int kNoteLimit = 250;
const QString kNoteCaption = QStringLiteral("Add a Note");
}  // namespace

void StationWindow::onClose()
{
    if (on(Opt::AllUsersMayExit))
        m_menuLink.shutDown();
    else
        notify(StationMessages::closeNotEnabled());
}

void StationWindow::onMainMenu()
{
    const Busy busy({m_mainMenu});
    m_menuLink.openMainMenu();
}

void StationWindow::onNotes()
{
    if (!on(Opt::EnableNotes)) {
        notify(StationMessages::notesNotEnabled());
        return;
    }
    m_totalPanel->hide();
    m_cardPanel->hide();
    // Beside the station's buttons, above the keyboard.
    m_notePanel->show();
    fitWindow();
}

void StationWindow::onNoteChanged()
{
    if (m_note->text().size() > kNoteLimit) {
        m_note->setText(m_note->text().left(kNoteLimit));
        m_notePanel->setTitle(QStringLiteral("MAX LENGTH OF NOTES IS 250 CHARACTERS"));
    }
}

void StationWindow::onCloseNotes()
{
    m_note->clear();
    m_notePanel->hide();
    fitWindow();
    m_notePanel->setTitle(kNoteCaption);
}

void StationWindow::showMessageLine(const QString& text)
{
    m_messageLine->setText(MessageText::breakLongWords(text, kLongestWord));
    m_clearMessage->show();
    if (!m_messageFrame->isVisibleTo(this))
        ArrangeStationLayout(true);
    else
        fitWindow();
}

void StationWindow::armMessageCountdown()
{
    m_countdownArmed = true;
    m_messageTimer->start();
}

bool StationWindow::bannerMode() const
{
    // The other modes ask for a tap (OK, or Clear on the kept message line): they keep their confirmation.
    return on(Opt::OnScreenMessagesOnly) && on(Opt::HideMessageFrame) && isVisible();
}

void StationWindow::showBanner(PunchKind kind, const QString& text)
{
    QPalette colours = m_banner->palette();
    colours.setColor(QPalette::Window, PunchStatements::opens(kind) ? QColor(0x1e, 0x6b, 0x34) : QColor(0x1f, 0x4e, 0x79));
    colours.setColor(QPalette::WindowText, Qt::white);
    m_banner->setPalette(colours);
    // What was done and when stays on one line ("clocked in at 2:31 PM"); a long name wraps before it.
    QString shown = MessageText::breakLongWords(text, kLongestWord);
    const qsizetype lineEnd = shown.indexOf(QLatin1Char('\n'));
    const qsizetype dash = shown.lastIndexOf(QStringLiteral(" - "), lineEnd);
    for (qsizetype i = dash + 3; dash >= 0 && i < (lineEnd < 0 ? shown.size() : lineEnd); ++i)
        if (shown.at(i) == QLatin1Char(' '))
            shown[i] = QChar::Nbsp;
    m_banner->setText(shown);
    m_banner->show();
    m_bannerTimer->start();
    fitWindow();
}

void StationWindow::clearBanner()
{
    m_bannerTimer->stop();
    m_banner->hide();
    m_banner->clear();
    fitWindow();
}

QString StationWindow::messageLine() const
{
    return m_messageLine->text();
}

void StationWindow::onClearMessage()
{
    if (on(Opt::RestoreSizeAfterMessage)) {
        m_messageFrame->hide();
        LoadData();
    }
    m_messageLine->clear();
    m_clearMessage->hide();
    m_messageTimer->stop();
    fitWindow();
}

void StationWindow::onMessageTick()
{
    if (m_countdownArmed) {
        m_countdownArmed = false;
        const int seconds = m_s.options.number(Opt::MessageSeconds);
        // 0 keeps the message until it is cleared by hand, as the option's caption promises.
        if (seconds < 1) {
            m_messageTimer->stop();
            return;
        }
        m_countdown = static_cast<qint16>(std::min(seconds, 32767));
    }
    m_countdown = static_cast<qint16>(m_countdown - 1);
    if (m_countdown < 1)
        onClearMessage();
}

void StationWindow::onHolderTick()
{
    // Boxes left as they were for a whole tick were left by someone who walked away.
    QStringList texts;
    for (QLineEdit* box : {m_totalUser, m_totalPassword, m_cardPassword, m_cardUser})
        texts << box->text();
    if (texts == m_holderTexts && !texts.join(QString()).isEmpty()) {
        emptyHolders();
        texts.fill(QString());
    }
    m_holderTexts = texts;
}
