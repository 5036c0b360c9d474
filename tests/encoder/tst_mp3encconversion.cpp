/*
 * Drives the mp3enc executable from end to end through EncoderHarness::run. Each test writes a
 * tone with libsndfile into one shared temporary folder, converts it to MP3, often decodes it back
 * with --decode, and judges the result with readAudio, readMp3 or the mpg123 command.
 * verifyProgressThenSuccess is the common check on a run: no crash, exit code 0, the expected
 * standard error, and a report sequence of rising percentages closed by (-1, 0). Data slots build
 * QTest rows, so each row is a separate run of the encoder. Because rows reuse fixed file names in
 * the same folder, several tests remove outputs left by earlier rows before running.
 */
#include "EncoderHarness.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <mpg123.h>
#include <sndfile.h>

using namespace EncoderHarness;
using namespace Qt::StringLiterals;

// QTest calls each *_data slot to build a table of rows, then calls the matching slot once per
// row, and QFETCH reads that row's columns.
class TestMp3encConversion : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void lowSampleRates_data();
    void lowSampleRates();
    void decodeMatchesMpg123_data();
    void decodeMatchesMpg123();
    void truncatedWavSaysSo_data();
    void truncatedWavSaysSo();
    void frameHeaders_data();
    void frameHeaders();
    void tags_data();
    void tags();
    void derivedOutputNames();
    void conversionGoesOnWithoutTheWindow();
    void helpAndVersions();

private:
    // Writes a 2-second 1000 Hz sine into m_dir under `name`, and returns an empty string when
    // libsndfile fails, so a caller can verify the path before running the encoder.
    QString makeSine(int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16, int channels = 2, int rate = 44100,
                     const QString &name = QStringLiteral("sine.wav"));
    // Success, with no line on standard error or with the one note that `note` matches.
    static void verifyProgressThenSuccess(const Run &run, const QString &note = {});

    // One folder for the whole test object, removed with it. Every row of every test writes into
    // it, so fixed names such as round.mp3 or sine.wav are overwritten or reused across rows.
    QTemporaryDir m_dir;
};

QString TestMp3encConversion::makeSine(int format, int channels, int rate, const QString &name)
{
    const QString path = m_dir.filePath(name);
    // The 1000 Hz tone is what roundTrip and derivedOutputNames later probe for with readAudio(…,
    // 1000.0).
    if (!writeSine(path, format, channels, rate, 2.0, 1000.0))
        return {};
    return path;
}

void TestMp3encConversion::verifyProgressThenSuccess(const Run &run, const QString &note)
{
    // The crash check comes first, and it carries the encoder's standard error, so the message
    // explains what went wrong.
    QVERIFY2(!run.crashed, run.errorOutput.constData());
    QCOMPARE(run.exitCode, 0);
    // Without a note, even a single byte on standard error fails the run.
    if (note.isEmpty()) {
        QVERIFY2(run.errorOutput.isEmpty(), run.errorOutput.constData());
    } else {
        // The note is a regular expression that follows "mp3enc: ", a file name without newlines
        // and ": ", and the whole output must be that one line. For example, the note "input ends
        // after \d+(\.\d)? of 2 s" matches "mp3enc: /tmp/x/judged.mp3: input ends after 1.3 of 2
        // s\n". Literal text must be escaped by the caller.
        const QRegularExpression line(QStringLiteral("^mp3enc: [^\\n]*: ") + note + QStringLiteral("\n$"));
        QVERIFY2(line.match(QString::fromUtf8(run.errorOutput)).hasMatch(), run.errorOutput.constData());
    }
    QVERIFY(run.reportsWellFormed);
    QVERIFY(!run.reports.isEmpty());
    // The last report must be exactly (-1, 0). Every earlier report needs status 0 and a progress
    // strictly above the previous one and at most 100. Since `last` starts at -1, the first may be
    // 0. So (0,0), (50,0), (100,0), (-1,0) passes, while a repeated (50,0) fails.
    QCOMPARE(run.reports.last(), qMakePair(-1, 0));
    int last = -1;
    for (qsizetype i = 0; i + 1 < run.reports.size(); ++i) {
        const auto [progress, status] = run.reports.at(i);
        QCOMPARE(status, 0);
        QVERIFY2(progress > last && progress <= 100, "each whole percent once, growing");
        last = progress;
    }
}

void TestMp3encConversion::roundTrip_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<int>("mp3Channels");

    // The rows share 128 kbs CBR. The mu-law and A-law rows use lower bitrates on their lower
    // rates.
    const QStringList cbr{QStringLiteral("-b"), QStringLiteral("128")};
    const int wav = SF_FORMAT_WAV;
    QTest::newRow("16-bit stereo") << (wav | SF_FORMAT_PCM_16) << 2 << 44100 << "a.wav" << cbr << 2;
    QTest::newRow("8-bit mono") << (wav | SF_FORMAT_PCM_U8) << 1 << 22050 << "a.wav" << cbr << 1;
    QTest::newRow("24-bit 48 kHz") << (wav | SF_FORMAT_PCM_24) << 2 << 48000 << "a.wav" << cbr << 2;
    QTest::newRow("32-bit 32 kHz") << (wav | SF_FORMAT_PCM_32) << 2 << 32000 << "a.wav" << cbr << 2;
    QTest::newRow("float") << (wav | SF_FORMAT_FLOAT) << 2 << 44100 << "a.wav" << cbr << 2;
    QTest::newRow("mu-law 8 kHz") << (wav | SF_FORMAT_ULAW) << 1 << 8000 << "a.wav"
                                  << QStringList{QStringLiteral("-b"), QStringLiteral("32")} << 1;
    QTest::newRow("A-law 16 kHz") << (wav | SF_FORMAT_ALAW) << 1 << 16000 << "a.wav"
                                  << QStringList{QStringLiteral("-b"), QStringLiteral("64")} << 1;
    QTest::newRow("IMA ADPCM") << (wav | SF_FORMAT_IMA_ADPCM) << 2 << 44100 << "a.wav" << cbr << 2;
    QTest::newRow("MS ADPCM") << (wav | SF_FORMAT_MS_ADPCM) << 1 << 22050 << "a.wav" << cbr << 1;
    QTest::newRow("extensible header") << (SF_FORMAT_WAVEX | SF_FORMAT_PCM_16) << 2 << 44100 << "a.wav" << cbr << 2;
    // The only row whose decoded channel count differs from its source: six WAVEX channels must
    // come back as two.
    QTest::newRow("5.1 mixed to stereo") << (SF_FORMAT_WAVEX | SF_FORMAT_PCM_16) << 6 << 48000 << "a.wav" << cbr << 2;
    QTest::newRow("96 kHz resampled") << (wav | SF_FORMAT_PCM_24) << 2 << 96000 << "a.wav" << cbr << 2;
    QTest::newRow("AIFF") << (SF_FORMAT_AIFF | SF_FORMAT_PCM_16) << 2 << 44100 << "a.aiff" << cbr << 2;
    QTest::newRow("FLAC") << (SF_FORMAT_FLAC | SF_FORMAT_PCM_16) << 2 << 44100 << "a.flac" << cbr << 2;
    QTest::newRow("RF64") << (SF_FORMAT_RF64 | SF_FORMAT_PCM_24) << 2 << 48000 << "a.wav" << cbr << 2;
    QTest::newRow("variable bitrate") << (wav | SF_FORMAT_PCM_16) << 2 << 44100 << "a.wav"
                                      << QStringList{QStringLiteral("-v"), QStringLiteral("-V"), QStringLiteral("2")}
                                      << 2;
    QTest::newRow("high quality, no filters")
        << (wav | SF_FORMAT_PCM_16) << 2 << 44100 << "a.wav"
        << QStringList{QStringLiteral("-b"), QStringLiteral("128"), QStringLiteral("-h"), QStringLiteral("-k")} << 2;
}

void TestMp3encConversion::roundTrip()
{
    QFETCH(int, format);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(QString, name);
    QFETCH(QStringList, switches);
    QFETCH(int, mp3Channels);

    const QString input = makeSine(format, channels, rate, name);
    QVERIFY(!input.isEmpty());
    const QString mp3 = m_dir.filePath(QStringLiteral("round.mp3"));
    const QString wav = m_dir.filePath(QStringLiteral("round.wav"));
    // Without these removals, files from an earlier row would already stand at these paths.
    QFile::remove(mp3);
    QFile::remove(wav);

    // Encode, then decode the result. Both runs must pass the full progress-and-silence check.
    verifyProgressThenSuccess(run(switches + QStringList{input, mp3}));
    verifyProgressThenSuccess(run({QStringLiteral("--decode"), mp3, wav}));

    const Audio original = readAudio(input, 1000.0);
    const Audio decoded = readAudio(wav, 1000.0);
    QVERIFY(decoded.ok);
    // the plain PCM WAV every player reads, while it stays below 4 GB
    QCOMPARE(fileBytes(wav).left(4), QByteArray("RIFF"));
    // Whatever the source's sample format (8-bit, float, ADPCM, FLAC…), the decoded file is 16-bit
    // PCM WAV.
    QCOMPARE(decoded.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    QCOMPARE(decoded.channels, mp3Channels);
    // The decoded rate is compared with the MP3's own rate, not the source's. MPEG audio stops at
    // 48 kHz, so the 96 kHz row comes back at a lower rate.
    QCOMPARE(decoded.rate, readMp3(mp3).rate);
    // No padding at either end: the same duration within one MP3 frame.
    const double seconds = double(original.frames) / original.rate;
    const double decodedSeconds = double(decoded.frames) / decoded.rate;
    // 1152 samples is one MPEG-1 Layer III frame. At 44100 Hz the tolerance is about 0.026 s, so a
    // 2 s source must decode to between roughly 1.974 and 2.026 s.
    QVERIFY2(qAbs(seconds - decodedSeconds) <= 1152.0 / decoded.rate,
             qPrintable(QStringLiteral("%1 s became %2 s").arg(seconds).arg(decodedSeconds)));
    // Real audio: the sine is still there and carries the energy.
    QVERIFY2(decoded.toneShare > 0.8, qPrintable(QString::number(decoded.toneShare)));
    // The RMS floor rules out a near-silent decode that still has most of its small energy at 1000
    // Hz.
    QVERIFY(decoded.rms > 0.1);
    // Neither the encode nor the decode may leave a temporary file behind after success.
    QVERIFY(leftoverTemporaries(m_dir.path()).isEmpty());
}

void TestMp3encConversion::lowSampleRates_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("seconds");
    // libmp3lame resamples these up to 8 kHz: each input frame gives up to 8000 output frames.
    QTest::newRow("500 Hz stereo") << 500 << 2 << 400;
    QTest::newRow("2 Hz mono") << 2 << 1 << 1200;
    QTest::newRow("1 Hz stereo") << 1 << 2 << 400;
}

void TestMp3encConversion::lowSampleRates()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, seconds);

    const QString input = m_dir.filePath(QStringLiteral("low.wav"));
    // The tone is a quarter of the rate, so it stays below half the rate even at 1 Hz, where it is
    // 0.25 Hz.
    QVERIFY(writeSine(input, SF_FORMAT_WAV | SF_FORMAT_PCM_16, channels, rate, seconds, rate / 4.0));
    const QString mp3 = m_dir.filePath(QStringLiteral("low.mp3"));
    const QString wav = m_dir.filePath(QStringLiteral("low-back.wav"));
    verifyProgressThenSuccess(run({input, mp3}));
    verifyProgressThenSuccess(run({QStringLiteral("--decode"), mp3, wav}));

    // converted completely: as long as the input, within one MP3 frame or one input frame
    const Audio decoded = readAudio(wav, 100.0);
    QVERIFY(decoded.ok);
    QCOMPARE(decoded.rate, 8000);
    QCOMPARE(decoded.channels, channels);
    const double decodedSeconds = double(decoded.frames) / decoded.rate;
    // The tolerance is the larger of one frame at 8 kHz (0.144 s) and one input frame. That makes
    // it 1 s at 1 Hz, 0.5 s at 2 Hz, and 0.144 s at 500 Hz.
    QVERIFY2(qAbs(decodedSeconds - seconds) <= qMax(1152.0 / decoded.rate, 1.0 / rate),
             qPrintable(QStringLiteral("%1 s became %2 s").arg(seconds).arg(decodedSeconds)));
}

void TestMp3encConversion::decodeMatchesMpg123_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bitrate");
    QTest::addColumn<int>("keep");            // bytes of the MP3 kept, as a broken-off download; 0 for all
    QTest::addColumn<QByteArray>("appended"); // after the MP3
    QTest::addColumn<QByteArray>("damage");   // put a third of the way into the MP3
    QTest::addColumn<QString>("note");        // the line mp3enc writes after the file's name; empty for none

    const QByteArray none;
    // Matches lengths such as "1" or "1.3", a whole number with at most one decimal, since a cut
    // file's length depends on where the bytes end.
    const QString ends = QStringLiteral("input ends after \\d+(\\.\\d)? of 2 s");
    QTest::newRow("MPEG-1 44.1 kHz stereo") << 44100 << 2 << 128 << 0 << none << none << QString();
    QTest::newRow("MPEG-1, cut after 1000 bytes") << 44100 << 2 << 128 << 1000 << none << none << ends;
    // The source is 44.1 kHz, and 64 kbs leads to the 24 kHz MP3 the row's name records, as
    // frameHeaders shows for low bitrates.
    QTest::newRow("MPEG-2 24 kHz stereo") << 44100 << 2 << 64 << 0 << none << none << QString();
    QTest::newRow("MPEG-2 24 kHz stereo, cut after 1000 bytes") << 44100 << 2 << 64 << 1000 << none << none << ends;
    QTest::newRow("MPEG-2 22.05 kHz mono") << 22050 << 1 << 32 << 0 << none << none << QString();
    QTest::newRow("MPEG-2.5 11.025 kHz stereo") << 11025 << 2 << 24 << 0 << none << none << QString();
    QTest::newRow("MPEG-2.5 8 kHz mono") << 8000 << 1 << 16 << 0 << none << none << QString();
    // an APE tag footer whose size runs far past the end of the file
    const QByteArray apeFooter =
        QByteArray("APETAGEX") + QByteArray::fromHex("d0070000ffffff7f0100000000000000") + QByteArray(8, '\0');
    // escape makes every character of the message literal, so the line must match it exactly.
    QTest::newRow("broken APE footer at the end")
        << 44100 << 2 << 128 << 0 << apeFooter << none
        << QRegularExpression::escape(
               u"tags: the APE tag says it has 2147483647 bytes, which the file cannot hold; skipped"_s);
    // Damage on the way: libmpg123 finds the next frame past random bytes; past 3,000 zeros it gives up, and
    // what came before is kept, as mpg123 keeps it. (Where its search lands on a false header of another rate,
    // mpg123 -w starts its file anew and is no judge: tst_mp3encreaders has that case.)
    QRandomGenerator random(2025);
    QByteArray noise(500, '\0');
    for (char &c : noise)
        c = char(random.generate());
    QTest::newRow("500 random bytes on the way") << 44100 << 2 << 128 << 0 << none << noise << QString();
    QTest::newRow("3,000 zeros on the way")
        << 44100 << 2 << 128 << 0 << none << QByteArray(3000, '\0')
        << QStringLiteral("input is damaged at \\d+(\\.\\d)? s; decoding stops there and the last \\d+ bytes "
                          "are left out \\(.*\\)");
}

// Debian's mpg123 is the judge: its -w output is what a decoded WAV file without tags must be, byte for byte, but
// for the id3 chunk that records the source.
void TestMp3encConversion::decodeMatchesMpg123()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bitrate);
    QFETCH(int, keep);
    QFETCH(QByteArray, appended);
    QFETCH(QByteArray, damage);
    QFETCH(QString, note);

    const QString mpg123 = QStandardPaths::findExecutable(QStringLiteral("mpg123"));
    // The test fails rather than skips without mpg123, so a missing judge cannot pass unnoticed.
    QVERIFY2(!mpg123.isEmpty(), "needs Debian's mpg123 (scripts/install-packages.sh installs it)");
    const QString input = makeSine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, channels, rate);
    const QString mp3 = m_dir.filePath(QStringLiteral("judged.mp3"));
    // Only the exit code of this encode is checked; its reports and standard error are not judged
    // here.
    QCOMPARE(
        run({QStringLiteral("--no-tag-copy"), QStringLiteral("-b"), QString::number(bitrate), input, mp3}).exitCode, 0);
    QByteArray bytes = fileBytes(mp3);
    // The cut comes first, then the damage goes in at a third of what is left. With keep 1000, the
    // damage lands at byte 333.
    if (keep > 0)
        bytes.truncate(keep);
    bytes.insert(bytes.size() / 3, damage);
    // Appended bytes always end the file, after any cut and damage.
    QVERIFY(writeBytes(mp3, bytes + appended));

    const QString ours = m_dir.filePath(QStringLiteral("ours.wav"));
    const QString theirs = m_dir.filePath(QStringLiteral("theirs.wav"));
    QFile::remove(ours);
    QFile::remove(theirs);
    // a tag that cannot be read is told, and costs nothing else
    verifyProgressThenSuccess(run({QStringLiteral("--decode"), mp3, ours}), note);
    QProcess reference;
    // -q keeps mpg123 quiet, and -w writes its decode as a WAV file named `theirs`.
    reference.start(mpg123, {QStringLiteral("-q"), QStringLiteral("-w"), theirs, mp3});
    QVERIFY(reference.waitForFinished(60000));
    QCOMPARE(reference.exitCode(), 0);
    const QByteArray expected = fileBytes(theirs);
    // More than a bare 44-byte WAV header, so mpg123 decoded at least some audio.
    QVERIFY(expected.size() > 44);
    // its chunks, and ours beside the id3 chunk that records the MP3 they were made from
    auto chunks = riffChunks(fileBytes(ours));
    // Ours must have exactly three top-level chunks, the second being "id3 ". Once that chunk is
    // taken out, the remaining chunks must equal mpg123's, byte for byte.
    QCOMPARE(chunks.size(), 3);
    QCOMPARE(chunks.takeAt(1).first, "id3 "_ba);
    QVERIFY2(chunks == riffChunks(expected), "the same format and samples as mpg123 -w");
}

void TestMp3encConversion::truncatedWavSaysSo_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("note");
    QTest::newRow("WAV") << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << QByteArray("input ends after 2.8 of 60 s");
    QTest::newRow("AIFF") << (SF_FORMAT_AIFF | SF_FORMAT_PCM_16) << QByteArray("input ends after 2.8 of 60 s");
}

// A download broken off: the header promises a minute, the file holds 2.8 seconds. What is there is converted,
// and one line says that the rest is missing.
void TestMp3encConversion::truncatedWavSaysSo()
{
    QFETCH(int, format);
    QFETCH(QByteArray, note);

    // Mono 16-bit at 8000 Hz: two bytes per frame.
    const int rate = 8000;
    const QString whole = m_dir.filePath(QStringLiteral("minute.wav"));
    QVERIFY(writeSine(whole, format, 1, rate, 60.0, 440.0));
    // 2.8 s × 8000 = 22,400 frames, or 44,800 bytes of samples kept.
    const qint64 kept = qint64(2.8 * rate) * 2;
    const QByteArray bytes = fileBytes(whole);
    const QString cut = m_dir.filePath(QStringLiteral("cut.wav"));
    // A minute of samples is 60 × 8000 × 2 = 960,000 bytes. Cutting 915,200 bytes from the end
    // leaves a header that still promises 60 s, followed by 2.8 s of samples.
    QVERIFY(writeBytes(cut, bytes.left(bytes.size() - (qint64(60) * rate * 2 - kept))));
    const QString mp3 = m_dir.filePath(QStringLiteral("cut.mp3"));

    const Run result = run({cut, mp3});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.reports.last(), qMakePair(-1, 0));
    // Unlike verifyProgressThenSuccess, this is a plain byte comparison: "mp3enc: ", the input's
    // name as QFile::encodeName gives it, ": ", the note and one newline.
    QCOMPARE(result.errorOutput, "mp3enc: " + QFile::encodeName(cut) + ": " + note + '\n');
    const QString back = m_dir.filePath(QStringLiteral("cut-back.wav"));
    QCOMPARE(run({QStringLiteral("--decode"), mp3, back}).exitCode, 0);
    const Audio audio = readAudio(back, 440.0);
    QVERIFY(audio.ok);
    // Only what was present gets converted: the decode must last 2.8 s give or take 0.2 s, not the
    // promised minute.
    QVERIFY2(qAbs(double(audio.frames) / audio.rate - 2.8) < 0.2, qPrintable(QString::number(audio.frames)));
}

void TestMp3encConversion::frameHeaders_data()
{
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    QTest::addColumn<bool>("vbr");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("rate");
    QTest::addColumn<bool>("copyright");
    QTest::addColumn<bool>("original");

    // Splits each switch string on single spaces into separate arguments.
    const auto s = [](const char *text) { return QString::fromLatin1(text).split(QLatin1Char(' ')); };
    QTest::newRow("-b 128 -m s") << s("-b 128 -m s") << 128 << 128 << false << int(MPG123_M_STEREO) << 44100 << false
                                 << true;
    QTest::newRow("-b 64 -m m") << s("-b 64 -m m") << 64 << 64 << false << int(MPG123_M_MONO) << 44100 << false << true;
    // 32 kbs from a 44.1 kHz source expects 16 kHz frames.
    QTest::newRow("-b 32 -m j") << s("-b 32 -m j") << 32 << 32 << false << int(MPG123_M_JOINT) << 16000 << false
                                << true;
    // The row expects "-m f" to produce frames marked joint stereo.
    QTest::newRow("-b 256 -m f") << s("-b 256 -m f") << 256 << 256 << false << int(MPG123_M_JOINT) << 44100 << false
                                 << true;
    QTest::newRow("-b 320 -c -o") << s("-b 320 -m s -c -o") << 320 << 320 << false << int(MPG123_M_STEREO) << 44100
                                  << true << false;
    // VBR rows: frame bitrates must lie between -b and -B, or up to 320 when -F is given without
    // -B.
    QTest::newRow("-v -V 2 -b 32 -B 160")
        << s("-b 32 -m j -v -V 2 -B 160") << 32 << 160 << true << int(MPG123_M_JOINT) << 44100 << false << true;
    QTest::newRow("-v -V 6 -b 96 -F") << s("-b 96 -m s -v -V 6 -F") << 96 << 320 << true << int(MPG123_M_STEREO)
                                      << 44100 << false << true;
}

void TestMp3encConversion::frameHeaders()
{
    QFETCH(QStringList, switches);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    QFETCH(bool, vbr);
    QFETCH(int, mode);
    QFETCH(int, rate);
    QFETCH(bool, copyright);
    QFETCH(bool, original);

    const QString input = makeSine();
    const QString mp3 = m_dir.filePath(QStringLiteral("headers.mp3"));
    verifyProgressThenSuccess(run(switches + QStringList{input, mp3}));
    const Mp3Facts facts = readMp3(mp3);
    QVERIFY(facts.ok);
    QCOMPARE(facts.rate, rate); // a low bitrate makes libmp3lame resample, as LAME itself does
    for (int bitrate : facts.bitrates)
        QVERIFY2(bitrate >= lowest && bitrate <= highest, qPrintable(QString::number(bitrate)));
    QCOMPARE(facts.vbr, vbr);
    // CBR needs one bitrate in every frame. For VBR, only the range and the VBR flag are checked.
    if (!vbr)
        QCOMPARE(facts.bitrates.size(), 1);
    // Every frame must carry the single expected mode.
    QCOMPARE(facts.modes, QSet<int>{mode});
    QCOMPARE(facts.copyright, copyright);
    QCOMPARE(facts.original, original);
}

void TestMp3encConversion::tags_data()
{
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QByteArray>("v1Title");
    QTest::addColumn<int>("v1Genre");
    QTest::addColumn<int>("v1Track");

    // Expected in ID3v2: title, artist and comment. Expected in ID3v1: the title bytes, genre 17
    // and track 7. Album, year and the ID3v1 artist are checked only for this row.
    QTest::newRow("all fields") << QStringList{QStringLiteral("--tt"), QStringLiteral("My Song"),
                                               QStringLiteral("--ta"), QStringLiteral("Me"),
                                               QStringLiteral("--tl"), QStringLiteral("Best"),
                                               QStringLiteral("--ty"), QStringLiteral("2004"),
                                               QStringLiteral("--tc"), QStringLiteral("Live"),
                                               QStringLiteral("--tn"), QStringLiteral("7"),
                                               QStringLiteral("--tg"), QStringLiteral("17")}
                                << "My Song"
                                << "Me"
                                << "Live" << QByteArray("My Song") << 17 << 7;
    const QString longTitle = QStringLiteral("A title far longer than the thirty characters of ID3v1");
    // The title is kept whole in ID3v2 and cut to its first 30 characters in ID3v1. The genre
    // given by the name "blues" is expected as 0.
    QTest::newRow("beyond ID3v1 widths") << QStringList{QStringLiteral("--tt"), longTitle, QStringLiteral("--tg"),
                                                        QStringLiteral("blues")}
                                         << longTitle << QString() << QString() << longTitle.left(30).toLatin1() << 0
                                         << 0;
    const QString title = QStringLiteral("Ünïcødé 日本語 🎵");
    const QString artist = QStringLiteral("Björk Guðmundsdóttir");
    const QString comment = QStringLiteral("Mit Ä und ß");
    // The ID3v2 texts must come back exactly. The ID3v1 title is expected empty, and the genre
    // name "Rock" gives number 17.
    QTest::newRow("non-ASCII") << QStringList{QStringLiteral("--tt"), title,
                                              QStringLiteral("--ta"), artist,
                                              QStringLiteral("--tc"), comment,
                                              QStringLiteral("--tg"), QStringLiteral("Rock")}
                               << title << artist << comment << QByteArray() << 17 << 0;
    // as a saved track number may come from the window
    QTest::newRow("track with leading zeros") << QStringList{QStringLiteral("--tt"), QStringLiteral("One"),
                                                             QStringLiteral("--tn"), QStringLiteral("0000000001")}
                                              << "One" << QString() << QString() << QByteArray("One") << 255 << 1;
}

void TestMp3encConversion::tags()
{
    QFETCH(QStringList, switches);
    QFETCH(QString, title);
    QFETCH(QString, artist);
    QFETCH(QString, comment);
    QFETCH(QByteArray, v1Title);
    QFETCH(int, v1Genre);
    QFETCH(int, v1Track);

    const QString input = makeSine();
    const QString mp3 = m_dir.filePath(QStringLiteral("tags.mp3"));
    verifyProgressThenSuccess(run(switches + QStringList{input, mp3}));
    const Mp3Facts facts = readMp3(mp3);
    QVERIFY(facts.ok);
    QVERIFY(facts.hasV2);
    QCOMPARE(facts.v2Title, title);
    QCOMPARE(facts.v2Artist, artist);
    QCOMPARE(facts.v2Comment, comment);
    QVERIFY(facts.hasV1);
    QCOMPARE(facts.v1Title, v1Title);
    QCOMPARE(facts.v1Genre, v1Genre);
    QCOMPARE(facts.v1Track, v1Track);
    // The row with track 7 is "all fields", the only one that sets album, year and artist
    // together.
    if (v1Track == 7) {
        QCOMPARE(facts.v2Album, QStringLiteral("Best"));
        QCOMPARE(facts.v2Year, QStringLiteral("2004"));
        QCOMPARE(facts.v1Artist, QByteArray("Me"));
    }
    // Only the leading-zero row checks the ID3v2 track text: it must drop the zeros.
    if (v1Track == 1)
        QCOMPARE(facts.v2Track, QStringLiteral("1"));
}

void TestMp3encConversion::derivedOutputNames()
{
    // A name that begins with "-" comes after "--"; the output is derived from the input.
    const QString input = makeSine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, QStringLiteral("-rf.wav"));
    QVERIFY(!input.isEmpty());
    const QString relative = QStringLiteral("-rf.wav");
    // The process's current folder becomes m_dir, so the relative name and the output derived from
    // it both resolve there.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    // "--" ends the options, so "-rf.wav" is taken as a file name. With no output given, the MP3
    // is expected as -rf.mp3 beside it.
    verifyProgressThenSuccess(run({QStringLiteral("--"), relative}));
    QVERIFY(readMp3(m_dir.filePath(QStringLiteral("-rf.mp3"))).ok);

    QVERIFY(QFile::rename(m_dir.filePath(QStringLiteral("-rf.mp3")), m_dir.filePath(QStringLiteral("song.mp3"))));
    // Decoding with only an input derives song.wav from song.mp3.
    verifyProgressThenSuccess(run({QStringLiteral("--decode"), m_dir.filePath(QStringLiteral("song.mp3"))}));
    QVERIFY(readAudio(m_dir.filePath(QStringLiteral("song.wav")), 1000.0).ok);

    // A hidden name without an extension keeps its whole name, with or without a folder before it.
    QVERIFY(QFile::copy(input, m_dir.filePath(QStringLiteral(".take"))));
    // A relative ".take", resolved in m_dir, which is the current folder from above.
    verifyProgressThenSuccess(run({QStringLiteral(".take")}));
    QVERIFY(readMp3(m_dir.filePath(QStringLiteral(".take.mp3"))).ok);
    // The derived name must not treat all of ".take" as an extension and turn it into ".mp3".
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral(".mp3"))));
}

void TestMp3encConversion::conversionGoesOnWithoutTheWindow()
{
    const QString input = makeSine();
    const QString mp3 = m_dir.filePath(QStringLiteral("alone.mp3"));
    RunOptions options;
    // The report reader is closed before the encoder's first write, so its reports find no reader.
    // The run must still end without a crash, with exit code 0 and a readable MP3. Its reports and
    // standard error are not checked.
    options.closeReportReader = true;
    const Run result = run({input, mp3}, options);
    QVERIFY(!result.crashed);
    QCOMPARE(result.exitCode, 0);
    QVERIFY(readMp3(mp3).ok);
}

void TestMp3encConversion::helpAndVersions()
{
    QProcess help;
    help.start(encoderPath(), {QStringLiteral("--help")});
    QVERIFY(help.waitForFinished(30000));
    QCOMPARE(help.exitCode(), 0);
    const QByteArray usage = help.readAllStandardOutput();
    // Each option must appear in the usage text after two spaces and before one space, for example
    // "  -b ", so a match inside another word or option does not count.
    for (const char *name :
         {"-b",   "-B",   "-v",   "-V",   "-F",   "-m",   "-h",   "-f",       "-c",    "-o",        "-k",
          "--tt", "--ta", "--tl", "--ty", "--tc", "--tn", "--tg", "--decode", "--nwh", "--version", "--"})
        QVERIFY2(usage.contains(QByteArray(QByteArray("  ") + name + ' ')), name);

    QProcess version;
    version.start(encoderPath(), {QStringLiteral("--version")});
    QVERIFY(version.waitForFinished(30000));
    QCOMPARE(version.exitCode(), 0);
    const QByteArray versions = version.readAllStandardOutput();
    // The version output names mp3enc first, then each library it is built on.
    QVERIFY(versions.startsWith("mp3enc "));
    QVERIFY(versions.contains("LAME 3."));
    QVERIFY(versions.contains("libmpg123"));
    QVERIFY(versions.contains("libsndfile"));
    QVERIFY(versions.contains("libFLAC 1."));
    QVERIFY(versions.contains("libVorbis"));
    QVERIFY(versions.contains("libopusfile"));
}

// QTEST_GUILESS_MAIN gives the tests a QCoreApplication without a GUI, which the QProcess calls
// here run under.
QTEST_GUILESS_MAIN(TestMp3encConversion)
#include "tst_mp3encconversion.moc"
