#include "FuzzInput.h"
#include "core/IniFile.h"

CHRONIVO_FUZZ_INIT

// Any settings file reads without harm, and what it holds is written and read back unchanged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const IniFile file = IniFile::parse(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const QByteArray once = file.serialize();
    Fuzz::require(IniFile::parse(once).serialize() == once, "a written settings file reads back unchanged");

    // A value of any text (names are the program's own) survives a write and a read beside what was there.
    const QString value = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    IniFile edited = IniFile::parse(once);
    edited.set(QStringLiteral("Reports"), QStringLiteral("printerselected"), value);
    const IniFile reread = IniFile::parse(edited.serialize());
    const QString* back = reread.find(QStringLiteral("reports"), QStringLiteral("PrinterSelected"));
    Fuzz::require(back && *back == value, "a value reads back as written");
    return 0;
}
