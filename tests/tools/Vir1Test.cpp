/*
 * Checks the VIR1 sound player at two levels. SoundRequest::soundFile reads the one "path::token"
 * argument, and SoundRequest::readWav accepts only playable PCM WAV data. The shipped VIR1 program
 * is also run to check that it exits with 0 on good input and with 2, plus a "VIR1: " message, on
 * everything else. The helpers in the anonymous namespace build RIFF/WAVE bytes by hand so each
 * case can bend one rule.
 */
#include "ShippedProgram.h"
#include "TestEnvironment.h"
#include "VIR1/SoundRequest.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

namespace {

// The value is cast to quint16, so only its low 16 bits are written, low byte first.
QByteArray le16(int v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(quint16(v), b.data());
    return b;
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray chunk(const QByteArray& id, const QByteArray& body, quint32 declaredSize = 0)
{
    // A declaredSize of 0 means "write the real size". Any other value is written as given while
    // the body stays the same, which lets a chunk claim more bytes than follow it. An odd body
    // gets one pad byte: "INFOx" is 5 bytes, so the chunk is 8 + 5 + 1 = 14 bytes.
    return id + le32(declaredSize ? declaredSize : quint32(body.size())) + body + QByteArray(body.size() % 2, '\0');
}

QByteArray fmtChunk(int format, int channels, int rate, int bits)
{
    // For 8000 Hz mono 8-bit this gives a block of 1 byte and 8000 bytes per second.
    const int block = channels * bits / 8;
    return chunk("fmt ", le16(format) + le16(channels) + le32(rate) + le32(rate * block) + le16(block) + le16(bits));
}

QByteArray riff(const QByteArray& chunks)
{
    // The RIFF size counts "WAVE" (4 bytes) plus every chunk after it.
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

// PCM of `bits` at `rate`, `ms` long, silent.
QByteArray wav(int rate, int bits, int channels, int ms)
{
    // For 8000 Hz, 8-bit, mono, 100 ms: 8000 * 1 * 8 / 8 * 100 / 1000 = 800 bytes. 8-bit samples
    // are unsigned, so silence is 0x80. Wider samples use 0.
    const int bytes = rate * channels * bits / 8 * ms / 1000;
    return riff(fmtChunk(1, channels, rate, bits) + chunk("data", QByteArray(bytes, bits == 8 ? '\x80' : '\0')));
}

}  // namespace

TEST(Vir1Request, TheSoundFileComesBeforeTheTokenAfterTheLastDoubleColon)
{
    // The path is whatever comes before the last "::", so a path may itself contain "::". Exactly
    // one argument is taken. The token must match exactly, including case, with nothing after it,
    // and the path must not be empty.
    const std::pair<QStringList, const char*> cases[] = {
        {{"/home/a/in.wav::tzrbkxlqvhdjwsoa"}, "/home/a/in.wav"},
        {{"/home/a/odd::name.wav::tzrbkxlqvhdjwsoa"}, "/home/a/odd::name.wav"},
        {{"in wav with blanks.wav::tzrbkxlqvhdjwsoa"}, "in wav with blanks.wav"},
        {{}, nullptr},
        {{"/home/a/in.wav"}, nullptr},
        {{"/home/a/in.wav::"}, nullptr},
        {{"/home/a/in.wav::TZRBKXLQVHDJWSOA"}, nullptr},
        {{"/home/a/in.wav::tzrbkxlqvhdjwsoa "}, nullptr},
        {{"/home/a/in.wav::tzrbkxlqvhdjwsoa::x"}, nullptr},
        {{"::tzrbkxlqvhdjwsoa"}, nullptr},
        {{"/home/a/in.wav", "::tzrbkxlqvhdjwsoa"}, nullptr},
    };
    for (const auto& [arguments, file] : cases) {
        QString error;
        const auto path = SoundRequest::soundFile(arguments, &error);
        const std::string label = arguments.join(QStringLiteral(" | ")).toStdString();
        ASSERT_EQ(path.has_value(), file != nullptr) << label;
        if (path)
            EXPECT_EQ(*path, QString::fromUtf8(file)) << label;
        else
            EXPECT_TRUE(error.startsWith("usage: VIR1")) << label;
    }
}

TEST(Vir1Request, OnlyPcmWavFilesWithSoundArePlayable)
{
    const QByteArray fmt8k = fmtChunk(1, 1, 8000, 8);
    const struct {
        const char* what;
        QByteArray data;
        qint64 durationMs;  // -1: refused
    } cases[] = {
        {"8 kHz 8-bit mono, 0.1 s", wav(8000, 8, 1, 100), 100},
        {"44.1 kHz 16-bit stereo, 1.5 s", wav(44100, 16, 2, 1500), 1500},
        {"32-bit float", riff(fmtChunk(3, 1, 48000, 32) + chunk("data", QByteArray(48000 * 4 / 2, '\0'))), 500},
        {"other chunks first, odd size padded", riff(chunk("LIST", "INFOx") + fmt8k + chunk("data", QByteArray(800, '\x80'))), 100},
        {"a streaming size", riff(fmt8k + chunk("data", QByteArray(4000, '\x80'), 0xFFFFFFFF)), 500},
        {"ADPCM", riff(fmtChunk(2, 1, 8000, 4) + chunk("data", QByteArray(800, '\0'))), -1},
        {"24-bit PCM", riff(fmtChunk(1, 1, 8000, 24) + chunk("data", QByteArray(2400, '\0'))), -1},
        {"no channels", riff(fmtChunk(1, 0, 8000, 8) + chunk("data", QByteArray(800, '\0'))), -1},
        {"no data chunk", riff(fmt8k), -1},
        {"an empty data chunk", riff(fmt8k + chunk("data", {})), -1},
        {"data before the format", riff(chunk("data", QByteArray(800, '\0')) + fmt8k), -1},
        {"a short format chunk", riff(chunk("fmt ", le16(1) + le16(1)) + chunk("data", QByteArray(800, '\0'))), -1},
        {"a chunk larger than the file", riff(chunk("LIST", "ab", 1000000)), -1},
        {"cut inside the header", wav(8000, 8, 1, 100).left(10), -1},
        {"a text file", "just some text that is long enough to be read as a header", -1},
        {"nothing", {}, -1},
    };
    for (const auto& c : cases) {
        QByteArray bytes = c.data;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QString error;
        const auto info = SoundRequest::readWav(buffer, &error);
        // A case counts as accepted only when a duration is expected. Every refused case must also
        // say why.
        ASSERT_EQ(info.has_value(), c.durationMs >= 0) << c.what << ": " << error.toStdString();
        if (info)
            EXPECT_EQ(info->durationMs(), c.durationMs) << c.what;
        else
            EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

// Writes the test WAV files into the fresh temporary folder that FreshDirsTest provides.
class Vir1Test : public FreshDirsTest {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(tempPath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    static QString withToken(const QString& file) { return file + QStringLiteral("::tzrbkxlqvhdjwsoa"); }
};

TEST_F(Vir1Test, TheStationsCommandLinePlaysAValidWavAndEnds)
{
    // With no audio device (as on a build machine) the player says so and still ends well.
    const ProgramRun run = runShipped(QStringLiteral("VIR1"), {withToken(write("in.wav", wav(8000, 8, 1, 100)))});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
}

// Every case must end on its own with exit code 2 and a message on standard error starting with
// "VIR1: ".
TEST_F(Vir1Test, AnythingElseIsRefusedWithAReason)
{
    // The good file is a valid 16-bit WAV, so the "no token" and "wrong token" cases fail only
    // because of the argument.
    const QString good = write("in.wav", wav(8000, 16, 1, 100));
    const QString text = write("notes.wav", "not a sound at all, only words in a file");
    const std::pair<const char*, QStringList> cases[] = {
        {"no argument", {}},
        {"no token", {good}},
        {"a wrong token", {good + "::abcdefghijklmnop"}},
        {"a missing file", {withToken(tempPath("missing.wav"))}},
        {"a folder", {withToken(tempPath(""))}},
        {"not a WAV", {withToken(text)}},
    };
    for (const auto& [what, arguments] : cases) {
        const ProgramRun run = runShipped(QStringLiteral("VIR1"), arguments);
        ASSERT_TRUE(run.ended) << what;
        EXPECT_EQ(run.exitCode, 2) << what;
        EXPECT_TRUE(run.errors.contains("VIR1: ")) << what << run.errors.toStdString();
    }
}
