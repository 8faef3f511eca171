/*
 * Tests the rule that no employee has more than one record with ClockedOut NULL in clocktable or
 * BreakTable, matched by UserKey, which is case-folded so "Ann" and "ANN" share "ann". insert
 * writes rows directly, as a script or an older station would, with or without the key. reopen
 * opens the database again so its open-time checks run anew. The tests cover refusal on both
 * tables, a database already breaking the rule (indexes dropped) that opens with warnings naming
 * the employees and gets the rule back once fixed, and keyless rows getting their key from the
 * database or at the next open.
 */
#include "DatabaseTest.h"
#include "data/OneOpenRecord.h"
#include "data/UserIds.h"

class OneOpenRecordTest : public DatabaseTest {
protected:
    // A record written as a script or an older station would: with or without its key.
    bool insert(const QString& table, const QString& id, bool open, bool withKey = true)
    {
        // The table name goes in by arg() because it cannot be bound; all values are bound
        // parameters.
        return db.run(QStringLiteral("INSERT INTO %1 (UserIDLogin, UserKey, ClockedIn, ClockedOut) VALUES (?, ?, ?, ?)")
                          .arg(table),
                      {id, withKey ? QVariant(UserIds::key(id)) : QVariant(QMetaType(QMetaType::QString)),
                       db.instant(QDateTime(QDate(2026, 3, 2), QTime(8, 0))),
                       db.instant(open ? QDateTime() : QDateTime(QDate(2026, 3, 2), QTime(16, 0)))});
    }
    void reopen() { ASSERT_EQ(db.open(config()), OpenStatus::Ok) << db.lastError().toStdString(); }
};
CHRONIVO_ON_BOTH_ENGINES(OneOpenRecordTest);

TEST_P(OneOpenRecordTest, TheDatabaseRefusesASecondOpenRecordOfAnEmployeeInEitherTable)
{
    for (const QString& table : OneOpenRecord::tables()) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_TRUE(db.keepsOneOpen(table));
        ASSERT_TRUE(insert(table, "Ann", true)) << db.lastError().toStdString();
        // "ANN" folds to the same key as "Ann", so it counts as the same employee.
        EXPECT_FALSE(insert(table, "ANN", true)) << "the same ID in another case";
        EXPECT_TRUE(db.lastErrorWasUniqueViolation()) << db.lastError().toStdString();
        EXPECT_TRUE(insert(table, "ann", false)) << "closed records are not limited";
        EXPECT_TRUE(insert(table, "bob", true)) << "another employee";
        // Closes Ann's open record, whose key is 'ann'.
        exec("UPDATE " + table + " SET ClockedOut = ClockedIn WHERE UserKey = 'ann'");
        EXPECT_TRUE(insert(table, "ann", true)) << "once the first is closed";
        // Open rows left: bob's and the new ann one, as Ann's was closed and the other ann row
        // went in closed, so 2.
        EXPECT_EQ(count("SELECT count(*) FROM " + table + " WHERE ClockedOut IS NULL"), 2);
    }
}

TEST_P(OneOpenRecordTest, ADatabaseThatBreaksTheRuleOpensReadableAndNamesItsEmployees)
{
    // Dropping the unique indexes lets the duplicate open rows below go in.
    for (const char* index : {"clocktable_one_open", "breaktable_one_open"})
        ASSERT_TRUE(db.direct(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index))));
    // Ann and zed each get two open rows and carl one, so only ann and zed break the rule.
    for (const char* id : {"ann", "ann", "zed", "zed", "carl"})
        ASSERT_TRUE(insert("clocktable", id, true));
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(insert("BreakTable", "bob", true));
    reopen();
    ASSERT_EQ(db.openWarnings().size(), 2) << db.openWarnings().join("\n").toStdString();
    EXPECT_TRUE(db.openWarnings()[0].contains("more than one open clock record (clocked in, not out): ann, zed."))
        << db.openWarnings()[0].toStdString();
    EXPECT_TRUE(db.openWarnings()[1].contains("open break record (out for a break, not back): bob."))
        << db.openWarnings()[1].toStdString();
    // While duplicates remain, the open leaves both tables without the rule.
    EXPECT_FALSE(db.keepsOneOpen("clocktable"));
    EXPECT_FALSE(db.keepsOneOpen("BreakTable"));
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE ClockedOut IS NULL"), 5);

    // With zed's rows closed, ann in clocktable and bob in BreakTable still break it, so there are
    // still two warnings.
    exec("UPDATE clocktable SET ClockedOut = ClockedIn WHERE UserKey = 'zed'");
    reopen();
    EXPECT_EQ(db.openWarnings().size(), 2) << "ann and bob still break it";
    EXPECT_FALSE(db.openWarnings()[0].contains("zed"));
    exec("UPDATE clocktable SET ClockedOut = ClockedIn WHERE UserKey = 'ann'");
    exec("UPDATE BreakTable SET ClockedOut = ClockedIn");
    reopen();
    EXPECT_TRUE(db.openWarnings().isEmpty()) << db.openWarnings().join("\n").toStdString();
    EXPECT_TRUE(db.keepsOneOpen("clocktable"));
    EXPECT_TRUE(db.keepsOneOpen("BreakTable"));
    // The rule is back, and carl already has an open row, so a second one is refused.
    EXPECT_FALSE(insert("clocktable", "carl", true));
}

// Rows an older station wrote without their key before this version get it at its first open, but never a
// second open one.
TEST_P(OneOpenRecordTest, AnOpenRecordWithoutItsKeyGetsItOnlyWhileItsEmployeeHasNoOtherOpenOne)
{
    // Simulates a version 1 database written without the key triggers.
    dropKeyTriggers();
    storeVersion(1);
    // Two open rows for one employee, written as "Ann" and "ANN", plus a closed one, all without
    // keys.
    ASSERT_TRUE(insert("clocktable", "Ann", true, false));
    ASSERT_TRUE(insert("clocktable", "ANN", true, false));
    ASSERT_TRUE(insert("clocktable", "ANN", false, false));
    reopen();
    // After the open, two rows carry 'ann' but only one of them is open; the warning names the
    // remaining open row by its written ID "ANN".
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE UserKey = 'ann'"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE UserKey = 'ann' AND ClockedOut IS NULL"), 1);
    ASSERT_EQ(db.openWarnings().size(), 1);
    EXPECT_TRUE(db.openWarnings()[0].contains(": ANN.")) << db.openWarnings()[0].toStdString();
    exec("UPDATE clocktable SET ClockedOut = ClockedIn WHERE UserKey = 'ann'");
    // With the keyed one closed, the open keys the remaining open row and warns no more.
    reopen();
    EXPECT_TRUE(db.openWarnings().isEmpty());
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE UserKey = 'ann' AND ClockedOut IS NULL"), 1);
}

// An older station knows nothing of the key column: the database gives such a row its key, so that its
// second open record is refused like any other writer's.
TEST_P(OneOpenRecordTest, ARowWrittenWithoutItsKeyGetsItFromTheDatabase)
{
    // The column list omits UserKey, as a station that knows nothing of it would write.
    const QString raw = QStringLiteral("INSERT INTO %1 (ClockedIn, RowDate, UserIDLogin) VALUES (?, ?, ?)");
    const QVariantList jsmith{db.instant(QDateTime(QDate(2026, 3, 2), QTime(8, 0))), db.day(QDate(2026, 3, 2)),
                              "JSmith"};
    for (const QString& table : OneOpenRecord::tables()) {
        SCOPED_TRACE(table.toStdString());
        ASSERT_TRUE(db.run(raw.arg(table), jsmith)) << db.lastError().toStdString();
        // The database derived 'jsmith' from "JSmith".
        EXPECT_EQ(count("SELECT count(*) FROM " + table + " WHERE UserKey = 'jsmith'"), 1);
        EXPECT_FALSE(db.run(raw.arg(table), jsmith)) << "a second open record of a clocked-in employee";
        EXPECT_TRUE(db.lastErrorWasUniqueViolation()) << db.lastError().toStdString();
        // The same employee's open record is refused whether or not the key is written.
        EXPECT_FALSE(insert(table, "jsmith", true)) << "nor one that carries its key";
        EXPECT_EQ(count("SELECT count(*) FROM " + table), 1);
    }
    // The engine's fold is the program's for every printable ASCII ID; other IDs get theirs at the next open.
    for (const QString& id : {QStringLiteral("O'Neil"), QStringLiteral("A.B-c d_9~"), QStringLiteral("ZZ[top]"),
                              QStringLiteral("Álvaro")}) {
        SCOPED_TRACE(id.toStdString());
        ASSERT_TRUE(db.run("INSERT INTO usertable (UserIDLogin) VALUES (?)", {id})) << db.lastError().toStdString();
        const QVariant key = db.scalar("SELECT UserKey FROM usertable WHERE UserIDLogin = ?", {id}).value_or(QVariant());
        // An ID starting with Á gets no key from the engine; every other ID in the list gets
        // exactly UserIds::key.
        EXPECT_EQ(key.isNull() ? QStringLiteral("(none)") : key.toString(),
                  id.startsWith(QChar(0xC1)) ? QStringLiteral("(none)") : UserIds::key(id));
    }
    reopen();
    // After reopen, "Álvaro" carries the same key as "ÁLVARO".
    EXPECT_EQ(count("SELECT count(*) FROM usertable WHERE UserKey = ?", {UserIds::key("ÁLVARO")}), 1);
}
