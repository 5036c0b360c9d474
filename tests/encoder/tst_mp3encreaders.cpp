#include "EncoderHarness.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>

#include <cmath>
#include <optional>

using namespace EncoderHarness;
using namespace Qt::StringLiterals;

namespace {

QByteArray le16(quint32 v)
{
    return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF);
}

QByteArray le32(quint32 v)
{
    return le16(v & 0xFFFF) + le16(v >> 16);
}

QByteArray be16(quint32 v)
{
    return QByteArray(1, char((v >> 8) & 0xFF)) + char(v & 0xFF);
}

QByteArray be32(quint32 v)
{
    return be16(v >> 16) + be16(v & 0xFFFF);
}

QByteArray riffChunk(const char *id, const QByteArray &payload)
{
    return id + le32(quint32(payload.size())) + payload + QByteArray(payload.size() & 1, '\0');
}

QByteArray aiffChunk(const char *id, const QByteArray &payload)
{
    return id + be32(quint32(payload.size())) + payload + QByteArray(payload.size() & 1, '\0');
}

// A WAV file of 16-bit samples laid out by hand: plain, or extensible with a channel mask; `extra` chunks come
// before the audio.
QByteArray wavFile(int channels, int rate, const QByteArray &samples, std::optional<quint32> mask,
                   const QByteArray &extra = {})
{
    const quint32 align = quint32(channels) * 2;
    QByteArray format = le16(mask ? 0xFFFE : 1) + le16(quint32(channels)) + le32(quint32(rate)) +
                        le32(quint32(rate) * align) + le16(align) + le16(16);
    if (mask)
        format += le16(22) + le16(16) + le32(*mask) + QByteArray::fromHex("0100000000001000800000aa00389b71");
    const QByteArray body = "WAVE" + riffChunk("fmt ", format) + extra + riffChunk("data", samples);
    return "RIFF" + le32(quint32(body.size())) + body;
}

// The sample rate as AIFF keeps it, an 80-bit extended float.
QByteArray extendedRate(int rate)
{
    int exponent = 0;
    while ((quint64(rate) >> (exponent + 1)) != 0)
        ++exponent;
    const quint64 mantissa = quint64(rate) << (63 - exponent);
    return be16(quint32(16383 + exponent)) + be32(quint32(mantissa >> 32)) + be32(quint32(mantissa & 0xFFFFFFFF));
}

// An AIFF file of 16-bit samples laid out by hand; `before` comes ahead of COMM, where ffmpeg puts its CHAN.
QByteArray aiffFile(int channels, int rate, const QByteArray &samples, const QByteArray &before = {})
{
    const quint32 frames = quint32(samples.size() / (2 * channels));
    const QByteArray common = be16(quint32(channels)) + be32(frames) + be16(16) + extendedRate(rate);
    const QByteArray body =
        "AIFF" + before + aiffChunk("COMM", common) + aiffChunk("SSND", be32(0) + be32(0) + samples);
    return "FORM" + be32(quint32(body.size())) + body;
}

// Core Audio's AudioChannelLayout: a layout tag, a channel bitmap, or one description (a label) per channel.
QByteArray chanChunk(quint32 tag, quint32 bitmap, const QList<quint32> &labels = {})
{
    QByteArray layout = be32(tag) + be32(bitmap) + be32(quint32(labels.size()));
    for (const quint32 label : labels)
        layout += be32(label) + be32(0) + QByteArray(12, '\0');
    return aiffChunk("CHAN", layout);
}

// ITU-R BS.775 for 5.1 to stereo, scaled so that six full-scale channels cannot clip.
const double kFront = 1.0 / (1.0 + 2.0 * std::sqrt(0.5));
const double kBeside = kFront * std::sqrt(0.5);

struct SpeakerTone
{
    QString name;
    double frequency;
    double left; // share of the channel in each side of the stereo mix
    double right;
    int waveBit;
    quint32 label; // Core Audio's channel label
};

const QList<SpeakerTone> kSpeakers = {
    {u"FL"_s, 500, kFront, 0.0, 0, 1},    {u"FR"_s, 700, 0.0, kFront, 1, 2},     {u"FC"_s, 900, kBeside, kBeside, 2, 3},
    {u"LFE"_s, 60, 0.0, 0.0, 3, 4},       {u"BL"_s, 1100, kBeside, 0.0, 4, 5},   {u"BR"_s, 1300, 0.0, kBeside, 5, 6},
    {u"SL"_s, 1500, kBeside, 0.0, 9, 10}, {u"SR"_s, 1700, 0.0, kBeside, 10, 11},
};

SpeakerTone speaker(const QString &name)
{
    for (const SpeakerTone &s : kSpeakers) {
        if (s.name == name)
            return s;
    }
    qFatal("unknown speaker");
}

QList<double> frequencies(const QStringList &layout)
{
    QList<double> list;
    for (const QString &name : layout)
        list.append(speaker(name).frequency);
    return list;
}

quint32 waveMask(const QStringList &layout)
{
    quint32 mask = 0;
    for (const QString &name : layout)
        mask |= 1u << speaker(name).waveBit;
    return mask;
}

const QStringList kWaveOrder{u"FL"_s, u"FR"_s, u"FC"_s, u"LFE"_s, u"BL"_s, u"BR"_s};
const QStringList kVorbisOrder{u"FL"_s, u"FC"_s, u"FR"_s, u"BL"_s, u"BR"_s, u"LFE"_s};
constexpr int kRate = 48000; // Opus's own rate: every source of the table is at it

} // namespace

// Each source is read by the library its format's authors keep: the speakers come from the format (never from
// libsndfile's channel map), every source converts whole, and damage costs only the damaged part, with a note.
class TestMp3encReaders : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void downmixOfSixTones_data();
    void downmixOfSixTones();
    void chainedOggConvertsWhole_data();
    void chainedOggConvertsWhole();
    void flacOfEveryKind_data();
    void flacOfEveryKind();
    void damagedSourceKeepsWhatDecodes_data();
    void damagedSourceKeepsWhatDecodes();
    void mp3WithAFalseHeader_data();
    void mp3WithAFalseHeader();
    void sourceWithoutAudioFails_data();
    void sourceWithoutAudioFails();
    void metadataChunksAreHidden_data();
    void metadataChunksAreHidden();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Converts with the switches to MP3 and back to WAV; the decoded WAV file, or empty after a failure.
    QString convertAndDecode(const QString &input, const QStringList &switches = {});
    bool tool(const QString &program, const QStringList &arguments);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMp3encReaders::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestMp3encReaders::convertAndDecode(const QString &input, const QStringList &switches)
{
    const QString mp3 = path(u"out.mp3"_s);
    const QString wav = path(u"back.wav"_s);
    QFile::remove(mp3);
    QFile::remove(wav);
    const Run encoded = run(switches + QStringList{input, mp3});
    if (encoded.exitCode != 0 || !encoded.errorOutput.isEmpty()) {
        qWarning() << "mp3enc" << input << encoded.exitCode << encoded.errorOutput;
        return {};
    }
    const Run decoded = run({u"--decode"_s, mp3, wav});
    return decoded.exitCode == 0 ? wav : QString();
}

bool TestMp3encReaders::tool(const QString &program, const QStringList &arguments)
{
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        qWarning() << program << "is missing (scripts/install-packages.sh installs it)";
        return false;
    }
    return runTool(program, arguments);
}

void TestMp3encReaders::downmixOfSixTones_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("layout"); // the speaker of each channel as the file is written
    QTest::addColumn<quint32>("aiffTag");    // Core Audio's layout tag, for "aiff tag"

    const QStringList sides{u"FL"_s, u"FR"_s, u"FC"_s, u"LFE"_s, u"SL"_s, u"SR"_s};
    const QStringList cinema{u"FL"_s, u"FC"_s, u"FR"_s, u"BL"_s, u"BR"_s, u"LFE"_s};
    QTest::newRow("WAV extensible, 5.1") << u"wav mask"_s << kWaveOrder << 0u;
    QTest::newRow("WAV extensible, 5.1 with side speakers") << u"wav mask"_s << sides << 0u;
    QTest::newRow("WAV without a mask") << u"wav"_s << kWaveOrder << 0u;
    // as ffmpeg writes AIFF: CHAN before COMM, MPEG_5_1_A
    QTest::newRow("AIFF, CHAN before COMM") << u"aiff tag"_s << kWaveOrder << ((121u << 16) | 6);
    QTest::newRow("AIFF, CHAN MPEG_5_1_C") << u"aiff tag"_s << cinema << ((123u << 16) | 6);
    QTest::newRow("AIFF, CHAN bitmap") << u"aiff bitmap"_s << kWaveOrder << 0u;
    QTest::newRow("AIFF, CHAN descriptions") << u"aiff descriptions"_s << cinema << 0u;
    QTest::newRow("Ogg Vorbis") << u"vorbis"_s << kVorbisOrder << 0u;
    QTest::newRow("Opus") << u"opus"_s << kWaveOrder << 0u; // opusenc takes the WAV mask
    QTest::newRow("FLAC") << u"flac"_s << kWaveOrder << 0u;
    QTest::newRow("Ogg FLAC") << u"oga"_s << kWaveOrder << 0u;
}

// Six tones, one per channel: each must reach the left and right of the MP3 at the level of its speaker.
void TestMp3encReaders::downmixOfSixTones()
{
    QFETCH(QString, source);
    QFETCH(QStringList, layout);
    QFETCH(quint32, aiffTag);

    const QList<double> tones = frequencies(layout);
    const double seconds = 2.0;
    const int channels = int(layout.size());
    QString input = path(u"six"_s);
    const QString wavex = path(u"six.wav"_s);
    QVERIFY(writeBytes(wavex, wavFile(channels, kRate, toneSamples(tones, kRate, seconds, false), waveMask(layout))));
    const QByteArray bigEndian = toneSamples(tones, kRate, seconds, true);
    if (source == u"wav mask")
        input = wavex;
    else if (source == u"wav")
        QVERIFY(writeBytes(input, wavFile(channels, kRate, toneSamples(tones, kRate, seconds, false), {})));
    else if (source == u"aiff tag")
        QVERIFY(writeBytes(input, aiffFile(channels, kRate, bigEndian, chanChunk(aiffTag, 0))));
    else if (source == u"aiff bitmap")
        QVERIFY(writeBytes(input, aiffFile(channels, kRate, bigEndian, chanChunk(1u << 16, waveMask(layout)))));
    else if (source == u"aiff descriptions") {
        QList<quint32> labels;
        for (const QString &name : layout)
            labels.append(speaker(name).label);
        QVERIFY(writeBytes(input, aiffFile(channels, kRate, bigEndian, chanChunk(0, 0, labels))));
    } else if (source == u"vorbis")
        QVERIFY(writeTones(input, SF_FORMAT_OGG | SF_FORMAT_VORBIS, tones, kRate, seconds));
    else if (source == u"flac")
        QVERIFY(writeTones(input, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, tones, kRate, seconds));
    else if (source == u"opus")
        QVERIFY(tool(u"opusenc"_s, {u"--quiet"_s, u"--bitrate"_s, u"384"_s, wavex, input}));
    else if (source == u"oga")
        QVERIFY(tool(u"flac"_s, {u"--silent"_s, u"--force"_s, u"--ogg"_s, u"-o"_s, input, wavex}));

    const QString decoded = convertAndDecode(input, {u"-b"_s, u"320"_s, u"-m"_s, u"s"_s});
    QVERIFY(!decoded.isEmpty());
    for (const QString &name : layout) {
        const SpeakerTone tone = speaker(name);
        for (int side = 0; side < 2; ++side) {
            const double expected = 0.5 * (side == 0 ? tone.left : tone.right);
            const double measured = toneAmplitude(decoded, side, tone.frequency);
            const QByteArray where = (name + (side == 0 ? u" in the left"_s : u" in the right"_s)).toUtf8() + ": " +
                                     QByteArray::number(measured) + " where " + QByteArray::number(expected) +
                                     " is due";
            if (expected == 0.0)
                QVERIFY2(measured < 0.005, where.constData()); // 40 dB below the tone
            else
                QVERIFY2(std::abs(measured - expected) < 0.03 * expected, where.constData()); // 0.25 dB
        }
    }
}

void TestMp3encReaders::chainedOggConvertsWhole_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<int>("firstChannels");
    QTest::addColumn<int>("firstRate");
    QTest::addColumn<int>("secondChannels");
    QTest::addColumn<int>("secondRate");
    QTest::addColumn<QByteArray>("refusal"); // empty: converts whole

    QTest::newRow("Vorbis, two links") << u"vorbis"_s << 2 << 44100 << 2 << 44100 << QByteArray();
    QTest::newRow("Opus, two links") << u"opus"_s << 2 << 48000 << 2 << 48000 << QByteArray();
    QTest::newRow("Vorbis, mono then stereo") << u"vorbis"_s << 1 << 44100 << 2 << 44100 << QByteArray();
    QTest::newRow("Opus, stereo then 5.1") << u"opus"_s << 2 << 48000 << 6 << 48000 << QByteArray();
    QTest::newRow("Ogg FLAC, two links") << u"flac"_s << 2 << 44100 << 2 << 44100 << QByteArray();
    QTest::newRow("Ogg FLAC, stereo then 5.1") << u"flac"_s << 2 << 44100 << 6 << 44100 << QByteArray();
    QTest::newRow("Ogg FLAC, 48 then 44.1 kHz")
        << u"flac"_s << 2 << 48000 << 2 << 44100
        << QByteArray("link 2 of 2 of the chained Ogg stream is at 44100 Hz where the first is at 48000 Hz");
    QTest::newRow("Vorbis, 44.1 then 22.05 kHz")
        << u"vorbis"_s << 2 << 44100 << 2 << 22050
        << QByteArray("link 2 of 2 of the chained Ogg stream is at 22050 Hz where the first is at 44100 Hz");
}

// `cat a.ogg b.ogg`, as radio rips and audiobooks come: every link, never only the first.
void TestMp3encReaders::chainedOggConvertsWhole()
{
    QFETCH(QString, codec);
    QFETCH(int, firstChannels);
    QFETCH(int, firstRate);
    QFETCH(int, secondChannels);
    QFETCH(int, secondRate);
    QFETCH(QByteArray, refusal);

    const auto link = [&](const QString &name, int channels, int rate, double seconds, double frequency) {
        const QString file = path(name);
        const QList<double> tones(channels, frequency);
        if (codec == u"vorbis")
            return writeTones(file, SF_FORMAT_OGG | SF_FORMAT_VORBIS, tones, rate, seconds);
        const QString wav = file + u".wav"_s;
        if (!writeBytes(wav, wavFile(channels, rate, toneSamples(tones, rate, seconds, false),
                                     channels > 2 ? std::optional<quint32>(0x3F) : std::nullopt)))
            return false;
        if (codec == u"flac") // each link a serial number of its own, as two files have
            return tool(u"flac"_s, {u"--silent"_s, u"--force"_s, u"--ogg"_s, u"--serial-number"_s,
                                    QString::number(name.at(0).unicode()), u"-o"_s, file, wav});
        return tool(u"opusenc"_s, {u"--quiet"_s, wav, file});
    };
    QVERIFY(link(u"a.ogg"_s, firstChannels, firstRate, 3.0, 440.0));
    QVERIFY(link(u"b.ogg"_s, secondChannels, secondRate, 2.0, 660.0));
    const QString chain = path(u"chain.ogg"_s);
    QVERIFY(writeBytes(chain, fileBytes(path(u"a.ogg"_s)) + fileBytes(path(u"b.ogg"_s))));
    const QString mp3 = path(u"chain.mp3"_s);

    const Run result = run({chain, mp3});
    if (!refusal.isEmpty()) {
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.errorOutput, "mp3enc: " + QFile::encodeName(chain) + ": " + refusal +
                                         "; one MP3 file cannot change its sample rate\n");
        QVERIFY(!QFile::exists(mp3));
        return;
    }
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.errorOutput, QByteArray());
    const QString wav = path(u"chain.wav"_s);
    QCOMPARE(run({u"--decode"_s, mp3, wav}).exitCode, 0);
    QVERIFY2(std::abs(audioSeconds(wav) - 5.0) < 0.05, qPrintable(QString::number(audioSeconds(wav))));
    const Audio audio = readAudio(wav, 440.0);
    QCOMPARE(audio.channels, qMin(firstChannels, 2));
}

void TestMp3encReaders::flacOfEveryKind_data()
{
    QTest::addColumn<int>("wavFormat");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ogg");
    QTest::newRow("Ogg FLAC (.oga)") << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << u"a.oga"_s << true;
    QTest::newRow(".ogg holding FLAC") << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << u"a.ogg"_s << true;
    QTest::newRow("24-bit FLAC") << (SF_FORMAT_WAV | SF_FORMAT_PCM_24) << u"a.flac"_s << false;
    QTest::newRow("32-bit FLAC") << (SF_FORMAT_WAV | SF_FORMAT_PCM_32) << u"a.flac"_s << false;
    QTest::newRow("32-bit Ogg FLAC") << (SF_FORMAT_WAV | SF_FORMAT_PCM_32) << u"a.oga"_s << true;
}

// Made by Debian's flac: the reader is chosen by what the file holds, whatever its name says.
void TestMp3encReaders::flacOfEveryKind()
{
    QFETCH(int, wavFormat);
    QFETCH(QString, name);
    QFETCH(bool, ogg);

    const QString wav = path(u"a.wav"_s);
    QVERIFY(writeSine(wav, wavFormat, 2, 44100, 2.0, 1000.0));
    const QString input = path(name);
    QStringList arguments{u"--silent"_s, u"--force"_s, u"-o"_s, input, wav};
    if (ogg)
        arguments.prepend(u"--ogg"_s);
    QVERIFY(tool(u"flac"_s, arguments));
    const QString decoded = convertAndDecode(input);
    QVERIFY(!decoded.isEmpty());
    const Audio audio = readAudio(decoded, 1000.0);
    QVERIFY(audio.ok);
    QVERIFY2(std::abs(double(audio.frames) / audio.rate - 2.0) < 0.03, qPrintable(QString::number(audio.frames)));
    QVERIFY2(audio.toneShare > 0.8, qPrintable(QString::number(audio.toneShare)));
    QVERIFY(audio.rms > 0.3);
}

void TestMp3encReaders::damagedSourceKeepsWhatDecodes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("cut");         // broken off at 60 %, else 2 KB of noise in the middle
    QTest::addColumn<QString>("note");     // the line on standard error, after the file's name
    QTest::addColumn<double>("leastKept"); // seconds of the 10 that must come through
    QTest::addColumn<double>("mostKept");

    const QString ends = uR"(input ends after \d+(\.\d)? of 10 s)"_s;
    const QString endsEarly = uR"(input ends after \d+(\.\d)? s, before the end of its stream)"_s;
    const QString frames = uR"(\d+ damaged frames? skipped at \d+(\.\d)? s)"_s;
    const QString pages = uR"(damaged pages skipped at \d+(\.\d)? s \(\d+(\.\d)? s of audio lost\))"_s;
    QTest::newRow("FLAC cut") << u"flac"_s << true << ends << 5.0 << 7.0;
    QTest::newRow("FLAC damaged") << u"flac"_s << false << frames << 9.5 << 10.05;
    QTest::newRow("Ogg FLAC cut") << u"oga"_s << true << ends << 5.0 << 7.0;
    QTest::newRow("Ogg FLAC damaged") << u"oga"_s << false << frames << 9.5 << 10.05;
    QTest::newRow("Ogg Vorbis cut") << u"vorbis"_s << true << endsEarly << 5.0 << 7.0;
    // a page of Ogg holds a second of these tones or more: a damaged one costs all of it
    QTest::newRow("Ogg Vorbis damaged") << u"vorbis"_s << false << pages << 7.0 << 10.05;
    QTest::newRow("Opus cut") << u"opus"_s << true << endsEarly << 4.5 << 7.0;
    QTest::newRow("Opus damaged") << u"opus"_s << false << pages << 7.0 << 10.05;
    // MP3 to MP3 (damage inside an MP3: mp3WithAFalseHeader, and tst_mp3encconversion against mpg123 -w)
    QTest::newRow("MP3 cut") << u"mp3"_s << true << ends << 5.0 << 7.0;
}

// One rule for every source: all audio that decodes is converted, a line says what is missing, and the
// conversion succeeds.
void TestMp3encReaders::damagedSourceKeepsWhatDecodes()
{
    QFETCH(QString, kind);
    QFETCH(bool, cut);
    QFETCH(QString, note);
    QFETCH(double, leastKept);
    QFETCH(double, mostKept);

    const QString whole = path(u"whole"_s);
    const QList<double> tones{440.0, 660.0};
    if (kind == u"flac")
        QVERIFY(writeTones(whole, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, tones, 44100, 10.0));
    else if (kind == u"vorbis")
        QVERIFY(writeTones(whole, SF_FORMAT_OGG | SF_FORMAT_VORBIS, tones, 44100, 10.0));
    else if (kind == u"opus")
        QVERIFY(writeTones(whole, SF_FORMAT_OGG | SF_FORMAT_OPUS, tones, 48000, 10.0));
    else {
        const QString wav = path(u"whole.wav"_s);
        QVERIFY(writeTones(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, tones, 44100, 10.0));
        if (kind == u"mp3")
            QCOMPARE(run({u"--no-tag-copy"_s, u"-b"_s, u"128"_s, wav, whole}).exitCode, 0);
        else
            QVERIFY(tool(u"flac"_s, {u"--silent"_s, u"--force"_s, u"--ogg"_s, u"-o"_s, whole, wav}));
    }
    QByteArray bytes = fileBytes(whole);
    if (cut) {
        bytes.truncate(bytes.size() * 6 / 10);
    } else {
        QRandomGenerator noise(25);
        for (qsizetype i = bytes.size() / 2; i < bytes.size() / 2 + 2048; ++i)
            bytes[i] = char(noise.generate());
    }
    const QString damaged = path(u"damaged"_s);
    QVERIFY(writeBytes(damaged, bytes));
    const QString mp3 = path(u"damaged.mp3"_s);

    const Run result = run({damaged, mp3});
    QVERIFY(!result.crashed);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.reports.last(), qMakePair(-1, 0));
    const QRegularExpression line(u"^mp3enc: "_s + QRegularExpression::escape(damaged) + u": "_s + note + u"\n$"_s);
    QVERIFY2(line.match(QString::fromUtf8(result.errorOutput)).hasMatch(), result.errorOutput.constData());
    const QString wav = path(u"damaged.wav"_s);
    QCOMPARE(run({u"--decode"_s, mp3, wav}).exitCode, 0);
    const double kept = audioSeconds(wav);
    QVERIFY2(kept >= leastKept && kept <= mostKept, qPrintable(QString::number(kept)));
    QVERIFY(readAudio(wav, 440.0).toneShare > 0.3);
}

void TestMp3encReaders::mp3WithAFalseHeader_data()
{
    QTest::addColumn<bool>("decode");
    QTest::newRow("--decode") << true;
    QTest::newRow("MP3 to MP3") << false;
}

// Random bytes in the middle of this MP3 send libmpg123's search onto bytes of the audio that read as a frame of
// another rate (mpg123 -w then starts its WAV file anew and keeps only what follows). That frame is damage: it
// is skipped and said, and the stream goes on.
void TestMp3encReaders::mp3WithAFalseHeader()
{
    QFETCH(bool, decode);
    const QString wav = path(u"a.wav"_s);
    QVERIFY(writeSine(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 2.0, 1000.0));
    const QString mp3 = path(u"a.mp3"_s);
    QCOMPARE(run({u"--no-tag-copy"_s, u"-b"_s, u"128"_s, wav, mp3}).exitCode, 0);
    QRandomGenerator random(2025);
    QByteArray noise(500, '\0');
    for (char &c : noise)
        c = char(random.generate());
    QByteArray bytes = fileBytes(mp3);
    bytes.insert(bytes.size() / 2, noise);
    const QString damaged = path(u"damaged.mp3"_s);
    QVERIFY(writeBytes(damaged, bytes));

    const QString output = path(decode ? u"out.wav"_s : u"out.mp3"_s);
    const Run result = run((decode ? QStringList{u"--decode"_s} : QStringList{}) + QStringList{damaged, output});
    QCOMPARE(result.exitCode, 0);
    const QRegularExpression line(u"^mp3enc: "_s + QRegularExpression::escape(damaged) +
                                  uR"(: \d damaged frames? skipped at 1 s\n$)"_s);
    QVERIFY2(line.match(QString::fromUtf8(result.errorOutput)).hasMatch(), result.errorOutput.constData());
    QString decoded = output;
    if (!decode) {
        decoded = path(u"back.wav"_s);
        QCOMPARE(run({u"--decode"_s, output, decoded}).exitCode, 0);
    }
    // both halves: the frames around the damage are all that is missing
    const double kept = audioSeconds(decoded);
    QVERIFY2(kept > 1.85 && kept <= 2.0, qPrintable(QString::number(kept)));
    // the sine's level (its phase jumps where frames are missing)
    const Audio audio = readAudio(decoded, 1000.0);
    QVERIFY2(audio.rms > 0.3 && audio.rms < 0.4, qPrintable(QString::number(audio.rms)));
}

void TestMp3encReaders::sourceWithoutAudioFails_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FLAC without frames") << u"flac"_s;
    QTest::newRow("FLAC with every frame zeroed") << u"flac zeroed"_s;
    QTest::newRow("Ogg Vorbis of its headers alone") << u"vorbis headers"_s;
    QTest::newRow("Opus without audio") << u"opus"_s;
    QTest::newRow("Opus cut in its header") << u"opus header"_s;
}

// Damage that leaves nothing to convert is still a failure: one line, status 1, no output.
void TestMp3encReaders::sourceWithoutAudioFails()
{
    QFETCH(QString, kind);
    const QString input = path(u"input"_s);
    const QList<double> stereo{440.0, 440.0};
    if (kind == u"flac")
        QVERIFY(writeTones(input, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, stereo, 44100, 0.0));
    else if (kind == u"opus")
        QVERIFY(writeTones(input, SF_FORMAT_OGG | SF_FORMAT_OPUS, stereo, 48000, 0.0));
    if (kind == u"opus header") {
        QVERIFY(writeTones(input, SF_FORMAT_OGG | SF_FORMAT_OPUS, stereo, 48000, 1.0));
        QVERIFY(writeBytes(input, fileBytes(input).left(60)));
    }
    if (kind == u"vorbis headers") {
        // the pages before the first of audio, whose position (granule) is past 0
        QVERIFY(writeTones(input, SF_FORMAT_OGG | SF_FORMAT_VORBIS, stereo, 44100, 1.0));
        const QByteArray bytes = fileBytes(input);
        qsizetype at = 0;
        while (at + 27 <= bytes.size() && bytes.mid(at, 4) == "OggS" && bytes.mid(at + 6, 8) == QByteArray(8, '\0')) {
            const int segments = quint8(bytes[at + 26]);
            qsizetype size = 27 + segments;
            for (int i = 0; i < segments; ++i)
                size += quint8(bytes[at + 27 + i]);
            at += size;
        }
        QVERIFY(at > 0 && at < bytes.size());
        QVERIFY(writeBytes(input, bytes.left(at)));
    }
    if (kind == u"flac zeroed") {
        QVERIFY(writeTones(input, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, stereo, 44100, 2.0));
        QByteArray bytes = fileBytes(input);
        // after the metadata blocks, each a one-byte type (the top bit marks the last) and a 24-bit size
        qsizetype at = 4;
        for (bool last = false; !last && at + 4 <= bytes.size();) {
            last = (quint8(bytes[at]) & 0x80) != 0;
            at += 4 + (qsizetype(quint8(bytes[at + 1])) << 16 | qsizetype(quint8(bytes[at + 2])) << 8 |
                       qsizetype(quint8(bytes[at + 3])));
        }
        QVERIFY(at < bytes.size());
        bytes.replace(at, bytes.size() - at, QByteArray(bytes.size() - at, '\0'));
        QVERIFY(writeBytes(input, bytes));
    }
    const QString mp3 = path(u"out.mp3"_s);
    const Run result = run({input, mp3});
    QVERIFY(!result.crashed);
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.reports.last().second, 1);
    QCOMPARE(result.errorOutput.count('\n'), 1);
    QVERIFY(result.errorOutput.startsWith(QByteArray("mp3enc: " + QFile::encodeName(input) + ": ")));
    QVERIFY(!QFile::exists(mp3));
}

void TestMp3encReaders::metadataChunksAreHidden_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray stereo = toneSamples({1000.0, 1000.0}, 44100, 1.0, true);
    const QByteArray text(8192, 'x');
    // libsndfile 1.2 refuses the whole file for a text chunk of 8,192 bytes or more
    for (const char *id : {"NAME", "AUTH", "ANNO", "(c) "})
        QTest::addRow("AIFF with an %s chunk of 8,192 bytes", id) << aiffFile(2, 44100, stereo, aiffChunk(id, text));
    QTest::newRow("AIFF with a CHAN chunk for another channel count")
        << aiffFile(2, 44100, stereo, chanChunk((121u << 16) | 6, 0));
    // ... and for a peak chunk sized for six channels in a stereo file ("Bad 'PEAK' chunk")
    const QByteArray peak = le32(1) + le32(0) + QByteArray(6 * 8, '\0');
    QTest::newRow("WAV with a PEAK chunk for six channels")
        << wavFile(2, 44100, toneSamples({1000.0, 1000.0}, 44100, 1.0, false), {}, riffChunk("PEAK", peak));
}

// Chunks that hold no audio never cost the audio.
void TestMp3encReaders::metadataChunksAreHidden()
{
    QFETCH(QByteArray, file);
    const QString input = path(file.startsWith("FORM") ? u"tagged.aiff"_s : u"tagged.wav"_s);
    QVERIFY(writeBytes(input, file));
    const QString decoded = convertAndDecode(input);
    QVERIFY(!decoded.isEmpty());
    const Audio audio = readAudio(decoded, 1000.0);
    QVERIFY(std::abs(double(audio.frames) / audio.rate - 1.0) < 0.03);
    QVERIFY(audio.toneShare > 0.8);
}

QTEST_GUILESS_MAIN(TestMp3encReaders)
#include "tst_mp3encreaders.moc"
