/*
 * Tests the report window's column menu, date boxes, calendar, sizing and ways of closing, with no
 * database opened. Column state lives in the settings: open() reads a flag for each column and
 * lays the columns out in ReportColumns' load order. Switching an entry rewrites the flag and
 * changes the list at once. headers() skips model column 0, the hidden blank column one unit wide,
 * so it lists just the report's own columns.
 */
#include "TestEnvironment.h"
#include "TestServices.h"
#include "reports/Form4.h"
#include "reports/ReportColumns.h"
#include "reports/ReportModel.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {
// The window without a database: columns, date boxes, the calendar and the way back to the menu.
class Form4Test : public FreshDirsTest, protected UnopenedDatabase, protected TestServices {
protected:
    Form4Test() : TestServices(db, QDateTime(QDate(2026, 1, 15), QTime(10, 0))) {}
    QStringList headers() const
    {
        QStringList out;
        for (int c = 1; c < form.model().columnCount(); ++c)
            out << form.model().headerText(c);
        return out;
    }
    static QStringList loadOrderHeaders()
    {
        QStringList out;
        for (int e : ReportColumns::loadOrder())
            out << QLatin1String(ReportColumns::menu()[e].header);
        return out;
    }
    QAction* entry(const char* control) const { return form.findChild<QAction*>(control); }
    // A report of one row in the list.
    void oneRow()
    {
        ReportData rows;
        ReportData::Record r;
        // Only the first employee field is given; the rest stay empty.
        r.employee = rows.addEmployee({"Ann"});
        rows.addRecord(r);
        form.model().showRows(std::move(rows));
        // The list must hold a row before a column switch, so that a count of 0 afterwards shows
        // the switch emptied it.
        ASSERT_EQ(form.model().rowCount(), 1);
    }
    RecordingNotifier notifier;
    Form4 form{services, notifier};
};

TEST_F(Form4Test, NoStoredFlagsShowEveryColumnInLoadOrder)
{
    form.open();
    EXPECT_EQ(form.windowTitle(), "Reports - Chronivo");
    EXPECT_EQ(form.model().headerText(0), " ");
    EXPECT_TRUE(form.ListView1->isColumnHidden(0));
    // The 29 report columns plus the hidden blank one make up the model's columns.
    EXPECT_EQ(headers().size(), 29);
    EXPECT_EQ(headers(), loadOrderHeaders());
    for (QAction* a : form.ColumnEntries)
        EXPECT_TRUE(a->isChecked()) << a->objectName().toStdString();
    // Opening with no flags stored writes this flag as "True".
    EXPECT_EQ(settings.read("reports", "menuvacation"), "True");
    EXPECT_EQ(form.shownColumns().size(), 29);
    // Shown columns leave out the hidden blank column 0, so the first one is 1.
    EXPECT_EQ(form.shownColumns().first(), 1);
}

TEST_F(Form4Test, SwitchingAColumnEmptiesTheListAndAppendsItUntilTheWindowOpensAgain)
{
    settings.write("Reports", "Email", "False");
    form.open();
    EXPECT_FALSE(headers().contains("Email"));
    EXPECT_FALSE(entry("Email")->isChecked());

    oneRow();
    entry("FirstName")->trigger();  // off
    EXPECT_EQ(form.model().rowCount(), 0);
    EXPECT_FALSE(headers().contains("First Name"));
    EXPECT_EQ(settings.read("Reports", "FirstName"), "False");

    oneRow();
    // A column switched back on goes to the right end rather than back to its load-order place.
    entry("FirstName")->trigger();  // on again: at the right end
    EXPECT_EQ(form.model().rowCount(), 0);
    EXPECT_EQ(headers().last(), "First Name");
    EXPECT_EQ(settings.read("Reports", "FirstName"), "True");

    form.open();
    // Opening again rebuilds the load order from the stored flags, so First Name is back in its
    // place and only Email, still "False", is left out.
    QStringList expected = loadOrderHeaders();
    expected.removeAll("Email");
    EXPECT_EQ(headers(), expected);
}

TEST_F(Form4Test, DateBoxesAreCheckedWhenLeft)
{
    form.open();
    const struct {
        QLineEdit* box;
        const char* text;
        const char* kept;
        const char* message;
    } cases[] = {
        {form.Text1, "13", "", "The Month value must be between 1 and 12."},
        {form.Text5, "0", "", "The Month value must be between 1 and 12."},
        {form.Text1, "12", "12", nullptr},
        {form.Text8, "31", "31", nullptr},
        {form.Text2, "32", "", "The Day value must be between 1 and 31."},
        {form.Text9, "26", "", "The Year value entered must be 4 digits."},
        {form.Text4, "2026", "2026", nullptr},
    };
    // Each case sets a box and emits editingFinished as leaving the box would. A bad value is
    // cleared and gives one message; a good one is kept and gives none. Text1 and Text5 hold
    // months, Text2 and Text8 days, Text4 and Text9 years.
    for (const auto& c : cases) {
        notifier.messages.clear();
        c.box->setText(c.text);
        emit c.box->editingFinished();
        EXPECT_EQ(c.box->text(), c.kept) << c.text;
        EXPECT_EQ(notifier.messages, c.message ? QStringList{c.message} : QStringList()) << c.text;
    }
}

TEST_F(Form4Test, TheStoredRangeFillsTheBoxes)
{
    settings.write("Reports", "date1", "1/5/2026");
    settings.write("Reports", "date2", "1/31/2026");
    form.open();
    // A stored "1/5/2026" reads as month, day, year: 1, 5, 2026.
    EXPECT_EQ((QStringList{form.Text1->text(), form.Text2->text(), form.Text4->text()}), (QStringList{"1", "5", "2026"}));
    EXPECT_EQ((QStringList{form.Text5->text(), form.Text8->text(), form.Text9->text()}), (QStringList{"1", "31", "2026"}));
}

TEST_F(Form4Test, TheCalendarFillsOnlyItsOwnDate)
{
    form.open();
    form.Text1->setText("3");
    form.Text2->setText("4");
    form.Text4->setText("2025");
    form.Command8->click();
    ASSERT_FALSE(form.FrameDateCheck->isHidden());
    EXPECT_EQ(form.Command8->text(), "Hide Calendar");
    // The calendar opens on the clock's January 2026, not on the 3/4/2025 typed in the first
    // date's boxes.
    EXPECT_EQ(form.ComboMonth->currentText(), "January");  // the clock's month
    EXPECT_EQ(form.ComboYear->currentText(), "2026");
    // The year list runs from 1900 to 2998: 1099 entries.
    EXPECT_EQ(form.ComboYear->count(), 2998 - 1900 + 1);

    form.ComboYear->setCurrentText("2028");
    form.ComboMonth->setCurrentText("February");
    QList<QPushButton*> shown;
    for (QPushButton* b : form.CommandCalender)
        if (!b->isHidden())
            shown << b;
    // 2028 is a leap year, so February shows 29 day buttons.
    ASSERT_EQ(shown.size(), 29);
    EXPECT_EQ(shown.first()->text(), "1");
    // Index counts weekdays from Sunday as 0, and February 1, 2028 falls on a Tuesday, giving 2.
    EXPECT_EQ(shown.first()->property("index").toInt(), 2);  // a Tuesday
    // Under its weekday heading, in the first week's row.
    QLabel* tuesday = nullptr;
    for (QLabel* l : form.FrameDateCheck->findChildren<QLabel*>())
        if (l->text() == "Tue")
            tuesday = l;
    ASSERT_NE(tuesday, nullptr);
    // Lets the layout place the buttons before their geometry is compared.
    QCoreApplication::processEvents();
    const QRect day = shown.first()->geometry();
    EXPECT_TRUE(day.left() <= tuesday->geometry().center().x() && tuesday->geometry().center().x() <= day.right());
    EXPECT_GT(day.top(), tuesday->geometry().bottom());
    EXPECT_LT(day.top(), shown[5]->geometry().top());  // the 6th, a Sunday, starts the next week


    shown.last()->click();
    // Command8 belongs to the second date, so only Text5, Text8 and Text9 take the picked 29
    // February 2028, and the first date's boxes keep 3, 4 and 2025.
    EXPECT_EQ((QStringList{form.Text5->text(), form.Text8->text(), form.Text9->text()}), (QStringList{"2", "29", "2028"}));
    EXPECT_EQ((QStringList{form.Text1->text(), form.Text2->text(), form.Text4->text()}), (QStringList{"3", "4", "2025"}));
    EXPECT_TRUE(form.FrameDateCheck->isHidden());
    EXPECT_EQ(form.Command8->text(), "Show Calendar");

    // Asking for the other date's calendar moves the one calendar there.
    form.Command8->click();
    // There is one calendar frame: Command5's request moves it to the first date and gives
    // Command8 its "Show Calendar" text back.
    form.Command5->click();
    EXPECT_EQ(form.Command8->text(), "Show Calendar");
    EXPECT_EQ(form.Command5->text(), "Hide Calendar");
    EXPECT_FALSE(form.FrameDateCheck->isHidden());
}

TEST_F(Form4Test, MessagesButtonsAndTheWayBack)
{
    int closed = 0;
    // Counts each closing of the window, so the three ways of closing below should come to 3.
    form.setOnClosed([&] { ++closed; });
    form.open();
    // The list takes what the window gains.
    form.resize(900, 600);
    QCoreApplication::processEvents();
    const QSize list = form.ListView1->size();
    form.resize(1000, 700);
    QCoreApplication::processEvents();
    // After events are processed, the list takes the window's whole gain of 100 by 100.
    EXPECT_EQ(form.ListView1->size(), list + QSize(100, 100));
    form.CommandColumnOptions->click();
    EXPECT_EQ(notifier.last(), "To Add and Remove Columns from the report \r\nClick the Columns Menu at the top of the form. "
                               "\r\nThen Check the Columns you want displayed and \r\nuncheck the columns you do not want displayed.");
    EXPECT_TRUE(form.Command14->isEnabled());

    form.CommandMainMenu->click();
    EXPECT_TRUE(form.isHidden());
    form.open();
    form.MenuClose->trigger();
    form.open();
    form.close();
    // One each from the main menu button, the Close entry and close().
    EXPECT_EQ(closed, 3);
    EXPECT_TRUE(form.isHidden());
}
}  // namespace
