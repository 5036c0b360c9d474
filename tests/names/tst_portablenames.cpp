// Names that every drive takes: the rule for one name, for a path, and the key of letter case.
#include "PortableNames.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace OutputNames;

// Registering NameKind lets QTest carry it in a data column through QVariant, which
// addColumn<NameKind> needs.
Q_DECLARE_METATYPE(NameKind)

class TestPortableNames : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void paths_data();
    void paths();
    void caseFoldKey_data();
    void caseFoldKey();
};

void TestPortableNames::names_data()
{
    // Each row gives the raw name, whether it is a file or a folder, whether the portable rule
    // applies, and the exact result expected.
    QTest::addColumn<QString>("name");
    QTest::addColumn<NameKind>("kind");
    QTest::addColumn<bool>("portable");
    QTest::addColumn<QString>("expected");

    const NameKind file = NameKind::File;
    const NameKind folder = NameKind::Folder;
    // Each of '/', ':' and '?' becomes one underscore, while the blank and the extension stay as
    // they are.
    QTest::newRow("the issue's name") << u"AC/DC: Live?.mp3"_s << file << true << u"AC_DC_ Live_.mp3"_s;
    QTest::newRow("every forbidden character") << uR"(\/:*?"<>|)"_s << folder << true << u"_________"_s;
    // Tab, U+0001, DEL, U+0085 and the line feed each become one underscore, so the C1 control
    // U+0085 counts as a control as well.
    QTest::newRow("control characters") << u"a\tb\x01"
                                           "c\x7f"
                                           "d\u0085e\nf"_s
                                        << folder << true << u"a_b_c_d_e_f"_s;
    QTest::newRow("other characters stay") << u"Motörhead – Ace of Spades (日本) #1 [a];b'c@d.mp3"_s << file << true
                                           << u"Motörhead – Ace of Spades (日本) #1 [a];b'c@d.mp3"_s;
    // Dots and blanks are stripped from the end only, as one run: ". . ." goes whole, while the
    // next row keeps leading ones.
    QTest::newRow("trailing dots and blanks") << u"Greatest Hits. . ."_s << folder << true << u"Greatest Hits"_s;
    QTest::newRow("leading ones stay") << u" .hidden"_s << folder << true << u" .hidden"_s;
    QTest::newRow("a file's trailing dot") << u"song.mp3."_s << file << true << u"song.mp3"_s;
    // A name of dots alone strips to the empty string; the path rows show what a path does with
    // that.
    QTest::newRow("only dots") << u"..."_s << folder << true << u""_s;
    // A reserved device word as the part before the first dot gets an underscore after that part,
    // in any letter case, so "Aux.tar.gz" becomes "Aux_.tar.gz".
    QTest::newRow("CON") << u"CON"_s << folder << true << u"CON_"_s;
    QTest::newRow("con.mp3") << u"con.mp3"_s << file << true << u"con_.mp3"_s;
    QTest::newRow("Aux.tar.gz") << u"Aux.tar.gz"_s << file << true << u"Aux_.tar.gz"_s;
    // The underscore goes straight after the device word, ahead of the blanks before the dot; in
    // the next row the trailing blank is stripped first and "PRN" is then marked.
    QTest::newRow("nul with blanks") << u"nul  .mp3"_s << file << true << u"nul_  .mp3"_s;
    QTest::newRow("PRN then trailing blank") << u"PRN "_s << folder << true << u"PRN_"_s;
    QTest::newRow("COM1") << u"COM1.wav"_s << file << true << u"COM1_.wav"_s;
    QTest::newRow("com9") << u"com9"_s << folder << true << u"com9_"_s;
    // COM and LPT take one digit 0 to 9 or a superscript digit such as U+00B2; two digits, no
    // digit or a longer word is no device.
    QTest::newRow("COM0") << u"COM0.mp3"_s << file << true << u"COM0_.mp3"_s;
    QTest::newRow("LPT superscript") << u"lpt\u00B2.mp3"_s << file << true << u"lpt\u00B2_.mp3"_s;
    QTest::newRow("LPT9") << u"LpT9.mp3"_s << file << true << u"LpT9_.mp3"_s;
    QTest::newRow("COM10 is no device") << u"COM10.mp3"_s << file << true << u"COM10.mp3"_s;
    QTest::newRow("CONSOLE is no device") << u"CONSOLE.mp3"_s << file << true << u"CONSOLE.mp3"_s;
    QTest::newRow("LPT alone is no device") << u"LPT.mp3"_s << file << true << u"LPT.mp3"_s;
    QTest::newRow("a device inside a name") << u"xCON.mp3"_s << file << true << u"xCON.mp3"_s;
    // The limit is counted in UTF-8 bytes: 251 + 4 = 255 fits, while 252 + 4 = 256 loses one byte
    // from the stem, never from ".mp3".
    QTest::newRow("255 bytes stay") << QString(251, u'a') + u".mp3"_s << file << true << QString(251, u'a') + u".mp3"_s;
    QTest::newRow("256 bytes: the extension stays")
        << QString(252, u'a') + u".mp3"_s << file << true << QString(251, u'a') + u".mp3"_s;
    // é takes two bytes, so 126 × 2 + 4 = 256 is too long and 125 × 2 + 4 = 254 fits; 音 takes
    // three, 83 × 3 + 4 = 253; 🎵 takes four, 62 × 4 + 4 = 252, cut only between whole pairs.
    QTest::newRow("two-byte characters") << QString(200, u'é') + u".mp3"_s << file << true
                                         << QString(125, u'é') + u".mp3"_s;
    QTest::newRow("three-byte characters")
        << QString(100, u'音') + u".mp3"_s << file << true << QString(83, u'音') + u".mp3"_s;
    QTest::newRow("surrogate pairs stay whole")
        << u"🎵"_s.repeated(70) + u".mp3"_s << file << true << u"🎵"_s.repeated(62) + u".mp3"_s;
    // A folder keeps no extension and is cut from the end: 302 bytes become the first 255; in the
    // next row the cut leaves 254 a and a blank, and the blank is stripped.
    QTest::newRow("a folder has no extension") << QString(300, u'a') + u".b"_s << folder << true << QString(255, u'a');
    QTest::newRow("a cut that ends in a blank") << QString(254, u'a') + u" b"_s << folder << true << QString(254, u'a');
    // When the extension alone cannot fit, the whole name is cut from the end instead: "a." and
    // 253 x make 255 bytes.
    QTest::newRow("an extension too long to keep")
        << u"a."_s + QString(300, u'x') << file << true << u"a."_s + QString(253, u'x');
    // A leading dot starts no extension, so again the first 255 bytes are kept.
    QTest::newRow("a dot that begins the name is no extension")
        << u"."_s + QString(300, u'x') << file << true << u"."_s + QString(254, u'x');
    // An unpaired surrogate becomes U+FFFD, three bytes in UTF-8.
    QTest::newRow("a lone surrogate") << QString(QChar(0xDC00)) + u"x.mp3"_s << file << true << u"\uFFFDx.mp3"_s;
    // With the rule off only '/' and NUL are replaced, yet the byte limit still cuts the name.
    QTest::newRow("without the rule: / and NUL") << u"a/b\0c.mp3"_s << file << false << u"a_b_c.mp3"_s;
    QTest::newRow("without the rule: the rest stays") << u"CON: Live?. "_s << folder << false << u"CON: Live?. "_s;
    QTest::newRow("without the rule: still 255 bytes")
        << QString(200, u'é') + u".mp3"_s << file << false << QString(125, u'é') + u".mp3"_s;
}

void TestPortableNames::names()
{
    QFETCH(QString, name);
    QFETCH(NameKind, kind);
    QFETCH(bool, portable);
    const QString made = FileSystemName(name, kind, portable);
    QTEST(made, "expected");
    // Every result, whatever the row, must fit MaxNameBytes once encoded as UTF-8.
    QVERIFY(made.toUtf8().size() <= MaxNameBytes);
    // With the rule on, PortableName must give exactly what FileSystemName gives.
    if (portable)
        QCOMPARE(PortableName(name, kind), made);
}

void TestPortableNames::paths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    // Each component between slashes is made portable on its own, as a folder, except the last.
    QTest::newRow("each component") << u"What?/Live: 1/a|b.mp3"_s << u"What_/Live_ 1/a_b.mp3"_s;
    QTest::newRow("reserved folders and file") << u"CON/aux.mp3"_s << u"CON_/aux_.mp3"_s;
    // A component of dots, which strips to empty, becomes "_", while an empty component from "//"
    // is dropped.
    QTest::newRow("a folder of dots") << u"a/.../b.mp3"_s << u"a/_/b.mp3"_s;
    QTest::newRow("empty components") << u"a//b.mp3"_s << u"a/b.mp3"_s;
    // The dots in "a.b.c" count for nothing; only the last component is cut as a file: 260 + 4
    // bytes become 251 x and ".mp3".
    QTest::newRow("the last is a file") << u"a.b.c/"_s + QString(260, u'x') + u".mp3"_s
                                        << u"a.b.c/"_s + QString(251, u'x') + u".mp3"_s;
}

void TestPortableNames::paths()
{
    QFETCH(QString, path);
    QTEST(PortablePath(path), "expected");
}

void TestPortableNames::caseFoldKey_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");

    // Rows marked true must give equal keys and rows marked false different ones.
    QTest::newRow("ASCII") << u"ABBA/Song.MP3"_s << u"abba/song.mp3"_s << true;
    QTest::newRow("Latin letters") << u"ÄRGER ÉTÉ"_s << u"ärger été"_s << true;
    QTest::newRow("Greek final sigma") << u"ΣΊΣΥΦΟΣ"_s << u"σίσυφος"_s << true;
    QTest::newRow("Cyrillic") << u"ПЕСНЯ"_s << u"песня"_s << true;
    QTest::newRow("beyond the BMP") << u"\U00010400"_s << u"\U00010428"_s << true;
    QTest::newRow("different names") << u"a.mp3"_s << u"b.mp3"_s << false;
    // Folding maps one character to one: ß does not become "ss", dotless ı does not meet I, and
    // with no normalization é and e plus U+0301 differ.
    QTest::newRow("ß is no ss on a drive") << u"Straße"_s << u"STRASSE"_s << false;
    QTest::newRow("dotless i") << u"I"_s << u"ı"_s << false;
    QTest::newRow("composed and decomposed differ") << u"café"_s << u"cafe\u0301"_s << false;
}

void TestPortableNames::caseFoldKey()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    QCOMPARE(CaseFoldKey(first) == CaseFoldKey(second), same);
    // The key is idempotent: folding a key again returns it unchanged.
    QCOMPARE(CaseFoldKey(CaseFoldKey(first)), CaseFoldKey(first));
}

QTEST_GUILESS_MAIN(TestPortableNames)
#include "tst_portablenames.moc"
