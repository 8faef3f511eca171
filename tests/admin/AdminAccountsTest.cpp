/*
 * Checks AdminAccounts against the database under test: which name and password pairs log in, how
 * a row holding a password in clear is turned away, that the first administrator is stored hashed,
 * and the order in which validate refuses a new administrator's boxes. The fixture tests run on
 * each engine through the CHRONIVO_ON_BOTH_ENGINES line; the validation test needs no database.
 */
#include "DatabaseTest.h"
#include "admin/AdminAccounts.h"
#include "data/PasswordHash.h"

class AdminAccountsTest : public DatabaseTest {
protected:
    // Stores the hash of the password, as a real account holds it, so login has to check against a
    // hash; disabled is written as given (0 or 1).
    void addUser(const QString& id, const QString& password, const QString& level, int disabled)
    {
        exec("INSERT INTO usertable (UserIDLogin, Passwordf, AdminLevel, Disabled) VALUES (?, ?, ?, ?)",
             {id, PasswordHash::hash(password).value(), level, disabled});
    }
};

TEST_P(AdminAccountsTest, OnlyAnEnabledAdministratorWithTheRightPasswordLogsIn)
{
    const QString admin = AdminAccounts::administratorLevel();
    addUser("boss", "pw1", admin, 0);
    addUser("off", "pw2", admin, 1);
    addUser("clerk", "pw3", "1-Standard User", 0);
    // Two rows share the identifier "twin" with different passwords; both passwords are expected
    // to log in, so login must try every matching row rather than only the first.
    addUser("twin", "a", admin, 0);
    addUser("twin", "b", admin, 0);
    addUser("o'neil", "pw4", admin, 0);

    // One AdminAccounts serves every case, and accepted cases follow refused ones for the same
    // user, so refusals do not lock an account.
    AdminAccounts accounts(db);
    struct Case {
        const char* user;
        const char* password;
        AdminAccounts::Login expected;
    };
    const Case cases[] = {
        {"boss", "pw1", AdminAccounts::Login::Accepted},
        {"boss", "PW1", AdminAccounts::Login::Refused},      // passwords keep their case
        {"BOSS", "pw1", AdminAccounts::Login::Accepted},     // user names do not
        {"boss", "", AdminAccounts::Login::Refused},
        {"off", "pw2", AdminAccounts::Login::Refused},       // disabled
        {"clerk", "pw3", AdminAccounts::Login::Refused},     // not an administrator
        {"twin", "a", AdminAccounts::Login::Accepted},       // two administrators, one identifier
        {"twin", "b", AdminAccounts::Login::Accepted},
        {"o'neil", "pw4", AdminAccounts::Login::Accepted},   // a quote is just a character
        {"boss' OR '1'='1", "x' OR '1'='1", AdminAccounts::Login::Refused},
        {"nobody", "pw1", AdminAccounts::Login::Refused},
    };
    // The message names the failing pair, since every case shares one expectation line.
    for (const Case& c : cases)
        EXPECT_EQ(accounts.login(c.user, c.password), c.expected) << c.user << " / " << c.password;
}

// A clear-text administrator row gives Failed rather than Refused, and the reason left in
// db.lastError tells what to do.
TEST_P(AdminAccountsTest, AnAdministratorRowWithAPasswordInClearIsRefusedWithWhatToDo)
{
    // What anyone who can write the table could add to let themselves in.
    exec("INSERT INTO usertable (UserIDLogin, Passwordf, AdminLevel, Disabled) VALUES ('mallory', 'pw', ?, 0)",
         {AdminAccounts::administratorLevel()});
    EXPECT_EQ(AdminAccounts(db).login("mallory", "pw"), AdminAccounts::Login::Failed);
    EXPECT_TRUE(db.lastError().contains("set a new password")) << db.lastError().toStdString();
}

TEST_P(AdminAccountsTest, TheFirstAdministratorIsStoredWithAHashedPassword)
{
    AdminAccounts accounts(db);
    // The fields are, in order, user ID, password, password again, first name and last name, as
    // the validation cases below show.
    ASSERT_TRUE(accounts.create({"admin", "s3cret", "s3cret", "Ann", "Lee"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM usertable WHERE AdminLevel = '5-Administrator User' AND Disabled = 0"), 1);
    // No row may hold the password as typed.
    EXPECT_EQ(count("SELECT COUNT(*) FROM usertable WHERE Passwordf = 's3cret'"), 0);
    EXPECT_EQ(accounts.login("admin", "s3cret"), AdminAccounts::Login::Accepted);
}

CHRONIVO_ON_BOTH_ENGINES(AdminAccountsTest);

// validate returns the first refusal only, so an all-empty form gets the user ID message; "p"
// passes the match check but is refused for length, while "8 chars!" (exactly 8) passes with an
// empty string.
TEST(AdminSetupValidation, EachMissingBoxIsRefusedInOrder)
{
    struct Case {
        AdminAccounts::NewAdmin admin;
        const char* refusal;
    };
    const Case cases[] = {
        {{"", "", "", "", ""}, "Enter an Admin User ID and try again."},
        {{"a", "", "", "F", "L"}, "Enter a password and try again."},
        {{"a", "p", "q", "F", "L"},
         "The two passwords do not match. Type the same password in both boxes and try again."},
        {{"a", "p", "p", "", "L"}, "Enter a First Name and try again."},
        {{"a", "p", "p", "F", ""}, "Enter a Last Name and try again."},
        {{"a", "p", "p", "F", "L"}, "An administrator's password must be at least 8 characters long."},
        {{"a", "8 chars!", "8 chars!", "F", "L"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdminAccounts::validate(c.admin), QString::fromLatin1(c.refusal));
}
