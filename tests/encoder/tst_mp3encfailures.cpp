/*
 * Tests for how the encoder fails: malformed, truncated or special-file inputs, outputs that are
 * the input or cannot be written, bad switches, joined streams, non-finite samples, long names,
 * interrupted runs and competing writers. Each test runs the encoder through EncoderHarness in a
 * fresh temporary folder. verifyFailure holds what every failed run must show: its exit status, a
 * report list whose last entry carries that status with zeros before it, and one line on standard
 * error. The tests expect status 1 for unusable input, 2 for an output that cannot be written or
 * is refused, 3 when the output is the input, and 4 for bad command lines. Most tests also check
 * that an earlier output is unchanged and that leftoverTemporaries finds nothing.
 */
#include "EncoderHarness.h"
#include "UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>

#include <cmath>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

using namespace EncoderHarness;

namespace {

// Low byte first: 0x1234 becomes 34 12.
QByteArray le16(quint16 v)
{
    return QByteArray(1, char(v & 0xFF)) + char(v >> 8);
}

// Two little-endian halves, low half first: 0x00012345 becomes 45 23 01 00.
QByteArray le32(quint32 v)
{
    return le16(quint16(v & 0xFFFF)) + le16(quint16(v >> 16));
}

// A canonical WAV header with the given format tag and channels, and `dataBytes` of silence after it.
QByteArray wavFile(quint16 formatTag, quint16 channels, quint16 bits, quint32 dataBytes)
{
    const quint32 rate = 44100;
    // The block align is bytes per frame: 2 channels of 16 bits give 4; zero channels give 0.
    const quint16 align = quint16(channels * bits / 8);
    // 36 is "WAVE" (4) plus the fmt chunk header (8) and body (16) plus the data chunk header (8);
    // the byte rate is rate times align, 176400 for 16-bit stereo.
    return "RIFF" + le32(36 + dataBytes) + "WAVEfmt " + le32(16) + le16(formatTag) + le16(channels) + le32(rate) +
           le32(rate * align) + le16(align) + le16(bits) + "data" + le32(dataBytes) + QByteArray(int(dataBytes), 0);
}

// An ID3v2 tag with a title and an ID3v1 tag, and no audio between them.
QByteArray tagOnlyMp3()
{
    // The leading zero byte is the text encoding; the body is 8 bytes.
    const QByteArray body = QByteArray(1, 0) + "A title";
    // The frame size sits in the last of its four bytes, which is valid while the body stays under
    // 128 bytes; here the frame is 18 bytes.
    const QByteArray frame = "TIT2" + QByteArray(3, 0) + char(body.size()) + QByteArray(2, 0) + body;
    // Header "ID3", version 3, revision 0, flags 0, then a four-byte size with only its last byte
    // set, followed by a 128-byte ID3v1 tag ("TAG" plus 125 zero bytes).
    return "ID3" + QByteArray(1, 3) + QByteArray(1, 0) + QByteArray(1, 0) + QByteArray(3, 0) + char(frame.size()) +
           frame + "TAG" + QByteArray(125, 0);
}

} // namespace

// Each failure mode is a test function, most of them data-driven; m_dir is replaced before every
// row.
class TestMp3encFailures : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void malformedInput_data();
    void malformedInput();
    void truncatedInput_data();
    void truncatedInput();
    void outputIsInput_data();
    void outputIsInput();
    void unwritableOutput_data();
    void unwritableOutput();
    void badSwitches_data();
    void badSwitches();
    void formatChangeInTheMiddle();
    void nonFiniteSamplesAreCleaned_data();
    void nonFiniteSamplesAreCleaned();
    void longOutputNames_data();
    void longOutputNames();
    void interruptedConversionLeavesNothing_data();
    void interruptedConversionLeavesNothing();
    void outputMadeMeanwhileIsKept_data();
    void outputMadeMeanwhileIsKept();
    void sourceUnderTheOutputNameIsKept_data();
    void sourceUnderTheOutputNameIsKept();
    void killedEncodersTemporaryGoesAtTheNextRun();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString makeSine(const QString &name, double seconds = 2.0);
    void verifyFailure(const Run &run, int status);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMp3encFailures::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Two seconds of 16-bit stereo sine at 440 Hz unless told otherwise; an empty string if writing
// fails.
QString TestMp3encFailures::makeSine(const QString &name, double seconds)
{
    const QString file = path(name);
    return writeSine(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, seconds, 440.0) ? file : QString();
}

void TestMp3encFailures::verifyFailure(const Run &run, int status)
{
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, status);
    // The reports must have parsed cleanly before their values are checked.
    QVERIFY(run.reportsWellFormed);
    // At least one report, the last carrying the exit status, and every earlier one 0.
    QVERIFY(!run.reports.isEmpty());
    QCOMPARE(run.reports.last().second, status);
    for (qsizetype i = 0; i + 1 < run.reports.size(); ++i)
        QCOMPARE(run.reports.at(i).second, 0);
    // one clear line on standard error
    QCOMPARE(run.errorOutput.count('\n'), 1);
    QVERIFY(run.errorOutput.startsWith("mp3enc: "));
}

void TestMp3encFailures::malformedInput_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("decode");

    // A fixed seed gives the same noise on every run, so a failure can be reproduced.
    QRandomGenerator random(20240611);
    QByteArray noise(20000, 0);
    for (char &c : noise)
        c = char(random.generate());

    QTest::newRow("text named .wav") << "text.wav" << QByteArray("This is no audio at all.\n").repeated(20) << false;
    QTest::newRow("empty file") << "empty.wav" << QByteArray() << false;
    // A header that declares zero bytes of data.
    QTest::newRow("header only") << "header.wav" << wavFile(1, 2, 16, 0) << false;
    // Zero channels make the block align and byte rate 0 as well.
    QTest::newRow("zero channels") << "nochannels.wav" << wavFile(1, 0, 16, 400) << false;
    QTest::newRow("unknown format tag") << "unknown.wav" << wavFile(0x7777, 2, 16, 400) << false;
    // The .mp3 rows run with --decode, so the input is read as an MP3.
    QTest::newRow("random bytes named .mp3") << "noise.mp3" << noise << true;
    QTest::newRow("MP3 holding only a tag") << "tagonly.mp3" << tagOnlyMp3() << true;
    QTest::newRow("empty MP3") << "empty.mp3" << QByteArray() << true;
    // "<folder>" and "<fifo>" are markers: malformedInput makes a directory or a FIFO under the
    // name instead of writing bytes.
    QTest::newRow("folder") << "folder.wav" << QByteArray("<folder>") << false;
    QTest::newRow("FIFO") << "fifo.wav" << QByteArray("<fifo>") << false;
}

void TestMp3encFailures::malformedInput()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, decode);

    const QString input = path(name);
    if (content == "<folder>")
        QVERIFY(QDir().mkdir(input));
    else if (content == "<fifo>")
        QCOMPARE(::mkfifo(QFile::encodeName(input).constData(), 0600), 0);
    else
        QVERIFY(writeBytes(input, content));
    const QStringList mode = decode ? QStringList{QStringLiteral("--decode")} : QStringList{};
    const QString output = path(decode ? QStringLiteral("out.wav") : QStringLiteral("out.mp3"));

    // No output is created...
    verifyFailure(run(mode + QStringList{input, output}), 1);
    QVERIFY(!QFile::exists(output));
    // ...and an existing one stays as it was.
    QVERIFY(writeBytes(output, "previous result"));
    // The same failure with an output already in place must leave its bytes untouched.
    verifyFailure(run(mode + QStringList{input, output}), 1);
    QCOMPARE(fileBytes(output), QByteArray("previous result"));
    // Neither run may leave a temporary file in the folder.
    QVERIFY(leftoverTemporaries(m_dir->path()).isEmpty());
}

void TestMp3encFailures::truncatedInput_data()
{
    QTest::addColumn<bool>("decode");
    QTest::newRow("WAV cut in its data") << false;
    QTest::newRow("MP3 cut mid-frame") << true;
}

void TestMp3encFailures::truncatedInput()
{
    QFETCH(bool, decode);
    const QString wav = makeSine(QStringLiteral("whole.wav"));
    QString input = wav;
    if (decode) {
        // For the MP3 row, a whole MP3 is made from the two-second WAV first and cut afterwards.
        QCOMPARE(run({wav, path(QStringLiteral("whole.mp3"))}).exitCode, 0);
        input = path(QStringLiteral("whole.mp3"));
    }
    const QByteArray whole = fileBytes(input);
    const QString cut = path(decode ? QStringLiteral("cut.mp3") : QStringLiteral("cut.wav"));
    // Keeps a little more than half of the file, so a successful conversion should last about one
    // of the two seconds.
    QVERIFY(writeBytes(cut, whole.left(whole.size() / 2 + 77)));
    const QString output = path(decode ? QStringLiteral("cut-out.wav") : QStringLiteral("cut-out.mp3"));

    const Run result =
        run((decode ? QStringList{QStringLiteral("--decode")} : QStringList{}) + QStringList{cut, output});
    QVERIFY(!result.crashed);
    // Either outcome is accepted; a failure must follow the failure contract and must leave no
    // output.
    if (result.exitCode != 0) {
        verifyFailure(result, result.exitCode);
        QVERIFY(!QFile::exists(output));
        return;
    }
    // Success holds just the audio that was there: about half of the two seconds, never more.
    QCOMPARE(result.reports.last(), qMakePair(-1, 0));
    QString decoded = output;
    // An encoded MP3 is decoded again so that its length can be measured as audio.
    if (!decode) {
        decoded = path(QStringLiteral("check.wav"));
        QCOMPARE(run({QStringLiteral("--decode"), output, decoded}).exitCode, 0);
    }
    const Audio audio = readAudio(decoded, 440.0);
    QVERIFY(audio.ok);
    const double seconds = double(audio.frames) / audio.rate;
    // The window of 0.8 to 1.2 seconds allows for the cut point and codec padding, but not for
    // audio that was never there.
    QVERIFY2(seconds > 0.8 && seconds < 1.2, qPrintable(QString::number(seconds)));
    QVERIFY(audio.toneShare > 0.8);
}

void TestMp3encFailures::outputIsInput_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("same path") << "same";
    QTest::newRow("through ./") << "dot";
    QTest::newRow("hard link") << "hard";
    QTest::newRow("symbolic link") << "symbolic";
}

void TestMp3encFailures::outputIsInput()
{
    QFETCH(QString, how);
    const QString input = makeSine(QStringLiteral("song.wav"));
    const QByteArray before = fileBytes(input);
    QString output = input;
    if (how == QLatin1String("dot"))
        output = m_dir->path() + QStringLiteral("/./song.wav");
    if (how == QLatin1String("hard")) {
        output = path(QStringLiteral("hard.mp3"));
        // A hard link under a .mp3 name differs in name from the input but is the same file.
        QCOMPARE(::link(QFile::encodeName(input).constData(), QFile::encodeName(output).constData()), 0);
    }
    if (how == QLatin1String("symbolic")) {
        output = path(QStringLiteral("link.mp3"));
        QVERIFY(QFile::link(input, output));
    }
    // Status 3 in all four rows, and the input must keep its bytes.
    verifyFailure(run({input, output}), 3);
    QCOMPARE(fileBytes(input), before);
    QVERIFY(leftoverTemporaries(m_dir->path()).isEmpty());
}

void TestMp3encFailures::unwritableOutput_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("missing folder") << "missing";
    QTest::newRow("full disk (size limit)") << "limit";
    QTest::newRow("full device") << "devfull";
    QTest::newRow("read-only folder") << "readonly";
    QTest::newRow("folder as output") << "folder";
    QTest::newRow("FIFO as output") << "fifo";
    QTest::newRow("link to a FIFO as output") << "fifolink";
}

void TestMp3encFailures::unwritableOutput()
{
    QFETCH(QString, how);
    // Twenty seconds of input, so the size-limit row has output to cut off.
    const QString input = makeSine(QStringLiteral("long.wav"), 20.0);
    QString output = path(QStringLiteral("out.mp3"));
    RunOptions options;
    if (how == QLatin1String("missing"))
        output = path(QStringLiteral("no/such/folder/out.mp3"));
    if (how == QLatin1String("limit")) {
        // the output may grow to 64 KiB only, as on a nearly full disk; the older output must survive
        options.fileSizeLimit = 64 * 1024;
        QVERIFY(writeBytes(output, "previous result"));
    }
    if (how == QLatin1String("devfull"))
        output = QStringLiteral("/dev/full");
    if (how == QLatin1String("readonly")) {
        // Root passes permission checks, so the row would not fail as expected.
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QVERIFY(QDir().mkdir(path(QStringLiteral("ro"))));
        output = path(QStringLiteral("ro/out.mp3"));
        // The owner may list and enter the folder but not create files in it.
        QVERIFY(QFile::setPermissions(path(QStringLiteral("ro")), QFile::ReadOwner | QFile::ExeOwner));
    }
    if (how == QLatin1String("folder")) {
        output = path(QStringLiteral("isafolder.mp3"));
        QVERIFY(QDir().mkdir(output));
    }
    // Opening a FIFO would wait for a reader for good; the harness gives up after two minutes.
    const QString fifo = path(QStringLiteral("fifo.mp3"));
    // Both FIFO rows make the FIFO; "fifolink" then points a symbolic link at it and uses the link
    // as output.
    if (how.startsWith(QLatin1String("fifo"))) {
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        output = fifo;
    }
    if (how == QLatin1String("fifolink")) {
        output = path(QStringLiteral("link.mp3"));
        QVERIFY(QFile::link(fifo, output));
    }

    const Run result = run({input, output}, options);
    verifyFailure(result, 2);
    if (how == QLatin1String("limit"))
        QCOMPARE(fileBytes(output), QByteArray("previous result"));
    if (how == QLatin1String("missing") || how == QLatin1String("readonly"))
        QVERIFY(!QFile::exists(output));
    // lstat on the FIFO's own path checks that it is still a FIFO and was not replaced by a
    // regular file.
    if (how.startsWith(QLatin1String("fifo"))) {
        struct stat info = {};
        QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
        QVERIFY(result.errorOutput.contains("is a pipe (FIFO)"));
    }
    QVERIFY(leftoverTemporaries(m_dir->path()).isEmpty());
}

void TestMp3encFailures::badSwitches_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Splits on single spaces, so each word becomes one argument.
    const auto s = [](const char *text) { return QString::fromLatin1(text).split(QLatin1Char(' ')); };
    QTest::newRow("unknown switch") << s("-x song.wav");
    QTest::newRow("bitrate MP3 does not know") << s("-b 33 song.wav");
    QTest::newRow("bitrate not a number") << s("-b fast song.wav");
    QTest::newRow("maximum bitrate out of range") << s("-v -B 999 song.wav");
    QTest::newRow("quality out of range") << s("-v -V 10 song.wav");
    QTest::newRow("unknown mode") << s("-m q song.wav");
    QTest::newRow("unknown genre name") << s("--tg Polka-Metal-Jazz song.wav");
    QTest::newRow("genre number beyond the list") << s("--tg 200 song.wav");
    QTest::newRow("track not a number") << s("--tn seven song.wav");
    // Ten digits, past what the track switch accepts.
    QTest::newRow("track of ten digits") << s("--tn 1000000001 song.wav");
    // The last switch has no value after it.
    QTest::newRow("value missing at the end") << s("song.wav -b");
    QTest::newRow("no input") << s("-b 128");
    // One input and two outputs, one file too many.
    QTest::newRow("three files") << s("song.wav a.mp3 b.mp3");
}

void TestMp3encFailures::badSwitches()
{
    QFETCH(QStringList, arguments);
    QVERIFY(!makeSine(QStringLiteral("song.wav")).isEmpty());
    // Relative names resolve in the test folder, where any stray output would also appear.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    verifyFailure(run(arguments), 4);
    // Hidden files are listed too, so a leftover temporary would show up next to song.wav.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("song.wav")});
}

void TestMp3encFailures::formatChangeInTheMiddle()
{
    // Two streams of different rates, one after the other, as a careless join makes them.
    QVERIFY(writeSine(path(QStringLiteral("a.wav")), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 2.0, 440.0));
    QVERIFY(writeSine(path(QStringLiteral("b.wav")), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 22050, 2.0, 440.0));
    QCOMPARE(run({path(QStringLiteral("a.wav")), path(QStringLiteral("a.mp3"))}).exitCode, 0);
    QCOMPARE(run({path(QStringLiteral("b.wav")), path(QStringLiteral("b.mp3"))}).exitCode, 0);
    const QString joined = path(QStringLiteral("joined.mp3"));
    // Byte concatenation of the 44100 Hz and 22050 Hz MP3s gives one file whose rate changes in
    // the middle.
    QVERIFY(writeBytes(joined, fileBytes(path(QStringLiteral("a.mp3"))) + fileBytes(path(QStringLiteral("b.mp3")))));
    const QString output = path(QStringLiteral("joined.wav"));

    const Run result = run({QStringLiteral("--decode"), joined, output});
    QVERIFY(!result.crashed);
    // Refusing the join is allowed, if it follows the failure contract and writes nothing.
    if (result.exitCode != 0) {
        verifyFailure(result, result.exitCode);
        QVERIFY(!QFile::exists(output));
        return;
    }
    // decoded whole, never cut short: four seconds of audio at one rate
    const Audio audio = readAudio(output, 440.0);
    QVERIFY(audio.ok);
    // Both halves decoded: more than 3.9 of the 4 seconds.
    QVERIFY(double(audio.frames) / audio.rate > 3.9);
}

void TestMp3encFailures::nonFiniteSamplesAreCleaned_data()
{
    QTest::addColumn<int>("channels");
    // stereo goes to the encoder as it is; more channels are mixed down first
    QTest::newRow("stereo") << 2;
    QTest::newRow("5.1") << 6;
}

void TestMp3encFailures::nonFiniteSamplesAreCleaned()
{
    QFETCH(int, channels);
    // Float samples holding NaN and infinities would make libmp3lame abort the whole process. The first
    // channel holds a sine with a NaN in every 50th frame; the others infinities and loud but finite values.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    QByteArray data;
    qint64 nonFinite = 0;
    // One second of 44100 frames of 32-bit float samples, interleaved by channel.
    for (int i = 0; i < 44100; ++i) {
        float l = float(0.5 * std::sin(2.0 * M_PI * 440.0 * i / 44100.0));
        // The other channels cycle through +inf, -inf and 7.0, which is finite but far beyond full
        // scale.
        const float other = i % 3 == 0 ? inf : (i % 3 == 1 ? -inf : 7.0f);
        if (i % 50 == 0)
            l = nan;
        data.append(reinterpret_cast<const char *>(&l), 4);
        for (int c = 1; c < channels; ++c)
            data.append(reinterpret_cast<const char *>(&other), 4);
        // Counts the non-finite samples expected in the note: for stereo, 882 NaN frames plus
        // 29400 frames with an infinity, 30282 in all; for 5.1, 882 + 29400 * 5 = 147882.
        nonFinite += (i % 50 == 0 ? 1 : 0) + (i % 3 != 2 ? channels - 1 : 0);
    }
    const quint16 align = quint16(4 * channels);
    // Format tag 3 is IEEE float, with 32 bits per sample and 4 bytes per channel in each frame.
    const QByteArray header = "RIFF" + le32(36 + quint32(data.size())) + "WAVEfmt " + le32(16) + le16(3) +
                              le16(quint16(channels)) + le32(44100) + le32(44100 * align) + le16(align) + le16(32) +
                              "data" + le32(quint32(data.size()));
    const QString input = path(QStringLiteral("nan.wav"));
    QVERIFY(writeBytes(input, header + data));
    const Run encoded = run({input, path(QStringLiteral("nan.mp3"))});
    QVERIFY(!encoded.crashed);
    QCOMPARE(encoded.exitCode, 0);
    QCOMPARE(encoded.reports.last(), qMakePair(-1, 0));
    // converted, and said so: one line with how many samples were replaced
    QCOMPARE(encoded.errorOutput, "mp3enc: " + QFile::encodeName(input) + ": " + QByteArray::number(nonFinite) +
                                      " samples were not numbers (NaN) or infinite; they were encoded as silence "
                                      "or full scale\n");
    QCOMPARE(
        run({QStringLiteral("--decode"), path(QStringLiteral("nan.mp3")), path(QStringLiteral("back.wav"))}).exitCode,
        0);
    const Audio audio = readAudio(path(QStringLiteral("back.wav")), 440.0);
    QVERIFY(audio.ok);
    QVERIFY(std::isfinite(audio.rms));
    // The tone share is checked only in stereo, where the sine channel is not mixed with the loud
    // channels.
    if (channels == 2)
        QVERIFY(audio.toneShare > 0.5);
}

void TestMp3encFailures::longOutputNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fits");
    // 82 CJK characters are 246 bytes: with ".mp3" the name is 250 bytes, within the 255-byte limit
    QTest::newRow("250 bytes") << QString(82, QChar(0x65E5)) + QStringLiteral(".mp3") << true;
    // 251 ASCII letters plus ".mp3" is exactly 255 bytes.
    QTest::newRow("255 bytes") << QString(251, QLatin1Char('a')) + QStringLiteral(".mp3") << true;
    // One byte more, 256, is over the limit.
    QTest::newRow("256 bytes") << QString(252, QLatin1Char('a')) + QStringLiteral(".mp3") << false;
}

void TestMp3encFailures::longOutputNames()
{
    QFETCH(QString, name);
    QFETCH(bool, fits);
    const QString input = makeSine(QStringLiteral("song.wav"));
    const QString output = path(name);
    const Run result = run({input, output});
    if (fits) {
        QVERIFY2(result.exitCode == 0, result.errorOutput.constData());
        QVERIFY(readMp3(output).ok);
    } else {
        verifyFailure(result, 2);
        QVERIFY(result.errorOutput.contains("File name too long"));
        // found before any audio was encoded
        QCOMPARE(result.reports, (QList<QPair<int, int>>{{0, 2}}));
    }
    QVERIFY(leftoverTemporaries(m_dir->path()).isEmpty());
    // song.wav plus the output when the name fits, song.wav alone when it does not.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), fits ? 2 : 1);
}

void TestMp3encFailures::interruptedConversionLeavesNothing_data()
{
    QTest::addColumn<bool>("outright");
    QTest::newRow("terminated") << false;
    QTest::newRow("killed outright") << true;
}

void TestMp3encFailures::interruptedConversionLeavesNothing()
{
    QFETCH(bool, outright);
    if (outright) {
        // Opening the folder with O_TMPFILE tests whether it supports unnamed files; UniqueFd
        // closes the probe.
        const UniqueFd unnamed(::open(QFile::encodeName(m_dir->path()).constData(), O_TMPFILE | O_RDWR, 0600));
        if (!unnamed)
            QSKIP("this file system has no unnamed files; a killed encoder leaves its hidden .part file");
    }
    const QString input = makeSine(QStringLiteral("long.wav"), 120.0);
    const QString output = path(QStringLiteral("out.mp3"));
    QVERIFY(writeBytes(output, "previous result"));
    QProcess process;
    // reports on standard output: the first one shows that the conversion is under way
    process.start(encoderPath(), {QStringLiteral("--nwh"), QStringLiteral("1"), input, output});
    // Waits for the first report, so the signal arrives during the conversion.
    QVERIFY(process.waitForReadyRead(30000));
    if (outright)
        process.kill();
    else
        process.terminate();
    QVERIFY(process.waitForFinished(30000));
    // Death by either signal counts as a crash exit.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(fileBytes(output), QByteArray("previous result"));
    // Only the input and the old output remain, hidden files included.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("long.wav"), QStringLiteral("out.mp3")}));
    if (!outright) {
        const QByteArray lines = process.readAllStandardOutput().trimmed();
        // After SIGTERM, the last line on standard output must end in " 5".
        QVERIFY2(lines.endsWith(" 5"), lines.constData());
    }
}

void TestMp3encFailures::outputMadeMeanwhileIsKept_data()
{
    QTest::addColumn<bool>("named");
    QTest::newRow("unnamed temporary") << false;
    QTest::newRow("named temporary") << true;
}

void TestMp3encFailures::outputMadeMeanwhileIsKept()
{
    QFETCH(bool, named);
    // A second encoder of the same output, started at the same time, finished first.
    const QString input = makeSine(QStringLiteral("song.wav"));
    const QString output = path(QStringLiteral("song.mp3"));
    bool made = false;
    RunOptions options;
    options.namedTemporary = named;
    // Runs during the conversion and plays the other encoder, writing the output file first.
    options.whileConverting = [&] { made = writeBytes(output, "the other encoder's result"); };
    const Run result = run({input, output}, options);
    QVERIFY(made);
    verifyFailure(result, 2);
    // The encoder keeps the file another program created during the conversion, drops its own
    // result, and fails with status 2.
    QCOMPARE(result.errorOutput, "mp3enc: " + QFile::encodeName(output) +
                                     ": another program created this file during the conversion; it is kept and "
                                     "this result is dropped\n");
    QCOMPARE(fileBytes(output), QByteArray("the other encoder's result"));
    QVERIFY(leftoverTemporaries(m_dir->path()).isEmpty());
}

void TestMp3encFailures::sourceUnderTheOutputNameIsKept_data()
{
    QTest::addColumn<bool>("decode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("refusal"); // empty: converted as ever

    // A refusal is expected only when the existing file carries a source-audio extension, in any
    // case, that is not the output's own format; a missing name, an older file of the output's
    // format, or another extension converts.
    const QByteArray notMp3 = " exists and is not an MP3 file: give another output name";
    const QByteArray notWav = " exists and is not a WAV file: give another output name";
    // "corvalen a.wav b.wav": convert these two, as a user reads it
    QTest::newRow("WAV") << false << "b.wav" << true << notMp3;
    QTest::newRow("FLAC in capitals") << false << "b.FLAC" << true << notMp3;
    QTest::newRow("AIF") << false << "b.aif" << true << notMp3;
    QTest::newRow("AIFF") << false << "b.aiff" << true << notMp3;
    QTest::newRow("AIFC") << false << "b.Aifc" << true << notMp3;
    QTest::newRow("Ogg") << false << "b.ogg" << true << notMp3;
    QTest::newRow("Oga") << false << "b.oga" << true << notMp3;
    QTest::newRow("Opus") << false << "b.opus" << true << notMp3;
    QTest::newRow("MP3 when decoding") << true << "b.mp3" << true << notWav;
    QTest::newRow("MP3 in capitals when decoding") << true << "b.MP3" << true << notWav;
    // Nothing exists under the name, so there is nothing to keep.
    QTest::newRow("missing WAV name") << false << "b.wav" << false << QByteArray();
    QTest::newRow("older MP3") << false << "b.mp3" << true << QByteArray();
    QTest::newRow("other name") << false << "b.txt" << true << QByteArray();
    QTest::newRow("missing MP3 name when decoding") << true << "b.mp3" << false << QByteArray();
    QTest::newRow("older WAV when decoding") << true << "b.wav" << true << QByteArray();
}

void TestMp3encFailures::sourceUnderTheOutputNameIsKept()
{
    QFETCH(bool, decode);
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QFETCH(QByteArray, refusal);

    QString input = makeSine(QStringLiteral("a.wav"));
    if (decode) {
        QCOMPARE(run({input, path(QStringLiteral("a.mp3"))}).exitCode, 0);
        input = path(QStringLiteral("a.mp3"));
    }
    const QString output = path(name);
    if (exists)
        QVERIFY(writeBytes(output, "another recording"));
    const QStringList mode = decode ? QStringList{QStringLiteral("--decode")} : QStringList{};
    const Run result = run(mode + QStringList{input, output});
    if (!refusal.isEmpty()) {
        verifyFailure(result, 2);
        QCOMPARE(result.errorOutput, "mp3enc: " + QFile::encodeName(output) + refusal + '\n');
        // Refused before any audio was encoded: a single report with first value 0 and status 2.
        QCOMPARE(result.reports, (QList<QPair<int, int>>{{0, 2}}));
        QCOMPARE(fileBytes(output), QByteArray("another recording"));
    } else {
        QVERIFY2(result.exitCode == 0, result.errorOutput.constData());
        QVERIFY(decode ? readAudio(output, 440.0).ok : readMp3(output).ok);
    }
    QVERIFY(leftoverTemporaries(m_dir->path()).isEmpty());
}

void TestMp3encFailures::killedEncodersTemporaryGoesAtTheNextRun()
{
    // Without unnamed files, an encoder killed outright leaves its hidden temporary file, named with its process.
    const QString input = makeSine(QStringLiteral("long.wav"), 120.0);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Forces a named temporary, so the killed encoder leaves one behind.
    environment.insert(QStringLiteral("MP3ENC_NAMED_TEMPORARY"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(encoderPath(), {QStringLiteral("--nwh"), QStringLiteral("1"), input, path(QStringLiteral("a.mp3"))});
    QVERIFY(process.waitForReadyRead(30000));
    // Read before the kill, while the process still has an id.
    const QString pid = QString::number(process.processId());
    process.kill();
    QVERIFY(process.waitForFinished(30000));
    const QStringList left = leftoverTemporaries(m_dir->path());
    QCOMPARE(left.size(), 1);
    const QString stale = left.first();
    // The leftover's name holds the killed process's id between dashes.
    QVERIFY2(stale.contains(u'-' + pid + u'-'), qPrintable(stale));
    QVERIFY(stale.size() < 40);

    // Kept: the file of a process that lives, one of another machine, and whatever is no plain file.
    const QString alive = QString(stale).replace(u'-' + pid + u'-', u'-' + QString::number(::getpid()) + u'-');
    // Flips the character at index 8 between '0' and '1'; the test treats such a name as another
    // machine's file, which must survive.
    const QString foreign = QString(stale).replace(8, 1, stale.at(8) == u'0' ? u'1' : u'0');
    // Replaces four characters starting nine from the end with "Dirx", and the name is made a
    // directory, which must survive as no plain file.
    const QString folder = QString(stale).replace(stale.size() - 9, 4, QStringLiteral("Dirx"));
    QVERIFY(writeBytes(path(alive), "being written"));
    QVERIFY(writeBytes(path(foreign), "being written elsewhere"));
    QVERIFY(QDir().mkdir(path(folder)));
    // A .part file not named like the encoder's temporaries, which must not be touched.
    QVERIFY(writeBytes(path(QStringLiteral(".mp3enc-notes.part")), "someone's notes"));

    RunOptions options;
    options.namedTemporary = true;
    // The next run with a named temporary removes the stale file and leaves the other four.
    QCOMPARE(run({makeSine(QStringLiteral("b.wav")), path(QStringLiteral("b.mp3"))}, options).exitCode, 0);
    QVERIFY(!QFile::exists(path(stale)));
    QVERIFY(QFile::exists(path(alive)));
    QVERIFY(QFile::exists(path(foreign)));
    QVERIFY(QFileInfo(path(folder)).isDir());
    QVERIFY(QFile::exists(path(QStringLiteral(".mp3enc-notes.part"))));
}

QTEST_GUILESS_MAIN(TestMp3encFailures)
#include "tst_mp3encfailures.moc"
