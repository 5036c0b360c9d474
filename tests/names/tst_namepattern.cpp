// The "Output names" pattern: what is refused and why, and the names it gives.
#include "NamePattern.h"
#include "NamePreview.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(FileTags)

namespace {

// The rows build each expected reason for an unknown name from this tail, so it must list the
// placeholders exactly as the parser's message does.
const QString Known = u"The placeholders: {artist}, {albumartist}, {album}, {title}, {track}, {disc}, {year}, {genre}, "
                      "{basename}, {folder}."_s;

// It has no album artist, gives track and disc as "n/m" and the year as a full date, so rows
// exercise the fall-back to the artist, number parsing and the year taken from a date; the "/" in
// the artist must be replaced.
FileTags hellsBells()
{
    return {.title = u"Hells Bells"_s,
            .artist = u"AC/DC"_s,
            .album = u"Back in Black"_s,
            .track = u"1/10"_s,
            .disc = u"1/1"_s,
            .year = u"1980-07-25"_s,
            .genre = u"Hard Rock"_s};
}

} // namespace

class TestNamePattern : public QObject
{
    Q_OBJECT

private slots:
    void validation_data();
    void validation();
    void usesTags_data();
    void usesTags();
    void expansion_data();
    void expansion();
    void preview_data();
    void preview();
};

// Position and length are in QString code units from 0, while the message counts characters from
// 1: "{titel}" in "{artist}/{titel}" starts at index 9, is reported at character 10 and is 7 units
// long.
void TestNamePattern::validation_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("reason"); // empty: accepted
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("length");

    QTest::newRow("empty: the input's name") << u""_s << u""_s << 0 << 0;
    QTest::newRow("the example") << u"{albumartist}/{year} - {album}/{track:02} - {title}"_s << u""_s << 0 << 0;
    QTest::newRow("every placeholder")
        << u"{artist}{albumartist}{album}{title}{track}{disc}{year}{genre}{basename}{folder}"_s << u""_s << 0 << 0;
    QTest::newRow("widths") << u"{track:2} {disc:009} {year:4}"_s << u""_s << 0 << 0;
    // Only a component that is exactly "." or ".." is refused; "...", "a..b", ".hidden" and a
    // trailing dot are ordinary names.
    QTest::newRow("dots that are names") << u".../a..b/.hidden/{title}."_s << u""_s << 0 << 0;
    QTest::newRow("letter case of a placeholder")
        << u"{Artist}/{title}"_s << uR"("{Artist}" at character 1 is no placeholder; did you mean {artist}?)"_s << 0
        << 8;
    QTest::newRow("unknown placeholder") << u"{artist}/{titel}"_s
                                         << uR"("{titel}" at character 10 is no placeholder. )"_s + Known << 9 << 7;
    QTest::newRow("empty braces") << u"x{}"_s << uR"("{}" at character 2 is no placeholder. )"_s + Known << 1 << 2;
    // "%1" must appear verbatim in the message, not be taken as an argument marker.
    QTest::newRow("a %1 in the text stays")
        << u"{%1}"_s << uR"("{%1}" at character 1 is no placeholder. )"_s + Known << 0 << 4;
    // By these rows, an unclosed "{" is marked up to the end of the text, to the next "/" or to
    // the next "{": "{artist/{title}" marks the 7 units of "{artist", "{art{ist}}" the 4 of
    // "{art".
    QTest::newRow("unclosed at the end") << u"{artist} - {title"_s
                                         << uR"(The "{" at character 12 has no "}" to close it.)"_s << 11 << 6;
    QTest::newRow("unclosed before a /") << u"{artist/{title}"_s
                                         << uR"(The "{" at character 1 has no "}" to close it.)"_s << 0 << 7;
    QTest::newRow("nested") << u"{art{ist}}"_s << uR"(The "{" at character 1 has no "}" to close it.)"_s << 0 << 4;
    QTest::newRow("a } alone") << u"{title}}"_s << uR"(The "}" at character 8 closes no "{".)"_s << 7 << 1;
    QTest::newRow("..") << u"{artist}/../{title}"_s << uR"(".." at character 10 would lead out of the output folder.)"_s
                        << 9 << 2;
    QTest::newRow(".. first") << u"../{title}"_s << uR"(".." at character 1 would lead out of the output folder.)"_s
                              << 0 << 2;
    QTest::newRow(".. as the file") << u"{album}/.."_s
                                    << uR"(".." at character 9 would lead out of the output folder.)"_s << 8 << 2;
    QTest::newRow(".") << u"./{title}"_s << uR"("." at character 1 names no folder.)"_s << 0 << 1;
    QTest::newRow("absolute") << u"/{artist}/{title}"_s
                              << uR"(The pattern starts with "/": names are made below the output folder.)"_s << 0 << 1;
    // A lone "/" gets the reason for a leading "/", not the one for a trailing "/", so the start
    // is checked first.
    QTest::newRow("only /") << u"/"_s << uR"(The pattern starts with "/": names are made below the output folder.)"_s
                            << 0 << 1;
    // Faults about "/" mark the slashes themselves: position 8 and length 1 here, and both
    // characters of "//" below.
    QTest::newRow("a folder without a file")
        << u"{artist}/"_s << uR"(The pattern ends with "/": the part after the last "/" names the file.)"_s << 8 << 1;
    QTest::newRow("//") << u"{artist}//{title}"_s
                        << uR"("//" at character 9: a folder needs a name between the two "/".)"_s << 8 << 2;
    // Widths are allowed only on the number placeholders; a width on a text one marks the whole
    // placeholder.
    QTest::newRow("width on a text")
        << u"{title:02}"_s << uR"("{title:02}" at character 1: only {track}, {disc} and {year} take a width.)"_s << 0
        << 10;
    QTest::newRow("width on the folder")
        << u"{folder:2}/x"_s << uR"("{folder:2}" at character 1: only {track}, {disc} and {year} take a width.)"_s << 0
        << 10;
    const QString width = u": the width is a number from 1 to 9, as in {track:02}."_s;
    QTest::newRow("width of letters") << u"{track:x}"_s << uR"("{track:x}" at character 1)"_s + width << 0 << 9;
    QTest::newRow("width 0") << u"{track:0}"_s << uR"("{track:0}" at character 1)"_s + width << 0 << 9;
    QTest::newRow("width 10") << u"{disc:10}"_s << uR"("{disc:10}" at character 1)"_s + width << 0 << 9;
    QTest::newRow("width empty") << u"{year:}"_s << uR"("{year:}" at character 1)"_s + width << 0 << 7;
    QTest::newRow("width signed") << u"{track:-2}"_s << uR"("{track:-2}" at character 1)"_s + width << 0 << 10;
    // Its value is 2, yet it is refused while "{disc:009}" passes, so the number of digits matters
    // and not only the value.
    QTest::newRow("width huge") << u"{track:00000000000000000002}"_s
                                << uR"("{track:00000000000000000002}" at character 1)"_s + width << 0 << 28;
    // The emoji is two UTF-16 units but one character, and é one of each, so the "{" sits at index
    // 4 and is also reported as character 4.
    QTest::newRow("characters counted as people count them")
        << u"🎵é/{Title}"_s << uR"("{Title}" at character 4 is no placeholder; did you mean {title}?)"_s << 4 << 7;
    // Faults are reported in reading order: "{Artist}" at the start wins over the ".." and the
    // unclosed "{" after it.
    QTest::newRow("the first fault counts")
        << u"{Artist}/../{x"_s << uR"("{Artist}" at character 1 is no placeholder; did you mean {artist}?)"_s << 0 << 8;
}

void TestNamePattern::validation()
{
    QFETCH(QString, pattern);
    QFETCH(QString, reason);
    const NamePattern parsed = NamePattern::parse(pattern);
    QCOMPARE(parsed.error().reason, reason);
    // Checked for accepted and refused rows alike: the reason is empty exactly when valid, isEmpty
    // follows the raw text, and text() returns the input unchanged even when refused.
    QCOMPARE(parsed.isValid(), reason.isEmpty());
    QCOMPARE(parsed.isEmpty(), pattern.isEmpty());
    QCOMPARE(parsed.text(), pattern);
    // Accepted rows carry 0 and 0 only to fill the columns; their position and length are not
    // compared.
    if (!reason.isEmpty()) {
        QTEST(int(parsed.error().position), "position");
        QTEST(int(parsed.error().length), "length");
    }
}

void TestNamePattern::usesTags_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("usesTags");

    QTest::newRow("empty") << u""_s << false;
    // {folder} and {basename} come from the input file, not its tags, and a refused pattern
    // reports no tags in use.
    QTest::newRow("the input's own names") << u"{folder}/{basename} (copy)"_s << false;
    QTest::newRow("a tag") << u"{folder}/{track}"_s << true;
    QTest::newRow("refused") << u"{title"_s << false;
}

void TestNamePattern::usesTags()
{
    QFETCH(QString, pattern);
    QTEST(NamePattern::parse(pattern).usesTags(), "usesTags");
}

void TestNamePattern::expansion_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<FileTags>("tags");
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("portable");
    QTest::addColumn<QString>("name");

    const QString example = u"{albumartist}/{year} - {album}/{track:02} - {title}"_s;
    const FileTags none;
    // Trace: with no album artist "AC/DC" is used and its "/" becomes "_"; "1980-07-25" gives
    // 1980; track "1/10" padded to width 2 gives "01"; the extension follows the last component.
    QTest::newRow("the example: album artist from the artist, its / no folder")
        << example << hellsBells() << u"01 hells"_s << u""_s << false
        << u"AC_DC/1980 - Back in Black/01 - Hells Bells.mp3"_s;
    FileTags various = hellsBells();
    various.albumArtist = u"Various Artists"_s;
    QTest::newRow("the album artist") << u"{albumartist}/{artist}"_s << various << u"x"_s << u""_s << false
                                      << u"Various Artists/AC_DC.mp3"_s;
    // Missing text tags become "Unknown ..." words, but a missing title falls back to the base
    // name.
    QTest::newRow("missing tags") << u"{albumartist}/{artist}/{album}/{genre}/{title}"_s << none << u"song"_s << u""_s
                                  << false << u"Unknown Artist/Unknown Artist/Unknown Album/Unknown Genre/song.mp3"_s;
    QTest::newRow("blank tags are missing") << u"{artist}/{title}"_s << FileTags{.title = u"  "_s, .artist = u" "_s}
                                            << u"song"_s << u""_s << false << u"Unknown Artist/song.mp3"_s;
    // Missing numbers expand to nothing, so the blank before the album and the ". " before the
    // title stay.
    QTest::newRow("missing numbers are empty") << u"{year} {album}/{track:02}. {title}"_s << none << u"song"_s << u""_s
                                               << false << u" Unknown Album/. song.mp3"_s;
    // A component that comes out empty is replaced by the base name, and, with no base name
    // either, by "_".
    QTest::newRow("an empty folder is the base name")
        << u"{year}/{disc}/{title}"_s << none << u"song"_s << u""_s << false << u"song/song/song.mp3"_s;
    QTest::newRow("an empty file name is the base name")
        << u"{album}/{track}"_s << none << u"song"_s << u""_s << false << u"Unknown Album/song.mp3"_s;
    QTest::newRow("no base name either") << u"{track}"_s << none << u""_s << u""_s << false << u"_.mp3"_s;
    // Numbers drop their leading zeros and the part after "/", then pad to the width: "07/12"
    // gives 7, 7 and 007, and "2/2" with width 2 gives 02.
    QTest::newRow("numbers as written") << u"{track}-{track:1}-{track:3}-{disc}-{disc:2}"_s
                                        << FileTags{.track = u"07/12"_s, .disc = u"2/2"_s} << u"x"_s << u""_s << false
                                        << u"7-7-007-2-02.mp3"_s;
    // The width is a minimum: 123 keeps all three digits, zero pads to "00", and a track that is
    // no number ignores the width.
    QTest::newRow("a number longer than its width")
        << u"{track:2}"_s << FileTags{.track = u"123"_s} << u"x"_s << u""_s << false << u"123.mp3"_s;
    QTest::newRow("zero") << u"{track:2}"_s << FileTags{.track = u"000"_s} << u"x"_s << u""_s << false << u"00.mp3"_s;
    QTest::newRow("a track that is no number stays")
        << u"{track:02} {title}"_s << FileTags{.title = u"Side"_s, .track = u"A1"_s} << u"x"_s << u""_s << false
        << u"A1 Side.mp3"_s;
    // The year is the leading number of a date; width 6 pads 2004 to 002004.
    QTest::newRow("a year of a date") << u"{year}/{year:6}"_s << FileTags{.year = u"2004-05-01"_s} << u"x"_s << u""_s
                                      << false << u"2004/002004.mp3"_s;
    QTest::newRow("a year that is no number stays")
        << u"{year}"_s << FileTags{.year = u"circa"_s} << u"x"_s << u""_s << false << u"circa.mp3"_s;
    QTest::newRow("a tag's / is no folder")
        << u"{album}/{title}"_s << FileTags{.title = u"/etc/passwd"_s, .album = u"a/b/c"_s} << u"x"_s << u""_s << false
        << u"a_b_c/_etc_passwd.mp3"_s;
    // A tag that is exactly "." or ".." is replaced by the base name; "../../x" is no path once
    // its slashes are replaced, so its dots stay.
    QTest::newRow("a tag's .. leads nowhere")
        << u"{artist}/{album}/{title}"_s << FileTags{.title = u"../../x"_s, .artist = u".."_s, .album = u"."_s}
        << u"song"_s << u""_s << false << u"song/song/.._.._x.mp3"_s;
    QTest::newRow("a title of ..") << u"{title}"_s << FileTags{.title = u".."_s} << u"song"_s << u""_s << false
                                   << u"song.mp3"_s;
    // When the base name is ".." as well, the component becomes "_".
    QTest::newRow("a base name of .. gives _")
        << u"{album}/{title}"_s << FileTags{.album = u".."_s} << u".."_s << u""_s << false << u"_/_.mp3"_s;
    QTest::newRow("NUL in a tag") << u"{title}"_s << FileTags{.title = u"a\0b"_s} << u"x"_s << u""_s << false
                                  << u"a_b.mp3"_s;
    // Without the portable rule, "?", quotes, a tab, angle brackets, a trailing dot and the name
    // CON pass through, giving "..mp3" at the end.
    QTest::newRow("what Linux takes stays without the portable rule")
        << u"{artist}/{title}"_s << FileTags{.title = u"What? \"Now\"\t<1>."_s, .artist = u"CON"_s} << u"x"_s << u""_s
        << false << u"CON/What? \"Now\"\t<1>..mp3"_s;
    // Portable trace: ":", "?", quotes, tab, "<", ">", "|" and "*" each become "_", and trailing
    // dots and blanks are cut, so "Greatest Hits... " becomes "Greatest Hits".
    QTest::newRow("the portable rule") << u"{artist}/{album}/{title}"_s
                                       << FileTags{.title = u"What? \"Now\"\t<1> | *"_s,
                                                   .artist = u"AC/DC: Live"_s,
                                                   .album = u"Greatest Hits... "_s}
                                       << u"x"_s << u""_s << true
                                       << u"AC_DC_ Live/Greatest Hits/What_ _Now___1_ _ _.mp3"_s;
    QTest::newRow("reserved names") << u"{artist}/{title}"_s << FileTags{.title = u"con"_s, .artist = u"NUL"_s}
                                    << u"x"_s << u""_s << true << u"NUL_/con_.mp3"_s;
    // Cutting dots leaves "..." empty, so the base name is used, itself made portable as "song_".
    QTest::newRow("portable: a folder of dots is the base name")
        << u"{album}/{title}"_s << FileTags{.title = u"t"_s, .album = u"..."_s} << u"song?"_s << u""_s << true
        << u"song_/t.mp3"_s;
    // Each component is cut to 255 UTF-8 bytes with the extension kept: 251 "a" plus ".mp3" make
    // 255; 125 é take 250 bytes, where 126 would make 256 with the extension.
    QTest::newRow("a long title keeps its extension") << u"{title}"_s << FileTags{.title = QString(300, u'a')} << u"x"_s
                                                      << u""_s << false << QString(251, u'a') + u".mp3"_s;
    QTest::newRow("a cut between characters") << u"{title}"_s << FileTags{.title = QString(200, u'é')} << u"x"_s
                                              << u""_s << false << QString(125, u'é') + u".mp3"_s;
    QTest::newRow("a long folder") << u"{album}/{title}"_s << FileTags{.title = u"t"_s, .album = QString(300, u'b')}
                                   << u"x"_s << u""_s << true << QString(255, u'b') + u"/t.mp3"_s;
    // A "/" inside {folder} does make folders, unlike a "/" in a tag, even in the middle of a
    // name.
    QTest::newRow("{folder} makes its folders") << u"{folder}/{track:02} {title}"_s << hellsBells() << u"x"_s
                                                << u"rock/1980"_s << false << u"rock/1980/01 Hells Bells.mp3"_s;
    // An empty {folder} standing alone drops its component rather than taking the base name.
    QTest::newRow("{folder} alone is no folder without one")
        << u"{folder}/{title}"_s << hellsBells() << u"x"_s << u""_s << false << u"Hells Bells.mp3"_s;
    QTest::newRow("{folder} inside a name")
        << u"{folder} - {title}"_s << hellsBells() << u"x"_s << u"a/b"_s << false << u"a/b - Hells Bells.mp3"_s;
    // "." and ".." components of {folder} are dropped, not resolved, so "../a/./b/.." gives "a/b".
    QTest::newRow("{folder} never steps out")
        << u"{folder}/{basename}"_s << none << u"song"_s << u"../a/./b/.."_s << false << u"a/b/song.mp3"_s;
    // The portable rule is applied to each folder of {folder}, so "aux" becomes "aux_".
    QTest::newRow("{folder} made portable")
        << u"{folder}/{basename}"_s << none << u"song"_s << u"Live: 1/aux"_s << true << u"Live_ 1/aux_/song.mp3"_s;
    QTest::newRow("{basename} of a file with dots")
        << u"{artist} - {basename}"_s << none << u"my.song"_s << u""_s << false << u"Unknown Artist - my.song.mp3"_s;
    QTest::newRow("a lone surrogate") << u"{title}"_s << FileTags{.title = QString(QChar(0xD800)) + u"x"_s} << u"x"_s
                                      << u""_s << false << u"\uFFFDx.mp3"_s;
    // An empty or refused pattern yields the base name plus extension; the folder is not used.
    QTest::newRow("empty pattern: the base name")
        << u""_s << hellsBells() << u"song"_s << u"rock"_s << false << u"song.mp3"_s;
    QTest::newRow("refused pattern: the base name")
        << u"{Title}"_s << hellsBells() << u"song"_s << u""_s << false << u"song.mp3"_s;
}

void TestNamePattern::expansion()
{
    QFETCH(QString, pattern);
    QFETCH(FileTags, tags);
    QFETCH(QString, baseName);
    QFETCH(QString, folder);
    QFETCH(bool, portable);
    const NamePattern parsed = NamePattern::parse(pattern);
    const QString name = parsed.expand({tags, baseName, folder}, u".mp3", portable);
    QTEST(name, "name");
    // Whatever the row, no component of the result may exceed 255 UTF-8 bytes; QVERIFY2 prints the
    // offending one.
    for (const QString &component : name.split(u'/'))
        QVERIFY2(component.toUtf8().size() <= 255, qPrintable(component));
}

void TestNamePattern::preview_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<bool>("tagsKnown");
    QTest::addColumn<bool>("portable");
    QTest::addColumn<QString>("preview");

    QTest::newRow("refused: why") << u"{Title}"_s << true << true << false
                                  << uR"("{Title}" at character 1 is no placeholder; did you mean {title}?)"_s;
    QTest::newRow("no file listed") << u"{title}"_s << false << false << false << u""_s;
    // With no pattern the preview is the input's folder and base name with the new extension, its
    // "?" kept unless portable.
    QTest::newRow("no pattern: the name it always had") << u""_s << true << false << false << u"rock?/my song.wav"_s;
    QTest::newRow("no pattern, portable") << u""_s << true << false << true << u"rock_/my song.wav"_s;
    // A pattern that needs tags not yet read shows a waiting message; one that needs none is
    // previewed at once.
    QTest::newRow("tags still being read")
        << u"{artist}/{title}"_s << true << false << false << u"Reading the tags of my song\u2026"_s;
    QTest::newRow("no tags needed") << u"{folder}/{basename}"_s << true << false << false << u"rock?/my song.wav"_s;
    QTest::newRow("the name from the tags")
        << u"{artist}/{title}"_s << true << true << false << u"AC_DC/Hells Bells.wav"_s;
    QTest::newRow("portable") << u"{artist}: {title}?"_s << true << true << true << u"AC_DC_ Hells Bells_.wav"_s;
}

void TestNamePattern::preview()
{
    QFETCH(QString, pattern);
    QFETCH(bool, listed);
    QFETCH(bool, tagsKnown);
    QFETCH(bool, portable);
    // An empty optional stands for a list with no file, whose preview is empty.
    std::optional<PreviewFile> first;
    if (listed)
        first = PreviewFile{{hellsBells(), u"my song"_s, u"rock?"_s}, u".wav"_s, u"rock?/"_s, tagsKnown};
    QTEST(NamePreview(NamePattern::parse(pattern), first, portable), "preview");
}

QTEST_GUILESS_MAIN(TestNamePattern)
#include "tst_namepattern.moc"
