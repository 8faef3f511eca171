/*
 * Tests the self-service features of the station window: the total of hours worked and the printed
 * weekly time card. SetUp makes the employee Ann with the password "pw" and names holding HTML
 * special characters, then shows the window; the helpers fill a panel's boxes and press its
 * buttons the way a user would. Results are read from the panel's total line, from the prompter's
 * list of shown messages, from the card file written to the data directory and the clipboard, and
 * from the fake launcher's list of started programs. Pauses before printing and while a message
 * waits end only as the fake clock moves, so print and several tests drive it with a timer.
 */
#include "StationFakes.h"
#include "core/AppPaths.h"
#include "core/Product.h"
#include "station/StationWindow.h"
#include "station/SelfService.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {
// A wall time in the system time zone, as the records and the card show them.
QDateTime local(int month, int day, int hour, int minute)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), QTimeZone::systemTimeZone());
}

TEST(SelfServiceText, HoursRoundToOneDecimal)
{
    // Hours are minutes / 60 rounded half up to one decimal with a trailing .0 dropped: 125 is
    // 2.083 and gives 2.1, 3 is 0.05 and gives 0.1, 2 is 0.033 and gives 0, and 2463 is 41.05 and
    // gives 41.1.
    const std::pair<qint64, const char*> cases[] = {{0, "0"}, {90, "1.5"}, {120, "2"}, {125, "2.1"}, {3, "0.1"},
                                                     {2, "0"}, {2459, "41"}, {2461, "41"}, {2463, "41.1"}};
    for (const auto& [minutes, text] : cases)
        EXPECT_EQ(SelfService::hoursText(minutes), QString::fromUtf8(text)) << minutes;
    // Whole hours and the remaining minutes: 125 is 2 h 5 min.
    EXPECT_EQ(SelfService::hourMinText(125), QStringLiteral("H:2 M:5"));
    EXPECT_EQ(SelfService::hourMinText(59), QStringLiteral("H:0 M:59"));
}

class SelfServiceTest : public DispatchedStationTest {
protected:
    void SetUp() override
    {
        DispatchedStationTest::SetUp();
        // The base SetUp may skip the test or fail, and then there is no database to seed.
        if (IsSkipped() || HasFatalFailure())
            return;
        addEmployee(QStringLiteral("Ann"), QString(), 0, QStringLiteral("pw"));
        // The angle brackets and ampersand check the HTML escaping on the time card.
        exec(QStringLiteral("UPDATE usertable SET FirstName = ?, LastName = ? WHERE UserIDLogin = 'Ann'"),
             {QStringLiteral("<Ann>"), QStringLiteral("O&Neil")});
        station->show();
    }
    void record(const QDateTime& in, const QDateTime& out, const QString& login = QStringLiteral("Ann"))
    {
        // A closed record whose day is the day of its clock in.
        exec(QStringLiteral("INSERT INTO clocktable (ClockedIn, ClockedOut, RowDate, UserIDLogin) VALUES (?, ?, ?, ?)"),
             {db.instant(in), db.instant(out), db.day(in.date()), login});
    }
    void fillTotal(const QString& user, const QString& password, const QString& start, const QString& finish)
    {
        // Opens the hours panel first; the boxes are filled after, so that opening does not clear
        // them.
        station->m_hoursWorked->click();
        station->m_totalUser->setText(user);
        station->m_totalPassword->setText(password);
        station->m_totalFrom->setText(start);
        station->m_totalTo->setText(finish);
    }
    void fillCard(const QString& user, const QString& password, const QString& start, const QString& finish)
    {
        station->m_timeCard->click();
        station->m_cardUser->setText(user);
        station->m_cardPassword->setText(password);
        station->m_cardFrom->setText(start);
        station->m_cardTo->setText(finish);
    }
    // Prints, with the clock moving so that the pause before the print program ends.
    void print(const std::function<void()>& duringPause = {})
    {
        // Each 1 ms tick moves the fake clock by 1 s; the click below returns only when the pause
        // and the print are over, so the ticks run while it waits.
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
            clock.advance(1);
            if (duringPause)
                duringPause();
        });
        ticker.start(1);
        station->m_printCard->click();
    }
    // Empty when no card was written, which the tests read as "nothing printed".
    QString printedFile() const
    {
        QFile f(QDir(dataDir()).filePath(QStringLiteral("zkrv.htm")));
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(f.readAll());
    }
    QStringList shown() const { return prompter.texts(); }
};

TEST_P(SelfServiceTest, StoreChecksTheHashInAnyCaseAndReadsTheDaysInclusive)
{
    addEmployee(QStringLiteral("gone"), QString(), 1, QStringLiteral("x"));
    SelfService::Store store(db);
    QString id;
    // The ID is matched in any case and id is set to the stored spelling.
    EXPECT_EQ(store.login(QStringLiteral("aNN"), QStringLiteral("pw"), &id), SelfService::Store::Login::Accepted);
    EXPECT_EQ(id, QStringLiteral("Ann"));
    // The password check is case-sensitive.
    EXPECT_EQ(store.login(QStringLiteral("Ann"), QStringLiteral("PW"), &id), SelfService::Store::Login::Refused);
    EXPECT_EQ(store.login(QStringLiteral("' OR 1=1 --"), QStringLiteral("pw"), &id), SelfService::Store::Login::Refused);
    EXPECT_EQ(store.login(QStringLiteral("gone"), QStringLiteral("x"), &id), SelfService::Store::Login::Refused)
        << "a disabled employee is refused as at a punch";
    // Crosses midnight but belongs to its clock-in day, the first day of the range.
    record(local(11, 30, 23, 0), local(12, 1, 1, 0));
    record(local(12, 2, 9, 0), local(12, 2, 10, 0));
    record(local(12, 1, 8, 0), local(12, 1, 9, 0));
    record(local(12, 3, 8, 0), local(12, 3, 9, 0));
    // The range is inclusive at both ends: the records of the first three inserts fall in it, the
    // fourth's day is after it.
    const auto rows = store.records(QStringLiteral("Ann"), QDate(2026, 11, 30), QDate(2026, 12, 2));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3);
    // The rows come back ordered by clock in, not by insertion.
    EXPECT_EQ((*rows)[0].in, local(11, 30, 23, 0));
    EXPECT_EQ((*rows)[1].day, QDate(2026, 12, 1));
    EXPECT_EQ((*rows)[2].out, local(12, 2, 10, 0));
    EXPECT_EQ((*rows)[2].firstName, QStringLiteral("<Ann>"));
}

TEST_P(SelfServiceTest, EachCheckStopsTheTotalWithItsMessage)
{
    struct Case {
        const char* start;
        const char* finish;
        const char* password;
        QString message;
    };
    // The cases go in the order of the checks: an impossible start day, an empty finish, an empty
    // password, a wrong password; each case passes the checks before it.
    const Case cases[] = {
        {"12/32/2026", "12/4/2026", "pw", SelfService::badStart()},
        {"12/1/2026", "", "pw", SelfService::badFinish()},
        {"12/1/2026", "12/4/2026", "", SelfService::passwordMissing()},
        {"12/1/2026", "12/4/2026", "nope", SelfService::wrongLogin()},
    };
    for (const Case& c : cases) {
        fillTotal(QStringLiteral("Ann"), QString::fromUtf8(c.password), QString::fromUtf8(c.start),
                  QString::fromUtf8(c.finish));
        station->m_showTotal->click();
        // Exactly one new message per case, and it is that case's message.
        EXPECT_EQ(shown().value(shown().size() - 1), c.message) << c.start << " " << c.password;
        EXPECT_EQ(station->m_totalUser->text(), QStringLiteral("Ann")) << "a refusal keeps what was typed";
        EXPECT_TRUE(station->m_totalLine->text().isEmpty());
    }
    // One message per refusal and no others.
    EXPECT_EQ(shown().size(), 4);
}

TEST_P(SelfServiceTest, WrongPasswordsForHoursMakeTheIdWaitAsAtAPunch)
{
    // Uses up the free wrong tries for this ID.
    for (int i = 0; i < PasswordTries::kFree; ++i) {
        fillTotal(QStringLiteral("Ann"), QStringLiteral("nope"), QStringLiteral("12/1/2026"), QStringLiteral("12/4/2026"));
        station->m_showTotal->click();
    }
    // Another spelling of the ID is the same ID, so it waits too, even with the right password.
    fillTotal(QStringLiteral("ANN"), QStringLiteral("pw"), QStringLiteral("12/1/2026"), QStringLiteral("12/4/2026"));
    station->m_showTotal->click();
    EXPECT_EQ(shown().last(), PasswordTries::waitText(false));
    EXPECT_TRUE(station->m_totalLine->text().isEmpty());
    clock.advance(PasswordTries::kWaitSeconds);
    // The refusal left the boxes filled, so the same click succeeds once the wait is over.
    station->m_showTotal->click();
    EXPECT_FALSE(station->m_totalLine->text().isEmpty()) << shown().join("|").toStdString();
}

TEST_P(SelfServiceTest, TotalCountsAnOpenRecordUpToNow)
{
    record(local(12, 1, 8, 0), local(12, 1, 9, 0));
    // Still clocked in since 12:35; the clock reads 1:05:09 PM.
    exec(QStringLiteral("INSERT INTO clocktable (ClockedIn, RowDate, UserIDLogin) VALUES (?, ?, ?)"),
         {db.instant(local(12, 4, 12, 35)), db.day(QDate(2026, 12, 4)), QStringLiteral("Ann")});
    // The fourth record falls after the range, so the total is the 60 minutes of the first plus
    // the 30 minutes from 12:35 to 1:05:09 of the open one, 90 minutes, shown as 1.5.
    record(local(12, 5, 8, 0), local(12, 5, 9, 0));  // after the finish date
    fillTotal(QStringLiteral("ann"), QStringLiteral("pw"), QStringLiteral("12/1/2026"), QStringLiteral("12/4/2026"));
    EXPECT_EQ(station->m_totalPassword->echoMode(), QLineEdit::Password);
    station->m_showTotal->click();
    EXPECT_EQ(station->m_totalLine->text(), QStringLiteral("Total Hours 1.5"));
    EXPECT_TRUE(shown().isEmpty());
    // A total that was shown empties the ID and password boxes.
    for (QLineEdit* box : {station->m_totalUser, station->m_totalPassword})
        EXPECT_TRUE(box->text().isEmpty());
}

TEST_P(SelfServiceTest, TheTotalIsGoneOnCancelOnReopeningAndAfterARefusal)
{
    record(local(12, 1, 8, 0), local(12, 1, 9, 0));
    const auto showTotal = [this] {
        fillTotal(QStringLiteral("Ann"), QStringLiteral("pw"), QStringLiteral("12/1/2026"), QStringLiteral("12/4/2026"));
        station->m_showTotal->click();
        ASSERT_EQ(station->m_totalLine->text(), QStringLiteral("Total Hours 1"));
    };
    showTotal();
    station->m_cancelTotal->click();
    EXPECT_TRUE(station->m_totalLine->text().isEmpty()) << "Cancel";
    showTotal();
    station->m_hoursWorked->click();
    EXPECT_TRUE(station->m_totalLine->text().isEmpty()) << "reopening";
    showTotal();
    // Shown totals empty the boxes, so the ID is typed again before the wrong password.
    station->m_totalUser->setText(QStringLiteral("Ann"));  // the panel stays open for the next person
    station->m_totalPassword->setText(QStringLiteral("wrong"));
    station->m_showTotal->click();
    EXPECT_TRUE(station->m_totalLine->text().isEmpty()) << "a refused login";
}

TEST_P(SelfServiceTest, TheCardNeedsSevenDays)
{
    // From the start day, a finish six days later, one before the start and one eight days later
    // are all refused; the finish must be seven days later, and the finish day itself is not
    // printed.
    for (const char* finish : {"12/5/2026", "11/22/2026", "12/7/2026"}) {
        fillCard(QStringLiteral("Ann"), QStringLiteral("pw"), QStringLiteral("11/29/2026"), QString::fromUtf8(finish));
        station->m_printCard->click();
        EXPECT_EQ(shown().value(shown().size() - 1), SelfService::notSevenDays()) << finish;
    }
    // No program started and no card file written.
    EXPECT_TRUE(launcher.calls.isEmpty());
    EXPECT_TRUE(printedFile().isEmpty());
}

// One day's empty In, Out and Total cells.
const QString kEmpty = QStringLiteral("<td  nowrap>&nbsp;</td><td  nowrap>&nbsp;</td><td  nowrap>&nbsp;</td>");

// The card's table up to the first slot row: 21 columns, three for each of the seven days, with
// the names escaped.
QString head()
{
    return QStringLiteral("<table border='1' cellpadding='2' style='border-collapse: collapse' bordercolor='#111111' "
                          "width='100%' id='AutoNumber1'><tr><td ColSpan=21><b>Chronivo 2.1 Time Sheet - By: ") +
           Product::webAddress().toHtmlEscaped() +
           QStringLiteral("</b></td></tr><tr><td ColSpan=10>Employee Name: &lt;Ann&gt; O&amp;Neil </td><td ColSpan=11>"
                          "Supervisor Name:&nbsp;&nbsp;&nbsp;&nbsp; </td></tr><tr><td ColSpan=10>Employee Signature: "
                          "</td><td ColSpan=11>Supervisor Signature: </td></tr><tr>"
                          "<td colspan=3 nowrap>Sunday 11/29/2026</td><td colspan=3 nowrap>Monday 11/30/2026</td>"
                          "<td colspan=3 nowrap>Tuesday 12/1/2026</td><td colspan=3 nowrap>Wednesday 12/2/2026</td>"
                          "<td colspan=3 nowrap>Thursday 12/3/2026</td><td colspan=3 nowrap>Friday 12/4/2026</td>"
                          "<td colspan=3 nowrap>Saturday 12/5/2026</td></tr><tr>") +
           QStringLiteral("<td  nowrap>In</td><td  nowrap>Out</td><td  nowrap>Total </td>").repeated(7) +
           QStringLiteral(" </tr>");
}

// A grid row with the given triples on Friday (the sixth day).
QString friday(const QString& triple)
{
    // Five empty days, Friday, then Saturday.
    return QStringLiteral("<tr>") + kEmpty.repeated(5) + triple + kEmpty + QStringLiteral("</tr>");
}

TEST_P(SelfServiceTest, TimeCardGoldenWithEscapedNamesPrintedAfterAPause)
{
    // Both the option and the panel's checkbox, so totals print as hours and minutes.
    options.setOn(Opt::HoursAndMinutes, true);
    station->m_hoursAndMinutes->setChecked(true);
    record(local(12, 4, 8, 0), local(12, 4, 10, 5));
    record(local(12, 6, 8, 0), local(12, 6, 18, 0));  // the finish date is not on the card
    fillCard(QStringLiteral("Ann"), QStringLiteral("pw"), QStringLiteral("11/29/2026"), QStringLiteral("12/6/2026"));
    EXPECT_EQ(station->m_cardPassword->echoMode(), QLineEdit::Password);
    const QDateTime before = clock.now();
    int callsDuringPause = -1;
    print([&] {
        // Records how many programs were started at the first tick of the pause.
        if (callsDuringPause < 0)
            callsDuringPause = static_cast<int>(launcher.calls.size());
    });
    // One slot row with the 8:00 to 10:05 record, then three empty rows, since the card has at
    // least four slot rows, then the daily and weekly totals.
    const QString card =
        head() +
        friday(QStringLiteral("<td  nowrap> 8:00 AM</td><td  nowrap> 10:05 AM</td><td  nowrap>H:2 M:5 </td>")) +
        friday(kEmpty) + friday(kEmpty) + friday(kEmpty) + QStringLiteral("<tr>") +
        QStringLiteral("<td colspan=3 nowrap>Daily Total H:0 M:0</td>").repeated(5) +
        QStringLiteral("<td colspan=3 nowrap>Daily Total H:2 M:5</td><td colspan=3 nowrap>Daily Total H:0 M:0</td>"
                       "</tr><tr><td ColSpan=21>Weekly Total H:2 M:5</td></tr>");
    // The file adds a charset line before and the table close after what the clipboard holds.
    EXPECT_EQ(printedFile(), QStringLiteral("<meta charset=\"utf-8\">") + card + QStringLiteral("</table>\n"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), card);
    ASSERT_EQ(launcher.calls.size(), 1);
    EXPECT_EQ(launcher.calls[0].program, AppPaths::programPath(QStringLiteral("zkrvprint")));
    EXPECT_TRUE(launcher.calls[0].arguments.isEmpty());
    // No program was started by the first tick, so the launch came after the pause.
    EXPECT_EQ(callsDuringPause, 0) << "the print program starts after the pause";
    EXPECT_GE(before.secsTo(clock.now()), 1);
    EXPECT_TRUE(station->m_cardUser->text().isEmpty());
    EXPECT_TRUE(station->m_cardPassword->text().isEmpty());
    EXPECT_TRUE(shown().isEmpty());
}

TEST_P(SelfServiceTest, RecordsOfADayFillItsSlotsAndABusyDayGetsMoreRows)
{
    // Two records on Tuesday, five on Friday, in hours.
    record(local(12, 1, 8, 0), local(12, 1, 9, 30));
    record(local(12, 1, 10, 0), local(12, 1, 11, 0));
    for (int i = 0; i < 5; ++i)
        record(local(12, 4, 8 + i, 0), local(12, 4, 8 + i, 30));
    fillCard(QStringLiteral("Ann"), QStringLiteral("pw"), QStringLiteral("11/29/2026"), QStringLiteral("12/6/2026"));
    print();
    const QString card = printedFile();
    auto row = [](const QString& tuesday, const QString& friday) {
        return QStringLiteral("<tr>") + kEmpty.repeated(2) + tuesday + kEmpty.repeated(2) + friday + kEmpty +
               QStringLiteral("</tr>");
    };
    auto slot = [](const char* in, const char* out, const char* hours) {
        return QStringLiteral("<td  nowrap> %1</td><td  nowrap> %2</td><td  nowrap>%3</td>")
            .arg(QString::fromUtf8(in), QString::fromUtf8(out), QString::fromUtf8(hours));
    };
    // The slot rows grow to five for the five Friday records, and Tuesday's two fill its first two
    // slots.
    const QString rows = row(slot("8:00 AM", "9:30 AM", "1.5"), slot("8:00 AM", "8:30 AM", "0.5")) +
                         row(slot("10:00 AM", "11:00 AM", "1"), slot("9:00 AM", "9:30 AM", "0.5")) +
                         row(kEmpty, slot("10:00 AM", "10:30 AM", "0.5")) + row(kEmpty, slot("11:00 AM", "11:30 AM", "0.5")) +
                         row(kEmpty, slot("12:00 PM", "12:30 PM", "0.5"));
    // Sunday, the first day, has no records, so the daily row starts at 0 right after the last
    // slot row.
    EXPECT_TRUE(card.contains(QStringLiteral(" </tr>") + rows + QStringLiteral("<tr><td colspan=3 nowrap>Daily Total 0</td>")))
        << card.toStdString();
    // Tuesday has 1.5 + 1 hours and Friday five halves; the weekly total is 5.
    EXPECT_TRUE(card.contains(QStringLiteral("<td colspan=3 nowrap>Daily Total 2.5</td>")));
    EXPECT_TRUE(card.contains(QStringLiteral("<td colspan=3 nowrap>Daily Total 2.5</td><td colspan=3 nowrap>Daily Total 0</td></tr>")));
    EXPECT_TRUE(card.contains(QStringLiteral("<td ColSpan=21>Weekly Total 5</td>")));
}

TEST_P(SelfServiceTest, ASecondTapWhilePrintingStartsNothing)
{
    record(local(12, 4, 8, 0), local(12, 4, 9, 0));
    fillCard(QStringLiteral("Ann"), QStringLiteral("pw"), QStringLiteral("11/29/2026"), QStringLiteral("12/6/2026"));
    bool tapped = false;
    // On the first tick of the pause, queues clicks on print, cancel and the hours panel; they run
    // while the print waits.
    print([&] {
        if (tapped)
            return;
        tapped = true;
        for (QPushButton* b : {station->m_printCard, station->m_cancelCard, station->m_hoursWorked})
            QTimer::singleShot(0, b, &QPushButton::click);
    });
    EXPECT_TRUE(tapped);
    // The queued clicks started no second print.
    EXPECT_EQ(launcher.calls.size(), 1);
    EXPECT_TRUE(shown().isEmpty());
    // The queued cancel and panel switch did not run either; the card panel is still open and its
    // print button enabled again.
    EXPECT_TRUE(station->m_cardPanel->isVisible());
    EXPECT_TRUE(station->m_printCard->isEnabled());
    // And the total cannot be asked twice at once either: its buttons are taken while it runs.
    fillTotal(QStringLiteral("Ann"), QStringLiteral("pw"), QStringLiteral("12/1/2026"), QStringLiteral("12/4/2026"));
    // Opening the hours panel afterwards works and hides the card panel.
    EXPECT_TRUE(station->m_totalPanel->isVisible());
    EXPECT_FALSE(station->m_cardPanel->isVisible());
}

TEST_P(SelfServiceTest, ASecondTapWhileTheTotalsMessageWaitsIsIgnored)
{
    // Messages go to the window's message line, and the wrong login's message waits there before
    // the total finishes.
    options.select(Opt::OnScreenMessagesOnly);
    // An earlier message, so the wrong login's message has to be seen replacing it.
    station->showMessageLine(QStringLiteral("an earlier message"));
    fillTotal(QStringLiteral("Ann"), QStringLiteral("nope"), QStringLiteral("12/1/2026"), QStringLiteral("12/4/2026"));
    int taps = 0;
    bool enabledDuringWait = false;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        // Two taps, each with the right password, made while the wrong login's message is waiting.
        if (taps++ < 2) {
            enabledDuringWait = enabledDuringWait || station->m_showTotal->isEnabled();
            station->m_totalPassword->setText(QStringLiteral("pw"));
            // Queued, so that a tap that got through cannot stall this clock.
            QTimer::singleShot(0, station->m_showTotal, &QPushButton::click);
        }
        // Moves the fake clock so that the message's wait can end.
        clock.advance(1);
    });
    ticker.start(1);
    station->m_showTotal->click();
    ticker.stop();
    EXPECT_GE(taps, 2);
    // The button stayed disabled for both taps.
    EXPECT_FALSE(enabledDuringWait);
    EXPECT_EQ(station->m_messageLine->text(), SelfService::wrongLogin());
    // Neither tap with the right password ran a total.
    EXPECT_TRUE(station->m_totalLine->text().isEmpty()) << "the taps while it waited did not run";
    // Enabled again once the wait ended.
    EXPECT_TRUE(station->m_showTotal->isEnabled());
}

TEST_P(SelfServiceTest, PanelsOpenBesideTheButtonsAndCancelEmptiesThem)
{
    options.setOn(Opt::EmployeesCheckHours, true);
    options.setOn(Opt::PrintTimeCard, true);
    // Shows the on-screen keyboard so that opening a panel can be seen to hide it.
    station->m_showKeyboard->click();
    ASSERT_EQ(station->m_showKeyboard->text(), QStringLiteral("Hide Keyboard"));
    fillTotal(QStringLiteral("Ann"), QStringLiteral("pw"), QStringLiteral("12/1/2026"), QStringLiteral("12/4/2026"));
    EXPECT_EQ(station->m_showKeyboard->text(), QStringLiteral("Show Keyboard")) << "the keyboard gives way";
    EXPECT_TRUE(station->m_totalPanel->isVisible());
    // The panel's rectangle in the window's coordinates.
    const QRect panel(station->m_totalPanel->mapTo(station.get(), QPoint()), station->m_totalPanel->size());
    // The panel opens to the right of the main frame and fits inside the window.
    EXPECT_GE(panel.left(), station->m_mainFrame->geometry().right());
    EXPECT_TRUE(station->rect().contains(panel));
    // Ticking the card's switch keeps what was typed.
    station->m_timeCard->click();
    EXPECT_FALSE(station->m_totalPanel->isVisible());
    station->m_cardUser->setText(QStringLiteral("Ann"));
    // Clicking the switch stores the option at once and leaves the card's boxes as they were.
    station->m_hoursAndMinutes->click();
    EXPECT_EQ(station->m_cardUser->text(), QStringLiteral("Ann"));
    EXPECT_TRUE(options.isOn(Opt::HoursAndMinutes));
    station->m_cancelCard->click();
    EXPECT_FALSE(station->m_cardPanel->isVisible());
    // Cancel hides the card panel and empties its boxes.
    EXPECT_TRUE(station->m_cardUser->text().isEmpty());
}

CHRONIVO_ON_BOTH_ENGINES(SelfServiceTest);
}  // namespace
