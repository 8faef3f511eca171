#pragma once
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Shared by the fuzz targets: the input as text, split into the fields a target needs, and a check that
// stops the run loudly when a property fails.
namespace Fuzz {
inline QStringList fields(const uint8_t* data, size_t size, int count)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList out = text.split(QChar(u'\x1f'));
    while (out.size() < count)
        out << QString();
    return out;
}

inline void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "property failed: %s\n", what);
        std::abort();
    }
}

// The locale and zone the rest of the tests pin.
inline void pinEnvironment()
{
    qputenv("TZ", "America/Chicago");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}
}  // namespace Fuzz

#define CHRONIVO_FUZZ_INIT                                              \
    extern "C" int LLVMFuzzerInitialize(int*, char***)                  \
    {                                                                   \
        Fuzz::pinEnvironment();                                         \
        return 0;                                                       \
    }
