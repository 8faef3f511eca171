/*
 * Tests for SettingsStore, a section and key value store kept in a file under the config
 * directory. The tests check that sections and keys match in any letter case. They check that
 * missing keys, and numbers that cannot be parsed, read as the caller's default. They check that
 * values keep backslashes, line breaks and brackets, and that a write through a second handle on
 * the same file is seen by the next read. A corrupt file must read as defaults and still accept
 * writes, and deleteAll must empty every section.
 */
#include "TestEnvironment.h"
#include "core/SettingsStore.h"

#include <QFile>

class SettingsStoreTest : public FreshDirsTest {};

TEST_F(SettingsStoreTest, SectionsAndKeysIgnoreCaseAndMissingKeysReadTheirDefault)
{
    SettingsStore settings;
    EXPECT_TRUE(settings.filePath().startsWith(configDir()));
    EXPECT_EQ(settings.read("Main", "db", "none"), "none");
    ASSERT_TRUE(settings.write("Main", "db", "/srv/clock"));
    EXPECT_EQ(settings.read("MAIN", "DB"), "/srv/clock");
    settings.write("main", "DB", "/srv/other");
    EXPECT_EQ(settings.read("Main", "db"), "/srv/other");
    // readInt gives the default 7 for a key that was never written. After "letters" is stored, it
    // gives the default 0 instead of a parsed number.
    EXPECT_EQ(settings.readInt("Main", "checkbox2", 7), 7);
    settings.write("Main", "checkbox2", "letters");
    EXPECT_EQ(settings.readInt("Main", "checkbox2", 0), 0) << "a non-number reads as the default";
}

TEST_F(SettingsStoreTest, ValuesKeepEveryCharacterAcrossLines)
{
    SettingsStore settings;
    // The value mixes backslashes, a CRLF, an equals sign, square brackets and a literal
    // backslash-n, each of which looks like file syntax, and the read must return it unchanged.
    const QString value = "C:\\Program Files\\ZKRV\r\nline two = [x]\\n";
    settings.write("Main", "form5text8", value);
    settings.write("Reports", "date1", "12/25/2007");
    EXPECT_EQ(settings.read("main", "form5text8"), value);
    EXPECT_EQ(settings.read("reports", "DATE1"), "12/25/2007");
}

TEST_F(SettingsStoreTest, AWriteByAnotherProcessIsSeenByTheNextRead)
{
    SettingsStore station;
    station.write("Scan", "Data", "1");
    EXPECT_EQ(station.read("Scan", "Data"), "1");
    // The second store is opened on the first store's file path. Its write shows up in the first
    // store's very next read, so reads are not served from a copy taken earlier.
    SettingsStore scanner(station.filePath());  // the scanner program's own handle on the same file
    scanner.write("scan", "data", "2");
    EXPECT_EQ(station.read("Scan", "Data"), "2");
}

TEST_F(SettingsStoreTest, ACorruptFileReadsDefaultsAndCanBeWrittenAgain)
{
    SettingsStore settings;
    settings.write("Main", "checkbox2", "1");
    QFile file(settings.filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length 30 is given explicitly so that the leading zero byte and all the bytes after it
    // are written, instead of stopping at the first NUL.
    file.write(QByteArray("\x00\xff\xfe garbage =\n=[[[\nno section=1\n", 30));
    file.close();
    EXPECT_EQ(settings.read("Main", "checkbox2", "0"), "0");
    EXPECT_TRUE(settings.write("Main", "checkbox2", "1"));
    EXPECT_EQ(settings.read("Main", "checkbox2", "0"), "1");
}

TEST_F(SettingsStoreTest, DeleteAllRemovesEverySection)
{
    SettingsStore settings;
    settings.write("Main", "checkbox2", "1");
    settings.write("Options", "OptMessages4", "True");
    ASSERT_TRUE(settings.deleteAll());
    EXPECT_FALSE(settings.contains("Main", "checkbox2"));
    EXPECT_FALSE(settings.contains("Options", "OptMessages4"));
    EXPECT_TRUE(settings.deleteAll()) << "deleting nothing is not an error";
}
