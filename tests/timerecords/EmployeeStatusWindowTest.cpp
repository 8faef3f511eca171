/*
 * Drives the employee status window on each engine over the fixture's employees and records. It
 * checks the state switches that filter the list and are stored under Main in the settings, the
 * refresh timer, closing by button or Escape, and opening the reports window. It also checks
 * sorting by header clicks and that the timeline's lanes follow the table's shown order. The
 * helpers read the Id column of the shown model and click a real header section, so sorting goes
 * through the header as a user's click would.
 */
#include "StatusFixture.h"
#include "timerecords/EmployeeStatusWindow.h"
#include "timerecords/StatusModel.h"
#include "timerecords/StatusTimeline.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {
class EmployeeStatusWindowTest : public StatusTest {
protected:
    // Reads the Id column of the shown model row by row, so a comparison checks the order the
    // table displays after filtering and sorting, not the order of the underlying model.
    QStringList shownIds(EmployeeStatusWindow& w)
    {
        QStringList ids;
        for (int r = 0; r < w.shown().rowCount(); ++r)
            ids << w.shown().index(r, StatusModel::Id).data().toString();
        return ids;
    }
    void clickHeader(EmployeeStatusWindow& w, int column)
    {
        QHeaderView* header = w.m_statusList->horizontalHeader();
        // The click lands at the horizontal middle of the section in viewport coordinates, halfway
        // down the header, so it hits that column's section whatever the column widths are.
        const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
    }
    RecordingNotifier notifier;
};
CHRONIVO_ON_BOTH_ENGINES(EmployeeStatusWindowTest);

TEST_P(EmployeeStatusWindowTest, TheWindowKeepsItsSwitchesAndReturnsToTheMenu)
{
    employee("dee");
    record("clocktable", "cy", 9, 8);
    employee("cy");
    EmployeeStatusWindow window(services, notifier);
    int closed = 0;
    window.setOnClosed([&] { ++closed; });
    window.open();
    EXPECT_EQ(window.windowTitle(), "Employee Status - Chronivo");
    // With no switch stored yet every state is shown, so dee, who never clocked in, and cy, who is
    // out, are both rows.
    EXPECT_EQ(window.model().rowCount(), 2) << "missing switches count as checked";
    EXPECT_TRUE(window.m_refreshTimer->isActive());
    EXPECT_FALSE(window.m_detailedReports->isEnabled()) << "no reports window to open yet";

    // Unchecking switches 3 and 4 stores "0" for each, stops the refresh timer and drops dee's
    // row; cy stays and shows Out.
    window.m_switches[3]->click();
    window.m_switches[4]->click();
    EXPECT_EQ(settings.read("Main", "check17-3"), "0");
    EXPECT_EQ(settings.read("Main", "check17-4"), "0");
    EXPECT_FALSE(window.m_refreshTimer->isActive());
    ASSERT_EQ(window.model().rowCount(), 1);
    EXPECT_EQ(shownIds(window), QStringList{"cy"});
    EXPECT_EQ(window.shown().index(0, StatusModel::State).data().toString(), "Out");

    // Closing hides the window and calls the closed callback once. zed is added while the window
    // is closed: reopening rereads the employees yet keeps the unchecked switch, so zed, never
    // clocked in, is filtered out as dee is.
    window.m_close->click();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(window.isVisible());
    employee("zed");
    window.open();
    EXPECT_FALSE(window.m_switches[3]->isChecked()) << "kept across reopening";
    EXPECT_EQ(window.model().rowCount(), 1);

    QTest::keyClick(window.m_statusList, Qt::Key_Escape);
    EXPECT_EQ(closed, 2) << "Escape closes, as Close does";
    EXPECT_FALSE(window.isVisible());

    window.open();
    int reports = 0;
    // Once an opener is set, the Detailed Reports button is enabled, and clicking it calls the
    // opener once and hides the status window.
    window.setReportsOpener([&] { ++reports; });
    window.m_detailedReports->click();
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.m_detailedReports->isEnabled());
}

TEST_P(EmployeeStatusWindowTest, HeadersSortByTheValuesAndTheTimelineFollows)
{
    // The texts sort otherwise: "10:00 AM" before "12/3/2026 10:00 PM" before "8:45 AM"; "13:05" before "3:05".
    employee("ann");
    // ann is in since 10:00 with a closed ten-minute break, bob has been in since 10 PM yesterday,
    // cy came and went before 9:00, and dee has no record.
    span("clocktable", "ann", today(10, 0));
    span("BreakTable", "ann", today(11, 0), today(11, 10));
    employee("bob");
    span("clocktable", "bob", today(22, 0, 0, -1));
    employee("cy");
    span("clocktable", "cy", today(8, 0), today(8, 45));
    employee("dee");
    EmployeeStatusWindow window(services, notifier);
    window.open();
    // Row 1 is bob in the unsorted order; his hours today count from midnight to 1:05 PM, 13:05.
    EXPECT_EQ(window.shown().index(1, StatusModel::Since).data().toString(), "12/3/2026 10:00 PM")
        << "an earlier day shows its date";
    EXPECT_EQ(window.shown().index(1, StatusModel::State).data().toString(), "In too long");
    EXPECT_EQ(window.shown().index(1, StatusModel::HoursToday).data().toString(), "13:05");

    // Ascending by time puts dee, with no time, first, then bob's earlier day, cy's 8:45 clock-out
    // and ann's 10:00 clock-in; the second click reverses that order.
    clickHeader(window, StatusModel::Since);
    EXPECT_EQ(shownIds(window), (QStringList{"dee", "bob", "cy", "ann"}));
    clickHeader(window, StatusModel::Since);
    EXPECT_EQ(shownIds(window), (QStringList{"ann", "cy", "bob", "dee"}));
    // By value dee has 0, cy 0:45, ann 3:05 (her break counts as worked) and bob 13:05, whereas
    // the texts would put 13:05 before 3:05.
    window.m_statusList->sortByColumn(StatusModel::HoursToday, Qt::AscendingOrder);
    EXPECT_EQ(shownIds(window), (QStringList{"dee", "cy", "ann", "bob"}));

    // One lane per row, level with it, in the table's order; the break marked on ann's bar.
    const QList<StatusTimeline::Lane> lanes = window.m_timeline->lanes();
    ASSERT_EQ(lanes.size(), 4);
    QStringList laneIds;
    for (qsizetype i = 0; i < lanes.size(); ++i) {
        // Each lane names the model row it draws, so mapping it back gives the user ID to compare
        // with the table's order.
        laneIds << window.model().row(lanes[i].sourceRow).userId;
        if (i > 0) {
            EXPECT_GT(lanes[i].rect.top(), lanes[i - 1].rect.top());
        }
    }
    EXPECT_EQ(laneIds, shownIds(window));
    EXPECT_TRUE(lanes[0].segments.isEmpty()) << "dee never clocked in";
    // After the hours sort lane 2 is ann: one work segment from 10:00 to now, and the break lying
    // inside it.
    ASSERT_EQ(lanes[2].segments.size(), 2);
    EXPECT_FALSE(lanes[2].segments[0].isBreak);
    EXPECT_TRUE(lanes[2].segments[1].isBreak);
    EXPECT_GE(lanes[2].segments[1].from, lanes[2].segments[0].from);
    EXPECT_LE(lanes[2].segments[1].to, lanes[2].segments[0].to);
}
}  // namespace
