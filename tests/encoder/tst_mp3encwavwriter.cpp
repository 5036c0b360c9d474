#include "EncoderHarness.h"
#include "OutputFile.h"
#include "WavWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>

#include <vector>

using namespace EncoderHarness;

// The WAV writer of mp3enc on its own: which container it writes. Beyond 4 GB libsndfile turns the automatic
// container into RF64 by itself; that size is checked by hand, and the RF64 path is pinned here on a small file.
class TestMp3encWavWriter : public QObject
{
    Q_OBJECT

private slots:
    void container_data();
    void container();
};

void TestMp3encWavWriter::container_data()
{
    QTest::addColumn<WavWriter::Container>("container");
    QTest::addColumn<QByteArray>("magic");
    QTest::addColumn<int>("format");
    QTest::newRow("known to fit") << WavWriter::Container::Riff << QByteArray("RIFF")
                                  << (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    QTest::newRow("automatic, small") << WavWriter::Container::Automatic << QByteArray("RIFF")
                                      << (SF_FORMAT_WAVEX | SF_FORMAT_PCM_16);
    QTest::newRow("RF64") << WavWriter::Container::Rf64 << QByteArray("RF64") << (SF_FORMAT_RF64 | SF_FORMAT_PCM_16);
}

void TestMp3encWavWriter::container()
{
    QFETCH(WavWriter::Container, container);
    QFETCH(QByteArray, magic);
    QFETCH(int, format);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.wav"));
    const struct stat noInput = {};
    std::vector<short> samples(2 * 44100);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = short(i % 2 == 0 ? i % 20000 : -short(i % 20000));
    {
        OutputFile output(QFile::encodeName(path).toStdString(), noInput);
        WavWriter wav(output, 44100, 2, container);
        wav.write(samples.data(), 44100);
        wav.finish();
        output.commit();
    }

    const QByteArray bytes = fileBytes(path);
    QCOMPARE(bytes.left(4), magic);
    QCOMPARE(bytes.mid(8, 4), QByteArray("WAVE"));
    if (magic == "RF64")
        QCOMPARE(bytes.mid(12, 4), QByteArray("ds64")); // where the 64-bit sizes live
    SF_INFO info = {};
    SNDFILE *sound = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    QVERIFY(sound != nullptr);
    std::vector<short> back(samples.size());
    const sf_count_t got = sf_readf_short(sound, back.data(), 44100);
    sf_close(sound);
    QCOMPARE(info.format, format);
    QCOMPARE(info.frames, sf_count_t(44100));
    QCOMPARE(got, sf_count_t(44100));
    QVERIFY(back == samples);
}

QTEST_GUILESS_MAIN(TestMp3encWavWriter)
#include "tst_mp3encwavwriter.moc"
