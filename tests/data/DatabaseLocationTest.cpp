/*
 * Tests for DatabaseLocation. parseLocationText takes the path from the last line that begins with
 * "dblocation:" in any letter case, keeping spaces and trailing separators, and gives an empty
 * result when there is no such line. resolve() looks first at the location file in the application
 * folder, then at the Main/db setting, then falls back to the application folder itself. When the
 * file is missing, resolve() creates it with an empty location line. resetLocationFile and
 * databaseFile are checked against exact file contents and paths.
 */
#include "TestEnvironment.h"
#include "core/SettingsStore.h"
#include "data/DatabaseLocation.h"

#include <QDir>
#include <QFile>

struct LocationCase {
    const char* name;
    QByteArray file;  // location file text
    const char* expected;
};

class LocationText : public testing::TestWithParam<LocationCase> {};

TEST_P(LocationText, TheLastLocationLineWins)
{
    EXPECT_EQ(DatabaseLocation::parseLocationText(QString::fromUtf8(GetParam().file)),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocationText,
    testing::Values(LocationCase{"crlf", "dblocation:/srv/clock\r\n", "/srv/clock"},
                    LocationCase{"capitals", "DBLOCATION:/srv/Clock\r\n", "/srv/Clock"},
                    LocationCase{"lf_only", "other\ndblocation:/srv/a\n", "/srv/a"},
                    LocationCase{"last_wins", "dblocation:/a\r\nDBLocation:/b\r\n", "/b"},
                    LocationCase{"untrimmed", "dblocation: /srv/x \r\n", " /srv/x "},
                    LocationCase{"trailing_separator", "dblocation:/srv/x/\r\n", "/srv/x/"},
                    LocationCase{"empty_line", "dblocation:\r\n", ""},
                    LocationCase{"no_location_line", "something else\r\n", ""},
                    LocationCase{"prefix_too_short", "dblocation\r\n", ""},
                    LocationCase{"empty_file", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

class LocationResolve : public FreshDirsTest {
protected:
    // The application folder sits inside the test's data folder. SetUp creates it because every
    // location file is written there.
    QString appDir() const { return dataDir() + "/app"; }
    void writeLocationFile(const QByteArray& text)
    {
        QFile f(appDir() + "/KronvaleDT.DAT");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    void SetUp() override
    {
        QDir().mkpath(appDir());
    }
    SettingsStore settings;
};

TEST_F(LocationResolve, AMissingFileIsCreatedAndTheSettingThenTheApplicationDirectoryServe)
{
    // There is no location file and no setting, so resolve() gives the application folder and
    // leaves a new file behind.
    EXPECT_EQ(DatabaseLocation::resolve(appDir(), settings), appDir());
    QFile f(appDir() + "/KronvaleDT.DAT");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file resolve() creates holds a lowercase prefix with nothing after it, ended by CRLF.
    EXPECT_EQ(f.readAll(), "dblocation:\r\n");
    settings.write("Main", "db", "/srv/from-settings");
    EXPECT_EQ(DatabaseLocation::resolve(appDir(), settings), "/srv/from-settings") << "read as \"DB\"";
    writeLocationFile("dblocation:/srv/from-file\r\n");
    // Once the file names a path, that path wins over the setting written just before.
    EXPECT_EQ(DatabaseLocation::resolve(appDir(), settings), "/srv/from-file");
}

TEST_F(LocationResolve, ResetWritesAnEmptyLocationLine)
{
    writeLocationFile("dblocation:/srv/x\r\nmore\r\n");
    ASSERT_TRUE(DatabaseLocation::resetLocationFile(appDir()));
    QFile f(appDir() + "/KronvaleDT.DAT");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Reset replaces the whole file, including the extra "more" line, with a capitalised prefix
    // and no path.
    EXPECT_EQ(f.readAll(), "DBLocation:\r\n");
    // A location that already ends in a separator is joined to the file name without doubling the
    // slash.
    EXPECT_EQ(DatabaseLocation::databaseFile("/srv/x/"), "/srv/x/KronvaleZKRV.qzd");
}
