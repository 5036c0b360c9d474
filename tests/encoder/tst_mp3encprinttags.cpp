/*
 * Checks the encoder's --print-tags mode. It must print one JSON object per line for each file
 * named, holding the tags a conversion of that file would write, and report files it cannot read
 * without stopping. Each row of tellsWhatAConversionWrites builds a source through makeSource and
 * compares the printed object with expected. It then converts the same source with the same
 * switches, and writtenTags reads the MP3's ID3v2 tag through TagLib; that tag must equal the
 * printed tags. printTags runs the encoder and checks the output's form, while chunk, info and id3
 * build WAV chunks by hand.
 */
#include "EncoderHarness.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>
#include <sys/stat.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

using namespace EncoderHarness;
using namespace Qt::StringLiterals;

namespace {

// Least significant byte first, as RIFF sizes are stored; le32(0x01020304) gives 04 03 02 01.
QByteArray le32(quint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

// Most significant byte first, for ID3v2.3 frame sizes.
QByteArray be32(quint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (24 - 8 * i));
    return b;
}

// Builds a RIFF chunk: a four-character id, the payload size, the payload, and a zero pad byte
// when the size is odd. A 5-byte payload gives 14 bytes with 5 in the size field, since the pad is
// not counted.
QByteArray chunk(const char *id, const QByteArray &payload)
{
    return QByteArray(id, 4) + le32(quint32(payload.size())) + payload + QByteArray(payload.size() % 2, 0);
}

// A WAV file of half a second with `chunks` after its audio.
bool writeTaggedWav(const QString &path, const QByteArray &chunks)
{
    // libsndfile writes the audio; the chunks are appended raw after it.
    if (!writeSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 0.5, 440.0))
        return false;
    QByteArray file = fileBytes(path) + chunks;
    // The RIFF size at offset 4 counts everything after the first eight bytes, so it must grow by
    // the appended chunks or readers would stop before them.
    file.replace(4, 4, le32(quint32(file.size() - 8)));
    return writeBytes(path, file);
}

// Builds a LIST chunk of type INFO whose subchunks hold each text with a closing zero; "Me" under
// IART becomes a 3-byte subchunk padded to 4.
QByteArray info(const QList<QPair<const char *, QByteArray>> &entries)
{
    QByteArray payload = "INFO";
    for (const auto &[id, text] : entries)
        payload += chunk(id, text + '\0');
    return chunk("LIST", payload);
}

// An ID3v2.3 tag of Latin-1 text frames.
QByteArray id3(const QList<QPair<const char *, QByteArray>> &frames)
{
    QByteArray body;
    for (const auto &[id, text] : frames)
        body += QByteArray(id, 4) + be32(quint32(text.size() + 1)) + QByteArray(3, 0) + text;
    // Syncsafe tag size, seven bits per byte, counting the frames only.
    QByteArray size(4, 0);
    for (int i = 0; i < 4; ++i)
        size[i] = char((body.size() >> (21 - 7 * i)) & 0x7F);
    return "ID3\x03" + QByteArray(2, 0) + size + body;
}

struct Printed
{
    // Stays -1 on a timeout or an abnormal exit, which fails any check for 0 or 1.
    int exitCode = -1;
    // One object for each nonempty output line, in order; a line that fails to parse still adds an
    // empty object, so positions stay aligned.
    QList<QJsonObject> lines;
    bool wellFormed = true; // one JSON object a line, valid UTF-8
    QByteArray errorOutput;
};

// Runs the encoder with --print-tags before the given arguments and waits up to 60 seconds. On a
// timeout it kills the process, leaving exitCode at -1 and no lines.
Printed printTags(const QStringList &arguments)
{
    Printed printed;
    QProcess process;
    process.start(encoderPath(), QStringList{u"--print-tags"_s} + arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        return printed;
    }
    printed.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    printed.errorOutput = process.readAllStandardError();
    const QByteArray out = process.readAllStandardOutput();
    // Output must end in a newline and survive a UTF-8 round trip unchanged; invalid sequences
    // would come back replaced and differ.
    printed.wellFormed = out.endsWith('\n') && QString::fromUtf8(out).toUtf8() == out;
    for (const QByteArray &line : out.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        // wellFormed only ever goes from true to false, so one bad line marks the whole output.
        printed.wellFormed = printed.wellFormed && error.error == QJsonParseError::NoError && document.isObject();
        printed.lines.append(document.object());
    }
    return printed;
}

// The tags of an MP3 file as TagLib reads them, under the keys of --print-tags.
QJsonObject writtenTags(const QString &mp3)
{
    QJsonObject tags;
    // Audio properties are not read; only the tag matters.
    TagLib::MPEG::File file(QFile::encodeName(mp3).constData(), false);
    // An invalid file or one without an ID3v2 tag gives an empty object, which fails against any
    // printed tags.
    const TagLib::ID3v2::Tag *tag = file.isValid() ? file.ID3v2Tag() : nullptr;
    if (tag == nullptr)
        return tags;
    const std::pair<const char *, const char *> frames[] = {
        {"title", "TIT2"}, {"artist", "TPE1"}, {"albumartist", "TPE2"}, {"album", "TALB"},
        {"track", "TRCK"}, {"disc", "TPOS"},   {"year", "TDRC"},        {"genre", "TCON"}};
    // Only the first frame of each id counts, converted to UTF-8 by to8Bit(true).
    for (const auto &[key, id] : frames) {
        const TagLib::ID3v2::FrameList &list = tag->frameList(id);
        if (!list.isEmpty())
            tags.insert(QLatin1StringView(key), QString::fromStdString(list.front()->toString().to8Bit(true)));
    }
    // Each comments frame overwrites the previous one, so with several the last is kept.
    for (const TagLib::ID3v2::Frame *frame : tag->frameList("COMM")) {
        if (const auto *comment = dynamic_cast<const TagLib::ID3v2::CommentsFrame *>(frame))
            tags.insert(u"comment"_s, QString::fromStdString(comment->text().to8Bit(true)));
    }
    return tags;
}

} // namespace

class TestMp3encPrintTags : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void tellsWhatAConversionWrites_data();
    void tellsWhatAConversionWrites();
    void unreadableFilesAndOrder();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // The source of a row: "wav:<LIST and id3 chunks>" is written as it stands, "flac" and "opus" are made with
    // these comments, "mp3" is made by mp3enc with these switches.
    QString makeSource(const QString &kind, const QByteArray &chunks, const QStringList &made);

    // Replaced in init for each test, so every test and row starts with an empty folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMp3encPrintTags::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestMp3encPrintTags::makeSource(const QString &kind, const QByteArray &chunks, const QStringList &made)
{
    // Every kind starts from the same half-second sine file.
    const QString wav = path(u"plain.wav"_s);
    // A WAV source is the sine plus the row's chunks; the other kinds ignore chunks.
    if (kind == "wav"_L1)
        return writeTaggedWav(wav, chunks) ? wav : QString();
    if (!writeSine(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 0.5, 440.0))
        return {};
    if (kind == "mp3"_L1) {
        const QString out = path(u"source.mp3"_s);
        // For MP3, made holds encoder switches, placed before the input and output paths.
        return run(made + QStringList{wav, out}).exitCode == 0 ? out : QString();
    }
    QStringList arguments;
    const bool flac = kind == "flac"_L1;
    // Each comment becomes -T for flac or --comment for opusenc.
    for (const QString &comment : made)
        arguments << (flac ? u"-T"_s : u"--comment"_s) << comment;
    const QString out = path(flac ? u"source.flac"_s : u"source.opus"_s);
    arguments = flac ? QStringList{u"-s"_s, u"-f"_s} + arguments + QStringList{wav, u"-o"_s, out}
                     : QStringList{u"--quiet"_s} + arguments + QStringList{wav, out};
    return runTool(flac ? u"flac"_s : u"opusenc"_s, arguments) ? out : QString();
}

void TestMp3encPrintTags::tellsWhatAConversionWrites_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("chunks");    // of a WAV source
    QTest::addColumn<QStringList>("made");     // comments of a FLAC or Opus source, switches that made an MP3 one
    QTest::addColumn<QStringList>("switches"); // of --print-tags and the conversion
    QTest::addColumn<QJsonObject>("expected"); // beside "file"

    // The date 2004-05-01 must shorten to the year and the genre (9) become Metal. A Latin-1 é,
    // quotes and a backslash must come out as proper JSON strings.
    QTest::newRow("WAV INFO") << u"wav"_s
                              << info({{"INAM", "Caf\xE9 \"Noir\""},
                                       {"IART", "Me"},
                                       {"IPRD", "Best Of"},
                                       {"ICRD", "2004-05-01"},
                                       {"ICMT", "Back\\slash"},
                                       {"ITRK", "07"},
                                       {"IGNR", "(9)"}})
                              << QStringList() << QStringList()
                              << QJsonObject{{u"title"_s, u"Café \"Noir\""_s}, {u"artist"_s, u"Me"_s},
                                             {u"album"_s, u"Best Of"_s},       {u"year"_s, u"2004"_s},
                                             {u"comment"_s, u"Back\\slash"_s}, {u"track"_s, u"07"_s},
                                             {u"genre"_s, u"Metal"_s}};
    QTest::newRow("WAV id3 chunk with album artist and disc")
        << u"wav"_s
        << chunk("id3 ",
                 id3({{"TIT2", "Song"}, {"TPE1", "Guest"}, {"TPE2", "Band"}, {"TPOS", "1/2"}, {"TCON", "Synthwave"}}))
        << QStringList() << QStringList()
        << QJsonObject{{u"title"_s, u"Song"_s},
                       {u"artist"_s, u"Guest"_s},
                       {u"albumartist"_s, u"Band"_s},
                       {u"disc"_s, u"1/2"_s},
                       {u"genre"_s, u"Synthwave"_s}};
    // Track and disc numbers merge with their totals into 3/12 and 1/2.
    QTest::newRow("FLAC with totals") << u"flac"_s << QByteArray() << QStringList{u"TITLE=Ünïcødé 日本語"_s,
                                                                                  u"ARTIST=Björk"_s,
                                                                                  u"ALBUMARTIST=Various"_s,
                                                                                  u"ALBUM=Mix"_s,
                                                                                  u"DATE=1999"_s,
                                                                                  u"TRACKNUMBER=3"_s,
                                                                                  u"TRACKTOTAL=12"_s,
                                                                                  u"DISCNUMBER=1"_s,
                                                                                  u"DISCTOTAL=2"_s,
                                                                                  u"GENRE=Rock"_s}
                                      << QStringList()
                                      << QJsonObject{{u"title"_s, u"Ünïcødé 日本語"_s},
                                                     {u"artist"_s, u"Björk"_s},
                                                     {u"albumartist"_s, u"Various"_s},
                                                     {u"album"_s, u"Mix"_s},
                                                     {u"year"_s, u"1999"_s},
                                                     {u"track"_s, u"3/12"_s},
                                                     {u"disc"_s, u"1/2"_s},
                                                     {u"genre"_s, u"Rock"_s}};
    // ALBUM ARTIST, TOTALTRACKS and TOTALDISCS must map to the same keys as their other spellings.
    QTest::newRow("Opus with the other spellings")
        << u"opus"_s << QByteArray() << QStringList{u"TITLE=Song"_s,    u"ALBUM ARTIST=Band"_s, u"TRACKNUMBER=4"_s,
                                                    u"TOTALTRACKS=9"_s, u"DISCNUMBER=2"_s,      u"TOTALDISCS=3"_s}
        << QStringList()
        << QJsonObject{
               {u"title"_s, u"Song"_s}, {u"albumartist"_s, u"Band"_s}, {u"track"_s, u"4/9"_s}, {u"disc"_s, u"2/3"_s}};
    QTest::newRow("MP3") << u"mp3"_s << QByteArray()
                         << QStringList{u"--tt"_s, u"Title"_s, u"--ta"_s, u"Artist"_s, u"--tn"_s, u"5/10"_s}
                         << QStringList()
                         << QJsonObject{{u"title"_s, u"Title"_s}, {u"artist"_s, u"Artist"_s}, {u"track"_s, u"5/10"_s}};
    // Typed switches replace only their own fields. The source title and genre give way while the
    // artist stays, blues is capitalised and 007 is printed as 7.
    QTest::newRow("switches win field by field")
        << u"wav"_s << info({{"INAM", "Old"}, {"IART", "Me"}, {"IGNR", "Rock"}}) << QStringList()
        << QStringList{u"--tt"_s, u"New \"one\"\ttabbed"_s, u"--tg"_s, u"blues"_s, u"--tn"_s, u"007"_s}
        << QJsonObject{{u"title"_s, u"New \"one\"\ttabbed"_s},
                       {u"artist"_s, u"Me"_s},
                       {u"genre"_s, u"Blues"_s},
                       {u"track"_s, u"7"_s}};
    // --no-tag-copy drops the source's title, leaving only the typed artist.
    QTest::newRow("nothing copied") << u"wav"_s << info({{"INAM", "Old"}}) << QStringList()
                                    << QStringList{u"--no-tag-copy"_s, u"--ta"_s, u"Typed"_s}
                                    << QJsonObject{{u"artist"_s, u"Typed"_s}};
    // A source without tags prints an object holding only file.
    QTest::newRow("no tags") << u"wav"_s << QByteArray() << QStringList() << QStringList() << QJsonObject{};
}

void TestMp3encPrintTags::tellsWhatAConversionWrites()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, chunks);
    QFETCH(QStringList, made);
    QFETCH(QStringList, switches);
    QFETCH(QJsonObject, expected);

    const QString source = makeSource(kind, chunks, made);
    QVERIFY(!source.isEmpty());
    // The switches come before the source, as in the conversion below.
    const Printed printed = printTags(switches + QStringList{source});
    QCOMPARE(printed.exitCode, 0);
    QVERIFY(printed.wellFormed);
    QCOMPARE(printed.errorOutput, QByteArray());
    QCOMPARE(printed.lines.size(), 1);
    QJsonObject tags = printed.lines.first();
    // The file key must echo the path as given; taking it out leaves only the tags to compare.
    QCOMPARE(tags.take(u"file"_s).toString(), source);
    QCOMPARE(tags, expected);

    // and a conversion writes just that
    const QString mp3 = path(u"converted.mp3"_s);
    const Run converted = run(switches + QStringList{source, mp3});
    QVERIFY2(converted.exitCode == 0, converted.errorOutput.constData());
    // The MP3's tag must equal the printed tags, so --print-tags shows what a conversion writes.
    QCOMPARE(writtenTags(mp3), tags);
}

void TestMp3encPrintTags::unreadableFilesAndOrder()
{
    const QString tagged = path(u"-tagged.wav"_s);
    QVERIFY(writeTaggedWav(tagged, info({{"INAM", "One"}})));
    const QString plain = path(u"plain.wav"_s);
    QVERIFY(writeTaggedWav(plain, {}));
    const QString fifo = path(u"fifo.flac"_s);
    // A named pipe in the folder, which must be reported as a pipe.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const QString zero = path(u"zero.flac"_s);
    // A symbolic link to /dev/zero, named like a FLAC file so that only its file type can reject
    // it.
    QVERIFY(QFile::link(u"/dev/zero"_s, zero));
    const QString text = path(u"notes.wav"_s);
    QVERIFY(writeBytes(text, "not audio at all\n"));
    // Never created, so opening it fails.
    const QString missing = path(u"missing.wav"_s);

    // a name that begins with "-" follows "--"; the others go on after each that cannot be read
    const QStringList files{tagged, fifo, missing, zero, m_dir->path(), text, plain};
    // The exit status is 1 because some files fail, yet every file still gets a line in argument
    // order, with an error text when it cannot be read.
    const Printed printed = printTags(QStringList{u"--"_s} + files);
    QCOMPARE(printed.exitCode, 1);
    QVERIFY(printed.wellFormed);
    const QList<QJsonObject> expected{
        {{u"file"_s, tagged}, {u"title"_s, u"One"_s}},
        {{u"file"_s, fifo}, {u"error"_s, u"is a pipe, not an audio file"_s}},
        {{u"file"_s, missing}, {u"error"_s, u"cannot open: No such file or directory"_s}},
        {{u"file"_s, zero}, {u"error"_s, u"is a device, not an audio file"_s}},
        {{u"file"_s, m_dir->path()}, {u"error"_s, u"is a folder, not an audio file"_s}},
        {{u"file"_s, text}, {u"error"_s, u"not audio that can be read (Format not recognised)"_s}},
        {{u"file"_s, plain}}};
    // The readable file without tags yields an object with file alone, and the list must match
    // line for line.
    QCOMPARE(printed.lines, expected);

    // every file read: status 0
    QCOMPARE(printTags({plain, u"--"_s, tagged}).exitCode, 0);
}

QTEST_GUILESS_MAIN(TestMp3encPrintTags)
#include "tst_mp3encprinttags.moc"
