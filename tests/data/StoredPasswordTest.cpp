/*
 * Checks storedPasswordMatches against usertable rows on both engines: true or false for a stored
 * hash, no value with a message in lastError for a clear text or a failing query. A schema upgrade
 * from version 5 turns clear passwords into hashes, leaving hashes, empty texts and nulls as they
 * were. The helpers insert rows, match by login and list what is stored.
 */
#include "DatabaseTest.h"
#include "data/PasswordHash.h"
#include "data/Schema.h"
#include "data/StoredPassword.h"

// Passwords in usertable: hashes written by Chronivo, and clear texts written by hand or by an older version.
class StoredPasswordTest : public DatabaseTest {
protected:
    void add(const QString& id, const QVariant& password)
    {
        // Disabled is 0 so that only the password decides each match.
        exec("INSERT INTO usertable (UserIDLogin, Passwordf, Disabled) VALUES (?, ?, 0)", {id, password});
    }
    std::optional<bool> matches(const QString& id, const QString& password)
    {
        // The condition is a WHERE fragment with its values bound; the result is true or false for
        // a verdict, empty when the login is refused or the query fails.
        return storedPasswordMatches(db, "UserIDLogin = ?", {id}, password);
    }
    QStringList stored(const QString& id)
    {
        QStringList out;
        // Ordered by ID so that several rows for one login come back in the order they were added.
        for (const QSqlRecord& r : select("SELECT Passwordf FROM usertable WHERE UserIDLogin = ? ORDER BY ID", {id}))
            out << r.value(0).toString();
        return out;
    }
};
CHRONIVO_ON_BOTH_ENGINES(StoredPasswordTest);

TEST_P(StoredPasswordTest, APasswordStoredInClearIsNeverAcceptedAndSaysWhatToDo)
{
    add("ann", "Se'cret 1");
    for (const char* typed : {"Se'cret 1", "wrong", ""}) {
        EXPECT_FALSE(matches("ann", typed).has_value()) << typed;
        EXPECT_TRUE(db.lastError().contains("stored in clear text")) << db.lastError().toStdString();
        EXPECT_TRUE(db.lastError().contains("set a new password")) << db.lastError().toStdString();
    }
    EXPECT_EQ(stored("ann"), QStringList{"Se'cret 1"}) << "a refused login changes nothing";

    // A row planted beside an account does not lock that account out.
    add("twin", PasswordHash::hash("b").value());
    // Two rows for twin, a hash of "b" and the clear text "a": "b" still matches, "a" is refused.
    add("twin", "a");
    EXPECT_EQ(matches("twin", "b"), true);
    EXPECT_FALSE(matches("twin", "a").has_value());
}

TEST_P(StoredPasswordTest, HashesMatchTheirPasswordOnlyAndNoStoredPasswordIsNoLogin)
{
    const QString hash = PasswordHash::hash("c").value();
    add("hashed", hash);
    add("empty", "");
    // A null QString variant, stored as SQL NULL rather than as an empty text.
    add("none", QVariant(QMetaType(QMetaType::QString)));

    EXPECT_EQ(matches("hashed", "c"), true);
    EXPECT_EQ(matches("hashed", "C"), false);
    EXPECT_EQ(matches("hashed", hash), false) << "the hash itself is no password";
    EXPECT_EQ(stored("hashed"), QStringList{hash});
    EXPECT_EQ(matches("empty", ""), false);
    EXPECT_EQ(matches("none", ""), false);
}

TEST_P(StoredPasswordTest, AnOlderDatabasesClearPasswordsBecomeHashesOfThemselves)
{
    const QString hash = PasswordHash::hash("c").value();
    add("ann", "Se'cret 1");
    add("bob", "pw");
    add("hashed", hash);
    add("empty", "");
    add("none", QVariant(QMetaType(QMetaType::QString)));
    // Marking the database as version 5 makes the next open run the upgrade; afterwards the stored
    // version is the current one.
    storeVersion(5);
    ASSERT_EQ(db.open(config()), OpenStatus::Ok) << db.lastError().toStdString();
    EXPECT_EQ(storedVersion(), Schema::version());

    EXPECT_EQ(matches("ann", "Se'cret 1"), true);
    EXPECT_EQ(matches("bob", "pw"), true);
    EXPECT_EQ(matches("bob", "Se'cret 1"), false);
    EXPECT_TRUE(PasswordHash::isHash(stored("ann").value(0)));
    EXPECT_EQ(stored("hashed"), QStringList{hash});
    // Empty and null passwords are not hashed; both still give no login.
    EXPECT_EQ(stored("empty"), QStringList{""});
    EXPECT_EQ(count("SELECT count(*) FROM usertable WHERE Passwordf IS NULL"), 1);
}

TEST_P(StoredPasswordTest, AQueryThatFailsIsAFailure)
{
    add("ann", PasswordHash::hash("pw").value());
    // The unknown column makes the query fail, which gives no value and an error rather than
    // false.
    EXPECT_FALSE(storedPasswordMatches(db, "NoSuchColumn = ?", {1}, "pw").has_value());
    EXPECT_FALSE(db.lastError().isEmpty());
}
