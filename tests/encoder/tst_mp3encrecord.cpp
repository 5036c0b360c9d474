/*
 * Checks that encoding records its source in the output MP3 and that decoding records the MP3 in
 * the output WAV. On the MP3 side, the record must be the first frame of the leading ID3v2 tag, as
 * a TXXX frame. On the WAV side, the record must come first in the "id3 " chunk, ahead of the
 * frames copied from the MP3's own tag. The helpers in the anonymous namespace build ID3v2.2, 2.3
 * and 2.4 tags byte by byte. This lets the decode rows feed the tool extended headers, a footer,
 * unsynchronisation and an older record. All files live in one temporary directory created with
 * the test object.
 */
#include "EncoderHarness.h"
#include "TestPictures.h"

#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>

using namespace EncoderHarness;
using namespace Qt::StringLiterals;

namespace {

using Frames = QList<QPair<QByteArray, QByteArray>>;

// Writes the value most significant byte first, the size layout of ID3v2.3 frames and extended
// headers; 6 gives 00 00 00 06.
QByteArray be32(quint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (24 - 8 * i));
    return b;
}

// Spreads the value over seven bits a byte with each top bit clear; 200 becomes 00 00 01 48. Bits
// from 28 upwards are dropped.
QByteArray syncsafe(quint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (21 - 7 * i)) & 0x7F);
    return b;
}

// Builds the ten-byte frame header (four-byte id, plain big-endian size, two zero flag bytes) and
// appends the payload; `id` must point at four readable bytes.
QByteArray frame23(const char *id, const QByteArray &payload)
{
    return QByteArray(id, 4) + be32(quint32(payload.size())) + QByteArray(2, 0) + payload;
}

// Same layout as frame23, but the size is syncsafe, as ID3v2.4 frames require.
QByteArray frame24(const char *id, const QByteArray &payload)
{
    return QByteArray(id, 4) + syncsafe(quint32(payload.size())) + QByteArray(2, 0) + payload;
}

// Builds the ten-byte tag header: "ID3", major version, revision 0, flags, then the body size
// without the header. Under the ID3v2 flag bits, 0xC0 means unsynchronisation with an extended
// header, and 0x50 means an extended header with a footer.
QByteArray tag(int version, int flags, const QByteArray &body)
{
    return "ID3" + QByteArray(1, char(version)) + '\0' + char(flags) + syncsafe(quint32(body.size())) + body;
}

// A title with the bytes that unsynchronisation changes: FF before E0 and before 00.
const QByteArray kAwkwardTitle = "\0Title \xFF\xE0 and \xFF"_ba;

// Inserts a zero after every FF that is last or that is followed by a byte of E0 or above, or by
// 00. For example, FF E0 becomes FF 00 E0 and a final FF becomes FF 00; other bytes pass
// unchanged.
QByteArray unsynchronised(const QByteArray &bytes)
{
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        out += bytes[i];
        if (bytes[i] == '\xFF' && (i + 1 == bytes.size() || quint8(bytes[i + 1]) >= 0xE0 || bytes[i + 1] == 0))
            out += '\0';
    }
    return out;
}

} // namespace

// The rows reuse the same file names, so each row overwrites the files of the one before; only
// cover.png stays as initTestCase wrote it.
class TestMp3encRecord : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mp3RecordsItsSource_data();
    void mp3RecordsItsSource();
    void wavRecordsItsSource_data();
    void wavRecordsItsSource();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

void TestMp3encRecord::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(writeBytes(path(u"cover.png"_s), TestPictures::FrontPng()));
}

void TestMp3encRecord::mp3RecordsItsSource_data()
{
    // infoFrame says whether the MP3 must hold an Info frame; it also decides whether a file cut
    // by one byte is still judged whole.
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<bool>("infoFrame");

    QTest::newRow("CBR, no tags") << 2 << 44100 << QStringList{u"--no-tag-copy"_s} << true;
    QTest::newRow("VBR") << 2 << 44100 << QStringList{u"-V"_s, u"2"_s} << true;
    QTest::newRow("8 kHz VBR with the smallest bitrates")
        << 1 << 8000 << QStringList{u"-V"_s, u"9"_s, u"-b"_s, u"8"_s} << true;
    QTest::newRow("texts and ID3v1") << 2 << 44100
                                     << QStringList{u"--tt"_s, u"Ünïcødé"_s, u"--ta"_s, u"Me"_s, u"--tn"_s, u"3/12"_s}
                                     << true;
    QTest::newRow("a cover") << 2 << 32000 << QStringList{u"--cover"_s, u"cover.png"_s, u"--tt"_s, u"Title"_s} << true;
    // libmp3lame writes its Info frame at the stream's own bitrate, and leaves it out where it does not fit
    QTest::newRow("CBR frames too small for the Info frame")
        << 1 << 48000 << QStringList{u"-b"_s, u"8"_s, u"-m"_s, u"m"_s} << false;
}

void TestMp3encRecord::mp3RecordsItsSource()
{
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(QStringList, switches);
    QFETCH(bool, infoFrame);

    // The switches name the picture by its bare name; it is swapped for the path that initTestCase
    // wrote, so the run is given that file.
    for (QString &s : switches) {
        if (s == "cover.png"_L1)
            s = path(s);
    }
    const QString source = path(u"source.wav"_s);
    // 1.3 seconds of a 440 Hz sine in 16-bit PCM WAV, with the row's channel count and rate.
    QVERIFY(writeSine(source, SF_FORMAT_WAV | SF_FORMAT_PCM_16, channels, rate, 1.3, 440.0));
    // nanoseconds with a leading zero: the record keeps all nine digits
    QVERIFY(setModified(source, 1766011234, 12345678));
    const QString mp3 = path(u"out.mp3"_s);
    // Switches come first, then the input and the output path.
    const Run result = run(switches + QStringList{source, mp3});
    QVERIFY2(result.exitCode == 0, result.errorOutput.constData());

    const QByteArray bytes = fileBytes(mp3);
    // The record must be the first frame of the leading tag, whatever else the switches add after
    // it.
    const Frames frames = id3Frames(leadingTag(bytes));
    QVERIFY(!frames.isEmpty());
    QCOMPARE(frames.first().first, "TXXX"_ba);
    QCOMPARE(frames.first().second, recordPayload(sourceRecordOf(source)));
    // The modification time set above, 12345678 nanoseconds, shows as ".012345678".
    QVERIFY(sourceRecordOf(source).endsWith(" 1766011234.012345678"));
    // infoFrameBytes gives a negative value when it finds no Info frame.
    QCOMPARE(infoFrameBytes(bytes) >= 0, infoFrame);
    QVERIFY(mp3IsWhole(bytes));
    // cut by one byte, the same file is not whole, where the Info frame tells it
    QCOMPARE(mp3IsWhole(bytes.chopped(1)), !infoFrame);
    QVERIFY(readMp3(mp3).ok);
}

void TestMp3encRecord::wavRecordsItsSource_data()
{
    QTest::addColumn<QByteArray>("leading");   // the MP3's own ID3v2 tag
    QTest::addColumn<QStringList>("switches"); // of the decoding
    QTest::addColumn<Frames>("kept");          // the frames after the record in the WAV file's id3 chunk
    QTest::addColumn<int>("version");          // of that tag

    const QByteArray title = frame23("TIT2", "\0Old title"_ba);
    const QByteArray artist = frame23("TPE1", "\0Someone"_ba);
    // A record left by an earlier run: the decode must drop it rather than keep it among the
    // copied frames.
    const QByteArray olderRecord = frame23("TXXX", recordPayload("1 2.000000003"));
    QTest::newRow("no tag") << QByteArray() << QStringList() << Frames{} << 3;
    QTest::newRow("tag not copied") << tag(3, 0, title) << QStringList{u"--no-tag-copy"_s} << Frames{} << 3;
    // The hundred zero bytes are padding after the last frame; the expected frames show TIT2 and
    // TPE1 kept in their order and the older TXXX gone.
    QTest::newRow("ID3v2.3 with an older record")
        << tag(3, 0, title + olderRecord + artist + QByteArray(100, 0)) << QStringList()
        << Frames{{"TIT2", "\0Old title"_ba}, {"TPE1", "\0Someone"_ba}} << 3;
    // extended header: its size, flags, padding size
    const QByteArray extended23 = be32(6) + QByteArray(2, 0) + be32(0);
    // The title, with its FF bytes, must come back exactly as before unsynchronisation, and the
    // written tag stays version 3.
    QTest::newRow("ID3v2.3 unsynchronised, with an extended header")
        << tag(3, 0xC0, unsynchronised(extended23 + frame23("TIT2", kAwkwardTitle) + artist)) << QStringList()
        << Frames{{"TIT2", kAwkwardTitle}, {"TPE1", "\0Someone"_ba}} << 3;
    // extended header: its size, one flag byte, no flags; a footer after the frames
    const QByteArray body24 = syncsafe(6) + '\x01' + '\0' + frame24("TIT2", "\x03Old title ä"_ba);
    QTest::newRow("ID3v2.4 with an extended header and a footer")
        << tag(4, 0x50, body24) + "3DI" + QByteArray(1, 4) + '\0' + char(0x50) + syncsafe(quint32(body24.size()))
        << QStringList() << Frames{{"TIT2", "\x03Old title ä"_ba}} << 4;
    // A three-character id with a three-byte size, here 10 for the ten-byte text. The expected
    // frames show it copied as TIT2 in a version-4 tag.
    QTest::newRow("ID3v2.2") << tag(2, 0, "TT2" + QByteArray::fromHex("00000a") + "\0Old title"_ba) << QStringList()
                             << Frames{{"TIT2", "\0Old title"_ba}} << 4;
}

void TestMp3encRecord::wavRecordsItsSource()
{
    QFETCH(QByteArray, leading);
    QFETCH(QStringList, switches);
    QFETCH(Frames, kept);
    QFETCH(int, version);

    const QString source = path(u"source.wav"_s);
    const QString made = path(u"made.mp3"_s);
    QVERIFY(writeSine(source, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 1.0, 440.0));
    // A real MP3 made without copied tags, so the only part the rows change is its leading tag.
    QCOMPARE(run({u"--no-tag-copy"_s, source, made}).exitCode, 0);
    const QByteArray made3 = fileBytes(made);
    const QString mp3 = path(u"in.mp3"_s);
    // Skips the tool's own leading tag and puts the row's tag in its place; for the "no tag" row
    // the audio is left bare.
    QVERIFY(writeBytes(mp3, leading + made3.mid(leadingTag(made3).size())));
    QVERIFY(setModified(mp3, 1700000000, 999999999));

    const QString wav = path(u"out.wav"_s);
    const Run result = run(switches + QStringList{u"--decode"_s, mp3, wav});
    QVERIFY2(result.exitCode == 0, result.errorOutput.constData());
    const QByteArray bytes = fileBytes(wav);
    QVERIFY(wavIsWhole(bytes));
    QByteArray id3;
    // Where several "id3 " chunks appear, the last one is the one checked.
    for (const auto &[id, body] : riffChunks(bytes)) {
        if (id == "id3 ")
            id3 = body;
    }
    // one tag, its sizes adding up to the chunk, with the record first and the MP3's own frames after it
    QCOMPARE(leadingTag(id3), id3);
    // The fourth byte of a tag is its major version.
    QCOMPARE(int(id3[3]), version);
    const Frames expected = Frames{{"TXXX", recordPayload(sourceRecordOf(mp3))}} + kept;
    QCOMPARE(id3Frames(id3), expected);
    QVERIFY(sourceRecordOf(mp3).endsWith(" 1700000000.999999999"));
}

QTEST_GUILESS_MAIN(TestMp3encRecord)
#include "tst_mp3encrecord.moc"
