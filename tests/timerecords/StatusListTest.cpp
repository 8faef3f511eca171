#include "DatabaseTest.h"
#include "TestServices.h"
#include "core/DateText.h"
#include "timerecords/EmployeeStatusWindow.h"
#include "timerecords/StatusList.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimeZone>
#include <QTimer>

namespace {
class StatusTest : public DatabaseTest, protected TestServices {
protected:
    StatusTest() : TestServices(db, QDateTime(QDate(2026, 12, 4), QTime(13, 5, 9), QTimeZone::systemTimeZone())) {}
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        connection = config();
    }
    void employee(const QString& id) { exec("INSERT INTO usertable (UserIDLogin, FirstName, LastName) VALUES (?, 'F', 'L')", {id}); }
    // A record `hoursAgo` long ago, closed `hoursOpen` later (open when negative).
    void record(const char* table, const QString& id, int hoursAgo, int hoursOpen)
    {
        const QDateTime in = clock.now().addSecs(-hoursAgo * 3600);
        exec(QStringLiteral("INSERT INTO %1 (UserIDLogin, ClockedIn, ClockedOut, RowDate) VALUES (?, ?, ?, ?)").arg(table),
             {id, db.instant(in), db.instant(hoursOpen < 0 ? QDateTime() : in.addSecs(hoursOpen * 3600)),
              db.day(in.date())});
    }
    QString at(int hoursAgo) const { return DateText::general(clock.now().addSecs(-hoursAgo * 3600)); }
    QStringList lines(const StatusList::Filter& filter, int limit = 12)
    {
        const auto out = StatusList(db).lines(filter, clock.now(), limit);
        EXPECT_TRUE(out.has_value()) << db.lastError().toStdString();
        return out.value_or(QStringList());
    }
};
CHRONIVO_ON_BOTH_ENGINES(StatusTest);

TEST_P(StatusTest, AnOpenRecordWinsThenTheLatestClockInWhateverOrderRecordsWereTyped)
{
    // Older days typed in through the time entry editor after today's clock-in carry higher IDs.
    employee("gus");
    record("clocktable", "gus", 1, -1);
    record("clocktable", "gus", 48, 8);
    employee("hal");
    record("clocktable", "hal", 5, 2);
    record("clocktable", "HAL", 50, 8);  // the same employee, in another case
    record("BreakTable", "hal", 4, -1);
    record("BreakTable", "hal", 60, 1);
    EXPECT_EQ(lines({}), (QStringList{"gus - F L - In at " + at(1), "hal - F L - Break at " + at(4)}));
    EXPECT_EQ(lines({true, true, false, true}), (QStringList{"gus - F L - In at " + at(1), "hal - F L - Out at " + at(3)}));
}

TEST_P(StatusTest, TheLatestRecordsDecideEachEmployeesLine)
{
    employee("ann");  // in, and on a break
    record("clocktable", "ann", 3, -1);
    record("BreakTable", "ann", 1, -1);
    employee("bob");  // out, but a break left open
    record("clocktable", "bob", 5, 2);
    record("BreakTable", "bob", 4, -1);
    employee("cy");  // out
    record("clocktable", "cy", 9, 8);
    employee("dee");  // never
    employee("eve");  // forgot to clock out
    record("clocktable", "eve", 13, -1);
    employee("fay");  // the latest record is the highest ID, not the latest time
    record("clocktable", "fay", 2, 1);
    record("clocktable", "fay", 30, -1);

    const struct {
        const char* name;
        StatusList::Filter filter;
        QStringList expected;
    } cases[] = {
        {"all",
         {},
         {"ann - F L - Break at " + at(1), "bob - F L - Break at " + at(4), "cy - F L - Out at " + at(1),
          "dee - F L - Never Clocked In", "eve - F L - In at " + at(13) + " (open over 12 hours)",
          "fay - F L - In at " + at(30) + " (open over 12 hours)"}},
        {"no breaks",
         {true, true, false, true},
         {"ann - F L - In at " + at(3), "bob - F L - Out at " + at(3), "cy - F L - Out at " + at(1),
          "dee - F L - Never Clocked In", "eve - F L - In at " + at(13) + " (open over 12 hours)",
          "fay - F L - In at " + at(30) + " (open over 12 hours)"}},
        {"never only", {false, false, false, true}, {"dee - F L - Never Clocked In"}},
        {"none", {false, false, false, false}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines(c.filter), c.expected) << c.name;
    EXPECT_EQ(lines({true, false, false, false}, 40),
              (QStringList{"ann - F L - In at " + at(3), "eve - F L - In at " + at(13), "fay - F L - In at " + at(30)}))
        << "under the limit nothing is marked";
}

TEST_P(StatusTest, TheWindowKeepsItsSwitchesAndReturnsToTheMenu)
{
    employee("dee");
    record("clocktable", "cy", 9, 8);
    employee("cy");
    RecordingNotifier notifier;
    EmployeeStatusWindow window(services, notifier);
    int closed = 0;
    window.setOnClosed([&] { ++closed; });
    window.open();
    EXPECT_EQ(window.windowTitle(), "Employee Status - Chronivo");
    EXPECT_EQ(window.m_statusList->count(), 2) << "missing switches count as checked";
    EXPECT_TRUE(window.m_refreshTimer->isActive());
    EXPECT_FALSE(window.m_detailedReports->isEnabled()) << "no reports window to open yet";

    window.m_switches[3]->click();
    window.m_switches[4]->click();
    EXPECT_EQ(settings.read("Main", "check17-3"), "0");
    EXPECT_EQ(settings.read("Main", "check17-4"), "0");
    EXPECT_FALSE(window.m_refreshTimer->isActive());
    ASSERT_EQ(window.m_statusList->count(), 1);
    EXPECT_EQ(window.m_statusList->item(0)->text(), "cy - F L - Out at " + at(1));

    window.m_close->click();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(window.isVisible());
    employee("zed");
    window.open();
    EXPECT_FALSE(window.m_switches[3]->isChecked()) << "kept across reopening";
    EXPECT_EQ(window.m_statusList->count(), 1);

    int reports = 0;
    window.setReportsOpener([&] { ++reports; });
    window.m_detailedReports->click();
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.m_detailedReports->isEnabled());
}
}  // namespace
