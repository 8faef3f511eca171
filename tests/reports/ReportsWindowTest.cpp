#include "TestEnvironment.h"
#include "TestServices.h"
#include "reports/ReportsWindow.h"
#include "reports/ReportColumns.h"
#include "reports/ReportModel.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

namespace {
// The window without a database: columns, date boxes, the calendar and the way back to the menu.
class ReportsWindowTest : public FreshDirsTest, protected UnopenedDatabase, protected TestServices {
protected:
    ReportsWindowTest() : TestServices(db, QDateTime(QDate(2026, 1, 15), QTime(10, 0))) {}
    QStringList headers() const
    {
        QStringList out;
        for (int c = 1; c < form.model().columnCount(); ++c)
            out << form.model().headerText(c);
        return out;
    }
    static QStringList hoursHeaders()
    {
        return {"First Name",  "Last Name",           "UserID Login",      "Worked Date",   "Clocked In",
                "Clocked Out", "Hours-Minutes Worked", "Total-Hour:Minute", "Total-Fraction"};
    }
    QAction* entry(const char* control) const { return form.findChild<QAction*>(control); }
    // A report of one row in the list.
    void oneRow()
    {
        ReportData rows;
        ReportData::Record r;
        r.employee = rows.addEmployee({"Ann"});
        rows.addRecord(r);
        form.model().showRows(std::move(rows));
        ASSERT_EQ(form.model().rowCount(), 1);
    }
    RecordingNotifier notifier;
    ReportsWindow form{services, notifier};
};

// A new installation opens on the columns a report is run for; the rest wait in the Columns menu under
// their captions, and a stored choice is kept.
TEST_F(ReportsWindowTest, ANewInstallationShowsTheHoursColumnsAndKeepsStoredChoices)
{
    form.open();
    EXPECT_EQ(form.windowTitle(), "Reports - Chronivo");
    EXPECT_EQ(form.model().headerText(0), " ");
    EXPECT_TRUE(form.m_list->isColumnHidden(0));
    EXPECT_EQ(headers(), hoursHeaders());
    EXPECT_FALSE(entry("SSNumber")->isChecked());
    EXPECT_FALSE(entry("Address1")->isChecked());
    EXPECT_TRUE(entry("UserIDLogin")->isChecked());
    EXPECT_EQ(entry("UserIDLogin")->text(), "User ID");
    EXPECT_EQ(entry("FirstName")->text(), "First Name");
    for (QAction* a : form.m_columnEntries)
        EXPECT_FALSE(a->text().contains(QRegularExpression("[a-z][A-Z]"))) << "a field name: " << a->text().toStdString();
    EXPECT_EQ(form.shownColumns().size(), 9);

    ReportsWindow chosen{services, notifier};
    settings.write("Reports", "SSNumber", "True");
    settings.write("Reports", "ClockedOut", "False");
    chosen.open();
    QStringList expected = hoursHeaders();
    expected.removeAll("Clocked Out");
    expected.insert(2, "SS Number");
    EXPECT_EQ(chosen.model().headerText(0), " ");
    QStringList shown;
    for (int c = 1; c < chosen.model().columnCount(); ++c)
        shown << chosen.model().headerText(c);
    EXPECT_EQ(shown, expected);
}

TEST_F(ReportsWindowTest, SwitchingAColumnEmptiesTheListAndAppendsItUntilTheWindowOpensAgain)
{
    settings.write("Reports", "ClockedIn", "False");
    form.open();
    EXPECT_FALSE(headers().contains("Clocked In"));
    EXPECT_FALSE(entry("ClockedIn")->isChecked());

    oneRow();
    entry("FirstName")->trigger();  // off
    EXPECT_EQ(form.model().rowCount(), 0);
    EXPECT_FALSE(headers().contains("First Name"));
    EXPECT_EQ(settings.read("Reports", "FirstName"), "False");

    oneRow();
    entry("FirstName")->trigger();  // on again: at the right end
    EXPECT_EQ(form.model().rowCount(), 0);
    EXPECT_EQ(headers().last(), "First Name");
    EXPECT_EQ(settings.read("Reports", "FirstName"), "True");

    form.open();
    QStringList expected = hoursHeaders();
    expected.removeAll("Clocked In");
    EXPECT_EQ(headers(), expected);
}

TEST_F(ReportsWindowTest, DateBoxesAreCheckedWhenLeft)
{
    form.open();
    const struct {
        QLineEdit* box;
        const char* text;
        const char* kept;
        const char* message;
    } cases[] = {
        {form.m_fromMonth, "13", "", "The Month value must be between 1 and 12."},
        {form.m_toMonth, "0", "", "The Month value must be between 1 and 12."},
        {form.m_fromMonth, "12", "12", nullptr},
        {form.m_toDay, "31", "31", nullptr},
        {form.m_fromDay, "32", "", "The Day value must be between 1 and 31."},
        {form.m_toYear, "26", "", "The Year value entered must be 4 digits."},
        {form.m_fromYear, "2026", "2026", nullptr},
    };
    for (const auto& c : cases) {
        notifier.messages.clear();
        c.box->setText(c.text);
        emit c.box->editingFinished();
        EXPECT_EQ(c.box->text(), c.kept) << c.text;
        EXPECT_EQ(notifier.messages, c.message ? QStringList{c.message} : QStringList()) << c.text;
    }
}

TEST_F(ReportsWindowTest, TheStoredRangeFillsTheBoxes)
{
    settings.write("Reports", "date1", "1/5/2026");
    settings.write("Reports", "date2", "1/31/2026");
    form.open();
    EXPECT_EQ((QStringList{form.m_fromMonth->text(), form.m_fromDay->text(), form.m_fromYear->text()}), (QStringList{"1", "5", "2026"}));
    EXPECT_EQ((QStringList{form.m_toMonth->text(), form.m_toDay->text(), form.m_toYear->text()}), (QStringList{"1", "31", "2026"}));
}

TEST_F(ReportsWindowTest, TheCalendarFillsOnlyItsOwnDate)
{
    form.open();
    form.m_fromMonth->setText("3");
    form.m_fromDay->setText("4");
    form.m_fromYear->setText("2025");
    form.m_toCalendar->click();
    ASSERT_FALSE(form.m_calendar->isHidden());
    EXPECT_EQ(form.m_toCalendar->text(), "Hide Calendar");
    EXPECT_EQ(form.m_calendarMonth->currentText(), "January");  // the clock's month
    EXPECT_EQ(form.m_calendarYear->currentText(), "2026");
    EXPECT_EQ(form.m_calendarYear->count(), 2998 - 1900 + 1);

    form.m_calendarYear->setCurrentText("2028");
    form.m_calendarMonth->setCurrentText("February");
    QList<QPushButton*> shown;
    for (QPushButton* b : form.m_calendarDays)
        if (!b->isHidden())
            shown << b;
    ASSERT_EQ(shown.size(), 29);
    EXPECT_EQ(shown.first()->text(), "1");
    EXPECT_EQ(shown.first()->property("index").toInt(), 2);  // a Tuesday
    // Under its weekday heading, in the first week's row.
    QLabel* tuesday = nullptr;
    for (QLabel* l : form.m_calendar->findChildren<QLabel*>())
        if (l->text() == "Tue")
            tuesday = l;
    ASSERT_NE(tuesday, nullptr);
    QCoreApplication::processEvents();
    const QRect day = shown.first()->geometry();
    EXPECT_TRUE(day.left() <= tuesday->geometry().center().x() && tuesday->geometry().center().x() <= day.right());
    EXPECT_GT(day.top(), tuesday->geometry().bottom());
    EXPECT_LT(day.top(), shown[5]->geometry().top());  // the 6th, a Sunday, starts the next week


    shown.last()->click();
    EXPECT_EQ((QStringList{form.m_toMonth->text(), form.m_toDay->text(), form.m_toYear->text()}), (QStringList{"2", "29", "2028"}));
    EXPECT_EQ((QStringList{form.m_fromMonth->text(), form.m_fromDay->text(), form.m_fromYear->text()}), (QStringList{"3", "4", "2025"}));
    EXPECT_TRUE(form.m_calendar->isHidden());
    EXPECT_EQ(form.m_toCalendar->text(), "Show Calendar");

    // Asking for the other date's calendar moves the one calendar there.
    form.m_toCalendar->click();
    form.m_fromCalendar->click();
    EXPECT_EQ(form.m_toCalendar->text(), "Show Calendar");
    EXPECT_EQ(form.m_fromCalendar->text(), "Hide Calendar");
    EXPECT_FALSE(form.m_calendar->isHidden());
}

TEST_F(ReportsWindowTest, MessagesButtonsAndTheWayBack)
{
    int closed = 0;
    form.setOnClosed([&] { ++closed; });
    form.open();
    // The list takes what the window gains.
    form.resize(900, 600);
    QCoreApplication::processEvents();
    const QSize list = form.m_list->size();
    form.resize(1000, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.m_list->size(), list + QSize(100, 100));
    form.m_columnOptions->click();
    EXPECT_EQ(notifier.last(), "To Add and Remove Columns from the report \r\nClick the Columns Menu at the top of the form. "
                               "\r\nThen Check the Columns you want displayed and \r\nuncheck the columns you do not want displayed.");
    EXPECT_TRUE(form.m_showClockedIn->isEnabled());

    form.m_mainMenu->click();
    EXPECT_TRUE(form.isHidden());
    form.open();
    form.m_closeAction->trigger();
    form.open();
    form.close();
    EXPECT_EQ(closed, 3);
    EXPECT_TRUE(form.isHidden());
}
}  // namespace
