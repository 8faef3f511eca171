/*
 * Tests for the Database wrapper, most of them run against both an embedded SQLite file and a
 * PostgreSQL server, and for opening the embedded file. The connection tests store and compare
 * times across a daylight-saving change, bind quoted text as data, and run statements inside an
 * open read. They also cover failed statements and reads, refused commits, rollbacks,
 * administrator counts and reconnecting after a lost connection. The server-only tests stop and
 * restart sessions. The file tests check permissions, bad or taken locations, creating the file
 * only when allowed, and a file that disappears and comes back.
 */
#include "DatabaseTest.h"
#include "data/DatabaseStartup.h"
#include "data/Schema.h"
#include "data/TextRows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QTimeZone>
#include <sqlite3.h>

class ConnectionTest : public DatabaseTest {};
CHRONIVO_ON_BOTH_ENGINES(ConnectionTest);

TEST_P(ConnectionTest, InstantsAndDaysComeBackAsStoredAcrossDaylightSaving)
{
    // 1:30 AM on the autumn change happens twice; the second one is an hour after the first.
    const QDateTime first = QDateTime(QDate(2024, 11, 3), QTime(6, 30), QTimeZone::utc()).toLocalTime();
    const QDateTime second = first.addSecs(3600);
    // The two instants are an hour apart but show the same local clock time. If the local zone
    // does not repeat that hour, the test stops here instead of proving nothing.
    ASSERT_EQ(first.time(), second.time());
    exec("INSERT INTO clocktable (ClockedIn, ClockedOut, RowDate, UserIDLogin) VALUES (?, ?, ?, ?)",
         {db.instant(first), db.instant(second), db.day(QDate(2024, 11, 2)), "night"});
    exec("INSERT INTO clocktable (ClockedIn, RowDate, UserIDLogin) VALUES (?, ?, ?)",
         {db.instant(first.addDays(1)), db.day(QDate(2024, 11, 3)), "day"});
    const auto rows = select("SELECT ClockedIn, ClockedOut, RowDate FROM clocktable WHERE UserIDLogin = ?", {"night"});
    ASSERT_EQ(rows.size(), 1);
    const QSqlRecord& r = rows.first();
    // Both instants come back exactly, 3600 seconds apart. Values kept only as local clock time
    // would come back equal.
    EXPECT_EQ(Database::toInstant(r.value(0)), first);
    EXPECT_EQ(Database::toInstant(r.value(1)), second);
    EXPECT_EQ(Database::toInstant(r.value(1)).toSecsSinceEpoch() - first.toSecsSinceEpoch(), 3600);
    EXPECT_EQ(Database::toDay(r.value(2)), QDate(2024, 11, 2));
    EXPECT_EQ(Database::toEpochSeconds(r.value(0)), first.toSecsSinceEpoch());
    EXPECT_EQ(Database::toEpochSeconds(r.value(1)), second.toSecsSinceEpoch());
    // A null string variant gives no epoch seconds instead of zero.
    EXPECT_EQ(Database::toEpochSeconds(QVariant(QMetaType(QMetaType::QString))), std::nullopt);
    // Half-open ranges computed in C++ compare correctly on both engines.
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE ClockedIn >= ? AND ClockedIn < ?",
                    {db.instant(first), db.instant(second)}),
              1);
    // The day range covers only the later row date, so only the day row falls inside it.
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE RowDate >= ? AND RowDate < ?",
                    {db.day(QDate(2024, 11, 3)), db.day(QDate(2024, 11, 4))}),
              1);
    // Only the day row was inserted without a ClockedOut.
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE ClockedOut IS NULL"), 1);
}

TEST_P(ConnectionTest, ValuesWithQuotesAreStoredExactlyAsTyped)
{
    // Spliced into SQL, this text would close the literal and start a delete. Bound as a
    // parameter, it must be stored and matched exactly, with the table left intact.
    const QString typed = "O'Brien'); DELETE FROM usertable; --";
    exec("INSERT INTO usertable (UserIDLogin, FirstName) VALUES (?, ?)", {typed, "x"});
    EXPECT_EQ(count("SELECT count(*) FROM usertable WHERE UserIDLogin = ?", {typed}), 1);
    EXPECT_EQ(db.scalar("SELECT UserIDLogin FROM usertable")->toString(), typed);
}

TEST_P(ConnectionTest, AReaderSurvivesOtherStatementsAndItsOwnTextRunInsideIt)
{
    for (int i = 0; i < 5; ++i)
        exec("INSERT INTO holddata (DataText, WhenCheck) VALUES (?, ?)", {QString::number(i), db.instant(QDateTime::fromSecsSinceEpoch(i))});
    const QString sql = "SELECT DataText FROM holddata ORDER BY DataText";
    QStringList outer;
    int inner = 0;
    const bool read = db.forEachRow(sql, {}, [&](const QSqlRecord& r) {
        outer << r.value(0).toString();
        // Many new statements grow the cache; the same text runs again while its first result is open.
        for (int n = 0; n < 40; ++n)
            ASSERT_TRUE(db.scalar(QStringLiteral("SELECT %1 + count(*) FROM maindata").arg(n)).has_value());
        // Each of the five outer rows reruns the same query and gets all five rows, so inner
        // reaches 5 × 5 = 25.
        inner += static_cast<int>(db.rows(sql)->size());
    });
    ASSERT_TRUE(read) << db.lastError().toStdString();
    EXPECT_EQ(outer, (QStringList{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(inner, 25);
    EXPECT_EQ(db.rows(sql)->size(), 5) << "the cached statement still works";
}

TEST_P(ConnectionTest, AFailedStatementIsReportedAndTheNextOneWorks)
{
    EXPECT_FALSE(db.run("SELECT id FROM nowhere"));
    EXPECT_FALSE(db.lastError().isEmpty());
    // The failure is recognised as a missing table, and the count that follows shows the
    // connection still works.
    EXPECT_TRUE(db.lastErrorWasMissingTable());
    EXPECT_EQ(count("SELECT count(*) FROM usertable"), 0);
}

TEST_P(ConnectionTest, AReadThatFailsPartWayIsAFailureNotAShorterResult)
{
    // The second row's NoteData is not valid JSON, so converting it fails only when that row is
    // reached.
    exec("INSERT INTO clocktable (UserIDLogin, NoteData) VALUES ('a', '1'), ('b', 'not json')");
    // The second row cannot be read: SQLite finds that only when it steps there.
    const QString sql = sqlite() ? "SELECT json(NoteData) FROM clocktable ORDER BY ID"
                                 : "SELECT CAST(NoteData AS json) FROM clocktable ORDER BY ID";
    // rows(), forEachRow and forEachText must each report failure instead of giving back the one
    // row read before the error.
    EXPECT_FALSE(db.rows(sql).has_value());
    EXPECT_FALSE(db.lastError().isEmpty());
    int seen = 0;
    EXPECT_FALSE(db.forEachRow(sql, {}, [&seen](const SqlRow&) { ++seen; }));
    EXPECT_FALSE(db.forEachText(sql, {}, [](const TextRow&) {}));
    EXPECT_EQ(count("SELECT count(*) FROM clocktable"), 2) << "the next statement works";
}

class FileConnectionTest : public ConnectionTest {};
// This suite runs only on SQLite, since it needs a second raw handle on the same file.
CHRONIVO_ON_SQLITE(FileConnectionTest);

TEST_P(FileConnectionTest, ARefusedCommitIsRolledBackSoTheNextChangeCanBegin)
{
    // Another station reading the file: the commit cannot take the write lock.
    sqlite3* reader = nullptr;
    // A separate read-only SQLite connection on the database file stands for another station.
    ASSERT_EQ(sqlite3_open_v2(db.databaseFilePath().toUtf8().constData(), &reader, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* reading = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT ID FROM maindata", -1, &reading, nullptr), SQLITE_OK);
    ASSERT_TRUE(db.beginWrite());
    exec("INSERT INTO usertable (UserIDLogin) VALUES ('lost')");
    // Stepping to the first row keeps the other connection's read open while the commit runs.
    ASSERT_EQ(sqlite3_step(reading), SQLITE_ROW);
    // Waiting the whole busy timeout proves nothing more.
    sqlite3_busy_timeout(*static_cast<sqlite3* const*>(db.connection().driver()->handle().constData()), 50);
    EXPECT_FALSE(db.commit());
    sqlite3_finalize(reading);
    sqlite3_close(reader);
    // A new write can begin only if the refused commit was rolled back. The count of 'lost' later
    // confirms its insert is gone.
    ASSERT_TRUE(db.beginWrite()) << db.lastError().toStdString();
    exec("INSERT INTO usertable (UserIDLogin) VALUES ('kept')");
    ASSERT_TRUE(db.commit()) << db.lastError().toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM usertable WHERE UserIDLogin = 'lost'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM usertable WHERE UserIDLogin = 'kept'"), 1);
}

TEST_P(ConnectionTest, ARolledBackWriteLeavesNothing)
{
    ASSERT_TRUE(db.beginWrite());
    exec("INSERT INTO holddata (DataText, WhenCheck) VALUES (?, ?)", {"Time Clock Started", db.instant(QDateTime::fromSecsSinceEpoch(0))});
    db.rollback();
    EXPECT_EQ(count("SELECT count(*) FROM holddata"), 0);
}

TEST_P(ConnectionTest, AdministratorsAreCountedAndMissingServerTablesAreCreated)
{
    // Of the two enabled users, only the one whose AdminLevel is "5-Administrator User" is
    // counted.
    exec("INSERT INTO usertable (UserIDLogin, AdminLevel, Disabled) VALUES (?, ?, 0)", {"boss", "5-Administrator User"});
    exec("INSERT INTO usertable (UserIDLogin, AdminLevel, Disabled) VALUES (?, ?, 0)", {"clerk", "2-Standard User"});
    auto counted = DatabaseStartup::countAdministrators(db);
    EXPECT_EQ(counted.status, DatabaseStartup::CountStatus::Ok);
    EXPECT_EQ(counted.count, 1);
    if (sqlite())
        return;
    // Every schema table is dropped on the server. countAdministrators then reports Ok with zero,
    // and maindata is back with its 4 rows, so the tables were created again.
    for (const QString& table : Schema::tableNames())
        ASSERT_TRUE(db.direct("DROP TABLE " + table));
    counted = DatabaseStartup::countAdministrators(db);
    EXPECT_EQ(counted.status, DatabaseStartup::CountStatus::Ok);
    EXPECT_EQ(counted.count, 0);
    EXPECT_EQ(count("SELECT count(*) FROM maindata"), 4);
}

TEST_P(ConnectionTest, ALostConnectionFailsOneStatementAndTheNextReconnects)
{
    if (sqlite()) {
        // The file is gone from under the station: nothing to reconnect to, but no crash.
        db.close();
        EXPECT_FALSE(db.run("SELECT 1"));
        EXPECT_TRUE(db.ensureOpen(config()));
        EXPECT_EQ(count("SELECT count(*) FROM maindata"), 4);
        return;
    }
    // The server is asked for this connection's backend process id, and a second connection named
    // "killer" ends it. The next statement fails, and the one after it reconnects.
    const auto pid = db.scalar("SELECT pg_backend_pid()");
    ASSERT_TRUE(pid.has_value());
    Database other(QStringLiteral("killer"));
    ASSERT_EQ(other.open(config()), OpenStatus::Ok);
    ASSERT_TRUE(other.scalar("SELECT pg_terminate_backend(?)", {pid->toInt()}).has_value());
    EXPECT_FALSE(db.run("SELECT count(*) FROM maindata"));
    EXPECT_EQ(count("SELECT count(*) FROM maindata"), 4);
}

// Losing the connection: only a server has one to lose.
class ServerConnectionTest : public DatabaseTest {};
// This suite runs only on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Server, ServerConnectionTest, testing::Values(Engine::Postgres), engineName);

TEST_P(ServerConnectionTest, AServerOutageEndsWithTheFirstStatementAfterTheServerIsBack)
{
    exec("INSERT INTO usertable (UserIDLogin) VALUES (?)", {"ann"});
    // The server stops taking connections and ends every session, so the cut-off statement and the
    // next one both fail with an error. Once connections are allowed again, the next statement
    // reconnects and finds the row written before the outage.
    ASSERT_TRUE(server()->acceptConnections(false));
    ASSERT_TRUE(server()->endSessions());
    EXPECT_FALSE(db.run("SELECT count(*) FROM usertable")) << "the statement the outage cut off";
    EXPECT_FALSE(db.run("SELECT count(*) FROM usertable")) << "the server is still away";
    EXPECT_FALSE(db.lastError().isEmpty());
    ASSERT_TRUE(server()->acceptConnections(true));
    EXPECT_EQ(count("SELECT count(*) FROM usertable WHERE UserIDLogin = ?", {"ann"}), 1);
    EXPECT_TRUE(db.isOpen());
}

TEST_P(ServerConnectionTest, TheFastReadGoesOnceMoreAfterARestartKilledItsConnection)
{
    // The sessions are ended before the read starts, yet forEachText still returns all 4 rows, so
    // it runs once more on a new connection.
    ASSERT_TRUE(server()->endSessions());
    int rows = 0;
    EXPECT_TRUE(db.forEachText("SELECT ID FROM maindata", {}, [&rows](const TextRow&) { ++rows; }))
        << db.lastError().toStdString();
    EXPECT_EQ(rows, 4);
    // A parameter with a NUL character cannot be sent as text. The read must fail with an error
    // that mentions NUL.
    EXPECT_FALSE(db.forEachText("SELECT ?::text", {QString(QStringLiteral("a")) + QChar(0)}, [](const TextRow&) {}));
    EXPECT_TRUE(db.lastError().contains("NUL")) << db.lastError().toStdString();
}

TEST_P(ServerConnectionTest, AChangeCutOffByALostConnectionIsNotFinishedOnANewOne)
{
    // A transaction is begun and one row is inserted before the connection is cut. The later
    // inserts and the commit must fail. After rollback the table is empty, so the first half was
    // not committed on a new connection.
    ASSERT_TRUE(db.beginWrite());
    exec("INSERT INTO usertable (UserIDLogin) VALUES (?)", {"first half"});
    ASSERT_TRUE(server()->endSessions());
    EXPECT_FALSE(db.run("INSERT INTO usertable (UserIDLogin) VALUES (?)", {"cut off"}));
    EXPECT_FALSE(db.run("INSERT INTO usertable (UserIDLogin) VALUES (?)", {"second half"}));
    EXPECT_FALSE(db.commit());
    db.rollback();
    EXPECT_EQ(count("SELECT count(*) FROM usertable"), 0);
}

class EmbeddedFileTest : public FreshDirsTest {};

TEST_F(EmbeddedFileTest, ANewFileIsPrivateToOwnerAndGroup)
{
    Database db;
    // FileCreation::Allow lets open() create the database file in the empty data folder.
    ASSERT_EQ(db.open(ConnectionConfig::embedded(dataDir()), FileCreation::Allow), OpenStatus::Ok)
        << db.lastError().toStdString();
    const auto perms = QFile(dataDir() + "/KronvaleZKRV.qzd").permissions();
    // The new file gives the group write access, while other users can neither read nor write it.
    EXPECT_TRUE(perms & QFileDevice::WriteGroup);
    EXPECT_FALSE(perms & (QFileDevice::ReadOther | QFileDevice::WriteOther));
}

TEST_F(EmbeddedFileTest, BadLocationsFailWithAMessageNamingThePlace)
{
    Database db;
    // The folder does not exist. The error must name it, the database stays closed and statements
    // fail.
    EXPECT_EQ(db.open(ConnectionConfig::embedded(dataDir() + "/missing")), OpenStatus::Failed);
    EXPECT_TRUE(db.lastError().contains(dataDir() + "/missing")) << db.lastError().toStdString();
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(db.run("SELECT 1"));
}

TEST_F(EmbeddedFileTest, AFileThatCannotBeCreatedIsNamed)
{
    // The file's name is taken by a folder: no user, root included, can create the file there.
    Database db;
    const QString folder = dataDir() + "/taken";
    // A folder is created under the database file's own name, so no file can be created at that
    // path.
    ASSERT_TRUE(QDir().mkpath(folder + "/KronvaleZKRV.qzd"));
    EXPECT_EQ(db.open(ConnectionConfig::embedded(folder), FileCreation::Allow), OpenStatus::Failed);
    EXPECT_TRUE(db.lastError().contains(folder)) << db.lastError().toStdString();
    EXPECT_FALSE(db.isOpen());
}

TEST_F(EmbeddedFileTest, AFileThatIsNoDatabaseIsRefusedAndLeftAlone)
{
    QFile junk(dataDir() + "/KronvaleZKRV.qzd");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' are not a database. Open fails naming the file, and the unchanged size
    // shows the file was not overwritten.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    Database db;
    EXPECT_EQ(db.open(ConnectionConfig::embedded(dataDir())), OpenStatus::Failed);
    EXPECT_TRUE(db.lastError().contains("KronvaleZKRV.qzd")) << db.lastError().toStdString();
    EXPECT_EQ(QFileInfo(junk).size(), 4096);
}

TEST_F(EmbeddedFileTest, AMissingFileIsCreatedOnlyWhenAllowed)
{
    const QString path = dataDir() + "/KronvaleZKRV.qzd";
    Database db;
    // Without Allow, a missing file fails the open with this exact message.
    EXPECT_EQ(db.open(ConnectionConfig::embedded(dataDir())), OpenStatus::Failed);
    EXPECT_EQ(db.lastError(), "The database file " + path + " was not found.");
    // ensureOpen() and a statement must fail too, and neither may create the file.
    EXPECT_FALSE(db.ensureOpen(ConnectionConfig::embedded(dataDir())));
    EXPECT_FALSE(db.run("SELECT 1"));
    EXPECT_FALSE(QFile::exists(path)) << "neither reopening nor a statement creates it";
    ASSERT_EQ(db.open(ConnectionConfig::embedded(dataDir()), FileCreation::Allow), OpenStatus::Ok)
        << db.lastError().toStdString();
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(EmbeddedFileTest, AFileThatExistsIsOpenedUnchangedEvenWhenCreationIsAllowed)
{
    {
        // The block closes the first connection before db opens the file it wrote.
        Database first(QStringLiteral("first"));
        ASSERT_EQ(first.open(ConnectionConfig::embedded(dataDir()), FileCreation::Allow), OpenStatus::Ok);
        ASSERT_TRUE(first.run("INSERT INTO usertable (UserIDLogin) VALUES (?)", {"kept"}));
    }
    Database db;
    // Allow on a file that already exists opens it as it is, so the row written earlier is still
    // there.
    ASSERT_EQ(db.open(ConnectionConfig::embedded(dataDir()), FileCreation::Allow), OpenStatus::Ok);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM usertable WHERE UserIDLogin = ?", {"kept"})->toInt(), 1);
}

TEST_F(EmbeddedFileTest, AFailedOpenSucceedsOnTheNextStatementOnceTheFileIsThere)
{
    const QString dir = dataDir() + "/share";
    Database db;
    // The share folder does not exist yet, so both the open and the statement fail.
    ASSERT_EQ(db.open(ConnectionConfig::embedded(dir)), OpenStatus::Failed);
    EXPECT_FALSE(db.run("SELECT count(*) FROM maindata"));
    ASSERT_TRUE(QDir().mkpath(dir));  // the share is mounted
    {
        Database other(QStringLiteral("other"));
        // Another connection creates the file. db's next statement then opens it by itself and
        // reads the 4 maindata rows.
        ASSERT_EQ(other.open(ConnectionConfig::embedded(dir), FileCreation::Allow), OpenStatus::Ok);
    }
    const auto rows = db.scalar("SELECT count(*) FROM maindata");
    ASSERT_TRUE(rows.has_value()) << db.lastError().toStdString();
    EXPECT_EQ(rows->toInt(), 4);
}

// The file disappears while the program runs: deleted, or its share unmounted.
struct VanishCase {
    const char* name;
    bool wholeDirectory;
};
// Google Test prints the case name for a failing parameter instead of its raw bytes.
void PrintTo(const VanishCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanishedFileTest : public FreshDirsTest, public testing::WithParamInterface<VanishCase> {
protected:
    QString dir() const { return dataDir() + "/share"; }
    QString path() const { return dir() + "/KronvaleZKRV.qzd"; }
    QString missing() const { return "The database file " + path() + " was not found."; }
    void vanish()
    {
        // The whole-directory case renames the share folder away, as if it were unmounted. The
        // other case renames only the database file.
        if (GetParam().wholeDirectory) {
            ASSERT_TRUE(QDir().rename(dir(), dataDir() + "/unmounted"));
        } else {
            ASSERT_TRUE(QFile::rename(path(), dataDir() + "/deleted.qzd"));
        }
    }
    void comeBack()
    {
        if (GetParam().wholeDirectory) {
            ASSERT_TRUE(QDir().rename(dataDir() + "/unmounted", dir()));
        } else {
            ASSERT_TRUE(QFile::rename(dataDir() + "/deleted.qzd", path()));
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Ways, VanishedFileTest,
                         testing::Values(VanishCase{"deleted", false}, VanishCase{"unmounted", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(VanishedFileTest, IsReportedAsMissingAndNeverReplacedByAnEmptyOne)
{
    ASSERT_TRUE(QDir().mkpath(dir()));
    const ConnectionConfig config = ConnectionConfig::embedded(dir());
    Database db;
    ASSERT_EQ(db.open(config, FileCreation::Allow), OpenStatus::Ok);
    ASSERT_TRUE(db.run("INSERT INTO usertable (UserIDLogin) VALUES (?)", {"ann"}));
    vanish();
    if (GetParam().wholeDirectory) {
        ASSERT_TRUE(QDir().mkpath(dir()));  // the empty mount point is left behind
    }

    // Once the file is gone, a write, a read, ensureOpen() and open() all fail with the exact
    // missing-file message. None of them creates an empty file in its place.
    EXPECT_FALSE(db.run("INSERT INTO clocktable (UserIDLogin) VALUES (?)", {"ann"}));
    EXPECT_EQ(db.lastError(), missing());
    EXPECT_FALSE(db.scalar("SELECT count(*) FROM usertable").has_value()) << "no read from a file that is gone";
    EXPECT_EQ(db.lastError(), missing());
    EXPECT_FALSE(db.ensureOpen(config));
    EXPECT_EQ(db.lastError(), missing());
    EXPECT_EQ(db.open(config), OpenStatus::Failed);
    EXPECT_FALSE(QFile::exists(path()));

    if (GetParam().wholeDirectory) {
        // The empty mount point is removed so the folder can be renamed back into its place.
        ASSERT_TRUE(QDir(dir()).removeRecursively());
    }
    comeBack();
    // After the file is back, the next statement reopens it and finds the row written before it
    // disappeared.
    const auto rows = db.scalar("SELECT count(*) FROM usertable WHERE UserIDLogin = ?", {"ann"});
    ASSERT_TRUE(rows.has_value()) << db.lastError().toStdString();
    EXPECT_EQ(rows->toInt(), 1);
}
