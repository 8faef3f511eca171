#pragma once
#include <QString>
#include <QStringList>

#include <optional>

class QIODevice;

// What VIR1 is asked to play, checked before any audio device is touched.
namespace SoundRequest {

// The station appends it after "::" so that only Chronivo starts the player.
inline constexpr char kToken[] = "tzrbkxlqvhdjwsoa";

// The sound file named by the one argument FILE::TOKEN; nothing (and *error set) for anything else.
std::optional<QString> soundFile(const QStringList& arguments, QString* error);

// The parts of a WAV header that decide whether and how long it plays.
struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    bool isFloat = false;
    qint64 dataOffset = 0;  // where the samples start in the file
    qint64 dataBytes = 0;
    qint64 durationMs() const;
};

// Reads a RIFF/WAVE header: PCM of 8, 16 or 32 bits or 32-bit float, with a non-empty data chunk.
std::optional<WavInfo> readWav(QIODevice& device, QString* error);
std::optional<WavInfo> readWavFile(const QString& path, QString* error);

}  // namespace SoundRequest
