/*
 * Writes one second of 16-bit stereo samples through WavWriter into an OutputFile, then checks the
 * bytes on disk and reads them back with libsndfile. Each row sets the RIFF limit and whether tags
 * are set, and gives the expected magic, sndfile format and header size. The header is 44 bytes
 * for plain WAV. RF64 adds 36 bytes for the ds64 chunk, and tags add 38 more. The writer must be
 * finished and the output committed before the file is opened again, so both live in their own
 * block.
 */
#include "Arguments.h"
#include "EncoderHarness.h"
#include "OutputFile.h"
#include "WavWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>

#include <vector>

using namespace EncoderHarness;

// The WAV writer of mp3enc on its own: which header it writes. A RIFF size cannot count beyond 4 GB; the file
// then becomes RF64 at its end. That size is checked by hand (tests/encoder/long-decode.sh); here a small limit
// takes a small file down the same path.
class TestMp3encWavWriter : public QObject
{
    Q_OBJECT

private slots:
    void container_data();
    void container();
};

void TestMp3encWavWriter::container_data()
{
    QTest::addColumn<quint64>("riffLimit");
    QTest::addColumn<bool>("tagged");
    QTest::addColumn<QByteArray>("magic");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("headerSize");
    const quint64 fourGigabytes = WavWriter::kRiffLimit;
    const int plain = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    const int rf64 = SF_FORMAT_RF64 | SF_FORMAT_PCM_16;
    QTest::newRow("plain, as mpg123 -w writes it") << fourGigabytes << false << QByteArray("RIFF") << plain << 44;
    QTest::newRow("plain with tags") << fourGigabytes << true << QByteArray("RIFF") << plain << 44 + 38;
    // The data is 44100 frames × 2 channels × 2 bytes = 176400 bytes, more than the 100000 limit,
    // so the writer has to take the RF64 path.
    QTest::newRow("beyond the RIFF limit") << quint64(100000) << false << QByteArray("RF64") << rf64 << 44 + 36;
    QTest::newRow("beyond the RIFF limit, with tags")
        << quint64(100000) << true << QByteArray("RF64") << rf64 << 44 + 36 + 38;
}

void TestMp3encWavWriter::container()
{
    QFETCH(quint64, riffLimit);
    QFETCH(bool, tagged);
    QFETCH(QByteArray, magic);
    QFETCH(int, format);
    QFETCH(int, headerSize);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.wav"));
    const struct stat noInput = {};
    // 2 × 44100 interleaved shorts make 44100 frames of two channels.
    std::vector<short> samples(2 * 44100);
    // Even (left) samples count up as i % 20000 and odd (right) samples are negated. Both channels
    // and both signs then differ, so a channel swap or sign error fails the read-back compare.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = short(i % 2 == 0 ? i % 20000 : -short(i % 20000));
    {
        OutputFile output(QFile::encodeName(path).toStdString(), noInput);
        WavWriter wav(output, 44100, 2, riffLimit);
        TagTexts tags;
        tags.title = "Title";
        tags.artist = "Me";
        std::vector<std::string> notes;
        if (tagged)
            wav.setTags(tags, notes);
        QVERIFY(notes.empty());
        // Four writes of 11025 frames each make 44100 frames in total. The pointer steps by 2 ×
        // 11025 shorts because each frame holds two interleaved samples.
        for (int part = 0; part < 4; ++part)
            wav.write(samples.data() + part * 2 * 11025, 11025);
        // finish() comes before commit(), because the header's sizes (and RF64's ds64) can only be
        // written once all samples are known.
        wav.finish();
        output.commit();
    }

    const QByteArray bytes = fileBytes(path);
    // Header plus 176400 data bytes; nothing may follow the data.
    QCOMPARE(bytes.size(), headerSize + qsizetype(samples.size() * sizeof(short)));
    QCOMPARE(bytes.left(4), magic);
    QCOMPARE(bytes.mid(8, 4), QByteArray("WAVE"));
    if (magic == "RF64")
        QCOMPARE(bytes.mid(12, 4), QByteArray("ds64")); // where the 64-bit sizes live
    // The data chunk's id sits 8 bytes before the samples: 4 bytes of id and 4 bytes of size.
    QCOMPARE(bytes.mid(headerSize - 8, 4), QByteArray("data"));
    SF_INFO info = {};
    SNDFILE *sound = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    QVERIFY(sound != nullptr);
    std::vector<short> back(samples.size());
    // sf_readf_short counts frames, not samples, so 44100 reads the whole second.
    const sf_count_t got = sf_readf_short(sound, back.data(), 44100);
    const char *title = sf_get_string(sound, SF_STR_TITLE);
    const QByteArray readTitle = title != nullptr ? QByteArray(title) : QByteArray();
    sf_close(sound);
    QCOMPARE(info.format, format);
    QCOMPARE(info.frames, sf_count_t(44100));
    QCOMPARE(got, sf_count_t(44100));
    QVERIFY(back == samples);
    QCOMPARE(readTitle, tagged ? QByteArray("Title") : QByteArray());
}

QTEST_GUILESS_MAIN(TestMp3encWavWriter)
#include "tst_mp3encwavwriter.moc"
