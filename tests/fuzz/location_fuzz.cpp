/*
 * Reads raw bytes as location-file text, then checks that the parsed directory is one line taken
 * from that text and that the database file built from it keeps its fixed name.
 */
#include "FuzzInput.h"
#include "data/DatabaseLocation.h"

CHRONIVO_FUZZ_INIT

// Any location file: the directory named is one line of it, never more.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString directory = DatabaseLocation::parseLocationText(text);
    Fuzz::require(!directory.contains(QChar(u'\n')), "the directory is one line");
    Fuzz::require(directory.isEmpty() || text.contains(directory), "the directory comes from the file");
    const QString file = DatabaseLocation::databaseFile(directory);
    Fuzz::require(file.endsWith(DatabaseLocation::databaseFileName()), "the database file keeps its name");
    return 0;
}
