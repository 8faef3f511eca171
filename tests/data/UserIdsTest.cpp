/*
 * Checks the folded key that UserIds::key makes from a User ID, and how db.open rewrites the
 * UserKey column of rows it finds. The first test compares keys of ID pairs directly, with no
 * database. The fixture tests write rows by hand, set a stored schema version, open the database
 * and count rows by key. The fixture tests run through CHRONIVO_ON_BOTH_ENGINES.
 */
#include "DatabaseTest.h"
#include "data/Schema.h"
#include "data/UserIds.h"

namespace {
// One pair of IDs and whether their keys must be equal; label names the pair in failure output
// through SCOPED_TRACE.
struct FoldCase {
    const char* label;
    QString a, b;
    bool same;
};

// Letters typed precomposed or as a base letter and a combining accent, and folds that change a length.
TEST(UserIdKey, MatchesWithoutRegardToCaseOrHowALetterWasComposed)
{
    // The sharp s cases need a fold that changes length, since "ß" in "straße" must key the same
    // as "SS" in "STRASSE", so plain lower-casing fails them. The different-accent case must stay
    // apart, so the fold keeps accents and only unifies how they were typed.
    const FoldCase cases[] = {
        {"decomposed and precomposed accent", QStringLiteral("A\u0301lvaro"), QStringLiteral("ÁLVARO"), true},
        {"decomposed in both cases", QStringLiteral("A\u0301LVARO"), QStringLiteral("a\u0301lvaro"), true},
        {"sharp s and its capital form", QStringLiteral("STRASSE"), QStringLiteral("straße"), true},
        {"capital sharp s", QStringLiteral("STRAẞE"), QStringLiteral("strasse"), true},
        {"another accent", QStringLiteral("Álvaro"), QStringLiteral("Àlvaro"), false},
        {"another letter", QStringLiteral("jsmith"), QStringLiteral("jsmyth"), false},
    };
    for (const FoldCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Compares key equality against the expected flag, so equal and unequal pairs are both
        // checked; both keys are printed on failure.
        EXPECT_EQ(UserIds::key(c.a) == UserIds::key(c.b), c.same)
            << UserIds::key(c.a).toStdString() << " / " << UserIds::key(c.b).toStdString();
    }
}
}  // namespace

class UserIdsTest : public DatabaseTest {};
CHRONIVO_ON_BOTH_ENGINES(UserIdsTest);

// Once one of two IDs that differ only in case is renamed, the other is matched in any case again.
TEST_P(UserIdsTest, IdsKeptApartJoinTheFoldedKeyAgainOnceRenamed)
{
    // Both clocked in, as an earlier version let them be.
    dropKeyTriggers();
    // With the key triggers dropped and version 1 stored, the next open treats these rows as an
    // older database's. Each of the two IDs, which differ only in case, gets a user row and an
    // open clock record.
    storeVersion(1);
    for (const char* id : {"jsmith", "JSmith"}) {
        exec("INSERT INTO usertable (UserIDLogin) VALUES (?)", {QString::fromLatin1(id)});
        exec("INSERT INTO clocktable (UserIDLogin, ClockedIn) VALUES (?, ?)",
             {QString::fromLatin1(id), db.instant(QDateTime(QDate(2026, 3, 2), QTime(8, 0)))});
    }
    ASSERT_EQ(db.open(config()), OpenStatus::Ok) << db.lastError().toStdString();
    // key() depends on what db.open found: while both spellings are stored, they get different
    // keys, so neither open record is matched by the other's ID.
    EXPECT_NE(UserIds::key("jsmith"), UserIds::key("JSmith"));
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE UserKey = ? AND ClockedOut IS NULL", {UserIds::key("jsmith")}), 1)
        << "both open records keep their own keys";
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE UserKey = ? AND ClockedOut IS NULL", {UserIds::key("JSmith")}), 1);
    // "JSMITH" is neither stored spelling, so its key matches no user row.
    EXPECT_EQ(count("SELECT count(*) FROM usertable WHERE UserKey = ?", {UserIds::key("JSMITH")}), 0)
        << "an ID typed in neither stored form names neither";

    // Renames the second spelling in both tables and sets its key by hand, so only one spelling of
    // jsmith is left.
    for (const char* table : {"usertable", "clocktable"})
        exec(QStringLiteral("UPDATE %1 SET UserIDLogin = 'JSmith2', UserKey = 'jsmith2' WHERE UserIDLogin = 'JSmith'")
                 .arg(QLatin1String(table)));
    // With no conflict left, the reopen must report no warnings, and key() folds case again.
    ASSERT_EQ(db.open(config()), OpenStatus::Ok) << db.lastError().toStdString();
    EXPECT_TRUE(db.openWarnings().isEmpty()) << db.openWarnings().join("\n").toStdString();
    EXPECT_EQ(UserIds::key("jsmith"), UserIds::key("JSMITH"));
    // The literal 'jsmith' checks the stored keys without going through key(); each table keeps
    // one row under it.
    EXPECT_EQ(count("SELECT count(*) FROM clocktable WHERE UserKey = 'jsmith' AND ClockedOut IS NULL"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM usertable WHERE UserKey = 'jsmith'"), 1);
}

// Keys an earlier fold made ("ß" kept as it is) are made again once, so that "STRASSE" finds them.
TEST_P(UserIdsTest, KeysOfTheEarlierFoldAreMadeAgainOnce)
{
    // Both tables get a row keyed "straße", the value the earlier fold left.
    for (const char* table : {"usertable", "clocktable"})
        exec(QStringLiteral("INSERT INTO %1 (UserIDLogin, UserKey) VALUES ('Straße', 'straße')").arg(QLatin1String(table)));
    // A stored version of 3 makes db.open rebuild these keys, after which the stored version reads
    // as Schema::version().
    storeVersion(3);
    ASSERT_EQ(db.open(config()), OpenStatus::Ok) << db.lastError().toStdString();
    EXPECT_EQ(storedVersion(), Schema::version());
    // Each table must now hold exactly one row under the key of "STRASSE", so the rebuilt key
    // equals the full fold.
    for (const char* table : {"usertable", "clocktable"})
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE UserKey = ?").arg(QLatin1String(table)),
                        {UserIds::key("STRASSE")}),
                  1)
            << table;
}
