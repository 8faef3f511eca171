// The station's notes, message line, timers and the buttons that leave it.
#include "station/Form1.h"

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
#include <QPushButton>
#include <QTimer>

namespace {
// The limit matches the 250 named in TextQuick_Change's warning title.
constexpr int kNoteLimit = 250;
const QString kNoteCaption = QStringLiteral("Add a Note");
}  // namespace

void Form1::Command14_Click()
{
    // Shutting down needs Check10; otherwise the user is told closing is not enabled.
    if (on(Opt::Check10))
        m_mainMenu.shutDown();
    else
        notify(StationMessages::closeNotEnabled());
}

void Form1::Command5_Click()
{
    // The Busy object is held until the main menu call returns.
    const Busy busy({Command5});
    m_mainMenu.openMainMenu();
}

void Form1::Command17_Click()
{
    if (!on(Opt::CheckData)) {
        notify(StationMessages::notesNotEnabled());
        return;
    }
    FrameTotal->hide();
    FramePrint->hide();
    // Right under the station's rows, in the window's column.
    FrameQuick->show();
    fitWindow();
}

void Form1::TextQuick_Change()
{
    if (TextQuick->text().size() > kNoteLimit) {
        TextQuick->setText(TextQuick->text().left(kNoteLimit));
        // The warning title stays until Command19 sets kNoteCaption back.
        FrameQuick->setTitle(QStringLiteral("MAX LENGTH OF NOTES IS 250 CHARACTERS"));
    }
}

void Form1::Command19_Click()
{
    TextQuick->clear();
    FrameQuick->hide();
    fitWindow();
    FrameQuick->setTitle(kNoteCaption);
}

void Form1::showMessageLine(const QString& text)
{
    LabelMessage->setText(MessageText::breakLongWords(text, kLongestWord));
    CommandMessage->show();
    // The layout is reworked only when the message frame is not yet visible; otherwise the window
    // is just refitted.
    if (!FrameMessage->isVisibleTo(this))
        ArrangeStationLayout(true);
    else
        fitWindow();
}

void Form1::armMessageCountdown()
{
    // The next TimerClear tick reads the count option afresh.
    m_countdownArmed = true;
    TimerClear->start();
}

QString Form1::messageLine() const
{
    return LabelMessage->text();
}

void Form1::CommandMessage_Click()
{
    if (on(Opt::CheckHide)) {
        FrameMessage->hide();
        LoadData();
    }
    LabelMessage->clear();
    CommandMessage->hide();
    TimerClear->stop();
    fitWindow();
}

void Form1::TimerClear_Timer()
{
    // The first tick after arming loads the seconds, capped at 32767 for the qint16, and counts
    // down on that same tick. Example: 3 gives 2, then 1, then 0, so the message clears on the
    // third tick.
    if (m_countdownArmed) {
        m_countdownArmed = false;
        const int seconds = m_s.options.number(Opt::TextDisplayCount);
        // 0 keeps the message until it is cleared by hand, as the option's caption promises.
        if (seconds < 1) {
            TimerClear->stop();
            return;
        }
        m_countdown = static_cast<qint16>(std::min(seconds, 32767));
    }
    m_countdown = static_cast<qint16>(m_countdown - 1);
    if (m_countdown < 1)
        CommandMessage_Click();
}

void Form1::Timer55_Timer()
{
    // Boxes left as they were for a whole tick were left by someone who walked away.
    QStringList texts;
    for (QLineEdit* box : {Text4, Text9, Text8, TextUserLogin})
        texts << box->text();
    // Boxes are cleared only when they are unchanged since the last tick and not all empty.
    if (texts == m_holderTexts && !texts.join(QString()).isEmpty()) {
        emptyHolders();
        texts.fill(QString());
    }
    // The current texts are kept for the next tick's comparison; after clearing they are empty, so
    // the next tick clears nothing.
    m_holderTexts = texts;
}
