/*
 * Tests how tag texts are copied between formats. Encoding must carry RIFF INFO lists, WAV "id3 "
 * chunks, AIFF "ID3 " chunks and Vorbis comments from flac or opusenc into the MP3's ID3v2 tag.
 * Decoding must carry ID3v2 and ID3v1 texts into a WAV LIST/INFO chunk. The helpers in the
 * anonymous namespace build RIFF and AIFF files and ID3 tags byte by byte, so rows can hold wrong
 * sizes, missing pad bytes and unusual frames. brokenTagsAreSkipped checks that each bad tag costs
 * one line on standard error while the audio still converts. Other tests check that switches
 * override texts field by field and that --no-tag-copy copies nothing.
 */
#include "EncoderHarness.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>

#include <cmath>

using namespace EncoderHarness;
using namespace Qt::StringLiterals;

namespace {

// Writes the low byte first, as RIFF fields are stored; 0x1234 becomes 34 12.
QByteArray le16(quint16 v)
{
    return QByteArray(1, char(v & 0xFF)) + char(v >> 8);
}

// Built from two little-endian halves, low half first, so 44100 becomes 44 AC 00 00.
QByteArray le32(quint32 v)
{
    return le16(quint16(v & 0xFFFF)) + le16(quint16(v >> 16));
}

// Big-endian, as ID3v2.3 frame sizes and AIFF chunk sizes are stored.
QByteArray be32(quint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (24 - 8 * i));
    return b;
}

// The size field counts only the payload; an odd payload gets one zero pad byte after it. For
// example "Me\0" gives size 3 and four bytes of data.
QByteArray chunk(const char *id, const QByteArray &payload)
{
    return QByteArray(id, 4) + le32(quint32(payload.size())) + payload + (payload.size() % 2 ? QByteArray(1, 0) : "");
}

using Entries = QList<QPair<const char *, QByteArray>>;

// Each text gets its terminating zero before it is wrapped, so the entry sizes count that zero,
// and the list starts with the "INFO" form type.
QByteArray infoList(const Entries &entries)
{
    QByteArray payload = "INFO";
    for (const auto &[id, text] : entries)
        payload += chunk(id, text + '\0');
    return chunk("LIST", payload);
}

// An ID3v2.3 frame as it stands in a tag; `flags` such as 0x0080 (compressed) or 0x0040 (encrypted).
QByteArray id3Frame(const char *id, const QByteArray &payload, quint16 flags = 0)
{
    // The size is the plain 32-bit payload length of ID3v2.3, not syncsafe; the flags follow high
    // byte first.
    return QByteArray(id, 4) + be32(quint32(payload.size())) + char(flags >> 8) + char(flags & 0xFF) + payload;
}

// An ID3v2 tag around `body`, its size in seven bits a byte; `flags` such as 0x40 (extended header).
QByteArray rawId3(int version, const QByteArray &body, int flags = 0)
{
    // Only body sizes below 2^28 survive the seven-bit split.
    QByteArray size(4, 0);
    for (int i = 0; i < 4; ++i)
        size[i] = char((body.size() >> (21 - 7 * i)) & 0x7F);
    return "ID3" + QByteArray(1, char(version)) + '\0' + char(flags) + size + body;
}

// An ID3v2.3 tag of text frames (and comments) in UTF-16 with a byte-order mark, as tag editors write into a WAV
// "id3 " chunk.
QByteArray id3Tag(const QList<QPair<const char *, QString>> &frames)
{
    QByteArray body;
    for (const auto &[id, text] : frames) {
        // Each value starts with encoding byte 1 (UTF-16 with a byte-order mark).
        QByteArray value(1, 1);
        if (qstrcmp(id, "COMM") == 0)
            value += "eng\xFF\xFE" + QByteArray(2, 0); // language, then an empty description
        // FF FE marks little-endian; each QChar is one UTF-16 unit, so characters beyond the BMP
        // go out as their surrogate pair, with no terminating zero.
        value += "\xFF\xFE";
        for (const QChar c : text)
            value += le16(c.unicode());
        body += id3Frame(id, value);
    }
    return rawId3(3, body);
}

// One second of a 440 Hz sine, 16-bit stereo at 44.1 kHz, with extra chunks before and after the audio.
QByteArray wavFile(const QByteArray &before, const QByteArray &after)
{
    QByteArray samples;
    // Each sample is written twice, once per channel, so 44100 frames take 176400 bytes.
    for (int i = 0; i < 44100; ++i) {
        const auto v = quint16(qint16(8000 * std::sin(2 * M_PI * 440.0 * i / 44100)));
        samples += le16(v) + le16(v);
    }
    // The fmt chunk holds PCM format 1, 2 channels, 44100 Hz, 176400 bytes a second, 4-byte frames
    // and 16 bits.
    const QByteArray body = "WAVE" +
                            chunk("fmt ", le16(1) + le16(2) + le32(44100) + le32(44100 * 4) + le16(4) + le16(16)) +
                            before + chunk("data", samples) + after;
    // The RIFF size counts everything after the size field, "WAVE" included.
    return "RIFF" + le32(quint32(body.size())) + body;
}

// The same second of audio as an AIFF file with an "ID3 " chunk after its sound.
QByteArray aiffFile(const QByteArray &id3)
{
    QByteArray stereo;
    for (int i = 0; i < 44100; ++i) {
        const auto v = quint16(qint16(8000 * std::sin(2 * M_PI * 440.0 * i / 44100)));
        // AIFF samples are big-endian, so the high byte comes first.
        const QByteArray sample = QByteArray(1, char(v >> 8)) + char(v & 0xFF);
        stereo += sample + sample;
    }
    const auto big = [](const char *id, const QByteArray &payload) -> QByteArray {
        // AIFF chunks are also padded to an even length, but their sizes are big-endian.
        return QByteArray(id, 4) + be32(quint32(payload.size())) + payload + QByteArray(payload.size() % 2, '\0');
    };
    // 44100 as an 80-bit extended float
    const QByteArray rate = QByteArray::fromHex("400EAC44000000000000");
    // The COMM chunk holds 2 channels, 44100 sample frames, 16 bits and the rate.
    const QByteArray common = QByteArray::fromHex("0002") + be32(44100) + QByteArray::fromHex("0010") + rate;
    // SSND starts with eight zero bytes for its offset and block size before the samples.
    const QByteArray body = "AIFF" + big("COMM", common) + big("SSND", QByteArray(8, 0) + stereo) + big("ID3 ", id3);
    return "FORM" + be32(quint32(body.size())) + body;
}

// Title, artist, album, year, comment, track and genre of the ID3v2 tag.
QStringList v2Texts(const Mp3Facts &facts)
{
    // The order matches the "expected" columns of the rows that use it.
    return {facts.v2Title, facts.v2Artist, facts.v2Album, facts.v2Year, facts.v2Comment, facts.v2Track, facts.v2Genre};
}

} // namespace

class TestMp3encTags : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void wavTagsBecomeId3_data();
    void wavTagsBecomeId3();
    void brokenTagsAreSkipped_data();
    void brokenTagsAreSkipped();
    void vorbisCommentsBecomeId3_data();
    void vorbisCommentsBecomeId3();
    void id3BecomesInfo_data();
    void id3BecomesInfo();
    void nonAsciiBothWays();
    void commentReachesWav_data();
    void commentReachesWav();
    void commentReachesMp3_data();
    void commentReachesMp3();
    void longTextKeepsTheWavWellFormed_data();
    void longTextKeepsTheWavWellFormed();
    void noTagCopy();
    void longCommentSaysWhatIsKept();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Held by pointer so that init can replace it with a fresh, empty directory before each test
    // function runs.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMp3encTags::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestMp3encTags::wavTagsBecomeId3_data()
{
    QTest::addColumn<QByteArray>("wav");
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QStringList>("expected"); // title, artist, album, year, comment, track, genre

    const Entries all{{"INAM", "My Song"}, {"IART", "Me"},   {"IPRD", "Best Of"}, {"ICRD", "2004"},
                      {"ICMT", "Live"},    {"ITRK", "3/12"}, {"IGNR", "Rock"}};
    const QStringList allExpected{u"My Song"_s, u"Me"_s, u"Best Of"_s, u"2004"_s, u"Live"_s, u"3/12"_s, u"Rock"_s};
    QTest::newRow("INFO after the audio") << wavFile({}, infoList(all)) << QStringList() << allExpected;
    QTest::newRow("INFO before the audio") << wavFile(infoList(all), {}) << QStringList() << allExpected;
    QTest::newRow("UTF-8") << wavFile({}, infoList({{"INAM", "Ünïcødé 日本語 🎵"},
                                                    {"IART", "Björk Guðmundsdóttir"},
                                                    {"ICMT", "Mit Ä und ß"},
                                                    {"IGNR", "Música"}}))
                           << QStringList() << QStringList{u"Ünïcødé 日本語 🎵"_s,
                                                           u"Björk Guðmundsdóttir"_s,
                                                           QString(),
                                                           QString(),
                                                           u"Mit Ä und ß"_s,
                                                           QString(),
                                                           u"Música"_s};
    QTest::newRow("Latin-1 of older tools")
        << wavFile({}, infoList({{"INAM", "Caf\xE9 del Mar"}})) << QStringList()
        << QStringList{u"Café del Mar"_s, QString(), QString(), QString(), QString(), QString(), QString()};
    // The date "2004-05-01" yields "2004". IPRT serves as the track, and the genre number 9 in
    // parentheses becomes its ID3 name, "Metal".
    QTest::newRow("a date gives its year")
        << wavFile({}, infoList({{"ICRD", "2004-05-01"}, {"IPRT", "7"}, {"IGNR", "(9)"}})) << QStringList()
        << QStringList{QString(), QString(), QString(), u"2004"_s, QString(), u"7"_s, u"Metal"_s};
    // older tools leave out the pad byte after a text of odd length
    const QByteArray unpadded = "INFO" + QByteArray("INAM") + le32(5) + "Title" + "IART" + le32(3) + "Me" + '\0' +
                                "IPRD" + le32(8) + "Best Of" + '\0';
    QTest::newRow("entries of odd length without their pad byte")
        << wavFile({}, chunk("LIST", unpadded)) << QStringList()
        << QStringList{u"Title"_s, u"Me"_s, u"Best Of"_s, QString(), QString(), QString(), QString()};
    QTest::newRow("genre outside the ID3 list")
        << wavFile({}, infoList({{"IGNR", "Synthwave"}})) << QStringList()
        << QStringList{QString(), QString(), QString(), QString(), QString(), QString(), u"Synthwave"_s};
    QTest::newRow("id3 chunk")
        << wavFile({}, chunk("id3 ", id3Tag({{"TIT2", u"Ünï title"_s}, {"TPE1", u"An artist"_s}, {"TRCK", u"5"_s}})))
        << QStringList()
        << QStringList{u"Ünï title"_s, u"An artist"_s, QString(), QString(), QString(), u"5"_s, QString()};
    // The title from INFO wins; the id3 chunk only fills fields INFO leaves empty, here the
    // artist.
    QTest::newRow("INFO first, id3 chunk for the rest")
        << wavFile(infoList({{"INAM", "Info title"}}),
                   chunk("id3 ", id3Tag({{"TIT2", u"Id3 title"_s}, {"TPE1", u"Id3 artist"_s}})))
        << QStringList()
        << QStringList{u"Info title"_s, u"Id3 artist"_s, QString(), QString(), QString(), QString(), QString()};
    // Only the four typed fields change; --tg 9 becomes "Metal" and --tn 4 replaces "3/12" whole.
    QTest::newRow("command line wins field by field")
        << wavFile({}, infoList(all))
        << QStringList{u"--tt"_s, u"Typed title"_s, u"--tg"_s, u"9"_s, u"--tn"_s, u"4"_s, u"--tc"_s, u"Getippt ä"_s}
        << QStringList{u"Typed title"_s, u"Me"_s, u"Best Of"_s, u"2004"_s, u"Getippt ä"_s, u"4"_s, u"Metal"_s};
}

void TestMp3encTags::wavTagsBecomeId3()
{
    QFETCH(QByteArray, wav);
    QFETCH(QStringList, switches);
    QFETCH(QStringList, expected);

    const QString input = path(QStringLiteral("tagged.wav"));
    const QString mp3 = path(QStringLiteral("tagged.mp3"));
    QVERIFY(writeBytes(input, wav));
    const Run result = run(switches + QStringList{input, mp3});
    QVERIFY2(result.exitCode == 0, result.errorOutput.constData());
    // A clean file must produce no note at all.
    QCOMPARE(result.errorOutput, QByteArray());
    const Mp3Facts facts = readMp3(mp3);
    QVERIFY(facts.ok);
    QVERIFY(facts.hasV2);
    QCOMPARE(v2Texts(facts), expected);
}

void TestMp3encTags::brokenTagsAreSkipped_data()
{
    QTest::addColumn<QByteArray>("wav");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QByteArrayList>("notes");

    // IART declares 500 bytes where two remain, so it is dropped with a note and INAM is still
    // read.
    const QByteArray runsPast = "INFO" + chunk("INAM", "Title") + "IART" + le32(500) + "Ar";
    QTest::newRow("entry runs past its list")
        << wavFile(chunk("LIST", runsPast), {}) << u"Title"_s << QString()
        << QByteArrayList{R"(tags: INFO entry "IART" runs past its chunk; skipped)"};
    // The list declares 100000 bytes but the file ends first; the artist inside it is still read.
    const QByteArray cutShort = "LIST" + le32(100000) + "INFO" + chunk("IART", "Artist");
    QTest::newRow("list cut short by the end of the file")
        << wavFile({}, cutShort) << QString() << u"Artist"_s
        << QByteArrayList{R"(tags: the "LIST" chunk is cut short by the end of the file; what is there is read)"};
    // libsndfile refuses the whole file for this list of cue labels
    const QByteArray labels = "adtl" + QByteArray("labl") + le32(0x7FFFFFFF) + "x";
    QTest::newRow("list that libsndfile cannot read")
        << wavFile(chunk("LIST", labels), infoList({{"INAM", "Title"}})) << u"Title"_s << QString() << QByteArrayList{};
    // libsndfile reads an entry of 2 GB or more as a step backwards and walks the same bytes forever
    const QByteArray backwards = "INFO" + chunk("INAM", "Title") + "ICxy" + le32(0xFFFFFFF7) + "x";
    QTest::newRow("entry size that libsndfile walks back over")
        << wavFile(chunk("LIST", backwards), {}) << u"Title"_s << QString()
        << QByteArrayList{R"(tags: INFO entry "ICxy" runs past its chunk; skipped)"};
    // A text above 65536 bytes is dropped; the other entries of the list survive.
    QTest::newRow("oversized title") << wavFile({}, infoList({{"INAM", QByteArray(70000, 'x')}, {"IART", "Artist"}}))
                                     << QString() << u"Artist"_s
                                     << QByteArrayList{"tags: title of 70000 bytes is longer than 65536; skipped"};
    QTest::newRow("list declaring 2 GB")
        << wavFile({}, "LIST" + le32(0x7FFFFFF0) + "INFO" + chunk("INAM", "Title")) << u"Title"_s << QString()
        << QByteArrayList{R"(tags: the "LIST" chunk is cut short by the end of the file; what is there is read)"};
    QTest::newRow("track that is no number")
        << wavFile({}, infoList({{"INAM", "Title"}, {"ITRK", "three"}})) << u"Title"_s << QString()
        << QByteArrayList{R"(tags: track "three" is not a track number; skipped)"};
    QTest::newRow("genre number beyond the list")
        << wavFile({}, infoList({{"INAM", "Title"}, {"IGNR", "(200)"}})) << u"Title"_s << QString()
        << QByteArrayList{"tags: genre number 200 is not an ID3 genre; skipped"};
    // what a tag's other texts must survive, each with one note
    const QByteArray title = id3Frame("TIT2", "\0Title"_ba);
    const QByteArray artist = id3Frame("TPE1", "\0Artist"_ba);
    const auto id3Wav = [](const QByteArray &tag) { return wavFile({}, chunk("id3 ", tag)); };
    // Frame flag 0x0040 marks encryption; the frame is skipped and the artist after it is still
    // read.
    QTest::newRow("encrypted ID3 frame") << id3Wav(rawId3(3, id3Frame("TIT2", "\x80\0Secret"_ba, 0x0040) + artist))
                                         << QString() << u"Artist"_s
                                         << QByteArrayList{R"(tags: ID3v2 frame "TIT2" is encrypted; skipped)"};
    QTest::newRow("compressed ID3 frame")
        << id3Wav(rawId3(3, id3Frame("TIT2", be32(6) + qCompress("\0Title"_ba).mid(4), 0x0080) + artist)) << u"Title"_s
        << u"Artist"_s << QByteArrayList{};
    QTest::newRow("compressed ID3 frame that does not unpack")
        << id3Wav(rawId3(3, id3Frame("TIT2", be32(6) + "no zlib here", 0x0080) + artist)) << QString() << u"Artist"_s
        << QByteArrayList{R"(tags: ID3v2 frame "TIT2" is compressed and cannot be unpacked; skipped)"};
    QTest::newRow("ID3v2.5") << wavFile(infoList({{"IART", "Artist"}}), chunk("id3 ", rawId3(5, title))) << QString()
                             << u"Artist"_s
                             << QByteArrayList{"tags: the ID3v2.5 tag is of a version that cannot be read; skipped"};
    // The TPE1 header declares 500 bytes, more than the tag holds, so only the title before it
    // survives.
    QTest::newRow("ID3 frame size past its tag")
        << id3Wav(rawId3(3, title + "TPE1" + be32(500) + QByteArray(2, 0) + "\0Artist"_ba)) << u"Title"_s << QString()
        << QByteArrayList{R"(tags: ID3v2 frame "TPE1" runs past its tag; skipped)"};
    // Flag 0x40 with a size of 6 followed by six zero bytes: an extended header the reader must
    // step over to reach both frames.
    QTest::newRow("ID3v2.3 extended header") << id3Wav(rawId3(3, be32(6) + QByteArray(6, 0) + title + artist, 0x40))
                                             << u"Title"_s << u"Artist"_s << QByteArrayList{};
    // The size 600 plus its own four bytes gives the 604 in the note. The header really holds its
    // four size bytes plus six, which is 10, and reading goes on from there.
    QTest::newRow("extended header size that lies")
        << id3Wav(rawId3(3, be32(600) + QByteArray(6, 0) + title + artist, 0x40)) << u"Title"_s << u"Artist"_s
        << QByteArrayList{
               "tags: the ID3v2 tag's extended header says it has 604 bytes but holds 10; read by what it holds"};
    // 0xDC00 is a low surrogate with no high surrogate before it, so it becomes U+FFFD between A
    // and B.
    QTest::newRow("unpaired UTF-16 surrogate")
        << id3Wav(rawId3(3, id3Frame("TIT2", "\x01\xFF\xFE" + le16('A') + le16(0xDC00) + le16('B')) + artist))
        << u"A\uFFFDB"_s << u"Artist"_s
        << QByteArrayList{"tags: title holds a UTF-16 surrogate without its pair; it became U+FFFD"};
    const QByteArray controls = "tags: title holds control characters; line breaks became spaces, the others were "
                                "left out";
    // The line feed becomes a space and the bell is dropped, giving "One Two!".
    QTest::newRow("line break and bell in an ID3 text")
        << id3Wav(rawId3(3, id3Frame("TIT2", "\0One\nTwo\x07!"_ba) + artist)) << u"One Two!"_s << u"Artist"_s
        << QByteArrayList{controls};
    // "\r\n" becomes a single space, the tab a space and \x01 nothing, giving "One Two Three".
    QTest::newRow("line breaks in an INFO text")
        << wavFile({}, infoList({{"INAM", "One\r\nTwo\tThree\x01"}, {"IART", "Artist"}})) << u"One Two Three"_s
        << u"Artist"_s << QByteArrayList{controls};
    // The payload is a text-encoding byte, "image/png\0", picture type 3 and an empty description,
    // followed by 20 MiB. That totals 1+9+1+1+1+20971520 = 20971533 bytes, as the note says.
    const QByteArray huge = QByteArray(1, 0) + "image/png" + '\0' + char(3) + '\0' + QByteArray(20 << 20, 'p');
    QTest::newRow("20 MB picture in the id3 chunk")
        << id3Wav(rawId3(3, title + id3Frame("APIC", huge) + artist)) << u"Title"_s << u"Artist"_s
        << QByteArrayList{R"(tags: ID3v2 frame "APIC" of 20971533 bytes is larger than tags can be; skipped)"};
    // 3 << 19 is 1572864 bytes, plus the terminating zero that infoList adds, giving 1572865 in
    // the note.
    QTest::newRow("LIST over 1 MiB")
        << wavFile({}, infoList({{"INAM", "Title"}, {"ICMT", QByteArray(3 << 19, 'c')}, {"IART", "Artist"}}))
        << u"Title"_s << u"Artist"_s
        << QByteArrayList{R"(tags: INFO entry "ICMT" of 1572865 bytes is larger than tags can be; skipped)"};
    QByteArray junk;
    // 4100 empty JUNK chunks after the audio push the second INFO list past the 4096-chunk limit.
    // The list before the audio still supplies the artist.
    for (int i = 0; i < 4100; ++i)
        junk += chunk("JUNK", {});
    QTest::newRow("tags past the 4096th chunk")
        << wavFile(infoList({{"IART", "Artist"}}), junk + infoList({{"INAM", "Title"}})) << QString() << u"Artist"_s
        << QByteArrayList{"tags: the file has more than 4096 chunks; tags after them are not read"};
    // The chunk starts with "ID3" but holds no header that can be read, so only INFO supplies
    // texts.
    QTest::newRow("id3 chunk without a tag")
        << wavFile(infoList({{"IART", "Artist"}}), chunk("id3 ", "ID3 but nothing more")) << QString() << u"Artist"_s
        << QByteArrayList{R"(tags: the "id3 " chunk holds no ID3 tag that can be read; skipped)"};
}

void TestMp3encTags::brokenTagsAreSkipped()
{
    QFETCH(QByteArray, wav);
    QFETCH(QString, title);
    QFETCH(QString, artist);
    QFETCH(QByteArrayList, notes);

    const QString input = path(QStringLiteral("broken.wav"));
    const QString mp3 = path(QStringLiteral("broken.mp3"));
    QVERIFY(writeBytes(input, wav));
    const Run result = run({input, mp3});
    // converted all the same, with one line for each tag that was left out
    QVERIFY2(result.exitCode == 0, result.errorOutput.constData());
    // The last entry of reports must be the pair (-1, 0).
    QCOMPARE(result.reports.last(), qMakePair(-1, 0));
    QByteArrayList expected;
    // Each note is prefixed with "mp3enc: " and the input's path as the tool prints it.
    for (const QByteArray &note : notes)
        expected += "mp3enc: " + QFile::encodeName(input) + ": " + note;
    QByteArrayList lines = result.errorOutput.split('\n');
    // Output ends with a line break, so splitting leaves empty entries, which are removed before
    // comparing.
    lines.removeAll(QByteArray());
    QCOMPARE(lines, expected);
    const Mp3Facts facts = readMp3(mp3);
    QVERIFY(facts.ok);
    QCOMPARE(facts.v2Title, title);
    QCOMPARE(facts.v2Artist, artist);
    // the whole second of audio
    const QString back = path(QStringLiteral("back.wav"));
    QCOMPARE(run({QStringLiteral("--decode"), mp3, back}).exitCode, 0);
    const Audio audio = readAudio(back, 440.0);
    QVERIFY(audio.ok);
    // Decoded length must be within one MP3 frame of 1152 samples, about 26 ms, of the one second
    // written.
    QVERIFY(qAbs(double(audio.frames) / audio.rate - 1.0) < 1152.0 / 44100);
    QVERIFY(audio.toneShare > 0.8);
}

void TestMp3encTags::vorbisCommentsBecomeId3_data()
{
    QTest::addColumn<QString>("tool");         // flac or opusenc
    QTest::addColumn<QStringList>("comments"); // KEY=value
    QTest::addColumn<QStringList>("expected"); // title, artist, album, year, comment, track, genre
    QTest::addColumn<QByteArray>("note");      // the line on standard error after the file's name, if any

    const QStringList all{u"TITLE=Ünïcødé 日本語 🎵"_s, u"ARTIST=Björk"_s,  u"ALBUM=Best Of"_s, u"DATE=2004-05-01"_s,
                          u"COMMENT=Live"_s,           u"TRACKNUMBER=3"_s, u"GENRE=Rock"_s};
    const QStringList allExpected{
        u"Ünïcødé 日本語 🎵"_s, u"Björk"_s, u"Best Of"_s, u"2004"_s, u"Live"_s, u"3"_s, u"Rock"_s};
    QTest::newRow("FLAC") << u"flac"_s << all << allExpected << QByteArray();
    QTest::newRow("Opus") << u"opusenc"_s << all << allExpected << QByteArray();
    QTest::newRow("line break in a FLAC comment")
        << u"flac"_s << QStringList{u"TITLE=One\nTwo"_s, u"ARTIST=Me"_s}
        << QStringList{u"One Two"_s, u"Me"_s, QString(), QString(), QString(), QString(), QString()}
        << "tags: title holds control characters; line breaks became spaces, the others were left out"_ba;
}

void TestMp3encTags::vorbisCommentsBecomeId3()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, comments);
    QFETCH(QStringList, expected);
    QFETCH(QByteArray, note);

    const QString wav = path(u"plain.wav"_s);
    QVERIFY(writeSine(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 0.5, 440.0));
    // The source is a plain sine, tagged by the external tool with the row's comments.
    const QString input = path(tool == "flac"_L1 ? u"tagged.flac"_s : u"tagged.opus"_s);
    QStringList arguments;
    for (const QString &comment : comments)
        arguments << (tool == "flac"_L1 ? u"-T"_s : u"--comment"_s) << comment;
    // For flac, -s keeps it quiet, -f lets it overwrite, -T adds each comment and -o names the
    // output; opusenc takes --comment and the paths in order.
    if (tool == "flac"_L1)
        arguments = QStringList{u"-s"_s, u"-f"_s} + arguments + QStringList{wav, u"-o"_s, input};
    else
        arguments = QStringList{u"--quiet"_s} + arguments + QStringList{wav, input};
    QVERIFY(runTool(tool, arguments));

    const QString mp3 = path(u"tagged.mp3"_s);
    const Run result = run({input, mp3});
    QVERIFY2(result.exitCode == 0, result.errorOutput.constData());
    QCOMPARE(result.errorOutput,
             note.isEmpty() ? QByteArray() : "mp3enc: " + QFile::encodeName(input) + ": " + note + "\n");
    const Mp3Facts facts = readMp3(mp3);
    QCOMPARE(v2Texts(facts), expected);
}

void TestMp3encTags::id3BecomesInfo_data()
{
    QTest::addColumn<QStringList>("encodeSwitches");
    QTest::addColumn<QByteArray>("appended"); // after the MP3, such as an ID3v1 tag
    QTest::addColumn<QStringList>("decodeSwitches");
    QTest::addColumn<QList<QByteArray>>("expected"); // title, artist, album, date, comment, track, genre

    QTest::newRow("every field") << QStringList{u"--tt"_s,    u"My Song"_s, u"--ta"_s, u"Me"_s,   u"--tl"_s,
                                                u"Best Of"_s, u"--ty"_s,    u"2004"_s, u"--tc"_s, u"Live"_s,
                                                u"--tn"_s,    u"3/12"_s,    u"--tg"_s, u"Rock"_s}
                                 << QByteArray() << QStringList()
                                 << QList<QByteArray>{"My Song", "Me", "Best Of", "2004", "Live", "3/12", "Rock"};
    QTest::newRow("UTF-8") << QStringList{u"--tt"_s, u"Ünïcødé 日本語 🎵"_s, u"--ta"_s, u"Björk Guðmundsdóttir"_s}
                           << QByteArray() << QStringList()
                           << QList<QByteArray>{"Ünïcødé 日本語 🎵", "Björk Guðmundsdóttir", {}, {}, {}, {}, {}};
    // title, artist, album, year, comment with a track in its last byte, genre 17
    const QByteArray v1 = "TAG" + QByteArray("Old Title").leftJustified(30, '\0') +
                          QByteArray("Old Artist").leftJustified(30, '\0') + QByteArray(30, '\0') + "1999" +
                          QByteArray("Caf\xE9").leftJustified(28, '\0') + '\0' + char(9) + char(17);
    QTest::newRow("ID3v1 only") << QStringList() << v1 << QStringList()
                                << QList<QByteArray>{"Old Title", "Old Artist", {}, "1999", "Café", "9", "Rock"};
    // Encoding sets title and artist; the decode switch replaces only the artist.
    QTest::newRow("command line wins field by field")
        << QStringList{u"--tt"_s, u"My Song"_s, u"--ta"_s, u"Me"_s} << QByteArray()
        << QStringList{u"--ta"_s, u"Typed"_s} << QList<QByteArray>{"My Song", "Typed", {}, {}, {}, {}, {}};
}

void TestMp3encTags::id3BecomesInfo()
{
    QFETCH(QStringList, encodeSwitches);
    QFETCH(QByteArray, appended);
    QFETCH(QStringList, decodeSwitches);
    QFETCH(QList<QByteArray>, expected);

    const QString source = path(QStringLiteral("source.wav"));
    const QString mp3 = path(QStringLiteral("tagged.mp3"));
    QVERIFY(writeBytes(source, wavFile({}, {})));
    QCOMPARE(run(encodeSwitches + QStringList{source, mp3}).exitCode, 0);
    // The source has no tags, so in the "ID3v1 only" row every text must come from the appended
    // tag.
    if (!appended.isEmpty())
        QVERIFY(writeBytes(mp3, fileBytes(mp3) + appended));

    const QString wav = path(QStringLiteral("decoded.wav"));
    const Run result = run(QStringList{QStringLiteral("--decode")} + decodeSwitches + QStringList{mp3, wav});
    QVERIFY2(result.exitCode == 0, result.errorOutput.constData());
    QCOMPARE(result.errorOutput, QByteArray());
    const QMap<int, QByteArray> texts = readWavTexts(wav);
    const int kinds[] = {SF_STR_TITLE,   SF_STR_ARTIST,      SF_STR_ALBUM, SF_STR_DATE,
                         SF_STR_COMMENT, SF_STR_TRACKNUMBER, SF_STR_GENRE};
    // A field the map lacks gives an empty QByteArray, matching the empty expected entries.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(texts.value(kinds[i]), expected[i]);
    // the texts are in the file's own LIST/INFO chunk, as UTF-8
    const QByteArray bytes = fileBytes(wav);
    QVERIFY(bytes.contains("LIST"));
    // "INFOINAM" shows the title entry comes first in the list.
    QVERIFY(bytes.contains("INFOINAM"));
    QVERIFY(bytes.contains(expected[0]));
}

void TestMp3encTags::nonAsciiBothWays()
{
    const QByteArray title = "Ünïcødé 日本語 🎵";
    const QByteArray artist = "Ærøskøbing Ñandú";
    const QString input = path(QStringLiteral("in.wav"));
    QVERIFY(writeBytes(input, wavFile({}, infoList({{"INAM", title}, {"IART", artist}}))));
    const QString mp3 = path(QStringLiteral("middle.mp3"));
    const QString wav = path(QStringLiteral("out.wav"));
    QCOMPARE(run({input, mp3}).exitCode, 0);
    // Round trip: UTF-8 INFO text into ID3v2 and back must give the same bytes.
    QCOMPARE(readMp3(mp3).v2Title, QString::fromUtf8(title));
    QCOMPARE(run({QStringLiteral("--decode"), mp3, wav}).exitCode, 0);
    const QMap<int, QByteArray> texts = readWavTexts(wav);
    QCOMPARE(texts.value(SF_STR_TITLE), title);
    QCOMPARE(texts.value(SF_STR_ARTIST), artist);
}

void TestMp3encTags::commentReachesWav_data()
{
    QTest::addColumn<QString>("comment");
    QTest::addColumn<bool>("dropV1"); // a file tagged with ID3v2 alone

    QTest::newRow("beyond ID3v1's width") << u"A comment far longer than the thirty characters of ID3v1"_s << false;
    QTest::newRow("not Latin-1") << u"Kommentar – 日本語のコメント"_s << false;
    QTest::newRow("ID3v2 only") << u"Only ID3v2 holds this comment"_s << true;
}

void TestMp3encTags::commentReachesWav()
{
    QFETCH(QString, comment);
    QFETCH(bool, dropV1);

    const QString source = path(QStringLiteral("source.wav"));
    const QString mp3 = path(QStringLiteral("commented.mp3"));
    QVERIFY(writeBytes(source, wavFile({}, {})));
    QCOMPARE(run({u"--tt"_s, u"Title"_s, u"--tc"_s, comment, source, mp3}).exitCode, 0);
    // Cuts the trailing 128-byte ID3v1 tag after checking its "TAG", so the comment can only come
    // from ID3v2.
    if (dropV1) {
        const QByteArray bytes = fileBytes(mp3);
        QCOMPARE(bytes.right(128).left(3), QByteArray("TAG"));
        QVERIFY(writeBytes(mp3, bytes.chopped(128)));
        QVERIFY(!readMp3(mp3).hasV1);
    }
    const QString wav = path(QStringLiteral("decoded.wav"));
    const Run result = run({QStringLiteral("--decode"), mp3, wav});
    QVERIFY2(result.exitCode == 0, result.errorOutput.constData());
    // A comment beyond thirty characters or outside Latin-1 can only arrive whole if it was taken
    // from ID3v2.
    QCOMPARE(readWavTexts(wav).value(SF_STR_COMMENT), comment.toUtf8());
}

void TestMp3encTags::commentReachesMp3_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("comment");

    const QString comment = u"A comment from the tag editor, longer than ID3v1 keeps – ä"_s;
    const QByteArray tag = id3Tag({{"TIT2", u"Title"_s}, {"COMM", comment}});
    QTest::newRow("id3 chunk of a WAV file") << wavFile({}, chunk("id3 ", tag)) << comment;
    QTest::newRow("ID3 chunk of an AIFF file") << aiffFile(tag) << comment;
}

void TestMp3encTags::commentReachesMp3()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, comment);

    // The file name has no extension, so WAV and AIFF input differ only in their bytes.
    const QString source = path(QStringLiteral("source"));
    const QString mp3 = path(QStringLiteral("commented.mp3"));
    QVERIFY(writeBytes(source, input));
    const Run result = run({source, mp3});
    QVERIFY2(result.exitCode == 0, result.errorOutput.constData());
    QCOMPARE(result.errorOutput, QByteArray());
    const Mp3Facts facts = readMp3(mp3);
    QCOMPARE(facts.v2Title, u"Title"_s);
    QCOMPARE(facts.v2Comment, comment);
}

void TestMp3encTags::longTextKeepsTheWavWellFormed_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("51196 bytes") << 51196;
    QTest::newRow("65536 bytes") << 65536;
}

void TestMp3encTags::longTextKeepsTheWavWellFormed()
{
    QFETCH(int, length);

    const QString source = path(QStringLiteral("source.wav"));
    const QString mp3 = path(QStringLiteral("plain.mp3"));
    QVERIFY(writeBytes(source, wavFile({}, {})));
    QCOMPARE(run({QStringLiteral("--no-tag-copy"), source, mp3}).exitCode, 0);
    const QByteArray artist(length, 'a');
    const QString wav = path(QStringLiteral("decoded.wav"));
    // Encoding used --no-tag-copy, so the only text is the artist given to the decode.
    const Run result = run({QStringLiteral("--decode"), QStringLiteral("--ta"), QString::fromLatin1(artist), mp3, wav});
    QVERIFY2(result.exitCode == 0, result.errorOutput.constData());

    // every chunk whole, the text among them, and the audio after it
    const QByteArray bytes = fileBytes(wav);
    const auto chunks = riffChunks(bytes);
    // Exactly four chunks, with the texts and the "id3 " chunk before the audio.
    QCOMPARE(chunks.size(), 4);
    QCOMPARE(chunks[0].first, QByteArray("fmt "));
    QCOMPARE(chunks[1].first, QByteArray("LIST"));
    // An even-length text plus its zero is odd, so the entry declares length + 1 and a pad byte
    // follows; 65536 gives size 65537.
    QCOMPARE(chunks[1].second, "INFO" + QByteArray("IART") + le32(quint32(length + 1)) + artist + QByteArray(2, 0));
    QCOMPARE(chunks[2].first, QByteArray("id3 "));
    QCOMPARE(chunks[3].first, QByteArray("data"));
    const Audio audio = readAudio(wav, 440.0);
    QVERIFY(audio.ok);
    QVERIFY(qAbs(double(audio.frames) / audio.rate - 1.0) < 1152.0 / 44100);
}

void TestMp3encTags::noTagCopy()
{
    const QString input = path(QStringLiteral("in.wav"));
    QVERIFY(writeBytes(input, wavFile({}, infoList({{"INAM", "Title"}, {"IART", "Artist"}, {"IGNR", "Rock"}}))));
    const QString mp3 = path(QStringLiteral("out.mp3"));

    // nothing copied: no texts at all, the ID3v2 tag holds only the record of the source...
    QCOMPARE(run({QStringLiteral("--no-tag-copy"), input, mp3}).exitCode, 0);
    Mp3Facts facts = readMp3(mp3);
    QVERIFY(facts.ok);
    // The record is the only frame; the expected values show no text counts as ID3v2 or ID3v1
    // content.
    QVERIFY(!facts.hasV2);
    QVERIFY(!facts.hasV1);
    const auto frames = id3Frames(leadingTag(fileBytes(mp3)));
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.first().second, recordPayload(sourceRecordOf(input)));
    // ...or only what the command line gives
    QCOMPARE(
        run({QStringLiteral("--no-tag-copy"), QStringLiteral("--ta"), QStringLiteral("Typed"), input, mp3}).exitCode,
        0);
    facts = readMp3(mp3);
    QCOMPARE(facts.v2Title, QString());
    QCOMPARE(facts.v2Artist, QStringLiteral("Typed"));
    QCOMPARE(facts.v2Genre, QString());

    // and decoding copies nothing either
    QCOMPARE(run({QStringLiteral("--tt"), QStringLiteral("Title"), input, mp3}).exitCode, 0);
    const QString wav = path(QStringLiteral("back.wav"));
    QCOMPARE(run({QStringLiteral("--decode"), QStringLiteral("--no-tag-copy"), mp3, wav}).exitCode, 0);
    QVERIFY(readWavTexts(wav).isEmpty());
    QVERIFY(!fileBytes(wav).contains("INFO"));
}

void TestMp3encTags::longCommentSaysWhatIsKept()
{
    // ID3v2 holds the whole comment, ID3v1 its first 30 characters
    const QString source = path(QStringLiteral("source.wav"));
    const QString mp3 = path(QStringLiteral("long.mp3"));
    QVERIFY(writeBytes(source, wavFile({}, {})));
    // 6554 repeats give 65540 characters, cut to 65537: one more than the 65536 limit.
    const QString comment = u"0123456789"_s.repeated(6554).left(65537);
    QCOMPARE(run({u"--tc"_s, comment, source, mp3}).exitCode, 0);

    const QString wav = path(QStringLiteral("decoded.wav"));
    const Run result = run({QStringLiteral("--decode"), mp3, wav});
    QVERIFY2(result.exitCode == 0, result.errorOutput.constData());
    const QByteArray file = QFile::encodeName(mp3);
    // The ID3v2 comment is dropped with one note, and ID3v1's first thirty characters take its
    // place with a second note.
    QCOMPARE(result.errorOutput,
             "mp3enc: " + file + ": tags: comment of 65537 bytes is longer than 65536; skipped\n" + "mp3enc: " + file +
                 ": tags: comment: \"012345678901234567890123456789\" of the ID3v1 tag is kept in its place\n");
    QCOMPARE(readWavTexts(wav).value(SF_STR_COMMENT), comment.left(30).toLatin1());
}

QTEST_GUILESS_MAIN(TestMp3encTags)
#include "tst_mp3enctags.moc"
