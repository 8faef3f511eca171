#include "DatabaseTest.h"
#include "TestServices.h"
#include "data/CorrectionsLog.h"
#include "data/FormCheckit.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

class CorrectionsLogTest : public DatabaseTest, protected TestServices {
protected:
    CorrectionsLogTest() : TestServices(db, QDateTime(QDate(2007, 12, 31), QTime(9, 0))) {}
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CorrectionsLog log(db);
        CorrectionsLog::Entry update;
        update.when = QDateTime(QDate(2007, 12, 1), QTime(0, 0, 5));
        update.admin = "boss";
        update.action = CorrectionsLog::Action::Update;
        update.recordId = 7;
        update.userId = "O'Neil";
        update.before = CorrectionsLog::RecordState{QDate(2007, 11, 30), QDateTime(QDate(2007, 11, 30), QTime(8, 0)), {}, {}};
        update.after = CorrectionsLog::RecordState{QDate(2007, 11, 30), QDateTime(QDate(2007, 11, 30), QTime(9, 0)),
                                                   QDateTime(QDate(2007, 11, 30), QTime(17, 0)), "SICK"};
        CorrectionsLog::Entry purge;
        purge.when = QDateTime(QDate(2007, 12, 31), QTime(23, 59, 59));
        purge.admin = "boss";
        purge.action = CorrectionsLog::Action::Purge;
        purge.cutOff = QDate(2007, 10, 1);
        purge.rowsRemoved = 12;
        CorrectionsLog::Entry early = purge;
        early.when = QDateTime(QDate(2007, 11, 30), QTime(23, 59, 59));
        for (const auto& e : {update, purge, early})
            ASSERT_TRUE(log.write(e)) << db.lastError().toStdString();
    }
    RecordingNotifier notifier;
};
CHRONIVO_ON_BOTH_ENGINES(CorrectionsLogTest);

TEST_P(CorrectionsLogTest, RowsComeBackWholeForWholeLocalDaysNewestFirst)
{
    const auto december = CorrectionsLog(db).list(QDate(2007, 12, 1), QDate(2007, 12, 31));
    ASSERT_TRUE(december) << db.lastError().toStdString();
    ASSERT_EQ(december->size(), 2);
    const CorrectionsLog::Entry& purge = december->at(0);
    EXPECT_EQ(purge.action, CorrectionsLog::Action::Purge);
    EXPECT_EQ(purge.cutOff, QDate(2007, 10, 1));
    EXPECT_EQ(purge.rowsRemoved, 12);
    EXPECT_FALSE(purge.recordId);
    const CorrectionsLog::Entry& update = december->at(1);
    EXPECT_EQ(update.recordId, 7);
    EXPECT_EQ(update.userId, "O'Neil");
    ASSERT_TRUE(update.before && update.after);
    EXPECT_FALSE(update.before->clockedOut.isValid());
    EXPECT_EQ(update.after->clockedOut, QDateTime(QDate(2007, 11, 30), QTime(17, 0)));
    EXPECT_EQ(update.after->kind, "SICK");
    EXPECT_EQ(CorrectionsLog(db).list(std::nullopt, std::nullopt)->size(), 3);
}

TEST_P(CorrectionsLogTest, TheAuditViewerShowsThemOnItsSecondPageForTheSameRange)
{
    FormCheckit viewer(services, notifier);
    viewer.open();
    EXPECT_EQ(viewer.TabPages->tabText(1), "Record Changes");
    viewer.Text1->setText("12/01/2007");
    viewer.Text2->setText("12/31/2007");
    viewer.Command1->click();
    ASSERT_EQ(viewer.ListChanges->count(), 2);
    EXPECT_EQ(viewer.ListChanges->item(0)->text(),
              "12/31/2007 11:59:59 PM Purge by boss: 12 records dated before 10/1/2007");
    EXPECT_EQ(viewer.ListChanges->item(1)->text(),
              "12/1/2007 12:00:05 AM Update by boss: record 7 of O'Neil, was 11/30/2007 -- 11/30/2007 8:00:00 AM -- , "
              "now 11/30/2007 -- 11/30/2007 9:00:00 AM -- 11/30/2007 5:00:00 PM SICK");
    EXPECT_EQ(viewer.List1->count(), 0) << "the audit page is unchanged";
    EXPECT_TRUE(notifier.messages.isEmpty());
}
