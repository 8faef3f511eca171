// VIR1: plays one WAV file and ends. Usage: VIR1 SOUNDFILE::TOKEN (the station's command line).
// Exit status: 0 played (or no audio output device, which is said on standard error), 2 bad argument or a file
// that is not a playable WAV, 3 the audio system failed to play it.
#include "VIR1/SoundRequest.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

namespace {

// The audio system may take a moment to open its device before the sound starts, and to drain after it.
constexpr qint64 kMarginMs = 5000;

int play(const QString& path, qint64 durationMs, QTextStream& errors)
{
    QSoundEffect effect;
    bool started = false;
    const auto end = [&](int code, const QString& message) {
        if (!message.isEmpty())
            errors << "VIR1: " << message << Qt::endl;
        QCoreApplication::exit(code);
    };
    QObject::connect(&effect, &QSoundEffect::statusChanged, &effect, [&] {
        if (effect.status() == QSoundEffect::Ready && !started)
            effect.play();
        else if (effect.status() == QSoundEffect::Error)
            end(3, QStringLiteral("the audio system could not play %1").arg(path));
    });
    QObject::connect(&effect, &QSoundEffect::playingChanged, &effect, [&] {
        if (effect.isPlaying())
            started = true;
        else if (started)
            end(0, {});
    });
    // Never hang on an audio system that neither plays nor reports an error.
    QTimer::singleShot(durationMs + kMarginMs, &effect, [&] {
        end(3, QStringLiteral("%1 did not finish playing in time").arg(path));
    });
    // Loaded once the loop runs, so that an error reported at once still ends it.
    QTimer::singleShot(0, &effect, [&] { effect.setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())); });
    return QCoreApplication::exec();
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
    if (QMediaDevices::audioOutputs().isEmpty()) {
        errors << "VIR1: no audio output device; " << *path << " was not played" << Qt::endl;
        return 0;
    }
    return play(*path, wav->durationMs(), errors);
}
