#include "LayoutFaults.h"
#include "StationFakes.h"
#include "core/QtPrompter.h"
#include "station/Form1.h"
#include "station/FormMessage.h"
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
    QStringList layoutFaults() { return ::layoutFaults(station.get()); }
};

TEST_P(StationScreenTest, TheKeyboardKeepsItsRoomWhenTheStationIsShownAgain)
{
    Form1& f = *station;
    f.show();
    f.Command8->click();
    const int withKeyboard = f.FrameMain->height();
    f.hideClock();
    options.setOn(Opt::Check22, true);  // lays the hidden window out
    f.showClock();
    EXPECT_EQ(f.FrameMain->height(), withKeyboard);
    EXPECT_TRUE(f.FrameKeyboard->isVisible());
    EXPECT_EQ(layoutFaults(), QStringList());
}

TEST_P(StationScreenTest, LetterKeysTakeTheChosenFont)
{
    options.setText(Opt::TextFontName, QStringLiteral("Courier"));
    options.setText(Opt::TextFontSize, QStringLiteral("9"));
    for (QPushButton* key : station->Command12) {
        EXPECT_EQ(key->font().family(), QStringLiteral("Courier"));
        EXPECT_EQ(key->font().pointSize(), 9);
        EXPECT_TRUE(key->font().bold());
    }
}

TEST_P(StationScreenTest, TextsFromDataAreShownAsPlainText)
{
    const QString markup = QStringLiteral("<h1>Pat</h1><img src=\"/etc/passwd\" width=2000>");
    options.setOn(Opt::Check19, true);
    options.setText(Opt::Text8, markup);
    EXPECT_EQ(station->LabelCompany->textFormat(), Qt::PlainText);
    EXPECT_EQ(station->LabelMessage->textFormat(), Qt::PlainText);
    FormMessage& form = dispatcher.messageForm();
    form.setMessage(markup);
    EXPECT_EQ(form.FormLabelMessage->textFormat(), Qt::PlainText);

    // The standard box too.
    QtPrompter real;
    Qt::TextFormat format = Qt::AutoText;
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
    options.select(Opt::OptMessages4);
    Form1& f = *station;
    f.show();
    const QString longDisplay = QString(300, QLatin1Char('x')) + QStringLiteral(", You have been Clocked in at 1:00 PM");
    for (const QString& text : {StationMessages::closeNotEnabled(), longDisplay}) {
        dispatcher.notifyUser(text);
        QLabel* line = f.LabelMessage;
        EXPECT_GE(line->height(), line->heightForWidth(line->width())) << text.toStdString();
        EXPECT_LE(line->y() + line->height(), f.FrameMessage->height());
        EXPECT_EQ(layoutFaults(), QStringList());
        f.CommandMessage_Click();
    }

    options.select(Opt::OptMessages2);
    dispatcher.notifyUser(QStringLiteral("short\r\n") + QString(3000, QLatin1Char('w')));
    FormMessage& form = dispatcher.messageForm();
    EXPECT_LE(form.width(), form.screen()->availableGeometry().width());
    EXPECT_GE(form.FormLabelMessage->height(), form.FormLabelMessage->heightForWidth(form.FormLabelMessage->width()));
}

TEST_P(StationScreenTest, ClosingTheMessageWindowInAnyWayRestoresTheStationOnTop)
{
    options.setOn(Opt::CheckOnTop, true);
    options.setOn(Opt::Check97, true);
    options.select(Opt::OptMessages2);
    station->show();
    ASSERT_TRUE(station->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    dispatcher.notifyUser(QStringLiteral("hello"));
    FormMessage& form = dispatcher.messageForm();
    ASSERT_TRUE(form.isVisible());
    EXPECT_FALSE(station->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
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
    ASSERT_TRUE(db.direct(QStringLiteral("DROP TABLE clocktable")));
    station->Text1->setText(QStringLiteral("7"));
    station->Command2->click();
    options.setOn(Opt::Check3, true);
    station->Text1->setText(QStringLiteral("7"));
    station->Command10->click();
    // The report's first line is the error number.
    QStringList numbers;
    for (const auto& box : prompter.boxes)
        if (box.text.contains(QStringLiteral("clocktable")))
            numbers << box.text.section(QStringLiteral("\r\n"), 0, 0);
    ASSERT_EQ(numbers.size(), 2) << prompter.texts().join("|").toStdString();
    EXPECT_EQ(numbers[0], numbers[1]);
}

CHRONIVO_ON_BOTH_ENGINES(StationScreenTest);
}  // namespace
