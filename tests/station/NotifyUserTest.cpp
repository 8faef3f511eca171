/*
 * Checks how dispatcher.notifyUser shows a message in each message mode: the default standard box
 * through the prompter, a non-modal or modal MessageWindow, and the station's on-screen line with
 * its countdown. It also checks the guard that keeps extra taps from punching twice while a
 * confirmation waits, and the photo window's close timer. Waits that block are driven by QTimers
 * firing inside the nested event loop, each tick advancing the fake clock so the wait can end.
 */
#include "StationFakes.h"
#include "station/StationWindow.h"
#include "station/PhotoWindow.h"
#include "station/MessageWindow.h"
#include "station/NotifyUser.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
class NotifyUserTest : public DispatchedStationTest {};

TEST_P(NotifyUserTest, TapsWhileTheConfirmationWaitsCannotPunchTheSameEmployeeAgain)
{
    addEmployee(QStringLiteral("ann"));
    options.setOn(Opt::OneClockButton, true);
    options.select(Opt::OnScreenMessagesOnly);
    station->show();
    station->showMessageLine(QStringLiteral("an earlier message"));
    // Two more taps of the one button while the earlier message is kept on screen.
    int taps = 0;
    // The tapper only fires inside the event loop that the click enters while the earlier message
    // is kept on screen. Each tick adds one fake second so that wait ends, and the first two ticks
    // tap the button again.
    QTimer tapper;
    QObject::connect(&tapper, &QTimer::timeout, &tapper, [&] {
        if (taps++ < 2)
            station->m_clockInOut->click();
        clock.advance(1);
    });
    tapper.start(1);
    station->m_userId->setText(QStringLiteral("ann"));
    station->m_clockInOut->click();
    tapper.stop();
    EXPECT_GE(taps, 2);
    // One open row and one row in all, so the extra taps were not taken as a clock out and a new
    // clock in.
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("ann"), QStringLiteral("ClockedOut IS NULL")), 1);
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("ann")), 1);
    EXPECT_TRUE(station->m_userId->text().isEmpty());
    // The one button is enabled again once the punch and its confirmation are done.
    EXPECT_TRUE(station->m_clockInOut->isEnabled());
    EXPECT_TRUE(station->messageLine().startsWith(QStringLiteral("You have been Clocked in at")));
}

TEST_P(NotifyUserTest, StandardBoxIsTheDefault)
{
    // With no mode selected, the message goes to a plain box titled "Chronivo" that asks no
    // question.
    dispatcher.notifyUser(QStringLiteral("hello"));
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes.first().title, QStringLiteral("Chronivo"));
    EXPECT_EQ(prompter.boxes.first().text, QStringLiteral("hello"));
    EXPECT_FALSE(prompter.boxes.first().question);
}

TEST_P(NotifyUserTest, SoftFormShowsTheWrappedTextWithoutBlocking)
{
    options.select(Opt::SoftMessageWindow);
    // 104 a's, a space and 40 b's are wrapped at the space. The form shows the a's, then "\r\n",
    // then the space carried to the new line, then the b's.
    const QString text = QString(104, QLatin1Char('a')) + QLatin1Char(' ') + QString(40, QLatin1Char('b'));
    dispatcher.notifyUser(text);
    MessageWindow& form = dispatcher.messageForm();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isModal());
    EXPECT_EQ(form.m_text->text(), QString(104, QLatin1Char('a')) + QStringLiteral("\r\n ") + QString(40, QLatin1Char('b')));
    EXPECT_EQ(form.m_ok->text(), QStringLiteral("OK"));
    // A second soft message replaces the text of the same window.
    dispatcher.notifyUser(QStringLiteral("second"));
    EXPECT_EQ(form.m_text->text(), QStringLiteral("second"));
    form.m_ok->click();
    EXPECT_FALSE(form.isVisible());
    // Soft messages never fall back to a box.
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_P(NotifyUserTest, HardFormReturnsOnlyAfterOk)
{
    options.select(Opt::HardMessageWindow);
    bool wasModal = false;
    // notifyUser does not return while the hard form waits. The single shot runs inside that wait,
    // notes whether the form is modal and showing, and presses OK to end it.
    QTimer::singleShot(10, station.get(), [&] {
        wasModal = dispatcher.messageForm().isModal() && dispatcher.messageForm().isVisible();
        dispatcher.messageForm().m_ok->click();
    });
    dispatcher.notifyUser(QStringLiteral("stop"));
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(dispatcher.messageForm().isVisible());
}

TEST_P(NotifyUserTest, OnScreenLineCountsDownAndClears)
{
    options.select(Opt::OnScreenMessagesOnly);
    options.select(Opt::HideMessageFrame);
    options.setText(Opt::MessageSeconds, QStringLiteral("3"));
    station->show();
    // Line breaks and runs of spaces collapse to single spaces, so "Clocked\r\n\r\nin  now" shows
    // as "Clocked in now".
    dispatcher.notifyUser(QStringLiteral("Clocked\r\n\r\nin  now"));
    EXPECT_EQ(station->m_messageLine->text(), QStringLiteral("Clocked in now"));
    EXPECT_TRUE(station->m_messageFrame->isVisible());
    EXPECT_TRUE(station->m_clearMessage->isVisible());
    EXPECT_TRUE(station->m_messageTimer->isActive());
    // With MessageSeconds at 3, each tick counts down one second. The line is still shown after
    // two ticks and cleared on the third, which also stops the timer and hides the clear button.
    station->onMessageTick();
    station->onMessageTick();
    EXPECT_FALSE(station->m_messageLine->text().isEmpty());
    station->onMessageTick();
    EXPECT_TRUE(station->m_messageLine->text().isEmpty());
    EXPECT_FALSE(station->m_clearMessage->isVisible());
    EXPECT_FALSE(station->m_messageTimer->isActive());
    EXPECT_TRUE(station->m_messageFrame->isVisible()) << "without CheckHide the frame stays";
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_P(NotifyUserTest, ZeroSecondsKeepsTheMessageUntilCleared)
{
    options.select(Opt::OnScreenMessagesOnly);
    options.select(Opt::HideMessageFrame);
    // Zero seconds disables the countdown. A tick stops the timer and leaves the text, so only the
    // clear button removes it.
    options.setText(Opt::MessageSeconds, QStringLiteral("0"));
    options.setOn(Opt::RestoreSizeAfterMessage, true);
    station->show();
    // HideMessageFrame keeps the frame hidden until a message arrives.
    EXPECT_FALSE(station->m_messageFrame->isVisible());
    dispatcher.notifyUser(QStringLiteral("kept"));
    EXPECT_TRUE(station->m_messageFrame->isVisible());
    station->onMessageTick();
    EXPECT_FALSE(station->m_messageTimer->isActive());
    EXPECT_EQ(station->m_messageLine->text(), QStringLiteral("kept"));
    station->m_clearMessage->click();
    EXPECT_FALSE(station->m_messageFrame->isVisible()) << "CheckHide hides the frame again";
}

TEST_P(NotifyUserTest, HiddenStationGetsABoxAndTheCountdownIsArmed)
{
    options.select(Opt::OnScreenMessagesOnly);
    options.select(Opt::HideMessageFrame);
    // The station was never shown, so the message goes to a box, yet the countdown timer is still
    // started.
    dispatcher.notifyUser(QStringLiteral("while hidden"));
    ASSERT_EQ(prompter.texts(), QStringList{QStringLiteral("while hidden")});
    EXPECT_TRUE(station->m_messageTimer->isActive());
}

TEST_P(NotifyUserTest, SecondOnScreenMessageWaitsTwoSeconds)
{
    options.select(Opt::OnScreenMessagesOnly);
    station->show();
    dispatcher.notifyUser(QStringLiteral("first"));
    const QDateTime shown = clock.now();
    QTimer tick;
    QString seenDuringWait;
    // Each tick records the line as it stands and adds one fake second, so the second notifyUser
    // can wait out its two seconds.
    QObject::connect(&tick, &QTimer::timeout, station.get(), [&] {
        seenDuringWait = station->m_messageLine->text();
        clock.advance(1);
    });
    tick.start(1);
    dispatcher.notifyUser(QStringLiteral("second"));
    // The second message waited at least two fake seconds, showing "first" throughout, before
    // replacing it.
    EXPECT_GE(shown.secsTo(clock.now()), 2);
    EXPECT_EQ(seenDuringWait, QStringLiteral("first"));
    EXPECT_EQ(station->m_messageLine->text(), QStringLiteral("second"));
}

TEST_P(NotifyUserTest, PhotoWindowShowsForItsSecondsThenHides)
{
    PhotoWindow& photo = station->photoWindow();
    // The request joins the picture path, the seconds to show and the time text with "::". A
    // picture that does not exist still opens the window, and 2 seconds become a 2000 ms close
    // timer.
    photo.showRequest(tempPath(QStringLiteral("missing.jpg")) + QStringLiteral("::2::12/4/2026 1:05:09 PM"));
    EXPECT_TRUE(photo.isVisible());
    EXPECT_EQ(photo.m_closeTimer->interval(), 2000);
    // The timer is shortened to 1 ms so the hide can be awaited without a two-second wait.
    photo.m_closeTimer->setInterval(1);
    photo.m_closeTimer->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !photo.isVisible(); }, 2000));
}

CHRONIVO_ON_BOTH_ENGINES(NotifyUserTest);
}  // namespace
