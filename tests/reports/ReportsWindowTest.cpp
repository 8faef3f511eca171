/*
 * Tests the reports window without an opened database: which columns it starts with, and how the
 * Columns menu and stored "Reports" settings change them. It also covers how the range list fills
 * the date boxes through a pay calendar, the refusal of a backwards range, the layout and the ways
 * back to the menu. Rows are handed to the model directly through ReportData instead of being read
 * from a database.
 */
#include "TestEnvironment.h"
#include "TestServices.h"
#include "reports/ReportsWindow.h"
#include "reports/ReportColumns.h"
#include "reports/ReportModel.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QTextCharFormat>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

namespace {
// The window without a database: columns, date boxes, the calendar and the way back to the menu.
class ReportsWindowTest : public FreshDirsTest, protected UnopenedDatabase, protected TestServices {
protected:
    // A fixed clock at 10:00 on 1/15/2026 lets the ranges be checked against exact dates.
    ReportsWindowTest() : TestServices(db, QDateTime(QDate(2026, 1, 15), QTime(10, 0))) {}
    QStringList headers() const
    {
        QStringList out;
        // Column 0 is a blank, hidden column, so the shown captions start at 1.
        for (int c = 1; c < form.model().columnCount(); ++c)
            out << form.model().headerText(c);
        return out;
    }
    static QStringList hoursHeaders()
    {
        return {"First Name",  "Last Name",           "UserID Login",      "Worked Date",   "Clocked In",
                "Clocked Out", "Hours-Minutes Worked", "Total-Hour:Minute", "Total-Fraction"};
    }
    // Each Columns menu entry is a QAction whose object name is the field name, for example
    // "UserIDLogin", captioned "User ID".
    QAction* entry(const char* control) const { return form.findChild<QAction*>(control); }
    // A report of one row in the list.
    void oneRow()
    {
        ReportData rows;
        ReportData::Record r;
        r.employee = rows.addEmployee({"Ann"});
        rows.addRecord(r);
        // The model takes the rows directly, with no database read.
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
    // Nine columns, the same as hoursHeaders.
    EXPECT_EQ(form.shownColumns().size(), 9);
    oneRow();
    // Each shown column is at least as wide as its header wants, so no caption is cut.
    for (int c : form.shownColumns())
        EXPECT_GE(form.m_list->columnWidth(c), form.m_list->horizontalHeader()->sectionSizeHint(c))
            << "header cut: " << form.model().headerText(c).toStdString();

    ReportsWindow chosen{services, notifier};
    settings.write("Reports", "SSNumber", "True");
    settings.write("Reports", "ClockedOut", "False");
    chosen.open();
    QStringList expected = hoursHeaders();
    expected.removeAll("Clocked Out");
    // A stored True adds SS Number after First Name and Last Name, and a stored False leaves
    // Clocked Out out.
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
    // A column turned back on goes to the right end for now; reopening puts it back in its usual
    // place.
    entry("FirstName")->trigger();  // on again: at the right end
    EXPECT_EQ(form.model().rowCount(), 0);
    EXPECT_EQ(headers().last(), "First Name");
    EXPECT_EQ(settings.read("Reports", "FirstName"), "True");

    form.open();
    QStringList expected = hoursHeaders();
    expected.removeAll("Clocked In");
    EXPECT_EQ(headers(), expected);
}

// Thursday 1/15/2026. A new window opens on last week; a range fills the date boxes, a day picked by hand
// makes the range Custom, and the choice is kept for the next opening.
TEST_F(ReportsWindowTest, RangesFillTheDateBoxesAndANewWindowOpensOnLastWeek)
{
    // Weeks start on Monday, and pay periods run from the 1st to the 15th and from the 16th to the
    // month's end. For 1/15 the calendar gives 1/1 to 1/15.
    form.setPayCalendar({[] { return int(Qt::Monday); },
                         [](const QDate& day) -> std::optional<ReportRanges::Days> {
                             return ReportRanges::Days{QDate(day.year(), day.month(), day.day() <= 15 ? 1 : 16),
                                                       QDate(day.year(), day.month(), day.day() <= 15 ? 15 : day.daysInMonth())};
                         }});
    form.open();
    const auto shown = [this] { return std::pair{form.m_from->date(), form.m_to->date()}; };
    EXPECT_EQ(form.m_range->currentText(), "Last week");
    EXPECT_EQ(shown(), std::pair(QDate(2026, 1, 5), QDate(2026, 1, 11)));
    EXPECT_TRUE(form.m_from->calendarPopup());
    EXPECT_TRUE(form.m_from->calendarWidget()->dateTextFormat(QDate(2026, 1, 15)).font().bold()) << "today is marked";
    const struct {
        const char* range;
        QDate from, to;
    } cases[] = {
        {"Today", QDate(2026, 1, 15), QDate(2026, 1, 15)},
        {"This week", QDate(2026, 1, 12), QDate(2026, 1, 18)},
        {"This pay period", QDate(2026, 1, 1), QDate(2026, 1, 15)},
        {"Last pay period", QDate(2025, 12, 16), QDate(2025, 12, 31)},
        {"This month", QDate(2026, 1, 1), QDate(2026, 1, 31)},
    };
    for (const auto& c : cases) {
        form.m_range->setCurrentText(c.range);
        // setCurrentText does not emit activated, which Qt sends only on a user's pick, so it is
        // emitted here by hand.
        emit form.m_range->activated(form.m_range->currentIndex());
        EXPECT_EQ(shown(), std::pair(c.from, c.to)) << c.range;
    }
    // Editing From by hand switches the range to Custom without a message.
    form.m_from->setDate(QDate(2025, 3, 4));
    EXPECT_EQ(form.m_range->currentText(), "Custom");
    EXPECT_TRUE(notifier.messages.isEmpty());

    // Run (nothing to show without a connection), kept, and opened again on the same days.
    form.m_runReport->click();
    EXPECT_EQ(settings.read("Reports", "date1"), "3/4/2025");
    ReportsWindow reopened{services, notifier};
    reopened.open();
    EXPECT_EQ(reopened.m_range->currentText(), "Custom");
    EXPECT_EQ(reopened.m_from->date(), QDate(2025, 3, 4));
    // The To day kept is the end of "This month", the last range picked before From was edited.
    EXPECT_EQ(reopened.m_to->date(), QDate(2026, 1, 31));
}

TEST_F(ReportsWindowTest, ARangeThatEndsBeforeItStartsIsRefused)
{
    form.open();
    form.m_from->setDate(QDate(2026, 1, 9));
    form.m_to->setDate(QDate(2026, 1, 8));
    form.m_runReport->click();
    EXPECT_EQ(notifier.last(), "The range starts after it ends. Pick a From day on or before the To day.");
    EXPECT_FALSE(form.m_onlyTotals->isEnabled());
}

TEST_F(ReportsWindowTest, MessagesButtonsAndTheWayBack)
{
    // Counts the closings: the main menu button, the close action and close() each add one, for 3
    // in all.
    int closed = 0;
    form.setOnClosed([&] { ++closed; });
    form.open();
    // The list takes what the window gains.
    form.resize(900, 600);
    QCoreApplication::processEvents();
    const QSize list = form.m_list->size();
    form.resize(1000, 700);
    QCoreApplication::processEvents();
    // Growing the window by 100 by 100 grows the list by exactly that much, so the list takes all
    // the extra space.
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
