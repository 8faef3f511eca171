/*
 * Checks a player request before any audio is touched. soundFile takes the file name out of the
 * single FILE::TOKEN argument. readWav walks a RIFF/WAVE stream chunk by chunk until a format
 * chunk has been followed by a data chunk, filling a WavInfo on the way. readWavFile opens the
 * file, runs readWav on it and puts the path in front of any error. Every failure returns nullopt
 * and writes its reason through error, which must point to a string.
 */
#include "VIR1/SoundRequest.h"

#include <QFile>
#include <QtEndian>

namespace SoundRequest {

std::optional<QString> soundFile(const QStringList& arguments, QString* error)
{
    const QString usage = QStringLiteral("usage: VIR1 SOUNDFILE::TOKEN");
    if (arguments.size() != 1) {
        *error = usage;
        return std::nullopt;
    }
    // The last "::" splits, so a file name may hold "::" itself.
    const QString& argument = arguments.first();
    const qsizetype split = argument.lastIndexOf(QStringLiteral("::"));
    // The text after the last separator must equal kToken exactly; an argument with no separator
    // at all also fails here.
    if (split < 0 || argument.mid(split + 2) != QLatin1String(kToken)) {
        *error = usage + QStringLiteral(" (missing or wrong token)");
        return std::nullopt;
    }
    // An argument that begins with the separator names no file.
    if (split == 0) {
        *error = usage + QStringLiteral(" (no sound file named)");
        return std::nullopt;
    }
    return argument.left(split);
}

qint64 WavInfo::durationMs() const
{
    // Only whole bytes per sample count. For example, 44100 Hz, 2 channels and 16 bits give 176400
    // bytes a second, so 352800 data bytes last 2000 ms. A zero rate, zero channels or fewer than
    // 8 bits give 0 instead of a division by zero.
    const qint64 bytesPerSecond = qint64(sampleRate) * channels * (bitsPerSample / 8);
    return bytesPerSecond > 0 ? dataBytes * 1000 / bytesPerSecond : 0;
}

namespace {

std::optional<WavInfo> fail(QString* error, const QString& why)
{
    *error = why;
    return std::nullopt;
}

bool playableFormat(int format, int bits)
{
    constexpr int pcm = 1;
    constexpr int ieeeFloat = 3;
    // Format code 1 is integer PCM and 3 is IEEE float; 24-bit PCM and 64-bit float are both
    // refused.
    return (format == pcm && (bits == 8 || bits == 16 || bits == 32)) || (format == ieeeFloat && bits == 32);
}

}  // namespace

std::optional<WavInfo> readWav(QIODevice& device, QString* error)
{
    const QByteArray riff = device.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return fail(error, QStringLiteral("not a WAV file"));
    WavInfo info;
    bool haveFormat = false;
    for (;;) {
        const QByteArray chunk = device.read(8);
        if (chunk.size() < 8)
            return fail(error, haveFormat ? QStringLiteral("the WAV file holds no sound data")
                                          : QStringLiteral("the WAV file has no format chunk"));
        const QByteArray id = chunk.left(4);
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (id == "fmt ") {
            // Only the first 16 bytes of the format chunk are read; any extension is skipped
            // below, together with the pad byte.
            const QByteArray fmt = device.read(qMin<quint32>(size, 16));
            if (size < 16 || fmt.size() < 16)
                return fail(error, QStringLiteral("the WAV format chunk is too short"));
            const int format = qFromLittleEndian<quint16>(fmt.constData());
            info.channels = qFromLittleEndian<quint16>(fmt.constData() + 2);
            // The rate is capped at 1000000 so it fits an int. Rates below 1000 Hz are refused
            // just below.
            info.sampleRate = int(qMin<quint32>(qFromLittleEndian<quint32>(fmt.constData() + 4), 1000000));
            info.bitsPerSample = qFromLittleEndian<quint16>(fmt.constData() + 14);
            info.isFloat = format == 3;
            if (!playableFormat(format, info.bitsPerSample) || info.channels < 1 || info.channels > 8 ||
                info.sampleRate < 1000)
                return fail(error, QStringLiteral("the WAV file is not PCM sound this player can play"));
            haveFormat = true;
            // Chunks are padded to an even length, so an odd size skips one byte more.
            device.skip(size - 16 + (size & 1));
        } else if (id == "data") {
            if (!haveFormat)
                return fail(error, QStringLiteral("the WAV file has no format chunk before its data"));
            // Writers that stream set the size to its maximum: only what is really there plays.
            info.dataOffset = device.pos();
            info.dataBytes = qMin<qint64>(size, device.bytesAvailable());
            if (info.durationMs() <= 0)
                return fail(error, QStringLiteral("the WAV file holds no sound data"));
            return info;
        } else if (device.skip(qint64(size) + (size & 1)) < qint64(size)) {
            return fail(error, QStringLiteral("the WAV file is cut short"));
        }
    }
}

std::optional<WavInfo> readWavFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    const auto info = readWav(file, error);
    if (!info)
        *error = path + QStringLiteral(": ") + *error;
    return info;
}

}  // namespace SoundRequest
