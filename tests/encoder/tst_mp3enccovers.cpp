/*
 * Tests that cover pictures reach the MP3 written by the encoder run through EncoderHarness. The
 * pictures come from --cover, --cover-fallback, a WAV's "id3 " chunk, or the pictures embedded in
 * FLAC and Opus sources, and a rejected picture still lets the audio convert, with one note on
 * standard error. QtTest calls init before each row, so each row gets a fresh folder with the
 * picture files and a sine WAV. makeSource builds the row's input from that WAV, and
 * coverReachesMp3 encodes it and parses the APIC frames of the MP3's leading tag with readApic.
 * decodeKeepsTheTag decodes an MP3 to WAV, checks that its ID3 tag lands in an "id3 " chunk, and
 * checks that encoding that WAV again restores the picture.
 */
#include "EncoderHarness.h"
#include "TestPictures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>
#include <sys/stat.h>

using namespace EncoderHarness;
using namespace Qt::StringLiterals;

namespace {

// Built once at namespace scope, so the bytes that rows expect are the same bytes init writes to
// disk.
const QByteArray kFrontPng = TestPictures::FrontPng();
const QByteArray kBackPng = TestPictures::BackPng();
const QByteArray kJpeg = TestPictures::Jpeg();

// Little-endian, as RIFF sizes are: 0x01020304 becomes the bytes 04 03 02 01.
QByteArray le32(quint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

// Big-endian, as ID3v2.3 frame sizes are: 0x01020304 becomes 01 02 03 04.
QByteArray be32(quint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (24 - 8 * i));
    return b;
}

// The quint8 casts keep bytes above 0x7F from sign-extending into the upper bits; reads four bytes
// starting at `at`.
quint32 big32(const QByteArray &b, qsizetype at)
{
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 | quint32(quint8(b[at + 2])) << 8 |
           quint32(quint8(b[at + 3]));
}

// Takes seven bits from each of four bytes and ignores the top bit: the bytes 00 00 02 01 give 2
// << 7 | 1 = 257.
quint32 syncsafe(const QByteArray &b, qsizetype at)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v = v << 7 | (quint8(b[at + i]) & 0x7F);
    return v;
}

// An ID3v2.3 tag with one title and one APIC frame (front cover), as tag editors write into a WAV "id3 " chunk.
QByteArray id3WithPicture(const QByteArray &picture, const QByteArray &mime)
{
    // The leading zero byte is the frame's text encoding (ISO-8859-1), which readApic also
    // requires of APIC frames.
    const QByteArray title = QByteArray(1, 0) + "Tagged";
    // APIC layout: encoding byte, MIME type, NUL, picture type 3 (front cover), empty description
    // ended by NUL, then the picture bytes.
    const QByteArray apic = QByteArray(1, 0) + mime + '\0' + char(3) + '\0' + picture;
    // Each frame is its four-letter ID, a plain big-endian size of its payload, two zero flag
    // bytes, then the payload.
    const QByteArray body = "TIT2" + be32(quint32(title.size())) + QByteArray(2, 0) + title + "APIC" +
                            be32(quint32(apic.size())) + QByteArray(2, 0) + apic;
    // The tag size is syncsafe, seven bits per byte, most significant first: a body of 300 bytes
    // gives 00 00 02 2C, since 300 = 2 * 128 + 44.
    QByteArray size(4, 0);
    for (int i = 0; i < 4; ++i)
        size[i] = char((body.size() >> (21 - 7 * i)) & 0x7F);
    // The ten-byte header: "ID3", major version 3, revision 0, flags 0, then the syncsafe size.
    return "ID3" + QByteArray(1, 3) + QByteArray(2, 0) + size + body;
}

// One parsed picture frame; type stays -1 only for a default-constructed value, such as
// QList::value returns past the end.
struct Apic
{
    QByteArray mime;
    int type = -1;
    QByteArray data;
};

// The APIC frames of an ID3v2.3 or 2.4 tag (without unsynchronisation), in order.
QList<Apic> readApic(const QByteArray &tag)
{
    QList<Apic> result;
    // Shorter than the ten-byte header: no frames at all.
    if (tag.size() < 10)
        return result;
    // The major version decides how frame sizes are read: syncsafe for 2.4, plain big-endian for
    // 2.3.
    const int version = tag[3];
    qsizetype at = 10;
    // Stops when a full ten-byte frame header no longer fits, or at a zero byte, which is where
    // padding begins.
    while (at + 10 <= tag.size() && tag[at] != 0) {
        const qsizetype size = version == 4 ? qsizetype(syncsafe(tag, at + 4)) : qsizetype(big32(tag, at + 4));
        const QByteArray payload = tag.mid(at + 10, size);
        // Only frames whose encoding byte is 0 are parsed; more than four payload bytes leave room
        // for encoding, MIME NUL, type and description NUL.
        if (tag.mid(at, 4) == "APIC" && payload.size() > 4 && payload[0] == 0) {
            const qsizetype mimeEnd = payload.indexOf('\0', 1);
            // The search starts two bytes past the MIME type's NUL, skipping the picture-type
            // byte, so the description's NUL is found after it.
            const qsizetype descriptionEnd = payload.indexOf('\0', mimeEnd + 2);
            result.append({payload.mid(1, mimeEnd - 1), quint8(payload[mimeEnd + 1]), payload.mid(descriptionEnd + 1)});
        }
        // Advances by the declared size, even where mid() returned fewer bytes, so a size past the
        // end ends the loop.
        at += 10 + size;
    }
    return result;
}

} // namespace

// One data-driven test per picture route; m_dir is replaced before every row, so the files of one
// row never reach the next.
class TestMp3encCovers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void coverReachesMp3_data();
    void coverReachesMp3();
    void decodeKeepsTheTag_data();
    void decodeKeepsTheTag();

private:
    // Every file the tests name lives in the current row's temporary folder.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // The source of a row: "wav", "wav-id3" (a JPEG in its id3 chunk), "wav-gif" (a GIF there), "flac" and "opus"
    // (back, then front cover), "flac-as-wav" (that FLAC file named .wav).
    QString makeSource(const QString &kind);

    // Replacing it in init destroys the previous folder and, with QTemporaryDir's default
    // auto-removal, deletes its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMp3encCovers::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(writeBytes(path(u"front.png"_s), kFrontPng));
    QVERIFY(writeBytes(path(u"back.png"_s), kBackPng));
    QVERIFY(writeBytes(path(u"cover.jpg"_s), kJpeg));
    // JPEG bytes under a .png name, for the row that expects the type to follow the content.
    QVERIFY(writeBytes(path(u"jpeg-named.png"_s), kJpeg));
    // A GIF signature padded with zeros: a picture the encoder rejects as neither JPEG nor PNG.
    QVERIFY(writeBytes(path(u"cover.gif"_s), "GIF89a" + QByteArray(32, 0)));
    // one byte over the limit, with PNG's first bytes
    QVERIFY(writeBytes(path(u"huge.png"_s), kFrontPng + QByteArray((16 << 20) + 1 - kFrontPng.size(), 0)));
    // A half-second stereo 16-bit sine at 440 Hz; every source kind is derived from this file.
    QVERIFY(writeSine(path(u"plain.wav"_s), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 0.5, 440.0));
    // what a folder may hold under a picture's name
    QVERIFY(::mkfifo(QFile::encodeName(path(u"fifo.jpg"_s)).constData(), 0600) == 0);
    // A link to /dev/zero, whose reads never end; the fallback rows expect it refused as not a
    // regular file.
    QVERIFY(QFile::link(u"/dev/zero"_s, path(u"zero.jpg"_s)));
}

QString TestMp3encCovers::makeSource(const QString &kind)
{
    const QString wav = path(u"plain.wav"_s);
    if (kind == "wav"_L1)
        return wav;
    if (kind == "wav-id3"_L1 || kind == "wav-gif"_L1) {
        // The id3 chunk is appended after the existing chunks of the WAV.
        QByteArray file = fileBytes(wav);
        const bool gif = kind == "wav-gif"_L1;
        const QByteArray tag =
            gif ? id3WithPicture("GIF89a" + QByteArray(32, 0), "image/gif") : id3WithPicture(kJpeg, "image/jpeg");
        // Chunk ID, little-endian size and tag, plus one zero pad byte when the tag's length is
        // odd, as RIFF chunks are word-aligned: a 1001-byte tag gets one pad byte.
        file += "id3 " + le32(quint32(tag.size())) + tag + QByteArray(tag.size() % 2, 0);
        // The RIFF size at offset 4 counts everything after "RIFF" and itself, so it is the file
        // length minus 8.
        file.replace(4, 4, le32(quint32(file.size() - 8)));
        const QString out = path(gif ? u"gif.wav"_s : u"id3.wav"_s);
        // An empty string on a write failure, which the caller's QVERIFY turns into a failed row.
        return writeBytes(out, file) ? out : QString();
    }
    // The picture specs for flac and opusenc, with picture type 4 (back) or 3 (front) and the
    // fields before the file left empty; back goes first, so the front cover is the source's
    // second picture.
    const QString back = u"4||||"_s + path(u"back.png"_s);
    const QString front = u"3||||"_s + path(u"front.png"_s);
    if (kind == "flac"_L1 || kind == "flac-as-wav"_L1) {
        // "flac-as-wav" writes a FLAC stream under a .wav name, to check that the content, not the
        // extension, decides how the source is read.
        const QString out = path(kind == "flac"_L1 ? u"source.flac"_s : u"flac.wav"_s);
        // -s silences flac and -f lets it overwrite an existing output.
        return runTool(u"flac"_s,
                       {u"-s"_s, u"-f"_s, u"--picture="_s + back, u"--picture="_s + front, wav, u"-o"_s, out})
                   ? out
                   : QString();
    }
    // Any kind not matched above falls through to an Opus source.
    const QString out = path(u"source.opus"_s);
    return runTool(u"opusenc"_s, {u"--quiet"_s, u"--picture"_s, back, u"--picture"_s, front, wav, out}) ? out
                                                                                                        : QString();
}

void TestMp3encCovers::coverReachesMp3_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("switches"); // file names in the test folder follow --cover and --cover-fallback
    QTest::addColumn<QByteArray>("mime");      // empty: no picture in the MP3
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<int>("pictures");    // how many; the FLAC and Opus sources' back cover follows their front cover
    QTest::addColumn<QByteArray>("note"); // a line expected on standard error, empty for none; the test folder first
                                          // unless it begins with "/"

    const QByteArray none;
    QTest::newRow("--cover PNG") << u"wav"_s << QStringList{u"--cover"_s, u"front.png"_s} << "image/png"_ba << kFrontPng
                                 << 1 << none;
    QTest::newRow("--cover JPEG") << u"wav"_s << QStringList{u"--cover"_s, u"cover.jpg"_s} << "image/jpeg"_ba << kJpeg
                                  << 1 << none;
    // jpeg-named.png holds JPEG bytes, so the expected MIME type is image/jpeg.
    QTest::newRow("bytes tell the type, not the name")
        << u"wav"_s << QStringList{u"--cover"_s, u"jpeg-named.png"_s} << "image/jpeg"_ba << kJpeg << 1 << none;
    QTest::newRow("--cover not a picture") << u"wav"_s << QStringList{u"--cover"_s, u"cover.gif"_s} << none << none << 0
                                           << "cover.gif: cover: a picture that is neither JPEG nor PNG; skipped"_ba;
    QTest::newRow("--cover over 16 MB") << u"wav"_s << QStringList{u"--cover"_s, u"huge.png"_s} << none << none << 0
                                        << "huge.png: cover: a picture of 16777217 bytes is larger than 16 MB; "
                                           "skipped"_ba;
    QTest::newRow("--cover missing") << u"wav"_s << QStringList{u"--cover"_s, u"missing.png"_s} << none << none << 0
                                     << "missing.png: cover: cannot be read (No such file or directory); skipped"_ba;
    QTest::newRow("WAV id3 chunk") << u"wav-id3"_s << QStringList() << "image/jpeg"_ba << kJpeg << 1 << none;
    QTest::newRow("FLAC front cover") << u"flac"_s << QStringList() << "image/png"_ba << kFrontPng << 2 << none;
    QTest::newRow("Opus front cover") << u"opus"_s << QStringList() << "image/png"_ba << kFrontPng << 2 << none;
    QTest::newRow("--cover wins over the source's")
        << u"flac"_s << QStringList{u"--cover"_s, u"cover.jpg"_s} << "image/jpeg"_ba << kJpeg << 1 << none;
    // Rejecting the --cover picture leaves the FLAC source's own two pictures in place.
    QTest::newRow("a broken --cover leaves the source's")
        << u"flac"_s << QStringList{u"--cover"_s, u"cover.gif"_s} << "image/png"_ba << kFrontPng << 2
        << "cover.gif: cover: a picture that is neither JPEG nor PNG; skipped"_ba;
    QTest::newRow("--no-tag-copy: no FLAC picture")
        << u"flac"_s << QStringList{u"--no-tag-copy"_s} << none << none << 0 << none;
    QTest::newRow("--no-tag-copy: no id3 chunk picture")
        << u"wav-id3"_s << QStringList{u"--no-tag-copy"_s} << none << none << 0 << none;
    QTest::newRow("--no-tag-copy keeps --cover")
        << u"flac"_s << QStringList{u"--no-tag-copy"_s, u"--cover"_s, u"cover.jpg"_s} << "image/jpeg"_ba << kJpeg << 1
        << none;

    // the fallback: only where no picture of the source's own is written
    const QString fallback = u"--cover-fallback"_s;
    QTest::newRow("fallback for a source without a picture")
        << u"wav"_s << QStringList{fallback, u"cover.jpg"_s} << "image/jpeg"_ba << kJpeg << 1 << none;
    QTest::newRow("the source's picture wins over the fallback")
        << u"flac"_s << QStringList{fallback, u"cover.jpg"_s} << "image/png"_ba << kFrontPng << 2 << none;
    QTest::newRow("the id3 chunk's picture wins over the fallback")
        << u"wav-id3"_s << QStringList{fallback, u"front.png"_s} << "image/jpeg"_ba << kJpeg << 1 << none;
    QTest::newRow("a FLAC file named .wav keeps its own picture")
        << u"flac-as-wav"_s << QStringList{fallback, u"cover.jpg"_s} << "image/png"_ba << kFrontPng << 2 << none;
    // The id3 chunk's GIF is dropped with a "tags" note, so the source has no picture of its own
    // to write and the fallback is used.
    QTest::newRow("a GIF the encoder drops does not keep the fallback out")
        << u"wav-gif"_s << QStringList{fallback, u"front.png"_s} << "image/png"_ba << kFrontPng << 1
        << "gif.wav: tags: a picture that is neither JPEG nor PNG; skipped"_ba;
    QTest::newRow("--cover wins over the fallback")
        << u"wav"_s << QStringList{fallback, u"front.png"_s, u"--cover"_s, u"cover.jpg"_s} << "image/jpeg"_ba << kJpeg
        << 1 << none;
    QTest::newRow("--no-tag-copy writes the fallback, not the source's picture")
        << u"flac"_s << QStringList{u"--no-tag-copy"_s, fallback, u"cover.jpg"_s} << "image/jpeg"_ba << kJpeg << 1
        << none;
    QTest::newRow("fallback not a picture") << u"wav"_s << QStringList{fallback, u"cover.gif"_s} << none << none << 0
                                            << "cover.gif: cover fallback: a picture that is neither JPEG nor PNG; "
                                               "skipped"_ba;
    QTest::newRow("fallback over 16 MB") << u"wav"_s << QStringList{fallback, u"huge.png"_s} << none << none << 0
                                         << "huge.png: cover fallback: a picture of 16777217 bytes is larger than "
                                            "16 MB; skipped"_ba;
    QTest::newRow("fallback missing") << u"wav"_s << QStringList{fallback, u"missing.png"_s} << none << none << 0
                                      << "missing.png: cover fallback: cannot be read (No such file or directory); "
                                         "skipped"_ba;
    QTest::newRow("fallback a FIFO") << u"wav"_s << QStringList{fallback, u"fifo.jpg"_s} << none << none << 0
                                     << "fifo.jpg: cover fallback: not a regular file; skipped"_ba;
    QTest::newRow("fallback a link to /dev/zero") << u"wav"_s << QStringList{fallback, u"zero.jpg"_s} << none << none
                                                  << 0 << "zero.jpg: cover fallback: not a regular file; skipped"_ba;
    // An absolute path: coverReachesMp3 leaves it as is, and its note carries no folder prefix.
    QTest::newRow("fallback a device") << u"wav"_s << QStringList{fallback, u"/dev/zero"_s} << none << none << 0
                                       << "/dev/zero: cover fallback: not a regular file; skipped"_ba;
}

void TestMp3encCovers::coverReachesMp3()
{
    QFETCH(QString, source);
    QFETCH(QStringList, switches);
    QFETCH(QByteArray, mime);
    QFETCH(QByteArray, picture);
    QFETCH(int, pictures);
    QFETCH(QByteArray, note);

    const QString input = makeSource(source);
    QVERIFY(!input.isEmpty());
    // Relative names after --cover or --cover-fallback become paths in the test folder, while
    // "/dev/zero" stays; i + 1 < size means a switch in the last place has no value to rewrite.
    for (qsizetype i = 0; i + 1 < switches.size(); ++i) {
        if ((switches[i] == "--cover"_L1 || switches[i] == "--cover-fallback"_L1) && !switches[i + 1].startsWith(u'/'))
            switches[i + 1] = path(switches[i + 1]);
    }
    const QString mp3 = path(u"out.mp3"_s);
    // The row's switches come first, then the input and the MP3 output.
    const Run run = EncoderHarness::run(switches + QStringList{input, mp3});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(readMp3(mp3).ok); // the audio converts whatever happened to the picture
    const QList<Apic> apic = readApic(leadingTag(fileBytes(mp3)));
    // The row's count covers all APIC frames: 2 for the FLAC and Opus sources, whose back cover
    // follows the front cover.
    QCOMPARE(apic.size(), pictures);
    if (pictures > 0) {
        QCOMPARE(apic[0].mime, mime);
        QCOMPARE(apic[0].type, 3); // front cover
        QCOMPARE(apic[0].data, picture);
    }
    if (pictures > 1) {
        QCOMPARE(apic[1].type, 4); // back cover, as the source has it
        QCOMPARE(apic[1].data, kBackPng);
    }
    // An expected note is compared whole; relative notes get the folder in front, e.g. "mp3enc:
    // <folder>/cover.gif: cover: ...", and the newline ends the single line.
    if (note.isEmpty())
        QCOMPARE(run.errorOutput, QByteArray());
    else if (note.startsWith('/'))
        QCOMPARE(run.errorOutput, "mp3enc: " + note + "\n");
    else
        QCOMPARE(run.errorOutput, "mp3enc: " + m_dir->path().toUtf8() + "/" + note + "\n");
}

void TestMp3encCovers::decodeKeepsTheTag_data()
{
    QTest::addColumn<bool>("copyTags");
    QTest::newRow("tags copied") << true;
    QTest::newRow("--no-tag-copy") << false;
}

void TestMp3encCovers::decodeKeepsTheTag()
{
    QFETCH(bool, copyTags);
    const QString mp3 = path(u"in.mp3"_s);
    // The MP3 to decode gets a title and a front cover from --cover, so its tag has frames to
    // carry into the WAV.
    QCOMPARE(run({u"--tt"_s, u"Song"_s, u"--cover"_s, path(u"front.png"_s), path(u"plain.wav"_s), mp3}).exitCode, 0);
    const QByteArray tag = leadingTag(fileBytes(mp3));
    // value(0) yields an empty Apic when no picture was found, so the comparison fails instead of
    // indexing past the end.
    QCOMPARE(readApic(tag).value(0).data, kFrontPng);

    const QString wav = path(u"out.wav"_s);
    const QStringList noCopy = copyTags ? QStringList() : QStringList{u"--no-tag-copy"_s};
    // the window passes a folder's picture with any source: decoding takes it without a word
    const Run decoded = run(noCopy + QStringList{u"--cover-fallback"_s, path(u"cover.jpg"_s), u"--decode"_s, mp3, wav});
    QCOMPARE(decoded.exitCode, 0);
    QCOMPARE(decoded.errorOutput, QByteArray());
    // Chunk ID to body; QMap::insert keeps the last body if an ID repeats.
    QMap<QByteArray, QByteArray> chunks;
    for (const auto &[id, body] : riffChunks(fileBytes(wav)))
        chunks.insert(id, body);
    QVERIFY(chunks.contains("data"));
    // A LIST chunk is expected only when tags are copied.
    QCOMPARE(chunks.contains("LIST"), copyTags);
    // the MP3's tag, pictures included, with the record of the MP3 in place of the record of its source
    auto frames = id3Frames(tag);
    // The first frame of the MP3's tag is a TXXX holding the record of its source; the WAV is
    // expected to hold the MP3's own record there.
    QCOMPARE(frames.first().first, "TXXX"_ba);
    frames.first().second = recordPayload(sourceRecordOf(mp3));
    // With --no-tag-copy, only that record frame is expected in the WAV's id3 chunk.
    if (!copyTags)
        frames = frames.mid(0, 1);
    QCOMPARE(id3Frames(chunks.value("id3 ")), frames);
    // Decoding keeps the frame count of the WAV the MP3 was made from.
    QCOMPARE(readAudio(wav, 440.0).frames, readAudio(path(u"plain.wav"_s), 440.0).frames);

    // and back: the WAV's chunk gives the MP3 its picture again
    if (copyTags) {
        const QString again = path(u"again.mp3"_s);
        // Encoding the decoded WAV reads its id3 chunk, so the picture comes back without any
        // --cover.
        QCOMPARE(run({wav, again}).exitCode, 0);
        QCOMPARE(readApic(leadingTag(fileBytes(again))).value(0).data, kFrontPng);
    }
}

QTEST_GUILESS_MAIN(TestMp3encCovers)
#include "tst_mp3enccovers.moc"
