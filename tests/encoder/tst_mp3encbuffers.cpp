#include "Arguments.h"
#include "Failure.h"
#include "Mp3Encoder.h"

#include <QTest>

#include <cmath>
#include <vector>

// The output room mp3enc gives libmp3lame: a call that gets exactly the bytes the encoder asks for never fails
// with "buffer too small", whatever the rate and bitrate. The flush of an input resampled from a few hertz gives
// far more than libmp3lame's documented 7200 bytes.
class TestMp3encBuffers : public QObject
{
    Q_OBJECT

private slots:
    void roomIsEnough_data();
    void roomIsEnough();
};

void TestMp3encBuffers::roomIsEnough_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bitrate");
    QTest::addColumn<bool>("vbr");
    QTest::newRow("1 Hz mono, 320 kbs") << 1 << 1 << 320 << false;
    QTest::newRow("1 Hz stereo, 64 kbs") << 1 << 2 << 64 << false;
    QTest::newRow("3 Hz mono, VBR from 320 kbs") << 3 << 1 << 320 << true;
    QTest::newRow("500 Hz stereo, 320 kbs") << 500 << 2 << 320 << false;
    QTest::newRow("8 kHz mono, 320 kbs") << 8000 << 1 << 320 << false;
    QTest::newRow("8 kHz stereo, 160 kbs") << 8000 << 2 << 160 << false;
    QTest::newRow("11025 Hz stereo, 320 kbs") << 11025 << 2 << 320 << false;
    QTest::newRow("32 kHz stereo, 320 kbs") << 32000 << 2 << 320 << false;
    QTest::newRow("44.1 kHz stereo, 320 kbs") << 44100 << 2 << 320 << false;
    QTest::newRow("96 kHz stereo, 320 kbs") << 96000 << 2 << 320 << false;
}

void TestMp3encBuffers::roomIsEnough()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bitrate);
    QFETCH(bool, vbr);

    EncoderSettings settings;
    settings.bitrate = bitrate;
    settings.vbr = vbr;
    settings.enforceMinimum = vbr;
    Mp3Encoder encoder(settings, rate, channels, "input.wav");

    // Noise at full scale, so that every frame needs the highest bitrate.
    const int frames = encoder.inputFramesFor(32768);
    std::vector<short> block(std::size_t(frames) * std::size_t(channels));
    unsigned seed = 1;
    const auto fill = [&] {
        for (short &sample : block) {
            seed = seed * 1103515245u + 12345u;
            sample = short(seed >> 16);
        }
    };
    try {
        for (int round = 0; round < 3; ++round) {
            fill();
            std::vector<unsigned char> out(encoder.worstCase(std::size_t(frames)));
            QVERIFY(encoder.encode(block.data(), frames, out.data(), out.size()) <= out.size());
        }
        std::vector<unsigned char> out(encoder.flushWorstCase());
        QVERIFY(encoder.flush(out.data(), out.size()) <= out.size());
    } catch (const Failure &failure) {
        QFAIL(failure.what());
    }
}

QTEST_APPLESS_MAIN(TestMp3encBuffers)
#include "tst_mp3encbuffers.moc"
