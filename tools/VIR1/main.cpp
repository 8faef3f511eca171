// VIR1: plays one WAV file and ends. Usage: VIR1 SOUNDFILE::TOKEN (the station's command line).
// Exit status: 0 played (or no audio output device, which is said on standard error), 2 bad argument or a file
// that is not a playable WAV, 3 the audio system failed to play it.
#include "VIR1/SoundRequest.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QTextStream>
#include <QTimer>

#include <cstdlib>

namespace {

// The audio system may take a moment to open its device before the sound starts.
constexpr qint64 kMarginMs = 5000;

QAudioFormat audioFormat(const SoundRequest::WavInfo& wav)
{
    QAudioFormat format;
    format.setSampleRate(wav.sampleRate);
    format.setChannelCount(wav.channels);
    format.setSampleFormat(wav.isFloat                ? QAudioFormat::Float
                           : wav.bitsPerSample == 8  ? QAudioFormat::UInt8
                           : wav.bitsPerSample == 16 ? QAudioFormat::Int16
                                                     : QAudioFormat::Int32);
    return format;
}

// Our own sink rather than QSoundEffect, which stops its stream while the server still holds the sound's end.
int play(const QString& path, const SoundRequest::WavInfo& wav, QTextStream& errors)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(wav.dataOffset)) {
        errors << "VIR1: cannot read " << path << Qt::endl;
        return 2;
    }
    QBuffer samples;
    samples.setData(file.read(wav.dataBytes));
    samples.open(QIODevice::ReadOnly);
    QAudioSink sink(QMediaDevices::defaultAudioOutput(), audioFormat(wav));
    bool draining = false;
    const auto end = [&](int code, const QString& message) {
        if (!message.isEmpty())
            errors << "VIR1: " << message << Qt::endl;
        QCoreApplication::exit(code);
    };
    QObject::connect(&sink, &QAudioSink::stateChanged, &sink, [&](QAudio::State state) {
        if (state == QAudio::IdleState && samples.atEnd() && !draining) {
            // All samples are handed over; the sink may still hold up to a buffer of them.
            draining = true;
            const qint64 heldMs = sink.format().durationForBytes(int(sink.bufferSize())) / 1000;
            QTimer::singleShot(heldMs, &sink, [&] { end(0, {}); });
        } else if (state == QAudio::StoppedState && sink.error() != QAudio::NoError) {
            end(3, QStringLiteral("the audio system could not play %1").arg(path));
        }
    });
    // Never hang on an audio system that neither plays nor reports an error.
    QTimer::singleShot(wav.durationMs() + kMarginMs, &sink, [&] {
        if (!draining)
            end(3, QStringLiteral("%1 did not finish playing in time").arg(path));
    });
    // Started once the loop runs, so that an error reported at once still ends it.
    QTimer::singleShot(0, &sink, [&] { sink.start(&samples); });
    const int status = QCoreApplication::exec();
    sink.stop();
    return status;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream errors(stderr);
    QString error;
    const auto path = SoundRequest::soundFile(app.arguments().mid(1), &error);
    const auto wav = path ? SoundRequest::readWavFile(*path, &error) : std::nullopt;
    if (!wav) {
        errors << "VIR1: " << error << Qt::endl;
        return 2;
    }
    // A station without sound (no card, no sound server) is not an error of the clocking.
    int status = 0;
    if (QMediaDevices::audioOutputs().isEmpty())
        errors << "VIR1: no audio output device; " << *path << " was not played" << Qt::endl;
    else
        status = play(*path, *wav, errors);
    // Qt's PulseAudio engine now and then crashes while it is torn down at exit (about 1 run in 100 here),
    // after the sound has played; nothing of ours is left to clean up.
    errors.flush();
    std::_Exit(status);
}
