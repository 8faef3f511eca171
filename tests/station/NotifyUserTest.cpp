#include "StationFakes.h"
#include "station/Form1.h"
#include "station/Form8.h"
#include "station/FormMessage.h"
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
    options.setOn(Opt::Check3, true);
    options.select(Opt::OptMessages4);
    station->show();
    station->showMessageLine(QStringLiteral("an earlier message"));
    // Two more taps of the one button while the earlier message is kept on screen.
    int taps = 0;
    QTimer tapper;
    QObject::connect(&tapper, &QTimer::timeout, &tapper, [&] {
        if (taps++ < 2)
            station->Command10->click();
        clock.advance(1);
    });
    tapper.start(1);
    station->Text1->setText(QStringLiteral("ann"));
    station->Command10->click();
    tapper.stop();
    EXPECT_GE(taps, 2);
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("ann"), QStringLiteral("ClockedOut IS NULL")), 1);
    EXPECT_EQ(rows(QStringLiteral("clocktable"), QStringLiteral("ann")), 1);
    EXPECT_TRUE(station->Text1->text().isEmpty());
    EXPECT_TRUE(station->Command10->isEnabled());
    EXPECT_TRUE(station->messageLine().startsWith(QStringLiteral("You have been Clocked in at")));
}

TEST_P(NotifyUserTest, StandardBoxIsTheDefault)
{
    dispatcher.notifyUser(QStringLiteral("hello"));
    ASSERT_EQ(prompter.boxes.size(), 1);
    EXPECT_EQ(prompter.boxes.first().title, QStringLiteral("Chronivo"));
    EXPECT_EQ(prompter.boxes.first().text, QStringLiteral("hello"));
    EXPECT_FALSE(prompter.boxes.first().question);
}

TEST_P(NotifyUserTest, SoftFormShowsTheWrappedTextWithoutBlocking)
{
    options.select(Opt::OptMessages2);
    const QString text = QString(104, QLatin1Char('a')) + QLatin1Char(' ') + QString(40, QLatin1Char('b'));
    dispatcher.notifyUser(text);
    FormMessage& form = dispatcher.messageForm();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isModal());
    EXPECT_EQ(form.FormLabelMessage->text(), QString(104, QLatin1Char('a')) + QStringLiteral("\r\n ") + QString(40, QLatin1Char('b')));
    EXPECT_EQ(form.Command1->text(), QStringLiteral("OK"));
    // A second soft message replaces the text of the same window.
    dispatcher.notifyUser(QStringLiteral("second"));
    EXPECT_EQ(form.FormLabelMessage->text(), QStringLiteral("second"));
    form.Command1->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_P(NotifyUserTest, HardFormReturnsOnlyAfterOk)
{
    options.select(Opt::OptMessages3);
    bool wasModal = false;
    QTimer::singleShot(10, station.get(), [&] {
        wasModal = dispatcher.messageForm().isModal() && dispatcher.messageForm().isVisible();
        dispatcher.messageForm().Command1->click();
    });
    dispatcher.notifyUser(QStringLiteral("stop"));
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(dispatcher.messageForm().isVisible());
}

TEST_P(NotifyUserTest, OnScreenLineCountsDownAndClears)
{
    options.select(Opt::OptMessages4);
    options.select(Opt::OptMessages7);
    options.setText(Opt::TextDisplayCount, QStringLiteral("3"));
    station->show();
    dispatcher.notifyUser(QStringLiteral("Clocked\r\n\r\nin  now"));
    EXPECT_EQ(station->LabelMessage->text(), QStringLiteral("Clocked in now"));
    EXPECT_TRUE(station->FrameMessage->isVisible());
    EXPECT_TRUE(station->CommandMessage->isVisible());
    EXPECT_TRUE(station->TimerClear->isActive());
    station->TimerClear_Timer();
    station->TimerClear_Timer();
    EXPECT_FALSE(station->LabelMessage->text().isEmpty());
    station->TimerClear_Timer();
    EXPECT_TRUE(station->LabelMessage->text().isEmpty());
    EXPECT_FALSE(station->CommandMessage->isVisible());
    EXPECT_FALSE(station->TimerClear->isActive());
    EXPECT_TRUE(station->FrameMessage->isVisible()) << "without CheckHide the frame stays";
    EXPECT_TRUE(prompter.boxes.isEmpty());
}

TEST_P(NotifyUserTest, ZeroSecondsKeepsTheMessageUntilCleared)
{
    options.select(Opt::OptMessages4);
    options.select(Opt::OptMessages7);
    options.setText(Opt::TextDisplayCount, QStringLiteral("0"));
    options.setOn(Opt::CheckHide, true);
    station->show();
    EXPECT_FALSE(station->FrameMessage->isVisible());
    dispatcher.notifyUser(QStringLiteral("kept"));
    EXPECT_TRUE(station->FrameMessage->isVisible());
    station->TimerClear_Timer();
    EXPECT_FALSE(station->TimerClear->isActive());
    EXPECT_EQ(station->LabelMessage->text(), QStringLiteral("kept"));
    station->CommandMessage->click();
    EXPECT_FALSE(station->FrameMessage->isVisible()) << "CheckHide hides the frame again";
}

TEST_P(NotifyUserTest, HiddenStationGetsABoxAndTheCountdownIsArmed)
{
    options.select(Opt::OptMessages4);
    options.select(Opt::OptMessages7);
    dispatcher.notifyUser(QStringLiteral("while hidden"));
    ASSERT_EQ(prompter.texts(), QStringList{QStringLiteral("while hidden")});
    EXPECT_TRUE(station->TimerClear->isActive());
}

TEST_P(NotifyUserTest, SecondOnScreenMessageWaitsTwoSeconds)
{
    options.select(Opt::OptMessages4);
    station->show();
    dispatcher.notifyUser(QStringLiteral("first"));
    const QDateTime shown = clock.now();
    QTimer tick;
    QString seenDuringWait;
    QObject::connect(&tick, &QTimer::timeout, station.get(), [&] {
        seenDuringWait = station->LabelMessage->text();
        clock.advance(1);
    });
    tick.start(1);
    dispatcher.notifyUser(QStringLiteral("second"));
    EXPECT_GE(shown.secsTo(clock.now()), 2);
    EXPECT_EQ(seenDuringWait, QStringLiteral("first"));
    EXPECT_EQ(station->LabelMessage->text(), QStringLiteral("second"));
}

TEST_P(NotifyUserTest, PhotoWindowShowsForItsSecondsThenHides)
{
    Form8& photo = station->photoWindow();
    photo.showRequest(tempPath(QStringLiteral("missing.jpg")) + QStringLiteral("::2::12/4/2026 1:05:09 PM"));
    EXPECT_TRUE(photo.isVisible());
    EXPECT_EQ(photo.Timer1->interval(), 2000);
    photo.Timer1->setInterval(1);
    photo.Timer1->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !photo.isVisible(); }, 2000));
}

CHRONIVO_ON_BOTH_ENGINES(NotifyUserTest);
}  // namespace
