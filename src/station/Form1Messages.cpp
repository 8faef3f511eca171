// The station's notes, message line, timers and the buttons that leave it.
#include "station/Form1.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Options.h"
#include "core/ProgramEnd.h"
#include "core/Services.h"
#include "core/Twips.h"
#include "data/Database.h"
#include "station/StationGeometry.h"
#include "station/MessageText.h"
#include "ui/Busy.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace StationGeometry;
using Twips::fromPixels;
using Twips::toPixels;

namespace {
constexpr int kNoteLimit = 250;
const QString kNoteCaption = QStringLiteral("Add a Note");
}  // namespace

void Form1::Command14_Click()
{
    if (on(Opt::Check10))
        m_mainMenu.shutDown();
    else
        notify(StationMessages::closeNotEnabled());
}

void Form1::Command5_Click()
{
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
    // Right under the station's rows, never over them.
    const int quickTop = fromPixels(FrameMain->geometry().bottom() + 1);
    FrameQuick->move(FrameMain->x(), toPixels(quickTop));
    FrameQuick->show();
    FrameQuick->raise();
    const int needed = quickTop + fromPixels(FrameQuick->height()) + 700;
    if (needed >= fromPixels(height())) {
        m_heightBeforeNotes = height();
        resize(width(), toPixels(needed));
    }
}

void Form1::TextQuick_Change()
{
    if (TextQuick->text().size() > kNoteLimit) {
        TextQuick->setText(TextQuick->text().left(kNoteLimit));
        FrameQuick->setTitle(QStringLiteral("MAX LENGTH OF NOTES IS 250 CHARACTERS"));
    }
}

void Form1::Command19_Click()
{
    TextQuick->clear();
    FrameQuick->hide();
    if (!(windowState() & Qt::WindowMaximized) && m_heightBeforeNotes)
        resize(width(), *m_heightBeforeNotes);
    m_heightBeforeNotes.reset();
    FrameQuick->setTitle(kNoteCaption);
}

void Form1::showMessageLine(const QString& text)
{
    LabelMessage->setText(MessageText::breakLongWords(text));
    CommandMessage->show();
    const bool grew = fitMessageFrame();
    if (!FrameMessage->isVisibleTo(this) || grew)
        ArrangeStationLayout(true);
}

bool Form1::fitMessageFrame()
{
    // The whole message shows: the line wraps and the frame grows to hold it.
    const int labelHeight = std::max(toPixels(735), LabelMessage->heightForWidth(LabelMessage->width()));
    const int frameHeight = std::max(toPixels(1095), LabelMessage->y() + labelHeight + toPixels(120));
    if (frameHeight == FrameMessage->height() && labelHeight == LabelMessage->height())
        return false;
    LabelMessage->resize(LabelMessage->width(), labelHeight);
    FrameMessage->resize(FrameMessage->width(), frameHeight);
    return true;
}

void Form1::armMessageCountdown()
{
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
    if (fitMessageFrame())
        ArrangeStationLayout(false);
}

void Form1::TimerClear_Timer()
{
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
    if (texts == m_holderTexts && !texts.join(QString()).isEmpty()) {
        emptyHolders();
        texts.fill(QString());
    }
    m_holderTexts = texts;
}
