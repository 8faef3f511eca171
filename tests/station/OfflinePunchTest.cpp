/*
 * Checks punching while the server is away. The station's Database reaches the server through a
 * CuttingProxy that can refuse connections or cut one after the request goes through. While away,
 * PunchClock checks each punch against the station's copy and the OfflinePunches journal, keeps
 * it, and delivers it on the next successful contactServer. The server records each delivery in
 * punchreceipts and sends doubtful ones to punchreview. Later tests build a StationWindow on the
 * same path to check its saved message, its waiting label, its timed contact and its offline
 * hours.
 */
#include "CuttingProxy.h"
#include "StationLoginFixture.h"
#include "data/UserIds.h"
#include "station/OfflinePunches.h"
#include "station/PunchClock.h"
#include "station/StationMessages.h"
#include "station/StationWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {
// A station under the station login, reaching the server through a proxy the test can take away.
class OfflinePunchTest : public StationLoginTest {
protected:
    // The proxy forwards to the configured server, and viaProxy is the station's config pointed at
    // the proxy's local port. Employee 8 is added on the server, the station opens through the
    // proxy and hands the journal to the punch clock. A first contact must succeed while the proxy
    // still passes traffic.
    void SetUp() override
    {
        StationLoginTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        proxy = std::make_unique<CuttingProxy>(config().server.host(), config().server.port());
        ASSERT_TRUE(proxy->ok());
        viaProxy = stationConfig;
        viaProxy.server.address = QStringLiteral("127.0.0.1:%1").arg(proxy->port());
        addEmployeeAsOwner(QStringLiteral("8"));
        ASSERT_EQ(station.open(viaProxy), OpenStatus::Ok) << station.lastError().toStdString();
        punches.keepOffline(&offline);
        ASSERT_TRUE(punches.contactServer()) << punches.lastError().toStdString();
    }
    PunchOutcome run(PunchKind kind, const QString& user, const std::optional<QString>& password = std::nullopt)
    {
        // Every punch first adds one fake second. The journal times of 1000, 7000 and 8000 ms
        // follow from this, since the five refused punches between the break out and the break in
        // each cost a second too.
        clock.advance(1);
        return punches.run(kind, user, password, QStringLiteral("note"));
    }
    // Reads one value through the owner connection and turns it into an instant; no row gives an
    // empty QVariant.
    QDateTime stampOf(const QString& sql) { return Database::toInstant(owner.scalar(sql).value_or(QVariant())); }

    std::unique_ptr<CuttingProxy> proxy;
    ConnectionConfig viaProxy;
    // A named connection of its own, apart from the fixture's db, so the station side can be
    // closed without touching it.
    Database station{QStringLiteral("via_proxy")};
    // The journal file and the "known" path live in the test's data directory. "front-desk" is the
    // station name that later shows in punchreview and stationcontacts.
    OfflinePunches offline{clock, dataDir() + QStringLiteral("/journal.sqlite"), dataDir() + QStringLiteral("/known"),
                           QStringLiteral("front-desk")};
    PunchClock punches{station, clock};
};
CHRONIVO_ON_SERVER(OfflinePunchTest);

TEST_P(OfflinePunchTest, PunchesWhileTheServerIsAwayAreCheckedKeptAndDeliveredOnce)
{
    ASSERT_EQ(run(PunchKind::ClockIn, QStringLiteral("Ann"), QStringLiteral("pw")).result, PunchResult::Done);
    proxy->setAway(true);
    // The station's clock is set back meanwhile: the stamp follows the time since the last contact.
    clock.jumpWall(-7200);
    // Typed as "ann", the ID still finds Ann, whose display text comes from the station's copy.
    const PunchOutcome breakOut = run(PunchKind::BreakOut, QStringLiteral("ann"), QStringLiteral("pw"));
    ASSERT_EQ(breakOut.result, PunchResult::Done) << punches.lastError().toStdString();
    EXPECT_TRUE(breakOut.kept);
    EXPECT_EQ(breakOut.displayText, QStringLiteral("Ann D"));
    EXPECT_LT(std::llabs(breakOut.when.secsTo(serverNow())), 60);
    // The same rules as online, against the copy and the journal; the password as last checked online.
    struct Refused {
        PunchKind kind;
        const char* user;
        const char* password;
        PunchResult result;
    };
    // Ann is on a break and was clocked in online, so a second break out and a clock in are
    // refused. A wrong password and an unknown ID both read as NotFound, and 8 cannot clock out
    // without having clocked in.
    for (const Refused& r : {Refused{PunchKind::BreakOut, "Ann", "pw", PunchResult::AlreadyOnBreak},
                             Refused{PunchKind::ClockIn, "Ann", "pw", PunchResult::AlreadyIn},
                             Refused{PunchKind::BreakIn, "Ann", "wrong", PunchResult::NotFound},
                             Refused{PunchKind::ClockIn, "nobody", nullptr, PunchResult::NotFound},
                             Refused{PunchKind::ClockOut, "8", nullptr, PunchResult::NotIn}}) {
        SCOPED_TRACE(r.user);
        const auto password = r.password ? std::optional(QString::fromLatin1(r.password)) : std::nullopt;
        EXPECT_EQ(run(r.kind, QString::fromLatin1(r.user), password).result, r.result);
    }
    EXPECT_TRUE(run(PunchKind::BreakIn, QStringLiteral("Ann"), QStringLiteral("pw")).kept);
    EXPECT_TRUE(run(PunchKind::ClockOut, QStringLiteral("Ann"), QStringLiteral("pw")).kept);
    // Three entries (break out, break in, clock out); refused punches are not journaled.
    EXPECT_EQ(offline.journal().waiting(), 3);
    {
        // Each entry keeps the monotonic time since the last contact (the online clock in, a second in).
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("journal_read"));
        file.setDatabaseName(offline.journal().path());
        ASSERT_TRUE(file.open());
        QSqlQuery since(QStringLiteral("SELECT SinceContactMs FROM journal ORDER BY Seq"), file);
        QList<qint64> values;
        while (since.next())
            values << since.value(0).toLongLong();
        EXPECT_EQ(values, (QList<qint64>{1000, 7000, 8000}));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("journal_read"));
    // While away, contact fails and nothing is delivered, so the server has no break yet.
    EXPECT_FALSE(punches.contactServer());
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT count(*) FROM BreakTable")), 0) << "nothing reached the server yet";

    proxy->setAway(false);
    ASSERT_TRUE(punches.contactServer()) << punches.lastError().toStdString();
    EXPECT_EQ(offline.journal().waiting(), 0);
    // The journaled clock out closed the row opened online, giving one complete row marked as
    // coming from the journal.
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT count(*) FROM clocktable WHERE UserIDLogin = 'Ann' AND TotalClock IS NOT "
                                        "NULL AND FromJournal = 1")),
              1);
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT count(*) FROM BreakTable WHERE UserIDLogin = 'Ann' AND ClockedOut > "
                                        "ClockedIn AND FromJournal = 1")),
              1);
    // The stored break start is exactly the time shown to the employee when punching offline.
    EXPECT_EQ(stampOf(QStringLiteral("SELECT ClockedIn FROM BreakTable")), breakOut.when);
    // Four receipts with outcome 0: the online clock in and the three journaled punches.
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT count(*) FROM punchreceipts WHERE Outcome = 0 AND Stamped IS NOT "
                                        "NULL AND ReceivedAt IS NOT NULL")),
              4);
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT count(*) FROM punchreview")), 0);

    // Killed after the server stored them and before the station forgot them: sent again, each is stored once.
    const auto sent = owner.rows(QStringLiteral("SELECT PunchId, Kind, StationTime, Stamped FROM punchreceipts WHERE "
                                                "FromJournal = 1 ORDER BY Stamped"));
    ASSERT_TRUE(sent && sent->size() == 3);
    for (const QSqlRecord& r : *sent) {
        PunchReceipts::Punch again;
        again.punchId = r.value(0).toString();
        again.kind = static_cast<PunchKind>(r.value(1).toInt());
        again.userId = QStringLiteral("Ann");
        again.stationTime = Database::toInstant(r.value(2));
        again.at = Database::toInstant(r.value(3));
        again.station = offline.station();
        ASSERT_TRUE(offline.journal().keep(again, QStringLiteral("ann"), {}));
    }
    ASSERT_TRUE(punches.contactServer());
    EXPECT_EQ(offline.journal().waiting(), 0);
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT count(*) FROM punchreceipts")), 4);
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT count(*) FROM clocktable WHERE UserIDLogin = 'Ann'")), 1);
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT count(*) FROM BreakTable WHERE UserIDLogin = 'Ann'")), 1);
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT count(*) FROM punchreview")), 0);
}

TEST_P(OfflinePunchTest, WhatTheServerRefusesOrCouldNotCheckIsKeptForReview)
{
    // Employee 9 exists only on the server, with a hashed password this station has never checked
    // online.
    ASSERT_TRUE(owner.run(QStringLiteral("INSERT INTO usertable (UserIDLogin, Disabled, Passwordf) VALUES ('9', 0, ?)"),
                          {PasswordHash::hash(QStringLiteral("secret")).value()}));
    // The copy is read anew every few minutes; here at once.
    ASSERT_TRUE(offline.journal().replaceCopy(station, offline.journal().contact()));
    proxy->setAway(true);
    EXPECT_TRUE(run(PunchKind::ClockIn, QStringLiteral("8")).kept);
    // A password the station never saw checked: taken, and marked.
    EXPECT_TRUE(run(PunchKind::ClockIn, QStringLiteral("9"), QStringLiteral("anything")).kept);
    // Meanwhile employee 8 clocks in at a station that reaches the server.
    PunchClock online(db, clock);
    ASSERT_EQ(online.run(PunchKind::ClockIn, QStringLiteral("8"), std::nullopt, {}).result, PunchResult::Done);

    proxy->setAway(false);
    ASSERT_TRUE(punches.contactServer()) << punches.lastError().toStdString();
    EXPECT_EQ(offline.journal().waiting(), 0);
    // The journaled clock in for 8 was not stored as a second row.
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT count(*) FROM clocktable WHERE UserIDLogin = '8'")), 1);
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT count(*) FROM clocktable WHERE UserIDLogin = '9' AND FromJournal = 1")), 1);
    const auto review = owner.rows(QStringLiteral("SELECT UserIDLogin, Outcome, Checked, Station, Note FROM punchreview "
                                                  "ORDER BY UserIDLogin"));
    ASSERT_TRUE(review && review->size() == 2);
    // Employee 8's punch is kept for review as AlreadyIn, with the station's name and its note.
    EXPECT_EQ(review->at(0).value(0).toString(), QStringLiteral("8"));
    EXPECT_EQ(review->at(0).value(1).toInt(), int(PunchReceipts::Outcome::AlreadyIn));
    EXPECT_EQ(review->at(0).value(3).toString(), QStringLiteral("front-desk"));
    EXPECT_EQ(review->at(0).value(4).toString(), QStringLiteral("note"));
    // Employee 9's punch was stored as Done but still reviewed, with Checked 0 because its
    // password could not be checked.
    EXPECT_EQ(review->at(1).value(0).toString(), QStringLiteral("9"));
    EXPECT_EQ(review->at(1).value(1).toInt(), int(PunchReceipts::Outcome::Done));
    EXPECT_EQ(review->at(1).value(2).toInt(), 0);
    // After delivery the server's record of this station shows nothing waiting.
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT Waiting FROM stationcontacts WHERE Station = 'front-desk'")), 0);
}

TEST_P(OfflinePunchTest, APunchWhoseReplyIsLostWithTheServerIsStoredOnceAndConfirmed)
{
    for (const PunchKind kind : {PunchKind::ClockIn, PunchKind::ClockOut}) {
        SCOPED_TRACE(int(kind));
        // The proxy cuts the connection after forwarding the request, so the server stores the
        // punch while the station never hears back. The station therefore keeps the punch as well
        // and reports Done.
        proxy->armCut(true);
        const PunchOutcome outcome = run(kind, QStringLiteral("Ann"));
        EXPECT_TRUE(proxy->cut());
        EXPECT_EQ(outcome.result, PunchResult::Done) << punches.lastError().toStdString();
        EXPECT_TRUE(outcome.kept);
        // The cut leaves the proxy away; letting traffic through again lets contactServer deliver
        // the kept copy.
        proxy->setAway(false);
        ASSERT_TRUE(punches.contactServer()) << punches.lastError().toStdString();
    }
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT count(*) FROM clocktable WHERE UserIDLogin = 'Ann' AND ClockedOut IS NOT "
                                        "NULL")),
              1);
    // Two receipts for two punches: the resent copies matched what the server had already stored,
    // and no duplicate went to review.
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT count(*) FROM punchreceipts")), 2);
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT count(*) FROM punchreview")), 0);
}

TEST_P(OfflinePunchTest, TheStationSaysAPunchWasSavedAndCountsWhatWaits)
{
    RecordingNotifier notifier;
    FakeMainMenu mainMenu;
    // The station connection is closed, and the fixture's db and connection are pointed at the
    // proxy. The window built from services then reaches the server through it.
    station.close();
    ASSERT_EQ(db.open(viaProxy), OpenStatus::Ok);
    connection = viaProxy;
    StationWindow window(services, notifier, mainMenu, nullptr);
    // The waiting count lives in the label named LabelWaiting, hidden while nothing waits.
    auto* mark = window.findChild<QLabel*>(QStringLiteral("LabelWaiting"));
    ASSERT_TRUE(mark);
    EXPECT_TRUE(mark->isHidden());
    proxy->setAway(true);
    for (const char* user : {"Ann", "8"}) {
        window.m_userId->setText(QString::fromLatin1(user));
        window.m_clockIn->click();
        EXPECT_TRUE(notifier.last().contains(QStringLiteral(
            "Saved on this station; it will reach the server when the connection is back.")))
            << notifier.last().toStdString();
    }
    EXPECT_FALSE(mark->isHidden());
    // Both offline clock ins (Ann and 8) are counted.
    EXPECT_EQ(mark->text(), QStringLiteral("2 punches waiting for the server"));
    proxy->setAway(false);
    // The window's timed contact delivers both punches and hides the label.
    window.onContactTick();
    EXPECT_TRUE(mark->isHidden());
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT count(*) FROM clocktable WHERE FromJournal = 1")), 2);
}

TEST_P(OfflinePunchTest, CheckHoursOfflineShowsTheHoursUpToTheLastContact)
{
    // One finished row for Ann from 8:00 to 16:30, 8.5 hours, inside the range asked for below.
    ASSERT_TRUE(owner.run(QStringLiteral("INSERT INTO clocktable (ClockedIn, ClockedOut, RowDate, UserIDLogin) VALUES (?, ?, ?, "
                                         "'Ann')"),
                          {QDateTime(QDate(2026, 12, 3), QTime(8, 0)).toUTC(), QDateTime(QDate(2026, 12, 3), QTime(16, 30)).toUTC(),
                           QDate(2026, 12, 3)}));
    RecordingNotifier notifier;
    FakeMainMenu mainMenu;
    station.close();
    ASSERT_EQ(db.open(viaProxy), OpenStatus::Ok);
    connection = viaProxy;
    options.setOn(Opt::PasswordToClock, true);
    StationWindow window(services, notifier, mainMenu, nullptr);
    // A punch refused online still has its password checked: the station knows it from now on.
    window.m_userId->setText(QStringLiteral("Ann"));
    for (const QChar c : QStringLiteral("pw"))  // typed, as the mask takes it
        window.m_password->setText(window.m_password->text() + c);
    // Ann is not clocked in, so the break out is refused, but the password is still checked
    // online. The station keeps it for later offline checks.
    window.m_breakOut->click();
    ASSERT_TRUE(notifier.last().contains(QStringLiteral("not"))) << notifier.last().toStdString();
    proxy->setAway(true);
    const auto showTotal = [&](const char* user, const char* password) {
        window.m_hoursWorked->click();
        window.m_totalUser->setText(QString::fromLatin1(user));
        window.m_totalPassword->setText(QString::fromLatin1(password));
        window.m_totalFrom->setText(QStringLiteral("12/01/2026"));
        window.m_totalTo->setText(QStringLiteral("12/04/2026"));
        window.m_showTotal->click();
        return window.m_totalLine->text();
    };
    const QString shown = showTotal("Ann", "pw");
    // Offline, the total is worked out from the station's copy, 8.5 hours, and says it only runs
    // up to the last contact.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Total Hours 8.5\n"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("up to its last contact"))) << shown.toStdString();
    // A password other than the one checked online is refused with the self-service wrong-login
    // text.
    EXPECT_TRUE(showTotal("Ann", "wrong").isEmpty());
    EXPECT_EQ(notifier.last(), SelfService::wrongLogin());
    // The station has never checked a password for 8, so offline hours are refused with the
    // message that they need the server.
    EXPECT_TRUE(showTotal("8", "any").isEmpty());
    EXPECT_EQ(notifier.last(), StationMessages::hoursNeedServer());
}

TEST_P(OfflinePunchTest, AStationStartedWhileTheServerIsAwayTakesPunches)
{
    RecordingNotifier notifier;
    FakeMainMenu mainMenu;
    station.close();
    connection = viaProxy;
    {
        // A run that reached the server: its copy is on the station.
        ASSERT_EQ(db.open(viaProxy), OpenStatus::Ok);
        StationWindow first(services, notifier, mainMenu, nullptr);
    }
    db.close();
    proxy->setAway(true);
    // Built with the server away, the window still loads, shows no box and takes a punch, keeping
    // it in the journal.
    StationWindow window(services, notifier, mainMenu, nullptr);
    EXPECT_FALSE(window.loadFailed());
    EXPECT_TRUE(prompter.boxes.isEmpty());
    window.m_userId->setText(QStringLiteral("Ann"));
    window.m_clockIn->click();
    EXPECT_TRUE(notifier.last().contains(QStringLiteral("Saved on this station"))) << notifier.last().toStdString();
    proxy->setAway(false);
    // The timed contact delivers the kept clock in once the proxy lets traffic through.
    window.onContactTick();
    EXPECT_EQ(ownerCount(QStringLiteral("SELECT count(*) FROM clocktable WHERE UserIDLogin = 'Ann' AND FromJournal = 1")), 1);
}
}  // namespace
