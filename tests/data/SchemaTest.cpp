/*
 * Tests Schema and the upgrade steps Database runs at open, on both engines, with server-only
 * cases in ServerSchemaTest. makeOlder strips the keys, indexes and stored version so a database
 * lacks those steps. databaseGivesKeys probes whether the key trigger still fills UserKey; with
 * storeVersion, these let a test choose which steps a database lacks. RecordedProgress keeps the
 * upgrade's reports and finish calls, and its onReport hook lets a test release another
 * connection's lock at a chosen report. Other tests cover fresh tables and option rows, column
 * sizes, identity steps, shared options, and refusing a database marked as newer.
 */
#include "DatabaseTest.h"
#include "core/Options.h"
#include "core/SettingsStore.h"
#include "data/DatabaseLocation.h"
#include "data/MainDataRows.h"
#include "data/Schema.h"
#include "data/UpgradeProgress.h"
#include "data/UserIds.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

class SchemaTest : public DatabaseTest {
protected:
    // Whether a row written without its key got it from the database.
    bool databaseGivesKeys()
    {
        // Empties usertable so the count sees only the probe row; a row inserted as 'Raw' without
        // a key and found with key 'raw' shows the database filled the key in lowercase.
        exec("DELETE FROM usertable");
        EXPECT_TRUE(db.run("INSERT INTO usertable (UserIDLogin) VALUES ('Raw')")) << db.lastError().toStdString();
        return count("SELECT count(*) FROM usertable WHERE UserKey = 'raw'") == 1;
    }
    // As an earlier version left it: no key column, no one-open-record rule, no version; on the server 32-bit
    // identities.
    void makeOlder()
    {
        // Drops the key triggers, eight indexes and the UserKey columns, and stores version 0; on
        // the server the ID columns are also narrowed to integer.
        dropKeyTriggers();
        storeVersion(0);
        for (const char* index : {"usertable_key", "clocktable_key", "breaktable_key", "clocktable_key_id",
                                  "clocktable_key_in", "breaktable_key_in", "clocktable_one_open", "breaktable_one_open"})
            ASSERT_TRUE(db.direct(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index)))) << db.lastError().toStdString();
        for (const char* table : {"usertable", "clocktable", "BreakTable"}) {
            ASSERT_TRUE(db.direct(QStringLiteral("ALTER TABLE %1 DROP COLUMN UserKey").arg(QLatin1String(table))))
                << db.lastError().toStdString();
            if (!sqlite()) {
                ASSERT_TRUE(
                    db.direct(QStringLiteral("ALTER TABLE %1 ALTER COLUMN ID TYPE integer").arg(QLatin1String(table))));
            }
        }
    }
};
CHRONIVO_ON_BOTH_ENGINES(SchemaTest);

// What an upgrade says, in order; `onReport` may act on each report (another station letting go).
class RecordedProgress : public UpgradeProgress {
public:
    void report(const QString& what) override
    {
        reports << what;
        // The report is stored before the hook runs, so a hook that checks reports sees the
        // current one too.
        if (onReport)
            onReport(what);
    }
    void keepShowing() override {}
    void finished() override { ++finishes; }
    bool said(const QString& part) const
    {
        return std::any_of(reports.begin(), reports.end(), [&part](const QString& r) { return r.contains(part); });
    }
    QStringList reports;
    int finishes = 0;
    std::function<void(const QString&)> onReport;
};

TEST_P(SchemaTest, AFreshDatabaseHasEveryTableAndOneRowPerOption)
{
    for (const QString& table : Schema::tableNames())
        EXPECT_GE(count("SELECT count(*) FROM " + table), 0) << table.toStdString();
    // Four option rows, all off, none of them with ID 3.
    EXPECT_EQ(count("SELECT count(*) FROM maindata"), 4);
    EXPECT_EQ(count("SELECT count(*) FROM maindata WHERE Enabled = 0"), 4);
    EXPECT_EQ(count("SELECT count(*) FROM maindata WHERE ID = 3"), 0);
    MainDataRows rows(db);
    EXPECT_EQ(rows.enabledOptionNames(), QStringList()) << "all three shared options start off";
}

TEST_P(SchemaTest, RunningTheScriptAgainAddsNothingAndKeepsData)
{
    exec("INSERT INTO usertable (UserIDLogin, AdminLevel, Disabled) VALUES (?, ?, 0)",
         {"O'Neil", "5-Administrator User"});
    exec("UPDATE maindata SET Enabled = 1 WHERE ID = 2");
    // Running create twice over existing data must add no second set of option rows and must keep
    // the edited row 2 and the quoted name.
    ASSERT_TRUE(Schema::create(db)) << db.lastError().toStdString();
    ASSERT_TRUE(Schema::create(db)) << db.lastError().toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM maindata"), 4);
    EXPECT_EQ(count("SELECT count(*) FROM maindata WHERE ID = 2 AND Enabled = 1"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM usertable WHERE UserIDLogin = ?", {"O'Neil"}), 1);
}

TEST_P(SchemaTest, EveryMissingTableIsCreatedAtOpen)
{
    exec("INSERT INTO usertable (UserIDLogin) VALUES (?)", {"kept"});
    for (const QString& table : Schema::tableNames()) {
        if (table == "usertable")
            continue;
        // Drops one table at a time and reopens, so each open must make the missing table again:
        // maindata comes back with its 4 rows, the others empty.
        ASSERT_TRUE(db.direct("DROP TABLE " + table)) << db.lastError().toStdString();
        ASSERT_EQ(db.open(config()), OpenStatus::Ok) << db.lastError().toStdString();
        EXPECT_EQ(count("SELECT count(*) FROM " + table), table == "maindata" ? 4 : 0) << table.toStdString();
    }
    EXPECT_EQ(count("SELECT count(*) FROM usertable WHERE UserIDLogin = ?", {"kept"}), 1);
    ASSERT_TRUE(db.direct("DROP TABLE usertable"));
    ASSERT_EQ(db.open(config()), OpenStatus::Ok);
    EXPECT_EQ(count("SELECT count(*) FROM usertable"), 0);
    // usertable made again at open does not bring a second set of maindata rows.
    EXPECT_EQ(count("SELECT count(*) FROM maindata"), 4) << "option rows are not added twice";
}

TEST_P(SchemaTest, ColumnsHoldWhatTheProgramStoresInThem)
{
    // Lengths of 250, 97 and 2000 characters and the rates with two and three decimals are what
    // these columns must hold; the rate is read back as text to show it is kept exactly.
    const QString note(250, QLatin1Char('n'));
    const QString hash(97, QLatin1Char('h'));
    exec("INSERT INTO usertable (UserIDLogin, Passwordf, HourlyRate, OverTimeRate, Memos) VALUES (?, ?, ?, ?, ?)",
         {"a", hash, "17.25", "25.875", QString(2000, QLatin1Char('m'))});
    exec("INSERT INTO clocktable (UserIDLogin, NoteData, NoteDataOut) VALUES (?, ?, ?)", {"a", note, note});
    exec("INSERT INTO BreakTable (UserIDLogin, NoteData) VALUES (?, ?)", {"a", note});
    EXPECT_EQ(db.scalar("SELECT HourlyRate FROM usertable WHERE UserIDLogin = ?", {"a"})->toString(), "17.25");
    EXPECT_EQ(db.scalar("SELECT NoteDataOut FROM clocktable")->toString(), note);
}

TEST_P(SchemaTest, IdentitiesCountUpAndAServerStepsBy1001)
{
    exec("INSERT INTO clocktable (UserIDLogin) VALUES (?)", {"a"});
    exec("INSERT INTO clocktable (UserIDLogin) VALUES (?)", {"b"});
    QList<int> ids;
    for (const QSqlRecord& r : select("SELECT ID FROM clocktable ORDER BY ID"))
        ids << r.value(0).toInt();
    // On the server the second identity is 1002, a step of 1001 from 1; SQLite counts up by one.
    EXPECT_EQ(ids, (QList<int>{1, sqlite() ? 2 : 1002}));
}

TEST_P(SchemaTest, AnOlderDatabaseGainsKeysAndWideIdentitiesAtOpen)
{
    makeOlder();
    ASSERT_TRUE(db.run("INSERT INTO usertable (UserIDLogin) VALUES ('ÁLVARO')"));
    // Two clock rows with different letter cases of the same ID, one of them open, must both get
    // the key of 'ÁLVARO' at open.
    ASSERT_TRUE(db.run("INSERT INTO clocktable (UserIDLogin, ClockedOut) VALUES ('álvaro', ?), ('Álvaro', NULL)",
                       {db.instant(QDateTime(QDate(2026, 3, 2), QTime(8, 0)))}));
    ASSERT_EQ(db.open(config()), OpenStatus::Ok) << db.lastError().toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE UserKey = ?", {UserIds::key("ÁLVARO")}), 2);
    // The key is the lowercase form, 'álvaro', non-ASCII letters included.
    EXPECT_EQ(count("SELECT count(*) FROM usertable WHERE UserKey = 'álvaro'"), 1);
    EXPECT_TRUE(db.keepsOneOpen("clocktable") && db.keepsOneOpen("BreakTable"));
    EXPECT_TRUE(db.openWarnings().isEmpty());
    if (sqlite())
        return;
    EXPECT_EQ(count("SELECT count(*) FROM information_schema.columns WHERE table_schema = current_schema() "
                    "AND column_name = 'id' AND is_identity = 'YES' AND data_type = 'integer'"),
              0);
    // Past 2^31 rows' worth of identities, still counting.
    ASSERT_TRUE(db.scalar("SELECT setval(pg_get_serial_sequence('clocktable', 'id'), 3000000000)").has_value())
        << db.lastError().toStdString();
    exec("INSERT INTO clocktable (UserIDLogin) VALUES ('x')");
    EXPECT_GT(db.scalar("SELECT max(ID) FROM clocktable")->toLongLong(), 3000000000LL);
}

TEST_P(SchemaTest, AnUpgradeSaysWhatItDoesAndWhenItIsOver)
{
    makeOlder();
    // Rows as the earlier version wrote them, without a key column to fill.
    ASSERT_TRUE(db.run("INSERT INTO usertable (UserIDLogin) VALUES ('Ann')"));
    // Five clock rows for Ann give the key fill rows to report on, starting at 0% done.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(db.run("INSERT INTO clocktable (UserIDLogin, ClockedIn, ClockedOut) VALUES ('Ann', ?, ?)",
                           {db.instant(QDateTime(QDate(2026, 3, 2 + i), QTime(8, 0))),
                            db.instant(QDateTime(QDate(2026, 3, 2 + i), QTime(9, 0)))}));
    RecordedProgress progress;
    db.setUpgradeProgress(&progress);
    ASSERT_EQ(db.open(config()), OpenStatus::Ok) << db.lastError().toStdString();
    EXPECT_TRUE(progress.said("giving the rows of clocktable their user keys (0% done)")) << progress.reports.join('\n').toStdString();
    // clocktable_key is reported as the second of six index builds.
    EXPECT_TRUE(progress.said("building the index clocktable_key (2 of 6)"));
    EXPECT_TRUE(progress.reports.first().startsWith("Bringing the database up to date for this version of Chronivo"));
    EXPECT_EQ(progress.finishes, 1);
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE UserKey = 'ann'"), 5);

    // A database that is up to date opens without a word.
    progress.reports.clear();
    ASSERT_EQ(db.open(config()), OpenStatus::Ok);
    EXPECT_TRUE(progress.reports.isEmpty()) << progress.reports.join('\n').toStdString();
}

class ServerSchemaTest : public SchemaTest {};
CHRONIVO_ON_SERVER(ServerSchemaTest);

TEST_P(ServerSchemaTest, AStationThatMeetsAnotherStationsUpgradeWaitsForItAndSaysSo)
{
    // A second connection, named other-station, plays the station that holds the upgrade.
    Database other(QStringLiteral("other-station"));
    ASSERT_EQ(other.open(config()), OpenStatus::Ok);
    makeOlder();
    ASSERT_TRUE(db.run("INSERT INTO clocktable (UserIDLogin, ClockedOut) VALUES ('a', now())"));
    // The other station is in the middle of its upgrade: it holds the turn.
    ASSERT_TRUE(other.scalar("SELECT pg_advisory_lock(720304)").has_value());
    RecordedProgress progress;
    progress.onReport = [&other](const QString& what) {
        if (what.startsWith("Another station is bringing the database up to date"))
            other.scalar("SELECT pg_advisory_unlock(720304)");
    };
    db.setUpgradeProgress(&progress);
    ASSERT_EQ(db.open(config()), OpenStatus::Ok) << db.lastError().toStdString();
    ASSERT_FALSE(progress.reports.isEmpty());
    EXPECT_TRUE(progress.reports.first().startsWith("Another station is bringing the database up to date"));
    EXPECT_TRUE(progress.said("building the index")) << "it does the work the other left undone";
    EXPECT_EQ(storedVersion(), Schema::version());
}

TEST_P(ServerSchemaTest, AStepGivesUpOnATableLockAfterASecondAndTriesAgain)
{
    // A long report of another station holds the table a step must change.
    Database other(QStringLiteral("reading-station"));
    ASSERT_EQ(other.open(config()), OpenStatus::Ok);
    makeOlder();
    // An open transaction holding ACCESS SHARE blocks the table change a step needs. The hook
    // commits at the second waiting report, so two tries give up before one succeeds.
    ASSERT_TRUE(other.direct("BEGIN") && other.direct("LOCK TABLE clocktable IN ACCESS SHARE MODE"));
    RecordedProgress progress;
    int pauses = 0;
    progress.onReport = [&](const QString& what) {
        if (what.contains("waits for a long statement of another station") && ++pauses == 2)
            other.direct("COMMIT");
    };
    db.setUpgradeProgress(&progress);
    ASSERT_EQ(db.open(config()), OpenStatus::Ok) << db.lastError().toStdString();
    EXPECT_EQ(pauses, 2) << "each try waited for the lock at most a second, then let the stations go on";
    EXPECT_EQ(count("SELECT count(*) FROM information_schema.columns WHERE table_schema = current_schema() AND "
                    "table_name = 'clocktable' AND column_name = 'userkey'"),
              1);
}

TEST_P(ServerSchemaTest, AnIndexBuildCutShortIsMadeAgain)
{
    // An upgrade stopped while it built the key indexes: the steps before them are done.
    storeVersion(2);
    ASSERT_TRUE(db.direct("DROP INDEX clocktable_key"));
    exec("INSERT INTO clocktable (UserIDLogin, ClockedOut) VALUES ('a', now()), ('a', now())");
    // A build cut short leaves its index invalid, as does this one, which cannot be unique over two rows.
    EXPECT_FALSE(db.direct("CREATE UNIQUE INDEX CONCURRENTLY clocktable_key ON clocktable (UserIDLogin)"));
    ASSERT_FALSE(db.scalar("SELECT indisvalid FROM pg_index WHERE indexrelid = to_regclass('clocktable_key')")->toBool());
    ASSERT_EQ(db.open(config()), OpenStatus::Ok) << db.lastError().toStdString();
    EXPECT_TRUE(db.scalar("SELECT indisvalid FROM pg_index WHERE indexrelid = to_regclass('clocktable_key')")->toBool());
    // Made again, the index is the plain two-column one on userkey and clockedout.
    EXPECT_EQ(db.scalar("SELECT indexdef FROM pg_indexes WHERE indexname = 'clocktable_key'")->toString(),
              "CREATE INDEX clocktable_key ON public.clocktable USING btree (userkey, clockedout)");
}

TEST_P(ServerSchemaTest, AServerWhoseOnlyFaultIsANarrowIdentityWidensItAtOpen)
{
    // Narrows one identity column on an otherwise current database; the open must widen it back to
    // bigint.
    ASSERT_TRUE(db.direct(QStringLiteral("ALTER TABLE payfigures ALTER COLUMN ID TYPE integer")));
    ASSERT_EQ(db.open(config()), OpenStatus::Ok) << db.lastError().toStdString();
    EXPECT_EQ(db.scalar("SELECT data_type FROM information_schema.columns WHERE table_schema = current_schema() "
                        "AND table_name = 'payfigures' AND column_name = 'id'")
                  ->toString(),
              "bigint");
}

TEST_P(SchemaTest, SharedOptionsAreReadFromAndWrittenToTheirRows)
{
    SettingsStore settings;
    MainDataRows rows(db);
    Options options(settings, &rows);
    // After these setters, maindata rows 2 and 4 read as 1 and row 5 as 0.
    ASSERT_TRUE(options.setOn(Opt::ClockAudit, true));
    ASSERT_TRUE(options.setOn(Opt::PasswordToClock, true));
    ASSERT_TRUE(options.setTimeSync(2, "-8"));
    EXPECT_EQ(count("SELECT Enabled FROM maindata WHERE ID = 2"), 1);
    EXPECT_EQ(count("SELECT Enabled FROM maindata WHERE ID = 4"), 1);
    EXPECT_EQ(count("SELECT Enabled FROM maindata WHERE ID = 5"), 0);

    Options station(settings, &rows);  // another window or station reading the rows
    ASSERT_TRUE(station.loadShared());
    EXPECT_TRUE(station.isOn(Opt::ClockAudit));
    EXPECT_TRUE(station.isOn(Opt::PasswordToClock));
    EXPECT_FALSE(station.isOn(Opt::PasswordToStart));
    EXPECT_TRUE(station.isOn(Opt::TimeSyncAtLaunch));
    EXPECT_TRUE(station.isOn(Opt::TimeFromInternet));
    EXPECT_EQ(station.text(Opt::TimeSyncLocation), "-8");

    // Switching the sync off also writes 0 to the local settings key checkbox28, and another
    // reader sees the change after loadShared.
    ASSERT_TRUE(options.setOn(Opt::TimeSyncAtLaunch, false));
    EXPECT_EQ(settings.read("Main", "checkbox28"), "0");
    ASSERT_TRUE(station.loadShared());
    EXPECT_FALSE(station.isOn(Opt::TimeSyncAtLaunch));
}

TEST_P(SchemaTest, EachStepRunsOnceAndADatabaseGetsOnlyTheStepsItLacks)
{
    EXPECT_EQ(storedVersion(), Schema::version());
    EXPECT_TRUE(databaseGivesKeys());
    // With the version current, reopening runs no step, so the dropped key triggers stay gone;
    // storing version 1 then makes the next open run the later steps and restore them.
    dropKeyTriggers();
    ASSERT_EQ(db.open(config()), OpenStatus::Ok) << db.lastError().toStdString();
    EXPECT_FALSE(databaseGivesKeys()) << "a step the database has had is not run again at every start";
    storeVersion(1);
    ASSERT_EQ(db.open(config()), OpenStatus::Ok) << db.lastError().toStdString();
    EXPECT_EQ(storedVersion(), Schema::version());
    EXPECT_TRUE(databaseGivesKeys());
}

TEST_P(SchemaTest, ADatabaseChangedByANewerProgramIsNotWrittenTo)
{
    ASSERT_TRUE(db.direct("DROP TABLE payrules"));
    // One version ahead, the open must fail before it makes the dropped payrules table.
    storeVersion(Schema::version() + 1);
    EXPECT_EQ(db.open(config()), OpenStatus::Failed);
    EXPECT_TRUE(db.lastError().contains(QStringLiteral("newer Chronivo"))) << db.lastError().toStdString();
    Database report(QStringLiteral("report"));
    report.setOnlyReads(true);
    EXPECT_EQ(report.open(config()), OpenStatus::Failed) << "a report's connection refuses it as well";
    report.close();
    db.close();
    // Looked at past the program, which no longer opens it: the missing table was not made.
    {
        // A plain Qt connection outside Database shows payrules still missing while usertable
        // exists.
        QSqlDatabase raw = QSqlDatabase::addDatabase(sqlite() ? "QSQLITE" : "QPSQL", "raw");
        if (sqlite()) {
            raw.setDatabaseName(DatabaseLocation::databaseFile(config().databaseDirectory));
        } else {
            raw.setHostName(config().server.host());
            raw.setPort(config().server.port());
            raw.setDatabaseName(config().server.database);
            raw.setUserName(config().server.user);
        }
        ASSERT_TRUE(raw.open()) << raw.lastError().text().toStdString();
        QSqlQuery q(raw);
        EXPECT_FALSE(q.exec("SELECT count(*) FROM payrules"));
        EXPECT_TRUE(q.exec("SELECT count(*) FROM usertable"));
    }
    // removeDatabase comes after the block closes, once the QSqlDatabase and QSqlQuery using "raw"
    // are out of scope.
    QSqlDatabase::removeDatabase("raw");
}

TEST_P(SchemaTest, AReportsOwnConnectionRunsNoStep)
{
    dropKeyTriggers();
    storeVersion(1);
    {
        Database report(QStringLiteral("report"));
        report.setOnlyReads(true);
        // A read-only connection opens a database at version 1 but runs no step, so the version
        // stays 1 and keys stay unfilled.
        ASSERT_EQ(report.open(config()), OpenStatus::Ok) << report.lastError().toStdString();
    }
    EXPECT_EQ(storedVersion(), 1);
    EXPECT_FALSE(databaseGivesKeys());
}
