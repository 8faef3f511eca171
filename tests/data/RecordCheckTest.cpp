/*
 * Tests RecordCheck and LogChain on both engines: they verify the audit log, the corrections log,
 * and the clock and break records against the chain values and the record journal the database
 * keeps. The fixture writes rows in plain SQL while the journal and chain triggers run.
 * behindTheProgramsBack then changes rows with the clocktable journal triggers set aside, and each
 * such change must be reported. The tests cover a clean database, the audit log's own clearing
 * taken as a cut, the chain ends stored with a closed pay period, and a database without chains
 * that gets them at open.
 */
#include "DatabaseTest.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Options.h"
#include "core/SettingsStore.h"
#include "data/AuditLog.h"
#include "data/CorrectionsLog.h"
#include "data/LogChain.h"
#include "data/RecordCheck.h"
#include "data/Schema.h"

#include <QProcess>
#include <QTimeZone>

namespace {
// Local times in December 2026; utcText builds a UTC instant instead.
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute));
}

// An instant of the test written as UTC text, as a person reads it in the local time.
QString utcText(int day, int hour)
{
    // Converts to local time before formatting, so the text matches how a value stored as UTC,
    // such as the 20:00 out time written by the tool, is shown in a report line.
    return DateText::general(QDateTime(QDate(2026, 12, day), QTime(hour, 0), QTimeZone::utc()).toLocalTime());
}

bool anyContains(const QStringList& lines, const QString& part)
{
    return std::any_of(lines.begin(), lines.end(), [&part](const QString& l) { return l.contains(part); });
}
}  // namespace

class RecordCheckTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        exec("INSERT INTO usertable (UserIDLogin, UserKey, FirstName, LastName, Disabled) VALUES ('ana', 'ana', 'Ana', "
             "'Diaz', 0)");
    }

    qint64 clockIn(const QDateTime& in)
    {
        exec("INSERT INTO clocktable (UserIDLogin, UserKey, ClockedIn, RowDate) VALUES ('ana', 'ana', ?, ?)",
             {db.instant(in), db.day(in.date())});
        // Reads back the new row's ID as the largest one, since each insert gets a higher
        // identity.
        return select("SELECT max(ID) FROM clocktable").first().value(0).toLongLong();
    }
    void clockOut(qint64 id, const QDateTime& out)
    {
        // TotalClock is set to a fixed 480 whatever the in and out times are.
        exec("UPDATE clocktable SET ClockedOut = ?, TotalClock = 480 WHERE ID = ?", {db.instant(out), id});
    }
    // Runs the statement through db.direct and fails the test with the statement and the database
    // error.
    void ddl(const QString& sql) { ASSERT_TRUE(db.direct(sql)) << sql.toStdString() << ": " << db.lastError().toStdString(); }
    void event(const QString& text, const QDateTime& when)
    {
        // Inserting into holddata in plain SQL still runs its chain trigger, so these entries
        // carry chain values.
        exec("INSERT INTO holddata (DataText, WhenCheck) VALUES (?, ?)", {text, db.instant(when)});
    }
    // Writes one Update entry through CorrectionsLog that moves the record's 1 December out time
    // from 16:00 to 17:00, giving the corrections log one chained entry.
    void correction(qint64 id)
    {
        CorrectionsLog::Entry e;
        e.when = at(3, 9);
        e.admin = "boss";
        e.action = CorrectionsLog::Action::Update;
        e.recordId = id;
        e.userId = "ana";
        e.before = CorrectionsLog::RecordState{QDate(2026, 12, 1), at(1, 8), at(1, 16), {}};
        e.after = CorrectionsLog::RecordState{QDate(2026, 12, 1), at(1, 8), at(1, 17), {}};
        ASSERT_TRUE(CorrectionsLog(db).write(e)) << db.lastError().toStdString();
    }

    // What a tool does that is not the program: with sqlite3 on the file, as the tables' owner on the
    // server, the journal's triggers set aside for the records.
    void behindTheProgramsBack(const QStringList& statements)
    {
        // On SQLite the three journal triggers are dropped inside the sqlite3 tool's own run on
        // the file, and reopening the database restores them. On the server, the user triggers on
        // clocktable are disabled around the statements and enabled again.
        if (sqlite()) {
            QStringList script{"DROP TRIGGER clocktable_journal_insert;", "DROP TRIGGER clocktable_journal_update;",
                               "DROP TRIGGER clocktable_journal_delete;"};
            for (const QString& s : statements)
                script << s + ";";
            QProcess tool;
            // The whole script goes in as one argument, so sqlite3 runs it on the file and exits;
            // a non-zero exit fails the test with the tool's error output.
            tool.start("sqlite3", {db.databaseFilePath(), script.join("\n")});
            ASSERT_TRUE(tool.waitForFinished(10000));
            ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
            // The program's next open puts its triggers back.
            db.close();
            ASSERT_EQ(db.open(config()), OpenStatus::Ok) << db.lastError().toStdString();
            return;
        }
        ddl("ALTER TABLE clocktable DISABLE TRIGGER USER");
        for (const QString& s : statements)
            exec(s);
        ddl("ALTER TABLE clocktable ENABLE TRIGGER USER");
    }

    RecordCheck::Report check()
    {
        const auto report = RecordCheck::run(db);
        EXPECT_TRUE(report) << db.lastError().toStdString();
        // On failure the EXPECT records it and an empty Report comes back, so the test goes on
        // with no problems and no lines.
        return report.value_or(RecordCheck::Report{});
    }

    LogChain::Walk walk(const LogChain::Log& log)
    {
        // A failed walk is recorded and an empty Walk is returned in its place.
        const auto w = LogChain::walk(db, log, {});
        EXPECT_TRUE(w) << db.lastError().toStdString();
        return w.value_or(LogChain::Walk{});
    }
};
CHRONIVO_ON_BOTH_ENGINES(RecordCheckTest);

TEST_P(RecordCheckTest, AnUntouchedDatabaseVerifiesCleanAndEveryChangeBehindTheProgramsBackIsNamed)
{
    const qint64 first = clockIn(at(1, 8));
    clockOut(first, at(1, 16));
    const qint64 second = clockIn(at(2, 8));
    clockOut(second, at(2, 16));
    const qint64 third = clockIn(at(3, 8));
    // The third record is deleted while the triggers run, so the journal knows of its removal.
    // That leaves first, second, fourth and the break record: the 4 records of the clean check.
    exec("DELETE FROM clocktable WHERE ID = ?", {third});
    const qint64 fourth = clockIn(at(4, 8));
    exec("INSERT INTO BreakTable (UserIDLogin, UserKey, ClockedIn, RowDate) VALUES ('ana', 'ana', ?, ?)",
         {db.instant(at(4, 10)), db.day(QDate(2026, 12, 4))});
    event("Time Clock Started", at(1, 7));
    event("Admin Login Successful", at(3, 9));
    correction(first);

    RecordCheck::Report clean = check();
    EXPECT_EQ(clean.problems, 0) << clean.lines.join("\n").toStdString();
    EXPECT_TRUE(anyContains(clean.lines, "Audit Log: 2 entries, unchanged since they were written."));
    EXPECT_TRUE(anyContains(clean.lines, "Record Changes: 1 entry, unchanged since they were written."));
    EXPECT_TRUE(anyContains(clean.lines, "Records: all 4 clock and break records are as the journal says"))
        << clean.lines.join("\n").toStdString();

    // Makes five changes outside the program: the audit text, the corrections admin, the second
    // record's out time, the fourth record's removal and a new 5 December row. Each must count as
    // one problem, giving the 5 expected below.
    behindTheProgramsBack({"UPDATE holddata SET DataText = 'Admin Login Failed (1 in a row)' WHERE DataText = 'Admin "
                           "Login Successful'",
                           "UPDATE clockcorrections SET AdminUser = 'nobody'",
                           QStringLiteral("UPDATE clocktable SET ClockedOut = %1 WHERE ID = %2")
                               .arg(sqlite() ? "'2026-12-02 20:00:00'" : "'2026-12-02 20:00:00+00'")
                               .arg(second),
                           QStringLiteral("DELETE FROM clocktable WHERE ID = %1").arg(fourth),
                           "INSERT INTO clocktable (UserIDLogin, UserKey, ClockedIn, ClockedOut, RowDate, TotalClock) "
                           "VALUES ('ana', 'ana', '2026-12-05 08:00:00', '2026-12-05 18:00:00', '2026-12-05', 600)"});

    const RecordCheck::Report found = check();
    const QString all = found.lines.join("\n");
    EXPECT_EQ(found.problems, 5) << all.toStdString();
    EXPECT_TRUE(anyContains(found.lines, "Audit Log entry 2 (Admin Login Failed (1 in a row)")) << all.toStdString();
    EXPECT_TRUE(anyContains(found.lines, "Record Changes entry 1 (Update, " + QString::number(first)))
        << all.toStdString();
    EXPECT_TRUE(anyContains(found.lines, QStringLiteral("Clock record %1 was changed behind the program's back: the "
                                                        "journal says ana, work date 12/2/2026")
                                             .arg(second)))
        << all.toStdString();
    // The in time, written by the program, shows as local 08:00, while the out time shows as the
    // local reading of 20:00 UTC.
    EXPECT_TRUE(anyContains(found.lines, "the table says ana, work date 12/2/2026, in " + DateText::general(at(2, 8))
                                             + ", out " + utcText(2, 20)))
        << all.toStdString();
    EXPECT_TRUE(anyContains(found.lines, QStringLiteral("Clock record %1 was removed behind the program's back").arg(fourth)))
        << all.toStdString();
    EXPECT_TRUE(anyContains(found.lines, "is not in the journal: it was added behind the program's back (ana, work "
                                         "date 12/5/2026"))
        << all.toStdString();
    // View Audit's verdict names the first problem of each log.
    const LogChain::Walk audit = walk(LogChain::auditLog());
    // The verdict begins with the log's name followed by its first problem, here the changed entry
    // 2.
    EXPECT_TRUE(LogChain::verdict(LogChain::auditLog(), audit)
                    .startsWith("Audit Log: Audit Log entry 2 (Admin Login Failed (1 in a row), "))
        << LogChain::verdict(LogChain::auditLog(), audit).toStdString();
}

TEST_P(RecordCheckTest, TheProgramsClearingIsACutAndASilentRemovalOrSlippedInEntryIsNot)
{
    SettingsStore settings;
    Options options(settings, nullptr);
    options.setOn(Opt::ClockAudit, true);
    ManualClock clock(at(5, 9));
    AuditLog log(db, options, clock);
    for (const char* text : {"Time Clock Started", "Admin Login Successful", "Time Clock Stopped"})
        ASSERT_TRUE(log.record(text));
    ASSERT_TRUE(log.clear("boss")) << db.lastError().toStdString();
    // Clearing three entries leaves one row, the clearing's own entry. The walk reads it as a cut,
    // with the count, the admin and the ManualClock time, and not as a problem.
    EXPECT_EQ(select("SELECT DataText FROM holddata").size(), 1);
    LogChain::Walk cut = walk(LogChain::auditLog());
    EXPECT_TRUE(cut.problems.isEmpty()) << cut.problems.join("\n").toStdString();
    EXPECT_EQ(cut.cut, "Audit cleared: 3 by boss, " + DateText::general(at(5, 9)));

    ASSERT_TRUE(log.record("Admin Login Successful"));
    ASSERT_TRUE(log.record("Time Changed"));
    // Removing the clearing's own entry leaves entries that follow nothing the log holds.
    exec("DELETE FROM holddata WHERE DataText LIKE 'Audit cleared%'");
    const LogChain::Walk removed = walk(LogChain::auditLog());
    ASSERT_FALSE(removed.problems.isEmpty());
    // Entries 1 to 3 were cleared and entry 4 was the clearing, so the first entry recorded
    // afterwards is entry 5. With entry 4 deleted, entry 5 points to nothing the log still holds.
    EXPECT_TRUE(removed.problems.first().startsWith("Entries before Audit Log entry 5 (Admin Login Successful"))
        << removed.problems.first().toStdString();

    // An entry added with the chain's trigger set aside carries no value at all.
    ddl(sqlite() ? "DROP TRIGGER holddata_chain" : "ALTER TABLE holddata DISABLE TRIGGER holddata_chain");
    exec("INSERT INTO holddata (DataText, WhenCheck) VALUES ('Time Clock Started', ?)", {db.instant(at(5, 10))});
    const LogChain::Walk added = walk(LogChain::auditLog());
    EXPECT_EQ(added.problems.last(),
              "Entries of the Audit Log without a chain value, added behind the program's back: 1.");
}

TEST_P(RecordCheckTest, ALogWrittenAnewAfterAPayPeriodCloseIsToldByTheChainEndsTheCloseKept)
{
    event("Time Clock Started", at(1, 7));
    event("Admin Login Successful", at(1, 9));
    const qint64 id = clockIn(at(1, 8));
    clockOut(id, at(1, 16));
    const auto ends = RecordCheck::chainEnds(db);
    ASSERT_TRUE(ends) << db.lastError().toStdString();
    // chainEnds gives three strings, stored below as the audit, corrections and journal chain ends
    // in that order. The audit end starts with its entry count, 2 here.
    EXPECT_TRUE(ends->at(0).startsWith("2:")) << ends->at(0).toStdString();
    exec("INSERT INTO payperiods (FirstDay, LastDay, ClosedAt, ClosedBy, AuditChain, CorrectionsChain, JournalChain) "
         "VALUES (?, ?, ?, 'boss', ?, ?, ?)",
         {db.day(QDate(2026, 11, 30)), db.day(QDate(2026, 12, 6)), db.instant(at(7, 9)), ends->at(0), ends->at(1),
          ends->at(2)});
    EXPECT_EQ(check().problems, 0);

    // The whole audit log written again, every link consistent: only the close's chain end shows it.
    exec("DELETE FROM holddata");
    event("Time Clock Started", at(1, 7));
    event("Admin Login Failed (1 in a row)", at(1, 9));
    EXPECT_TRUE(walk(LogChain::auditLog()).problems.isEmpty());
    const RecordCheck::Report report = check();
    EXPECT_EQ(report.problems, 1) << report.lines.join("\n").toStdString();
    EXPECT_TRUE(anyContains(report.lines, "Entry 2 of the Audit Log is not the one it was when the pay period "
                                          "11/30/2026 - 12/6/2026 was closed"))
        << report.lines.join("\n").toStdString();
}

TEST_P(RecordCheckTest, ADatabaseFromBeforeTheChainsStartsThemWithWhatItHolds)
{
    const qint64 id = clockIn(at(1, 8));
    clockOut(id, at(1, 16));
    event("Time Clock Started", at(1, 7));
    event("Admin Login Successful", at(1, 9));
    // As the version before left it: no triggers, no chain values, no journal.
    if (sqlite()) {
        // Drops every chain and journal trigger; on the server each trigger name is given with its
        // table.
        for (const QSqlRecord& r : select("SELECT name FROM sqlite_master WHERE type = 'trigger' AND (name LIKE "
                                          "'%chain' OR name LIKE '%journal%')"))
            ddl("DROP TRIGGER " + r.value(0).toString());
    } else {
        for (const char* t : {"holddata_chain ON holddata", "clockcorrections_chain ON clockcorrections",
                              "recordjournal_chain ON recordjournal", "clocktable_journal ON clocktable",
                              "clocktable_journal_update ON clocktable", "breaktable_journal ON BreakTable",
                              "breaktable_journal_update ON BreakTable"})
            ddl(QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(t)));
    }
    exec("DELETE FROM recordjournal");
    // With chain values and the journal cleared, the event inserted at 06:00 and the second day's
    // record are written with none of the dropped triggers running.
    exec("UPDATE holddata SET ChainSeq = NULL, ChainPrev = NULL, ChainValue = NULL");
    exec("INSERT INTO holddata (DataText, WhenCheck) VALUES ('Time Clock Stopped', ?)", {db.instant(at(1, 6))});
    clockOut(clockIn(at(2, 8)), at(2, 16));
    // Storing version 6 makes the next open run the steps after it, which must chain the existing
    // rows and give the journal its baseline.
    storeVersion(6);

    db.close();
    ASSERT_EQ(db.open(config()), OpenStatus::Ok) << db.lastError().toStdString();
    EXPECT_EQ(storedVersion(), Schema::version());
    // Two baseline journal entries, one for each clock record present at open.
    EXPECT_EQ(count("SELECT count(*) FROM recordjournal WHERE Action = 'Baseline'"), 2);
    // Chained in the order written: the earliest event first.
    EXPECT_EQ(select("SELECT DataText FROM holddata WHERE ChainSeq = 1").first().value(0).toString(), "Time Clock Stopped");
    const RecordCheck::Report report = check();
    EXPECT_EQ(report.problems, 0) << report.lines.join("\n").toStdString();
    // And the journal goes on from there.
    clockIn(at(3, 8));
    // A record added after the baseline is journaled by the restored triggers, so the check stays
    // clean.
    EXPECT_EQ(check().problems, 0);
}
