// Where an output goes: the path from the input, its folder, the output directory, "Keep sub-folders", the
// "Output names" pattern, the tags and portable names; and when two outputs are one file.
#include "NamedOutput.h"
#include "OutputGuard.h"
#include "ScriptedFileSystems.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Registers FileTags so that paths_data can put a tag set in a column.
Q_DECLARE_METATYPE(FileTags)

namespace {

// A full tag set for most rows. Its artist holds a slash and its track is "1/10", so the rows show
// how a slash in a tag and a track with its total are handled.
FileTags hellsBells()
{
    return {.title = u"Hells Bells"_s,
            .artist = u"AC/DC"_s,
            .album = u"Back in Black"_s,
            .track = u"1/10"_s,
            .year = u"1980"_s};
}

} // namespace

class TestNamedOutput : public QObject
{
    Q_OBJECT

private slots:
    void withoutPatternAsAlways_data();
    void withoutPatternAsAlways();
    void paths_data();
    void paths();
    void portableNamesFollowTheOutputFolder();
    void sameOutputKey_data();
    void sameOutputKey();
};

// The rows cover inputs with and without a root and an output directory, and "Keep sub-folders" on
// and off. withoutPatternAsAlways checks that naming without a usable pattern gives exactly the
// path that OutputPathOf gives.
void TestNamedOutput::withoutPatternAsAlways_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("outputDirectory");
    QTest::addColumn<bool>("keepFolders");

    QTest::newRow("beside the input") << u"/m/a/song.wav"_s << QString() << QString() << false;
    QTest::newRow("beside the input, kept folders ignored") << u"/m/a/song.flac"_s << u"/m/"_s << QString() << true;
    QTest::newRow("output directory") << u"/m/a/song.wav"_s << QString() << u"/out/"_s << false;
    // The root is written without its trailing slash here, unlike the /m/ in other rows.
    QTest::newRow("kept sub-folders") << u"/m/a/b/song.wav"_s << u"/m"_s << u"/out/"_s << true;
    QTest::newRow("sub-folders not kept") << u"/m/a/b/song.wav"_s << u"/m"_s << u"/out/"_s << false;
    QTest::newRow("an MP3 becomes a WAV") << u"/m/song.MP3"_s << QString() << u"/out/"_s << false;
    QTest::newRow("dots in folders") << u"/m/my.music/song"_s << QString() << QString() << false;
    // Without portable names, a name with ':' and '?' is kept as it is.
    QTest::newRow("a name no drive takes stays") << u"/m/AC:DC?.wav"_s << QString() << u"/out/"_s << false;
}

void TestNamedOutput::withoutPatternAsAlways()
{
    QFETCH(QString, input);
    QFETCH(QString, root);
    QFETCH(QString, outputDirectory);
    QFETCH(bool, keepFolders);

    // The run's own arithmetic: the kept sub-folder below an output directory only.
    const QString subFolder = keepFolders && !outputDirectory.isEmpty() ? Batch::KeptFolderOf(input, root) : QString();
    const Batch::OutputPath always = Batch::OutputPathOf(input, outputDirectory + subFolder);
    // Both the empty pattern and the unclosed "{title" must leave the path as OutputPathOf gives
    // it, full tags and all. So a pattern that fails to parse renames nothing. The request's last
    // member, portable names, is off.
    for (const QString &pattern : {QString(), u"{title"_s}) {
        Batch::NamingRequest request{input,        root, outputDirectory, keepFolders, NamePattern::parse(pattern),
                                     hellsBells(), false};
        const Batch::OutputPath named = Batch::NamedOutputPath(request);
        // withoutExtension is compared too, so both fields of the result must agree with the plain
        // path.
        QCOMPARE(named.path, always.path);
        QCOMPARE(named.withoutExtension, always.withoutExtension);
    }
}

void TestNamedOutput::paths_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("outputDirectory");
    QTest::addColumn<bool>("keepFolders");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<FileTags>("tags");
    QTest::addColumn<bool>("portable");
    QTest::addColumn<QString>("path");

    // {track:02} turns the track "1/10" into "01": the number before the slash, padded to two
    // digits.
    const QString example = u"{albumartist}/{year} - {album}/{track:02} - {title}"_s;
    QTest::newRow("the example") << u"/m/x/01.flac"_s << u"/m"_s << u"/out/"_s << false << example << hellsBells()
                                 << false << u"/out/AC_DC/1980 - Back in Black/01 - Hells Bells.mp3"_s;
    // Turning portable names on changes nothing here: the only slash in a tag, in AC/DC, is
    // already an underscore without it.
    QTest::newRow("the example, portable")
        << u"/m/x/01.flac"_s << u"/m"_s << u"/out/"_s << false << example << hellsBells() << true
        << u"/out/AC_DC/1980 - Back in Black/01 - Hells Bells.mp3"_s;
    // An output directory without its trailing separator still gets one before the pattern's
    // folders.
    QTest::newRow("output directory without its separator")
        << u"/m/01.wav"_s << QString() << u"/out"_s << false << u"{artist}/{title}"_s << hellsBells() << false
        << u"/out/AC_DC/Hells Bells.mp3"_s;
    QTest::newRow("beside the input") << u"/m/x/01.wav"_s << QString() << QString() << false << u"{artist}/{title}"_s
                                      << hellsBells() << false << u"/m/x/AC_DC/Hells Bells.mp3"_s;
    // With no tags, artist and album fall back to "Unknown Artist" and "Unknown Album". The empty
    // title falls back to the input's name 01, and the empty track leaves only the space before
    // it.
    QTest::newRow("tags not known yet") << u"/m/x/01.wav"_s << QString() << u"/out/"_s << false
                                        << u"{artist}/{album}/{track:02} {title}"_s << FileTags() << false
                                        << u"/out/Unknown Artist/Unknown Album/ 01.mp3"_s; // no track: an empty number
    // {folder} is the input's folder below the root: /m/rock/live/ below /m/ gives rock/live.
    QTest::newRow("the pattern places the kept folder")
        << u"/m/rock/live/01.wav"_s << u"/m/"_s << u"/out/"_s << true << u"{folder}/{track:02} {title}"_s
        << hellsBells() << false << u"/out/rock/live/01 Hells Bells.mp3"_s;
    // keepFolders is on, but a pattern without {folder} does not get the kept folder rock/ put in
    // front of it.
    QTest::newRow("Keep sub-folders adds nothing to a pattern")
        << u"/m/rock/01.wav"_s << u"/m/"_s << u"/out/"_s << true << u"{artist}/{title}"_s << hellsBells() << false
        << u"/out/AC_DC/Hells Bells.mp3"_s;
    QTest::newRow("an MP3 decoded") << u"/m/01.mp3"_s << QString() << u"/out/"_s << false << u"{title}"_s
                                    << hellsBells() << false << u"/out/Hells Bells.wav"_s;
    // Slashes in a tag become underscores, so "../../etc" stays one folder name. A title of ".."
    // alone falls back to the input's name 01, so nothing climbs above /out/.
    QTest::newRow("a tag that leads out stays in")
        << u"/m/01.wav"_s << QString() << u"/out/"_s << false << u"{artist}/{title}"_s
        << FileTags{.title = u".."_s, .artist = u"../../etc"_s} << false << u"/out/.._.._etc/01.mp3"_s;
    // With portable names and no pattern, the kept folder a:b becomes a_b, and the input's name
    // "AC:DC? Live" becomes "AC_DC_ Live".
    QTest::newRow("portable names without a pattern")
        << u"/m/a:b/AC:DC? Live.wav"_s << u"/m"_s << u"/out/"_s << true << QString() << FileTags() << true
        << u"/out/a_b/AC_DC_ Live.mp3"_s;
    // Beside the input, the input's folder a:b is left as it is and only the name changes: the
    // device name con gets an underscore.
    QTest::newRow("portable names beside the input") << u"/m/a:b/con.wav"_s << QString() << QString() << false
                                                     << QString() << FileTags() << true << u"/m/a:b/con_.mp3"_s;
    // The device name AUX becomes AUX_ even as a folder, and "Why?" becomes "Why_".
    QTest::newRow("portable: forbidden characters and a device name")
        << u"/m/01.wav"_s << QString() << u"/out/"_s << false << u"{artist}/{title}"_s
        << FileTags{.title = u"Why?"_s, .artist = u"AUX"_s} << true << u"/out/AUX_/Why_.mp3"_s;
}

void TestNamedOutput::paths()
{
    QFETCH(QString, input);
    QFETCH(QString, root);
    QFETCH(QString, outputDirectory);
    QFETCH(bool, keepFolders);
    QFETCH(QString, pattern);
    QFETCH(FileTags, tags);
    QFETCH(bool, portable);
    QFETCH(QString, path);

    const NamePattern parsed = NamePattern::parse(pattern);
    // A row whose pattern fails to parse reports the parser's reason here, not a path mismatch
    // further down.
    QVERIFY2(parsed.isValid(), qPrintable(parsed.error().reason));
    const Batch::OutputPath named =
        Batch::NamedOutputPath({input, root, outputDirectory, keepFolders, parsed, tags, portable});
    QCOMPARE(named.path, path);
    // withoutExtension plus the expected extension, taken from the last dot, must give the whole
    // path.
    QCOMPARE(named.withoutExtension + path.sliced(path.lastIndexOf(u'.')), path);
}

void TestNamedOutput::portableNamesFollowTheOutputFolder()
{
    ScriptedFileSystems fileSystems;
    fileSystems.mount(u"/media/STICK"_s, u"vfat"_s, true);
    // The arguments are the input, the output directory, the portable-names setting and the file
    // systems. An output directory on the vfat mount gives portable names, and so does the setting
    // on its own.
    QVERIFY(Batch::PortableNamesFor(u"/m/a.wav"_s, u"/media/STICK/mp3/"_s, false, fileSystems));
    QVERIFY(!Batch::PortableNamesFor(u"/m/a.wav"_s, u"/out/"_s, false, fileSystems));
    QVERIFY(Batch::PortableNamesFor(u"/m/a.wav"_s, u"/out/"_s, true, fileSystems));
    // Beside the input: the input's folder tells.
    QVERIFY(Batch::PortableNamesFor(u"/media/STICK/a.wav"_s, QString(), false, fileSystems));
    QVERIFY(!Batch::PortableNamesFor(u"/m/a.wav"_s, QString(), false, fileSystems));
}

// The columns are: whether the scripted mount folds case, two paths relative to the temporary
// folder (with stick meaning the real folder Stick), and whether both must give the same key.
void TestNamedOutput::sameOutputKey_data()
{
    QTest::addColumn<bool>("foldsCase");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");

    QTest::newRow("case twins on a drive that folds case")
        << true << u"stick/AC_DC/Song.mp3"_s << u"stick/ac_dc/SONG.mp3"_s << true;
    QTest::newRow("case twins where case counts")
        << false << u"stick/AC_DC/Song.mp3"_s << u"stick/ac_dc/SONG.mp3"_s << false;
    // On a case-folding drive, É and é fold together like plain letters.
    QTest::newRow("accented letters fold") << true << u"stick/ÉTÉ.mp3"_s << u"stick/été.mp3"_s << true;
    QTest::newRow("different names stay different") << true << u"stick/a.mp3"_s << u"stick/b.mp3"_s << false;
    // link/A.mp3 reaches Stick/a.mp3 through the symbolic link, and case folding makes A and a one
    // name.
    QTest::newRow("one file by a link") << true << u"link/A.mp3"_s << u"stick/a.mp3"_s << true;
    // Even where case counts, the same name reached through the link is the same file.
    QTest::newRow("one file by a link, case counts") << false << u"link/a.mp3"_s << u"stick/a.mp3"_s << true;
}

void TestNamedOutput::sameOutputKey()
{
    QFETCH(bool, foldsCase);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);

    // A real folder with a link to it; the seam says which file system it is on.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The canonical path resolves any symbolic links in the temporary folder's own path, so top
    // matches the resolved form that the keys are checked against at the end.
    const QString top = QDir(dir.path()).canonicalPath();
    QVERIFY(QDir(top).mkdir(u"Stick"_s));
    QVERIFY(QFile::link(top + u"/Stick"_s, top + u"/link"_s));
    ScriptedFileSystems fileSystems;
    // The mount's case folding comes from the row, so the same paths are tried with and without
    // it.
    fileSystems.mount(top + u"/Stick"_s, u"vfat"_s, foldsCase);
    // The folder the drive is mounted on keeps its own name's case: it lies on the disk above.
    const auto path = [&top](QString relative) -> QString {
        // replace only touches the lower-case "stick", so the link paths and the file names stay
        // as the row wrote them.
        return top + u'/' + relative.replace(u"stick"_s, u"Stick"_s);
    };
    const QString firstKey = Batch::SameOutputKey(path(first), fileSystems);
    QCOMPARE(firstKey == Batch::SameOutputKey(path(second), fileSystems), same);
    // Each key begins with the real folder's path, so a path through the link resolves to Stick,
    // and the mount folder keeps its case even on a drive that folds case.
    QVERIFY2(firstKey.startsWith(top + u"/Stick/"_s), qPrintable(firstKey));
}

QTEST_GUILESS_MAIN(TestNamedOutput)
#include "tst_namedoutput.moc"
