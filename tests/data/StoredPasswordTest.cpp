#include "DatabaseTest.h"
#include "data/PasswordHash.h"
#include "data/StoredPassword.h"

// Passwords in usertable as a database filled by hand or by another program holds them.
class StoredPasswordTest : public DatabaseTest {
protected:
    void add(const QString& id, const QVariant& password)
    {
        exec("INSERT INTO usertable (UserIDLogin, Passwordf, Disabled) VALUES (?, ?, 0)", {id, password});
    }
    std::optional<bool> matches(const QString& id, const QString& password)
    {
        return storedPasswordMatches(db, "SELECT ID, Passwordf FROM usertable WHERE UserIDLogin = ?", {id}, password);
    }
    QStringList stored(const QString& id)
    {
        QStringList out;
        for (const QSqlRecord& r : select("SELECT Passwordf FROM usertable WHERE UserIDLogin = ? ORDER BY ID", {id}))
            out << r.value(0).toString();
        return out;
    }
};
CHRONIVO_ON_BOTH_ENGINES(StoredPasswordTest);

TEST_P(StoredPasswordTest, AClearTextPasswordMatchesExactlyAndIsThenStoredAsItsHash)
{
    add("ann", "Se'cret 1");
    for (const char* wrong : {"se'cret 1", "Se'cret", "Se'cret 1 ", ""})
        EXPECT_EQ(matches("ann", wrong), false) << wrong;
    EXPECT_EQ(stored("ann"), QStringList{"Se'cret 1"}) << "a failed login changes nothing";

    EXPECT_EQ(matches("ann", "Se'cret 1"), true);
    const QStringList after = stored("ann");
    ASSERT_EQ(after.size(), 1);
    EXPECT_TRUE(PasswordHash::isHash(after[0])) << after[0].toStdString();
    EXPECT_TRUE(PasswordHash::verify(after[0], "Se'cret 1"));
    EXPECT_EQ(matches("ann", "Se'cret 1"), true);
    EXPECT_EQ(matches("ann", after[0]), false) << "the hash itself is no password";
}

TEST_P(StoredPasswordTest, OnlyTheMatchingRowIsRewrittenAndHashesStayAsTheyAre)
{
    add("twin", "a");
    add("twin", "b");
    const QString hash = PasswordHash::hash("c").value();
    add("hashed", hash);
    add("empty", "");
    add("none", QVariant(QMetaType(QMetaType::QString)));

    EXPECT_EQ(matches("twin", "b"), true);
    const QStringList twins = stored("twin");
    ASSERT_EQ(twins.size(), 2);
    EXPECT_EQ(twins[0], "a");
    EXPECT_TRUE(PasswordHash::verify(twins[1], "b"));

    EXPECT_EQ(matches("hashed", "c"), true);
    EXPECT_EQ(stored("hashed"), QStringList{hash});
    EXPECT_EQ(matches("empty", ""), false) << "no stored password is no login";
    EXPECT_EQ(matches("none", ""), false);
}

TEST_P(StoredPasswordTest, AQueryThatFailsOrReadsNoRowIdIsAFailure)
{
    add("ann", "pw");
    EXPECT_FALSE(storedPasswordMatches(db, "SELECT ID, Passwordf FROM nowhere", {}, "pw").has_value());
    EXPECT_FALSE(storedPasswordMatches(db, "SELECT Passwordf FROM usertable", {}, "pw").has_value());
    EXPECT_FALSE(db.lastError().isEmpty());
    EXPECT_EQ(stored("ann"), QStringList{"pw"});
}
