/*
 * Checks the encoder against mutagen, which runs as a separate Python process. Each row builds a
 * FLAC, Opus, WAV or MP3 source, tags it through mutagen-tags.py or by putting hand-built ID3v2
 * bytes before its audio, converts it, and compares what mutagen reads back. makeSource builds
 * every source in a temporary folder that init makes anew for each row. run and runTool from
 * EncoderHarness drive the encoder and the outside tools, and mutagenRead turns the script's
 * output into a JSON object. initTestCase must pass first, since every row needs python3 with
 * mutagen. The second test decodes an MP3 to WAV and checks the texts libsndfile reads against
 * mutagen's view of the MP3.
 */
#include "EncoderHarness.h"
#include "TestPictures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>

using namespace EncoderHarness;
using namespace Qt::StringLiterals;

// Tags and pictures travel as mutagen, an independent reader, sees them: what it reads from a source is what it
// reads from the MP3 made of it, or from the WAV file an MP3 is decoded to.

namespace {

// Writes v most significant byte first, as ID3v2.3 frame sizes are stored; be32(0x01020304) gives
// the bytes 01 02 03 04.
QByteArray be32(quint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (24 - 8 * i));
    return b;
}

// Packs the low 28 bits of v into four bytes of seven bits each, with the high bit of every byte
// clear; syncsafe(200) gives 00 00 01 48, and bits above the 28th are dropped.
QByteArray syncsafe(quint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (21 - 7 * i)) & 0x7F);
    return b;
}

// Inserts a zero byte after each 0xFF that is followed by a byte of 0xE0 or more, by a zero, or by
// nothing. So FF E0 becomes FF 00 E0 and a trailing FF becomes FF 00, while FF 10 stays as it is.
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

// An ID3v2.3 tag as older taggers wrote it: unsynchronised, a title in a group (its group byte before the text),
// the cover refinement "(CR)" as genre and a back cover.
QByteArray oldTag()
{
    // The group byte comes first, then the text encoding byte (zero) and the title; the frame size
    // below counts all three.
    const QByteArray grouped = QByteArray(1, char(0x7F)) + "\0Grouped title"_ba;
    // Picture frame body: encoding byte, MIME type ending in a zero, picture type 4, an empty
    // description, then the PNG bytes.
    const QByteArray apic = "\0image/png\0"_ba + char(4) + "\0"_ba + TestPictures::BackPng();
    // Frame sizes here are plain big-endian and count the bytes before unsynchronisation, each
    // followed by two flag bytes. The title's second flag byte goes with the group byte that
    // precedes its text. TCON's size of 5 is its encoding byte plus the four characters of (CR).
    const QByteArray body = "TIT2" + be32(quint32(grouped.size())) + '\0' + char(0x20) + grouped + "TCON" + be32(5) +
                            QByteArray(2, 0) + "\0(CR)"_ba + "APIC" + be32(quint32(apic.size())) + QByteArray(2, 0) +
                            apic;
    // The whole body is unsynchronised after the frame sizes were taken, so the header's syncsafe
    // size must count the longer stored bytes.
    const QByteArray stored = unsynchronised(body);
    return "ID3\x03\0\x80"_ba + syncsafe(quint32(stored.size())) + stored;
}

// An ID3v2.4 tag with a footer, two artists and a front cover.
QByteArray footerTag()
{
    // Picture type 3 with an empty description; the encoding byte zero covers the MIME type and
    // the description.
    const QByteArray apic = "\0image/jpeg\0"_ba + char(3) + "\0"_ba + TestPictures::Jpeg();
    // ID3v2.4 frame sizes are syncsafe. TIT2's 7 is encoding byte 3 plus the six letters of
    // Footer. TPE1's 4 is the encoding byte plus A, a zero separator and B, which makes two artist
    // values.
    const QByteArray body = "TIT2" + syncsafe(7) + QByteArray(2, 0) + "\3Footer"_ba + "TPE1" + syncsafe(4) +
                            QByteArray(2, 0) + "\3A\0B"_ba + "APIC" + syncsafe(quint32(apic.size())) +
                            QByteArray(2, 0) + apic;
    // The footer repeats the header's version, flags and size after the identifier 3DI; the size
    // counts only the frames, not the header or the footer.
    const QByteArray size = syncsafe(quint32(body.size()));
    return "ID3\x04\0\x10"_ba + size + body + "3DI\x04\0\x10"_ba + size;
}

} // namespace

class TestMp3encMutagen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void mp3HoldsWhatTheSourceHeld_data();
    void mp3HoldsWhatTheSourceHeld();
    void wavHoldsWhatTheMp3Held_data();
    void wavHoldsWhatTheMp3Held();

private:
    // Every file name resolves inside the row's temporary folder.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // A source of `kind` ("flac", "opus", "wav" or "mp3"), tagged by mutagen with `tagging` unless it is empty;
    // an MP3 source begins with `leading` in place of its own tag when that is given.
    QString makeSource(const QString &kind, const QByteArray &tagging, const QByteArray &leading);
    // Runs mutagen-tags.py read on a file and returns the JSON object it prints.
    QJsonObject mutagenRead(const QString &file);

    // Interpreter path, which initTestCase sets and checks for mutagen.
    QString m_python;
    // One script serves for both reading and writing tags; its path is fixed at build time from
    // CORVALEN_SOURCE_DIR.
    QString m_script;
    // Replaced in init for every row, so each row starts with a folder holding only the three
    // pictures.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs once before all rows. If python3 cannot import mutagen within 30 seconds, the whole test
// fails with this message instead of each row failing on an empty read.
void TestMp3encMutagen::initTestCase()
{
    // Debian's python3, where python3-mutagen is installed (scripts/install-packages.sh)
    m_python = u"/usr/bin/python3"_s;
    m_script = QStringLiteral(CORVALEN_SOURCE_DIR "/tests/encoder/mutagen-tags.py");
    QProcess probe;
    probe.start(m_python, {u"-c"_s, u"import mutagen"_s});
    QVERIFY2(probe.waitForFinished(30000) && probe.exitCode() == 0,
             "needs python3-mutagen (scripts/install-packages.sh installs it)");
}

void TestMp3encMutagen::init()
{
    // A new folder for each row; assigning it destroys the previous QTemporaryDir, which removes
    // the old folder.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // These picture files are what tagging JSON names as @front.png, @back.png and @photo.jpg.
    QVERIFY(writeBytes(path(u"front.png"_s), TestPictures::FrontPng()));
    QVERIFY(writeBytes(path(u"back.png"_s), TestPictures::BackPng()));
    QVERIFY(writeBytes(path(u"photo.jpg"_s), TestPictures::Jpeg()));
}

// On a timeout after 60 seconds or a failing exit, the script's error output goes to the log and
// an empty object comes back, so the row fails at the comparison. Output that is not a JSON object
// also yields an empty object.
QJsonObject TestMp3encMutagen::mutagenRead(const QString &file)
{
    QProcess process;
    process.start(m_python, {m_script, u"read"_s, file});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning() << process.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

QString TestMp3encMutagen::makeSource(const QString &kind, const QByteArray &tagging, const QByteArray &leading)
{
    // an MP3 of some seconds: a tag after its audio stays within what its Info frame's length allows
    const QString wav = path(u"plain.wav"_s);
    // Every kind starts from a stereo 440 Hz sine at 44100 Hz; an empty return tells the caller
    // that some step failed.
    if (!writeSine(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, kind == "mp3"_L1 ? 3.0 : 0.5, 440.0))
        return {};
    // A WAV source is this sine file itself, tagged by mutagen below.
    QString source = wav;
    if (kind == "flac"_L1 || kind == "opus"_L1) {
        source = path(u"source."_s + kind);
        const bool made = kind == "flac"_L1 ? runTool(u"flac"_s, {u"-s"_s, u"-f"_s, wav, u"-o"_s, source})
                                            : runTool(u"opusenc"_s, {u"--quiet"_s, wav, source});
        if (!made)
            return {};
    } else if (kind == "mp3"_L1) {
        source = path(u"source.mp3"_s);
        // The encoder makes the MP3 without copying tags. Whatever leading tag leadingTag reports
        // is then cut off and replaced by leading when a row gives one.
        if (run({u"--no-tag-copy"_s, wav, source}).exitCode != 0)
            return {};
        const QByteArray made = fileBytes(source);
        const QByteArray audio = made.mid(leadingTag(made).size());
        if (!writeBytes(source, leading.isEmpty() ? audio : leading + audio))
            return {};
    }
    if (!tagging.isEmpty()) {
        QByteArray values = tagging;
        // Each @ becomes the folder path plus a slash, so @back.png names the picture written in
        // init.
        values.replace("@", QFile::encodeName(m_dir->path() + u'/'));
        // The JSON goes to the script as one argument after the source path.
        if (!runTool(m_python, {m_script, u"write"_s, source, QString::fromUtf8(values)}))
            return {};
    }
    return source;
}

void TestMp3encMutagen::mp3HoldsWhatTheSourceHeld_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("tagging");   // JSON for mutagen-tags.py write; "@" is the test folder
    QTest::addColumn<QByteArray>("leading");   // an MP3 source's own ID3v2 tag, as bytes
    QTest::addColumn<QJsonObject>("expected"); // what mutagen must read from the MP3, pictures by their types
    QTest::addColumn<QStringList>("misread");  // what mutagen itself gets wrong in the source

    // The numeric genre 17 must come out as Rock and the three pictures as types 3, 4 and 8;
    // artists and genres are joined with slashes.
    QTest::newRow("FLAC: two artists, three genres, totals, album artist, three pictures")
        << u"flac"_s << R"j({"title": "Ünïcødé 日本語", "artist": ["A", "B"], "albumartist": "Band",
               "genre": ["J-Pop", "Synthpop", "17"], "date": "2004-05-01", "tracknumber": "3",
               "tracktotal": "12", "discnumber": "1", "totaldiscs": "2",
               "pictures": [[4, "@back.png", "back"], [3, "@photo.jpg", ""], [8, "@front.png", "Ünï"]]})j"_ba
        << QByteArray()
        << QJsonObject{{u"title"_s, u"Ünïcødé 日本語"_s},
                       {u"artist"_s, u"A/B"_s},
                       {u"albumartist"_s, u"Band"_s},
                       {u"genre"_s, u"J-Pop/Synthpop/Rock"_s},
                       {u"year"_s, u"2004"_s},
                       {u"track"_s, u"3/12"_s},
                       {u"disc"_s, u"1/2"_s},
                       {u"pictureTypes"_s, QJsonArray{3, 4, 8}}}
        << QStringList();
    QTest::newRow("Opus: album artist spelt apart, a genre respelt nowhere, only a back cover")
        << u"opus"_s << R"j({"album artist": "Band", "genre": "Synthpop", "comment": "Live",
               "pictures": [[4, "@back.png", ""]]})j"_ba
        << QByteArray()
        << QJsonObject{{u"albumartist"_s, u"Band"_s},
                       {u"genre"_s, u"Synthpop"_s},
                       {u"comment"_s, u"Live"_s},
                       {u"pictureTypes"_s, QJsonArray{4}}}
        << QStringList();
    // The TCON value (RX) must be read back from the MP3 as Remix.
    QTest::newRow("MP3 with ID3v2.4: two artists, (RX), covers")
        << u"mp3"_s << R"j({"id3": {"TIT2": ["Song"], "TPE1": ["A", "B"], "TPE2": ["Band"], "TCON": ["(RX)"],
                       "TRCK": ["3/12"], "TPOS": ["1/2"], "TDRC": ["1999"]},
               "pictures": [[3, "@front.png", "front"], [4, "@back.png", "back"]]})j"_ba
        << QByteArray() << QJsonObject{{u"title"_s, u"Song"_s},       {u"artist"_s, u"A/B"_s},
                                       {u"albumartist"_s, u"Band"_s}, {u"genre"_s, u"Remix"_s},
                                       {u"track"_s, u"3/12"_s},       {u"disc"_s, u"1/2"_s},
                                       {u"year"_s, u"1999"_s},        {u"pictureTypes"_s, QJsonArray{3, 4}}}
        << QStringList();
    // mutagen takes the group byte for the text encoding and drops the title, the fault mended here
    QTest::newRow("MP3 with an unsynchronised ID3v2.3 tag, a grouped title, (CR)")
        << u"mp3"_s << QByteArray() << oldTag()
        << QJsonObject{{u"title"_s, u"Grouped title"_s}, {u"genre"_s, u"Cover"_s}, {u"pictureTypes"_s, QJsonArray{4}}}
        << QStringList{u"title"_s};
    // libsndfile took the footer's tag for no audio at all ("Format not recognised")
    QTest::newRow("MP3 with an ID3v2.4 tag with a footer")
        << u"mp3"_s << QByteArray() << footerTag()
        << QJsonObject{{u"title"_s, u"Footer"_s}, {u"artist"_s, u"A/B"_s}, {u"pictureTypes"_s, QJsonArray{3}}}
        << QStringList();
    // The APE tag is the source's only tag; expected shows its fields carried into the MP3, with
    // no pictures.
    QTest::newRow("MP3 with only an APE tag")
        << u"mp3"_s << R"j({"ape": true, "Title": "Ape title", "Artist": "Ape artist", "Album Artist": "Band",
               "Genre": "Synthpop", "Track": "2/9", "Year": "2001"})j"_ba
        << QByteArray()
        << QJsonObject{{u"title"_s, u"Ape title"_s},     {u"artist"_s, u"Ape artist"_s}, {u"albumartist"_s, u"Band"_s},
                       {u"genre"_s, u"Synthpop"_s},      {u"track"_s, u"2/9"_s},         {u"year"_s, u"2001"_s},
                       {u"pictureTypes"_s, QJsonArray{}}}
        << QStringList();
    QTest::newRow("WAV id3 chunk: an artist's picture keeps its type")
        << u"wav"_s << R"j({"id3": {"TIT2": ["Wave"], "TCON": ["Rock"]}, "version": 3,
               "pictures": [[8, "@front.png", "the band"]]})j"_ba
        << QByteArray()
        << QJsonObject{{u"title"_s, u"Wave"_s}, {u"genre"_s, u"Rock"_s}, {u"pictureTypes"_s, QJsonArray{8}}}
        << QStringList();
}

void TestMp3encMutagen::mp3HoldsWhatTheSourceHeld()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, tagging);
    QFETCH(QByteArray, leading);
    QFETCH(QJsonObject, expected);
    QFETCH(QStringList, misread);

    // A failed source step shows up here as an empty path.
    const QString source = makeSource(kind, tagging, leading);
    QVERIFY(!source.isEmpty());
    const QString mp3 = path(u"out.mp3"_s);
    const Run result = run({source, mp3});
    QVERIFY2(result.exitCode == 0, result.errorOutput.constData());
    // Any message on standard error fails the row, even when the exit status is 0.
    QCOMPARE(result.errorOutput, QByteArray());

    QJsonObject before = mutagenRead(source);
    QJsonObject after = mutagenRead(mp3);
    // For keys mutagen misreads in the source, the MP3's own value is copied in so the
    // whole-object comparison passes over them; expected then pins those keys to their right
    // values.
    for (const QString &key : misread)
        before.insert(key, after.value(key));
    // Comparing whole objects makes the MP3 carry every field mutagen read from the source, not
    // only those listed in expected, including the full picture entries.
    QCOMPARE(after, before);
    QJsonArray types;
    // Each picture entry is an array whose first element is the picture type. The types replace
    // the entries, in the order mutagen reports them, so expected can name pictures by type alone.
    for (const QJsonValue &picture : after.take(u"pictures"_s).toArray())
        types.append(picture.toArray().first());
    after.insert(u"pictureTypes"_s, types);
    // Only keys named in expected are checked; a key absent from after reads as undefined and
    // fails against any value.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(after.value(it.key()), it.value());
}

// Each expected list follows the order of kinds and keys in the test; an empty entry means the
// text must be absent.
void TestMp3encMutagen::wavHoldsWhatTheMp3Held_data()
{
    QTest::addColumn<QByteArray>("tagging");
    QTest::addColumn<QByteArray>("leading");
    QTest::addColumn<QList<QByteArray>>("expected"); // title, artist, album, date, comment, track, genre
    QTest::addColumn<QStringList>("misread");        // what mutagen itself gets wrong in the MP3

    // An MP3 with only an APE tag must yield all seven WAV texts.
    QTest::newRow("only an APE tag") << R"j({"ape": true, "Title": "Ape title", "Artist": "Ape artist",
                                           "Album": "Ape album", "Year": "2001", "Comment": "Ape comment",
                                           "Track": "2/9", "Genre": "Synthpop"})j"_ba
                                     << QByteArray()
                                     << QList<QByteArray>{"Ape title",   "Ape artist", "Ape album", "2001",
                                                          "Ape comment", "2/9",        "Synthpop"}
                                     << QStringList();
    QTest::newRow("ID3v2.4 with two artists and two genres")
        << R"j({"id3": {"TIT2": ["Song"], "TPE1": ["A", "B"], "TCON": ["Rock", "J-Pop"]}})j"_ba << QByteArray()
        << QList<QByteArray>{"Song", "A/B", {}, {}, {}, {}, "Rock/J-Pop"} << QStringList();
    // mutagen drops this title, so only the WAV side checks it.
    QTest::newRow("unsynchronised ID3v2.3 with a grouped title")
        << QByteArray() << oldTag() << QList<QByteArray>{"Grouped title", {}, {}, {}, {}, {}, "Cover"}
        << QStringList{u"title"_s};
    QTest::newRow("ID3v2.4 with a footer")
        << QByteArray() << footerTag() << QList<QByteArray>{"Footer", "A/B", {}, {}, {}, {}, {}} << QStringList();
}

void TestMp3encMutagen::wavHoldsWhatTheMp3Held()
{
    QFETCH(QByteArray, tagging);
    QFETCH(QByteArray, leading);
    QFETCH(QList<QByteArray>, expected);
    QFETCH(QStringList, misread);

    // The MP3 made here is the decoder's input, so the leading bytes and mutagen's tagging both
    // apply to it.
    const QString mp3 = makeSource(u"mp3"_s, tagging, leading);
    QVERIFY(!mp3.isEmpty());
    const QString wav = path(u"out.wav"_s);
    // --decode turns the MP3 into a WAV file; as in the other test, any error output fails the
    // row.
    const Run result = run({u"--decode"_s, mp3, wav});
    QVERIFY2(result.exitCode == 0, result.errorOutput.constData());
    QCOMPARE(result.errorOutput, QByteArray());

    // readWavTexts maps libsndfile string kinds to their bytes; a kind the WAV file lacks gives an
    // empty array, which matches the {} entries.
    const QMap<int, QByteArray> texts = readWavTexts(wav);
    const int kinds[] = {SF_STR_TITLE,   SF_STR_ARTIST,      SF_STR_ALBUM, SF_STR_DATE,
                         SF_STR_COMMENT, SF_STR_TRACKNUMBER, SF_STR_GENRE};
    // kinds, keys and each expected list share one order, so index i names the same field in all
    // three.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(texts.value(kinds[i]), expected[i]);
    // what mutagen reads from the MP3 is what the WAV file's texts say
    const QJsonObject before = mutagenRead(mp3);
    const QStringList keys{u"title"_s, u"artist"_s, u"album"_s, u"year"_s, u"comment"_s, u"track"_s, u"genre"_s};
    // A key mutagen lacks reads as an empty string, which must match an empty expected entry;
    // misread keys are skipped.
    for (int i = 0; i < 7; ++i) {
        if (!misread.contains(keys[i]))
            QCOMPARE(before.value(keys[i]).toString().toUtf8(), expected[i]);
    }
}

QTEST_GUILESS_MAIN(TestMp3encMutagen)
#include "tst_mp3encmutagen.moc"
