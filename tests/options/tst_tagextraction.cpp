/*
 * Data-driven Qt tests of ExtractTags and GetYear. In each extraction row a letter block is
 * matched in order against the sample's parts, which are split on two ASCII hyphens, and the row
 * gives the TagTexts fields expected back. In the rows T fills the title, A the artist, L the
 * album, Y the year and C the comment, while X, a digit or a blank skips a part. The refusal rows
 * expect no result at all when the block or the sample is empty. The GetYear rows expect the year
 * of a date at the start of a text, and several of them carry huge white-space tails.
 */
#include "TagExtraction.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Shared sample for the YAT rows: Y reads "01-18-2004-10am" and yields 2004, A takes "Halbren" and
// T takes "Stay Connected To God".
const QString Halbren = u"01-18-2004-10am--Halbren--Stay Connected To God"_s;
}

class TestTagExtraction : public QObject
{
    Q_OBJECT

private slots:
    void extraction_data();
    void extraction();
    void refusal_data();
    void refusal();
    void getYear_data();
    void getYear();
};

void TestTagExtraction::extraction_data()
{
    // The columns are filled in this order by every newRow below, so a row's values must follow
    // it: the block, the sample, then the five expected fields.
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("album");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("comment");

    // The worked examples.
    QTest::newRow("YAT") << u"YAT"_s << Halbren << u"Stay Connected To God"_s << u"Halbren"_s << QString() << u"2004"_s
                         << QString();
    // A lowercase block gives the same fields as the uppercase one.
    QTest::newRow("yat") << u"yat"_s << Halbren << u"Stay Connected To God"_s << u"Halbren"_s << QString() << u"2004"_s
                         << QString();
    QTest::newRow("TA") << u"TA"_s << u"Song--Band"_s << u"Song"_s << u"Band"_s << QString() << QString() << QString();
    // Only the last letter takes a part with no "--" after it; here "Band" has none while L still
    // waits, so the artist stays empty and only the title is filled.
    QTest::newRow("TAL: no separator before a letter that is not the last")
        << u"TAL"_s << u"Song--Band"_s << u"Song"_s << QString() << QString() << QString() << QString();
    QTest::newRow("T") << u"T"_s << u"Title Only"_s << u"Title Only"_s << QString() << QString() << QString()
                       << QString();
    // No separator and Y is not the last letter, so every field stays empty, yet a result is still
    // returned (extraction verifies tags).
    QTest::newRow("YAT on one field") << u"YAT"_s << u"Title Only"_s << QString() << QString() << QString() << QString()
                                      << QString();
    // X takes "B" and fills nothing, so A lands on "C".
    QTest::newRow("TXA: X consumes B") << u"TXA"_s << u"A--B--C"_s << u"A"_s << u"C"_s << QString() << QString()
                                       << QString();
    // T is the last letter and takes "Title"; "Extra" after the next separator is never read, and
    // spaces around each part are removed.
    QTest::newRow("AT: blanks trimmed, rest ignored") << u"AT"_s << u" Artist -- Title -- Extra "_s << u"Title"_s
                                                      << u"Artist"_s << QString() << QString() << QString();
    QTest::newRow("TT: the later field wins")
        << u"TT"_s << u"x--y"_s << u"y"_s << QString() << QString() << QString() << QString();
    // Only five letters are used: T=1, A=2, L=3, C=4, then A=5 overwrites the artist; the sixth
    // letter T never gets "6", so the title stays "1".
    QTest::newRow("TALCAT: five letters count")
        << u"TALCAT"_s << u"1--2--3--4--5--6"_s << u"1"_s << u"5"_s << u"3"_s << QString() << u"4"_s;
    // A "--" at the very start does not end the first part, so the artist becomes "--a".
    QTest::newRow("AT: separator at the start belongs to the field")
        << u"AT"_s << u"--a--b"_s << u"b"_s << u"--a"_s << QString() << QString() << QString();
    // After the first "--" the next part begins with "--", which stays in it by the same rule as
    // at the start.
    QTest::newRow("AT: four dashes") << u"AT"_s << u"a----b"_s << u"--b"_s << u"a"_s << QString() << QString()
                                     << QString();

    // More edges.
    QTest::newRow("T on a--b") << u"T"_s << u"a--b"_s << u"a"_s << QString() << QString() << QString() << QString();
    // With no separator the last letter takes the whole sample.
    QTest::newRow("T on ab") << u"T"_s << u"ab"_s << u"ab"_s << QString() << QString() << QString() << QString();
    QTest::newRow("single hyphen is no separator")
        << u"AT"_s << u"Artist - Title"_s << QString() << QString() << QString() << QString() << QString();
    // "1" and the blank each consume one part, so C gets the third part "c".
    QTest::newRow("digit and blank skip fields")
        << u"1 c"_s << u"a--b--c"_s << QString() << QString() << QString() << QString() << u"c"_s;
    // Only spaces are trimmed at the ends; a tab stops the trimming, so the space before the
    // trailing tab stays too.
    QTest::newRow("blanks inside stay, tabs at the ends stay")
        << u"TA"_s << u"  Big  Song \t--\tBand"_s << u"Big  Song \t"_s << u"\tBand"_s << QString() << QString()
        << QString();
    // L gets "Album" because a separator follows it; C then gets the empty part after it.
    QTest::newRow("field after a trailing separator is empty")
        << u"LC"_s << u"Album--"_s << QString() << QString() << u"Album"_s << QString() << QString();
    // Y takes "Live", which holds no date, so the year stays empty while T still gets "Song".
    QTest::newRow("year field without a date")
        << u"YT"_s << u"Live--Song"_s << u"Song"_s << QString() << QString() << QString() << QString();
    // The "——" characters are not hyphens, so only the ASCII "--" splits the sample and non-ASCII
    // letters pass unchanged.
    QTest::newRow("separator letter for letter, non-ASCII kept")
        << u"AT"_s << u"Björk——Jóga--Ænima"_s << u"Ænima"_s << u"Björk——Jóga"_s << QString() << QString() << QString();
    QTest::newRow("quotes pass through, the option string drops them")
        << u"T"_s << u"\"Quoted\""_s << u"\"Quoted\""_s << QString() << QString() << QString() << QString();
}

void TestTagExtraction::extraction()
{
    QFETCH(QString, block);
    QFETCH(QString, sample);
    // An empty optional is expected only for the refusal rows; every row here must yield a value.
    const std::optional<TagTexts> tags = ExtractTags(block, sample);
    QVERIFY(tags);
    QTEST(tags->title, "title");
    QTEST(tags->artist, "artist");
    QTEST(tags->album, "album");
    QTEST(tags->year, "year");
    QTEST(tags->comment, "comment");
}

void TestTagExtraction::refusal_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("sample");
    // Any empty input, block or sample, must give no result rather than empty fields.
    QTest::newRow("empty block") << QString() << Halbren;
    QTest::newRow("empty sample") << u"YAT"_s << QString();
    QTest::newRow("both empty") << QString() << QString();
}

void TestTagExtraction::refusal()
{
    QFETCH(QString, block);
    QFETCH(QString, sample);
    QVERIFY(!ExtractTags(block, sample));
}

void TestTagExtraction::getYear_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("year");
    // Empty text gives an empty year rather than a failure.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("shortened until a date") << u"01-18-2004-10am"_s << u"2004"_s;
    QTest::newRow("slashes") << u"12/31/1999 party"_s << u"1999"_s;
    QTest::newRow("year first") << u"2004-01-18 x"_s << u"2004"_s;
    QTest::newRow("bare year") << u"1987"_s << u"1987"_s;
    QTest::newRow("no date anywhere") << u"Halbren"_s << QString();
    // Month 13 and day 45 form no valid date, so no year comes back even though 2004 is present.
    QTest::newRow("impossible date") << u"13-45-2004"_s << QString();
    // Five thousand ones are cut back until only the four-digit "1111" is left, which is read as a
    // bare year.
    QTest::newRow("a long text shortened to a bare year") << QString(5000, u'1') << u"1111"_s;
    QTest::newRow("blanks, a date, a long tail") << u"   12/31/1999"_s + QString(5000, u'x') << u"1999"_s;
    // White space alone must give an empty year and finish quickly.
    QTest::newRow("tabs only") << QString(5000, u'\t') << QString();
    // Each shorter part used to be read with all the white space after it: hours for a megabyte of it.
    QTest::newRow("a word and a megabyte of tabs") << u"ab"_s + QString(1 << 20, u'\t') << QString();
    // The text starts with "x", so no date is found, and the megabyte of blanks after "2004" must
    // not make the search slow.
    QTest::newRow("a year and a megabyte of blanks") << u"x 2004"_s + QString(1 << 20, u' ') << QString();
    // U+3000 counts as white space after the date just like a plain blank.
    QTest::newRow("a date and a megabyte of mixed white space")
        << u"12/31/1999"_s + QString(1 << 19, u' ') + QString(1 << 19, u'\u3000') << u"1999"_s;
    // A U+0085 next-line character after the year is treated as trailing white space.
    QTest::newRow("a year before a next-line character") << u"2004\u0085"_s << u"2004"_s;
}

void TestTagExtraction::getYear()
{
    QFETCH(QString, text);
    QTEST(GetYear(text), "year");
}

// QTEST_APPLESS_MAIN creates no application object, so both functions are tested without one.
QTEST_APPLESS_MAIN(TestTagExtraction)
#include "tst_tagextraction.moc"
