/*
 * Drives a StationWindow wired to a real NotifyUser on both engines and checks the screen. The
 * keyboard keeps its room across hide and show, and letter keys follow the chosen font. Texts from
 * data are plain text, long messages fit, closing the message window restores stay-on-top, and one
 * failure gives the same error number from two buttons.
 */
#include "LayoutFaults.h"
#include "StationFakes.h"
#include "core/QtPrompter.h"
#include "station/StationWindow.h"
#include "station/MessageWindow.h"
#include "station/NotifyUser.h"
#include "station/StationMessages.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {
class StationScreenTest : public DispatchedStationTest {
protected:
    // Qualified so that it calls the free function of the same name rather than itself.
    QStringList layoutFaults() { return ::layoutFaults(station.get()); }
};

TEST_P(StationScreenTest, TheKeyboardKeepsItsRoomWhenTheStationIsShownAgain)
{
    StationWindow& f = *station;
    f.show();
    f.m_showKeyboard->click();
    // The main frame's height with the keyboard shown is the reference after the window is hidden
    // and shown again.
    const int withKeyboard = f.m_mainFrame->height();
    f.hideClock();
    options.setOn(Opt::SpanishText, true);  // lays the hidden window out
    f.showClock();
    EXPECT_EQ(f.m_mainFrame->height(), withKeyboard);
    EXPECT_TRUE(f.m_keyboard->isVisible());
    EXPECT_EQ(layoutFaults(), QStringList());
}

TEST_P(StationScreenTest, LetterKeysTakeTheChosenFont)
{
    // Set after the window exists; the keys must take up the change and stay bold.
    options.setText(Opt::FontName, QStringLiteral("Courier"));
    options.setText(Opt::FontSize, QStringLiteral("9"));
    for (QPushButton* key : station->m_letterKeys) {
        EXPECT_EQ(key->font().family(), QStringLiteral("Courier"));
        EXPECT_EQ(key->font().pointSize(), 9);
        EXPECT_TRUE(key->font().bold());
    }
}

TEST_P(StationScreenTest, TextsFromDataAreShownAsPlainText)
{
    // Markup with a heading and an image tag; shown as plain text, none of it is rendered or
    // loaded.
    const QString markup = QStringLiteral("<h1>Pat</h1><img src=\"/etc/passwd\" width=2000>");
    options.setOn(Opt::ShowCompanyText, true);
    options.setText(Opt::CompanyText, markup);
    EXPECT_EQ(station->m_companyText->textFormat(), Qt::PlainText);
    EXPECT_EQ(station->m_messageLine->textFormat(), Qt::PlainText);
    MessageWindow& form = dispatcher.messageForm();
    form.setMessage(markup);
    EXPECT_EQ(form.m_text->textFormat(), Qt::PlainText);

    // The standard box too.
    QtPrompter real;
    Qt::TextFormat format = Qt::AutoText;
    // Queued before ok() so that it fires while the box is the active modal widget. It reads the
    // box's format and accepts it so that ok() returns.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            format = box->textFormat();
            box->accept();
        }
    });
    real.ok(QStringLiteral("t"), markup);
    EXPECT_EQ(format, Qt::PlainText);
}

TEST_P(StationScreenTest, LongMessagesShowWholeOnScreenAndInTheWindow)
{
    options.select(Opt::OnScreenMessagesOnly);
    StationWindow& f = *station;
    f.show();
    // Three hundred characters ahead of the usual clocked-in wording, far wider than the line.
    const QString longDisplay = QString(300, QLatin1Char('x')) + QStringLiteral(", You have been Clocked in at 1:00 PM");
    for (const QString& text : {StationMessages::closeNotEnabled(), longDisplay}) {
        dispatcher.notifyUser(text);
        QLabel* line = f.m_messageLine;
        // The label must be at least as tall as its wrapped text needs and must end inside the
        // message frame.
        EXPECT_GE(line->height(), line->heightForWidth(line->width())) << text.toStdString();
        EXPECT_LE(line->y() + line->height(), f.m_messageFrame->height());
        EXPECT_EQ(layoutFaults(), QStringList());
        // Clears each message before the next one is shown.
        f.onClearMessage();
    }

    options.select(Opt::SoftMessageWindow);
    // A CRLF followed by a 3000-character run with no break. The window must stay within the
    // screen's available width and be tall enough for the wrapped text.
    dispatcher.notifyUser(QStringLiteral("short\r\n") + QString(3000, QLatin1Char('w')));
    MessageWindow& form = dispatcher.messageForm();
    EXPECT_LE(form.width(), form.screen()->availableGeometry().width());
    EXPECT_GE(form.m_text->height(), form.m_text->heightForWidth(form.m_text->width()));
}

TEST_P(StationScreenTest, ClosingTheMessageWindowInAnyWayRestoresTheStationOnTop)
{
    options.setOn(Opt::StayOnTop, true);
    options.setOn(Opt::BlockMoving, true);
    options.select(Opt::SoftMessageWindow);
    station->show();
    ASSERT_TRUE(station->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    dispatcher.notifyUser(QStringLiteral("hello"));
    MessageWindow& form = dispatcher.messageForm();
    ASSERT_TRUE(form.isVisible());
    // While the message window shows, the station drops its stay-on-top flag.
    EXPECT_FALSE(station->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Escape is one way to close; close() below is another, and each must bring the flag back.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(station->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    dispatcher.notifyUser(QStringLiteral("again"));
    EXPECT_FALSE(station->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    form.close();
    EXPECT_TRUE(station->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_P(StationScreenTest, OneFailureReportsOneNumberFromEveryButton)
{
    addEmployee(QStringLiteral("7"));
    // With the table dropped, every punch fails in the database.
    ASSERT_TRUE(db.direct(QStringLiteral("DROP TABLE clocktable")));
    station->m_userId->setText(QStringLiteral("7"));
    station->m_clockOut->click();
    // The second failure comes through the single clock in/out button.
    options.setOn(Opt::OneClockButton, true);
    station->m_userId->setText(QStringLiteral("7"));
    station->m_clockInOut->click();
    // The report's first line is the error number.
    QStringList numbers;
    // Only boxes that mention the dropped table count, each giving its first CRLF-separated line.
    for (const auto& box : prompter.boxes)
        if (box.text.contains(QStringLiteral("clocktable")))
            numbers << box.text.section(QStringLiteral("\r\n"), 0, 0);
    ASSERT_EQ(numbers.size(), 2) << prompter.texts().join("|").toStdString();
    EXPECT_EQ(numbers[0], numbers[1]);
}

// Instantiates the suite for each database engine.
CHRONIVO_ON_BOTH_ENGINES(StationScreenTest);
}  // namespace
