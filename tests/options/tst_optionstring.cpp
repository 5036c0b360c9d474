/*
 * Checks BuildOptionString, which turns EncoderOptions and the tag texts taken from a file name
 * into the encoder's option string, and checks the choice lists whose positions those options
 * hold. Two data-driven slots compare whole strings: one gives full examples and the other gives
 * rows that each isolate one rule. The quoting slots check that double quotes are dropped and that
 * each tag text stays one argument after Batch::SplitOptionString. The last slots fix the list
 * sizes, their anchor entries, and the genre list's sort order and numbering. IndexOf finds a list
 * position by its text, and SortKey gives the order the genre names must follow.
 */
#include "BatchBookkeeping.h"
#include "OptionLists.h"
#include "OptionString.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Searches linearly for the first entry whose text matches exactly. When no entry matches, qFatal
// aborts the whole run and names the text, so a renamed entry fails loudly instead of producing a
// wrong index.
int IndexOf(const QList<ListEntry> &list, const QString &text)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].text == text)
            return i;
    }
    // qFatal does not return, so no return value is needed after the loop.
    qFatal("no list entry %s", qPrintable(text));
}

// Letters and digits only, in lower case: the order the genre list is sorted by.
QString SortKey(const QString &text)
{
    QString key;
    // Punctuation and blanks are skipped, so "Alt. Rock" gives "altrock" and sorts after
    // "alternative" ("e" < "r"), and "R&B" gives "rb" and sorts after "rave".
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            key += c.toLower();
    }
    return key;
}

} // namespace

class TestOptionString : public QObject
{
    Q_OBJECT

private slots:
    void examples_data();
    void examples();
    void pieces_data();
    void pieces();
    void tagTextsNeverBreakTheQuoting_data();
    void tagTextsNeverBreakTheQuoting();
    void argumentsAsTheEncoderGetsThem_data();
    void argumentsAsTheEncoderGetsThem();
    void paddedNumbers();
    void lists();
    void genreListOrderAndNumbers();
};

// Every row gives options, extracted tags and the exact expected string, and blanks count. Each
// number is printed by PaddedNumber, which puts a blank before a non-negative value, so "-b " plus
// " 32" gives "-b  32".
void TestOptionString::examples_data()
{
    QTest::addColumn<EncoderOptions>("options");
    QTest::addColumn<TagTexts>("extracted");
    QTest::addColumn<QString>("expected");

    // Default-constructed options mean 32 kbs, joint stereo and high quality ticked, with
    // everything else off or empty. Only those three switches appear, and -h keeps a trailing
    // blank.
    QTest::newRow("defaults") << EncoderOptions{} << TagTexts{} << u" -b  32 -m j -h "_s;

    EncoderOptions vbr;
    vbr.variableBitrate = CheckValue::Ticked;
    // Ticking variable bitrate alone adds -v, the medium quality entry "5" and the default maximum
    // of 320 kbs.
    QTest::newRow("defaults, variable bitrate") << vbr << TagTexts{} << u" -b  32 -m j -h  -v -V  5 -B  320"_s;

    EncoderOptions all;
    // The fixed and minimum bitrate get the same index, yet only -b 128 appears, so the minimum
    // has no switch of its own in this string.
    all.bitrate = all.minimumBitrate = IndexOf(BitrateList(), u"128 kbs"_s);
    all.mode = IndexOf(ModeList(), u"stereo"_s);
    all.lowQuality = CheckValue::Ticked;
    // Low quality ticked with high quality cleared gives -f and no -h.
    all.highQuality = CheckValue::Clear;
    all.variableBitrate = CheckValue::Ticked;
    all.vbrQuality = IndexOf(VbrQualityList(), u"2"_s);
    all.maximumBitrate = IndexOf(MaximumBitrateList(), u"256 kbs"_s);
    all.enforceMinimum = all.copyright = all.notOriginal = all.disableFilters = CheckValue::Ticked;
    all.title = u"My Song"_s;
    all.artist = u"Me"_s;
    all.album = u"Best"_s;
    all.year = u"2004"_s;
    all.comment = u"Live"_s;
    all.track = u"7"_s;
    // Rock's list entry carries the number 17, which is printed after --tg. Title, artist, album
    // and comment are quoted, while year and track are printed bare.
    all.genre = IndexOf(GenreList(), u"Rock"_s);
    QTest::newRow("every switch")
        << all << TagTexts{}
        << u" -b  128 -m s -f  -v -V  2 -B  256 -F  -c  -o  -k --tt \"My Song\" --ta \"Me\" --tl \"Best\" --ty 2004 "
           "--tc \"Live\" --tn 7 --tg  17"_s;

    // What the extraction "YAT" makes of 01-18-2004-10am--Halbren--Stay Connected To God.
    const TagTexts halbren{u"Stay Connected To God"_s, u"Halbren"_s, {}, u"2004"_s, {}};
    EncoderOptions blues;
    // Blues carries the number 0, which still prints as "--tg  0". Only the "none" entry, used in
    // the next row, adds no --tg.
    blues.genre = IndexOf(GenreList(), u"Blues"_s);
    QTest::newRow("extracted tags, genre Blues")
        << blues << halbren << u" -b  32 -m j -h  --tt \"Stay Connected To God\" --ta \"Halbren\" --ty 2004 --tg  0"_s;

    // A typed artist replaces the extracted one, while the extracted title and year still fill the
    // fields left empty.
    EncoderOptions choir;
    choir.artist = u"Choir"_s;
    QTest::newRow("typed artist wins, genre none")
        << choir << halbren << u" -b  32 -m j -h  --tt \"Stay Connected To God\" --ta \"Choir\" --ty 2004"_s;
}

void TestOptionString::examples()
{
    QFETCH(EncoderOptions, options);
    QFETCH(TagTexts, extracted);
    QFETCH(QString, expected);
    // The comparison is character for character, so a change in spacing fails just as a wrong
    // switch would.
    QCOMPARE(BuildOptionString(options, extracted), expected);
}

void TestOptionString::pieces_data()
{
    QTest::addColumn<EncoderOptions>("options");
    QTest::addColumn<TagTexts>("extracted");
    QTest::addColumn<QString>("expected");

    EncoderOptions neither;
    // Clearing high quality removes "-h " with its trailing blank, so most rows below end at "-m
    // j" and the piece under test stands alone.
    neither.highQuality = CheckValue::Clear;
    QTest::newRow("both quality boxes clear") << neither << TagTexts{} << u" -b  32 -m j"_s;

    EncoderOptions grayed;
    // Grayed, the third check state, counts as not ticked for every box, variable bitrate
    // included.
    grayed.highQuality = grayed.lowQuality = grayed.copyright = grayed.notOriginal = grayed.disableFilters =
        CheckValue::Grayed;
    grayed.variableBitrate = CheckValue::Grayed;
    QTest::newRow("grayed boxes add nothing") << grayed << TagTexts{} << u" -b  32 -m j"_s;

    // With variable bitrate off, enforce minimum, VBR quality and maximum are ignored even though
    // they are set.
    EncoderOptions vbrOff;
    vbrOff.enforceMinimum = CheckValue::Ticked;
    vbrOff.vbrQuality = 0;
    vbrOff.maximumBitrate = 1;
    QTest::newRow("variable bitrate off hides its three pieces") << vbrOff << TagTexts{} << u" -b  32 -m j -h "_s;

    EncoderOptions noMaximum;
    noMaximum.variableBitrate = CheckValue::Ticked;
    // The "none" maximum drops -B while -v and -V stay, and quality index 0 prints as " 0".
    noMaximum.maximumBitrate = ListIndex::MaximumNone;
    noMaximum.vbrQuality = 0;
    QTest::newRow("maximum none gives no -B") << noMaximum << TagTexts{} << u" -b  32 -m j -h  -v -V  0"_s;

    EncoderOptions modes;
    // Mode index 3 is mid/side stereo and gives "-m f". Bitrate index 0 is the list's first entry,
    // 8 kbs.
    modes.mode = 3;
    modes.bitrate = 0;
    QTest::newRow("mid/side, 8 kbs") << modes << TagTexts{} << u" -b  8 -m f -h "_s;

    EncoderOptions extractedOnly;
    extractedOnly.highQuality = CheckValue::Clear;
    // With every typed tag empty, all five extracted texts are used. The switches show the
    // TagTexts order: title, artist, album, year, comment.
    QTest::newRow("every fall-back") << extractedOnly << TagTexts{u"T"_s, u"A"_s, u"L"_s, u"1999"_s, u"C"_s}
                                     << u" -b  32 -m j --tt \"T\" --ta \"A\" --tl \"L\" --ty 1999 --tc \"C\""_s;

    EncoderOptions letters;
    letters.highQuality = CheckValue::Clear;
    // A typed year that is not all digits is ignored. The extracted year takes its place, or no
    // --ty appears when none was extracted, as the next row shows.
    letters.year = u"abcd"_s;
    QTest::newRow("pasted letters in the year give way to the extracted year")
        << letters << TagTexts{{}, {}, {}, u"2004"_s, {}} << u" -b  32 -m j --ty 2004"_s;
    QTest::newRow("no numeric year at all") << letters << TagTexts{} << u" -b  32 -m j"_s;

    EncoderOptions blanks;
    blanks.highQuality = CheckValue::Clear;
    // A blank makes the text no number, so both switches are left out rather than the text being
    // trimmed.
    blanks.year = u" 2004"_s;
    blanks.track = u"1 2"_s;
    QTest::newRow("a year or track with blanks is no number") << blanks << TagTexts{} << u" -b  32 -m j"_s;

    EncoderOptions trackZero;
    trackZero.highQuality = CheckValue::Clear;
    // "0" passes the digit test and is printed as typed.
    trackZero.track = u"0"_s;
    QTest::newRow("track 0 has no range check") << trackZero << TagTexts{} << u" -b  32 -m j --tn 0"_s;

    EncoderOptions genreLast;
    genreLast.highQuality = CheckValue::Clear;
    // The list is sorted by name, not by number, so the last entry carries 28 here rather than the
    // highest number.
    genreLast.genre = GenreList().size() - 1;
    QTest::newRow("last genre") << genreLast << TagTexts{} << u" -b  32 -m j --tg  28"_s;

    EncoderOptions unloaded;
    // -1 means a list with no selection, and each such list falls back to its default entry. The
    // result matches the defaults with variable bitrate ticked.
    unloaded.bitrate = unloaded.mode = unloaded.genre = unloaded.vbrQuality = -1;
    unloaded.maximumBitrate = -1;
    unloaded.variableBitrate = CheckValue::Ticked;
    unloaded.highQuality = CheckValue::Clear;
    QTest::newRow("lists without a selection count as their defaults")
        << unloaded << TagTexts{} << u" -b  32 -m j -v -V  5 -B  320"_s;
}

void TestOptionString::pieces()
{
    QFETCH(EncoderOptions, options);
    QFETCH(TagTexts, extracted);
    QFETCH(QString, expected);
    QCOMPARE(BuildOptionString(options, extracted), expected);
}

// Only the title varies, and it comes either typed or extracted. Every double quote is removed,
// while tabs, non-ASCII letters and length are kept. Text that looks like switches stays inside
// the quotes.
void TestOptionString::tagTextsNeverBreakTheQuoting_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("extracted");
    QTest::addColumn<QString>("expected");
    QTest::newRow("quotes typed") << u"Say \"hi\""_s << QString() << u" --tt \"Say hi\""_s;
    QTest::newRow("quotes from the file name") << QString() << u"\"Best\" of"_s << u" --tt \"Best of\""_s;
    // A typed title wins even when it is only a quote. The quote is removed, so the title is an
    // empty pair of quotes, and the extracted "x" is not used.
    QTest::newRow("only a quote") << u"\""_s << u"x"_s << u" --tt \"\""_s;
    QTest::newRow("tab and non-ASCII stay") << u"Ærø\tÅ"_s << QString() << u" --tt \"Ærø\tÅ\""_s;
    const QString longText(300, u'x');
    QTest::newRow("long text whole") << longText << QString() << u" --tt \""_s + longText + u'"';
    QTest::newRow("leading dash stays inside") << u"-h --ta x"_s << QString() << u" --tt \"-h --ta x\""_s;
}

void TestOptionString::tagTextsNeverBreakTheQuoting()
{
    QFETCH(QString, typed);
    QFETCH(QString, extracted);
    QFETCH(QString, expected);
    EncoderOptions options;
    // With high quality cleared, the prefix is exactly " -b  32 -m j", and the row's expected tail
    // is appended to it.
    options.highQuality = CheckValue::Clear;
    options.title = typed;
    TagTexts tags;
    tags.title = extracted;
    QCOMPARE(BuildOptionString(options, tags), u" -b  32 -m j"_s + expected);
}

void TestOptionString::argumentsAsTheEncoderGetsThem_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QStringList>("tail"); // the arguments after "-m j"
    QTest::newRow("blanks") << u"  My  Song "_s << u"Me"_s
                            << QStringList{u"--tt"_s, u"  My  Song "_s, u"--ta"_s, u"Me"_s};
    // A title made of quoted words loses its quotes but keeps the blank between them. An artist
    // that is only a quote still arrives as an empty argument after --ta.
    QTest::newRow("quotes") << u"\"A\" \"B"_s << u"\""_s << QStringList{u"--tt"_s, u"A B"_s, u"--ta"_s, QString()};
    QTest::newRow("switch-like text") << u"-h --ta x"_s << u"--decode"_s
                                      << QStringList{u"--tt"_s, u"-h --ta x"_s, u"--ta"_s, u"--decode"_s};
    QTest::newRow("tab, non-ASCII, long")
        << u"a\tb"_s << u"Sigur Rós "_s + QString(500, u'é')
        << QStringList{u"--tt"_s, u"a\tb"_s, u"--ta"_s, u"Sigur Rós "_s + QString(500, u'é')};
}

void TestOptionString::argumentsAsTheEncoderGetsThem()
{
    // However a tag text looks, it arrives at the encoder as one argument, whole but for its quotes.
    QFETCH(QString, title);
    QFETCH(QString, artist);
    QFETCH(QStringList, tail);
    EncoderOptions options;
    options.highQuality = CheckValue::Clear;
    options.title = title;
    TagTexts extracted;
    extracted.artist = artist;
    // Splitting the built string shows how it breaks into arguments. The first four are always the
    // fixed prefix, because high quality is cleared.
    const QStringList arguments = Batch::SplitOptionString(BuildOptionString(options, extracted));
    QCOMPARE(arguments, QStringList({u"-b"_s, u"32"_s, u"-m"_s, u"j"_s}) + tail);
}

void TestOptionString::paddedNumbers()
{
    // A blank goes before a non-negative number only, so -1 is printed with its sign and no blank.
    QCOMPARE(PaddedNumber(0), u" 0"_s);
    QCOMPARE(PaddedNumber(320), u" 320"_s);
    QCOMPARE(PaddedNumber(-1), u"-1"_s);
    // Leading zeros are digits, but an empty text, a sign and a full-width digit are refused.
    QVERIFY(IsDigitText(u"0255"_s));
    QVERIFY(!IsDigitText(QString()));
    QVERIFY(!IsDigitText(u"+1"_s));
    QVERIFY(!IsDigitText(u"１"_s)); // full-width digit
}

void TestOptionString::lists()
{
    // The ListIndex constants and the formatter's defaults depend on these sizes and anchor
    // entries.
    QCOMPARE(BitrateList().size(), 18);
    QCOMPARE(BitrateList().first().text, u"8 kbs"_s);
    QCOMPARE(BitrateList().at(ListIndex::Bitrate32).value, 32);
    QCOMPARE(BitrateList().last().text, u"320 kbs"_s);
    QCOMPARE(BitrateList().last().value, 320);
    QCOMPARE(MaximumBitrateList().size(), 19);
    QCOMPARE(MaximumBitrateList().first().text, u"none"_s);
    // The maximum list is the bitrate list shifted by one place with "none" in front. Entry i+1
    // carries the value of bitrate entry i, so 18 bitrates give 19 maximums.
    for (int i = 0; i < BitrateList().size(); ++i)
        QCOMPARE(MaximumBitrateList().at(i + 1).value, BitrateList().at(i).value);
    QCOMPARE(MaximumBitrateList().at(ListIndex::Maximum32).text, u"32 kbs"_s);
    QCOMPARE(MaximumBitrateList().at(ListIndex::Maximum320).text, u"320 kbs"_s);
    QCOMPARE(VbrQualityList().size(), 10);
    QCOMPARE(VbrQualityList().at(0).text, u"0 (highest)"_s);
    QCOMPARE(VbrQualityList().at(ListIndex::VbrMedium).text, u"5 (medium)"_s);
    QCOMPARE(VbrQualityList().at(9).text, u"9 (lowest)"_s);
    QCOMPARE(ModeList().size(), 4);
    QCOMPARE(ModeList().at(ListIndex::JointStereo).text, u"joint stereo"_s);
    QCOMPARE(ModeList().at(3).text, u"mid/side stereo"_s);
    // An entry's value need not equal its position: mid/side stands at 3 but carries 102.
    QCOMPARE(ModeList().at(3).value, 102);
}

void TestOptionString::genreListOrderAndNumbers()
{
    const QList<ListEntry> &genres = GenreList();
    // The size is 149 entries: "none" plus one entry for each of the numbers 0 to 147.
    QCOMPARE(genres.size(), 149);
    QCOMPARE(genres.first().text, u"none"_s);
    QCOMPARE(genres.first().value, -1);
    // Every ID3v1 number 0 to 147 exactly once, and the names in the order the list is sorted by.
    QList<int> seen(148, 0);
    // The loop starts at 1 to leave out "none" (value -1), and neighbours are compared only from 2
    // on, so "none" also stays outside the sort check.
    for (int i = 1; i < genres.size(); ++i) {
        QVERIFY2(genres[i].value >= 0 && genres[i].value < 148, qPrintable(genres[i].text));
        // Counting each number lets the final comparison find both duplicates (a count of 2) and
        // gaps (a count of 0).
        ++seen[genres[i].value];
        if (i > 1) {
            // Strict less-than also refuses two names whose keys are equal after punctuation is
            // dropped.
            QVERIFY2(SortKey(genres[i - 1].text) < SortKey(genres[i].text),
                     qPrintable(genres[i - 1].text + u" before "_s + genres[i].text));
        }
    }
    QCOMPARE(seen, QList<int>(148, 1));
    // A few numbers people know.
    QCOMPARE(genres[IndexOf(genres, u"Blues"_s)].value, 0);
    QCOMPARE(genres[IndexOf(genres, u"Rock"_s)].value, 17);
    QCOMPARE(genres[IndexOf(genres, u"Synthpop"_s)].value, 147);
    // These neighbours show that punctuation is ignored in sorting: "altrock" follows
    // "alternative", and "rb" follows "rave".
    QCOMPARE(IndexOf(genres, u"Alternative"_s) + 1, IndexOf(genres, u"Alt. Rock"_s));
    QCOMPARE(IndexOf(genres, u"Rave"_s) + 1, IndexOf(genres, u"R&B"_s));
}

// QTEST_APPLESS_MAIN creates no QApplication, which is enough here because only strings and lists
// are tested.
QTEST_APPLESS_MAIN(TestOptionString)
#include "tst_optionstring.moc"
