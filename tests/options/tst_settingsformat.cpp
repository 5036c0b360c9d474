/*
 * Tests the conversion between encoder options and stored settings, in both directions.
 * FormatSettings writes options as key/value rows whose list fields each end in a tab, and
 * ParseStoredOptions reads three of those rows back into an ordered list of option changes,
 * stopping at the first field it rejects. Smaller helpers are also checked: OneLine, which
 * flattens line breaks; parsing and writing of single keys such as Jobs, KeepFolders and
 * IncludeSubDir; ResolveJobs; and reading of the AdditionOption boxes. Each case with a _data
 * function runs once per row, and QTEST_APPLESS_MAIN runs them without creating an application
 * object.
 */
#include "OptionRules.h"
#include "SettingsFormat.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestSettingsFormat : public QObject
{
    Q_OBJECT

private slots:
    void defaultsRowExact();
    void additionOptionWritten_data();
    void additionOptionWritten();
    void textsStoredAsTheyStand();
    void oneLine_data();
    void oneLine();
    void textsWithBreaksKeepTheirFields();
    void jobsSetting_data();
    void jobsSetting();
    void keepFoldersSetting_data();
    void keepFoldersSetting();
    void resolveJobs();
    void parseWhole();
    void parseStopsAtTheFirstBrokenField_data();
    void parseStopsAtTheFirstBrokenField();
    void additionOptionRead_data();
    void additionOptionRead();
    void includeSubDir_data();
    void includeSubDir();
};

// Later tests rely on these row positions: 0 is the combo list (five fields), 1 the check list
// (seven), 2 AdditionOption, 3 the six texts and 4 OutDir. Empty texts still leave six tabs.
void TestSettingsFormat::defaultsRowExact()
{
    EncoderOptions defaults;
    const QList<SettingValue> values = FormatSettings(defaults);
    QCOMPARE(values.size(), 5);
    // Written in this order, each list field closed by its tab.
    QCOMPARE(values[0].key, u"NormalCboCfg"_s);
    QCOMPARE(values[0].value, u"3\t5\t18\t2\t0\t"_s);
    QCOMPARE(values[1].key, u"NormalChkCfg"_s);
    QCOMPARE(values[1].value, u"1\t0\t0\t0\t0\t0\t0\t"_s);
    QCOMPARE(values[2].key, u"AdditionOption"_s);
    QCOMPARE(values[2].value, QString());
    QCOMPARE(values[3].key, u"NormalTxtCfg"_s);
    QCOMPARE(values[3].value, u"\t\t\t\t\t\t"_s);
    QCOMPARE(values[4].key, u"OutDir"_s);
    QCOMPARE(values[4].value, QString());
}

// Only value 1 counts as ticked. Each ticked box writes its own number and a tab, overwrite as 0
// and hidden as 1, with the higher number first, so both ticked give "1\t0\t".
void TestSettingsFormat::additionOptionWritten_data()
{
    QTest::addColumn<int>("overwrite");
    QTest::addColumn<int>("hidden");
    QTest::addColumn<QString>("value");
    QTest::newRow("none") << 0 << 0 << QString();
    QTest::newRow("overwrite") << 1 << 0 << u"0\t"_s;
    QTest::newRow("hidden only") << 0 << 1 << u"1\t"_s;
    QTest::newRow("both, highest first") << 1 << 1 << u"1\t0\t"_s;
    QTest::newRow("grayed is not ticked") << 2 << 2 << QString();
}

// The values go through ApplyChanges, as a box change would, before the fourth row's value is
// compared.
void TestSettingsFormat::additionOptionWritten()
{
    QFETCH(int, overwrite);
    QFETCH(int, hidden);
    // As the boxes ask for them: a grayed box is no ticked one.
    const OptionsState state = ApplyChanges(OptionsState{}, {NumberChange(Option::Overwrite, overwrite),
                                                             NumberChange(Option::AddToWavContext, hidden)})
                                   .state;
    QTEST(FormatSettings(state.options).at(2).value, "value");
}

// The genre 148 lands in the fifth combo field. In the check row, highQuality (default 1) clears
// field 0, lowQuality ticks field 1 and notOriginal's grayed state writes 2 in the last field.
// Quotes, non-ASCII text and the blank in the folder are stored unchanged.
void TestSettingsFormat::textsStoredAsTheyStand()
{
    EncoderOptions o;
    o.album = u"Al"_s;
    o.artist = u"Ar \"x\""_s;
    o.comment = u"C"_s;
    o.title = u"Tïtle"_s;
    o.track = u"7"_s;
    o.year = u"2004"_s;
    o.outputDirectory = u"/music/out dir"_s;
    o.genre = 148;
    o.lowQuality = CheckValue::Ticked;
    o.highQuality = CheckValue::Clear;
    o.notOriginal = CheckValue::Grayed;
    const QList<SettingValue> values = FormatSettings(o);
    QCOMPARE(values[0].value, u"3\t5\t18\t2\t148\t"_s);
    QCOMPARE(values[1].value, u"0\t1\t0\t0\t0\t0\t2\t"_s);
    QCOMPARE(values[3].value, u"Al\tAr \"x\"\tC\tTïtle\t7\t2004\t"_s);
    QCOMPARE(values[4].value, u"/music/out dir"_s);
}

// Each break character becomes one blank, but CR LF becomes a single blank, so a cursor after the
// pair moves left by one. In "a\r\nb", position 4 becomes 3 and position 2, between CR and LF,
// becomes 1. LF CR is two breaks, and other control characters stay as they are.
void TestSettingsFormat::oneLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedPosition");
    QTest::newRow("nothing to do") << u"Ærø \"x\""_s << 3 << u"Ærø \"x\""_s << 3;
    QTest::newRow("tab") << u"a\tb"_s << 3 << u"a b"_s << 3;
    QTest::newRow("line feed and carriage return") << u"\na\r"_s << 3 << u" a "_s << 3;
    QTest::newRow("CR LF is one blank") << u"a\r\nb"_s << 4 << u"a b"_s << 3;
    QTest::newRow("cursor between CR and LF") << u"a\r\nb"_s << 2 << u"a b"_s << 1;
    QTest::newRow("cursor before CR LF") << u"a\r\nb"_s << 1 << u"a b"_s << 1;
    QTest::newRow("LF CR is two") << u"a\n\rb"_s << 4 << u"a  b"_s << 4;
    QTest::newRow("other separators") << u"\v\f\u0085\u2028\u2029"_s << 5 << u"     "_s << 5;
    QTest::newRow("other control characters stay") << u"a\u0001\u001fb"_s << 0 << u"a\u0001\u001fb"_s << 0;
    QTest::newRow("only breaks") << u"\r\n\r\n"_s << 4 << u"  "_s << 2;
}

// The position changes through its argument, so it is checked after the call. The one-argument
// overload must give the same text.
void TestSettingsFormat::oneLine()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QTEST(OneLine(text, position), "expected");
    QTEST(position, "expectedPosition");
    QTEST(OneLine(text), "expected");
}

// A tab inside a text would add a field, so the texts are flattened first. Track and Year must
// then still be changes 16 and 17, with the texts starting at change 12.
void TestSettingsFormat::textsWithBreaksKeepTheirFields()
{
    // Whatever the texts hold, the saved block reads back into the same six fields.
    EncoderOptions o;
    o.album = u"Al\tbum"_s;
    o.artist = u"Ar\r\ntist"_s;
    o.comment = u"\t"_s;
    o.title = u"Ti\ntle"_s;
    o.track = u"7"_s;
    o.year = u"2004"_s;
    const QList<SettingValue> values = FormatSettings(o);
    QCOMPARE(values[3].value, u"Al bum\tAr tist\t \tTi tle\t7\t2004\t"_s);
    const StoredOptions stored = ParseStoredOptions(values[0].value, values[1].value, values[3].value);
    QVERIFY(stored.complete);
    QCOMPARE(stored.values[16], TextChange(Option::Track, u"7"_s));
    QCOMPARE(stored.values[17], TextChange(Option::Year, u"2004"_s));
}

// Only plain decimals 0 to 16 are written back as read. Anything else, including leading zeros,
// signs, blanks or the entry's own label, selects the "1" entry and is saved as "1".
void TestSettingsFormat::jobsSetting_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("entry");  // the list entry it selects
    QTest::addColumn<bool>("canonical"); // written back as it was read
    QTest::newRow("absent") << QString() << u"1"_s << false;
    QTest::newRow("1") << u"1"_s << u"1"_s << true;
    QTest::newRow("2") << u"2"_s << u"2"_s << true;
    QTest::newRow("16") << u"16"_s << u"16"_s << true;
    QTest::newRow("0 is all cores") << u"0"_s << u"All cores"_s << true;
    for (const char *invalid : {"17", "-1", " 2", "2 ", "02", "2.0", "+2", "two", "All cores"})
        QTest::addRow("invalid '%s'", invalid) << QString::fromLatin1(invalid) << u"1"_s << false;
}

// parse gives a job count, JobsIndex maps that count to its list row, and Stored writes it back
// under the key "Jobs".
void TestSettingsFormat::jobsSetting()
{
    QFETCH(QString, stored);
    QFETCH(bool, canonical);
    const int jobs = SettingKeys::Jobs.parse(stored);
    QTEST(JobsList().at(JobsIndex(jobs)).text, "entry");
    const SettingValue written = Stored(SettingKeys::Jobs, jobs);
    QCOMPARE(written.key, u"Jobs"_s);
    if (canonical)
        QCOMPARE(written.value, stored);
    else
        QCOMPARE(written.value, u"1"_s);
}

// Only the exact text "1" reads as ticked. Even 2 and " 1" read as 0.
void TestSettingsFormat::keepFoldersSetting_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("state");
    QTest::newRow("absent") << QString() << 0;
    QTest::newRow("1") << u"1"_s << 1;
    QTest::newRow("0") << u"0"_s << 0;
    QTest::newRow("2") << u"2"_s << 0;
    QTest::newRow("blank 1") << u" 1"_s << 0;
    QTest::newRow("word") << u"yes"_s << 0;
}

// Row 6 of FormatSavedState holds KeepFolders. A grayed box (2) is saved as 0.
void TestSettingsFormat::keepFoldersSetting()
{
    QFETCH(QString, stored);
    QTEST(int(SettingKeys::KeepFolders.parse(stored)), "state");
    const auto saved = [](int box) {
        const OptionsState state = ApplyChange(OptionsState{}, NumberChange(Option::KeepFolders, box)).state;
        return FormatSavedState(state).at(6);
    };
    QCOMPARE(saved(1), (SettingValue{u"KeepFolders"_s, u"1"_s}));
    QCOMPARE(saved(0).value, u"0"_s);
    QCOMPARE(saved(2).value, u"0"_s); // only ticked counts
}

// A request other than 0 is returned unchanged even above the core count. 0 takes the core count,
// and if that is 0 as well the result falls back to 1.
void TestSettingsFormat::resolveJobs()
{
    QCOMPARE(ResolveJobs(1, 8), 1);
    QCOMPARE(ResolveJobs(16, 2), 16); // asked for: more encoders than cores is the person's choice
    QCOMPARE(ResolveJobs(0, 8), 8);
    QCOMPARE(ResolveJobs(0, 0), 1);
    // There are seventeen entries: one to sixteen jobs, then All cores with value 0.
    QCOMPARE(JobsList().size(), 17);
    QCOMPARE(JobsList().at(ListIndex::AllCores).value, 0);
}

// The eighteen changes are five combo values (0–4), seven check values (5–11) and six texts
// (12–17). Anything after the fifth tab of the combo row is ignored. Untouched fields keep their
// defaults, such as MaximumBitrate 18 and HighQuality 1.
void TestSettingsFormat::parseWhole()
{
    EncoderOptions o;
    o.bitrate = 16;
    o.genre = 30;
    o.variableBitrate = CheckValue::Ticked;
    o.title = u"Song"_s;
    const QList<SettingValue> values = FormatSettings(o);
    const StoredOptions stored =
        ParseStoredOptions(values[0].value + u"junk after the fifth tab"_s, values[1].value, values[3].value);
    QVERIFY(stored.complete);
    QCOMPARE(stored.values.size(), 18);
    QCOMPARE(stored.values[0], NumberChange(Option::Bitrate, 16));
    QCOMPARE(stored.values[2], NumberChange(Option::MaximumBitrate, 18));
    QCOMPARE(stored.values[4], NumberChange(Option::Genre, 30));
    QCOMPARE(stored.values[5], NumberChange(Option::HighQuality, 1));
    QCOMPARE(stored.values[7], NumberChange(Option::VariableBitrate, 1));
    QCOMPARE(stored.values[15], TextChange(Option::Title, u"Song"_s));
    QCOMPARE(stored.values[17], TextChange(Option::Year, QString()));
}

// The applied count is the number of changes accepted before the rejected field. A missing check
// row stops at 5 and a missing text row at 12. Genre 149 fails at 4 while 148 passes, 3 in the
// third check field fails at 5 + 2 = 7, and bitrate 18 fails at once.
void TestSettingsFormat::parseStopsAtTheFirstBrokenField_data()
{
    QTest::addColumn<QString>("cbo");
    QTest::addColumn<QString>("chk");
    QTest::addColumn<QString>("txt");
    QTest::addColumn<int>("applied"); // values before the broken field

    const QString cbo = u"3\t5\t18\t2\t0\t"_s;
    const QString chk = u"1\t0\t0\t0\t0\t0\t0\t"_s;
    const QString txt = u"\t\t\t\t\t\t"_s;
    QTest::newRow("last list field without its tab") << u"3\t5\t18\t2\t0"_s << chk << txt << 4;
    QTest::newRow("check key absent") << cbo << QString() << txt << 5;
    QTest::newRow("text key absent") << cbo << chk << QString() << 12;
    QTest::newRow("five texts only") << cbo << chk << u"\t\t\t\t\t"_s << 17;
    QTest::newRow("not a number") << u"3\tx\t18\t2\t0\t"_s << chk << txt << 1;
    QTest::newRow("empty field") << u"3\t\t18\t2\t0\t"_s << chk << txt << 1;
    QTest::newRow("past the bitrate list") << u"18\t5\t18\t2\t0\t"_s << chk << txt << 0;
    QTest::newRow("past the genre list") << u"3\t5\t18\t2\t149\t"_s << chk << txt << 4;
    QTest::newRow("no selection") << u"3\t5\t-1\t2\t0\t"_s << chk << txt << 2;
    QTest::newRow("beyond 16 bits") << u"3\t5\t18\t2\t65536\t"_s << chk << txt << 4;
    QTest::newRow("check value 3") << cbo << u"1\t0\t3\t0\t0\t0\t0\t"_s << txt << 7;
    QTest::newRow("check value -1") << cbo << u"-1\t0\t0\t0\t0\t0\t0\t"_s << txt << 5;
    QTest::newRow("garbage bytes") << u"\uFFFD\u0001[x]\t"_s << chk << txt << 0;
}

// Every row here must leave the result incomplete, whatever it kept before.
void TestSettingsFormat::parseStopsAtTheFirstBrokenField()
{
    QFETCH(QString, cbo);
    QFETCH(QString, chk);
    QFETCH(QString, txt);
    const StoredOptions stored = ParseStoredOptions(cbo, chk, txt);
    QVERIFY(!stored.complete);
    QTEST(int(stored.values.size()), "applied");
}

// Only parts that end in a tab count. Each part is rounded half to even (0.5 gives 0, 1.4 gives 1)
// and read from its leading number, else 0. Results outside 0 and 1, such as 2, -1, 7 or 1e300,
// are dropped, and the order of the rest is kept.
void TestSettingsFormat::additionOptionRead_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QList<int>>("boxes");
    QTest::newRow("empty") << QString() << QList<int>{};
    QTest::newRow("overwrite") << u"0\t"_s << QList<int>{0};
    QTest::newRow("both") << u"1\t0\t"_s << QList<int>{1, 0};
    QTest::newRow("last part without a tab ignored") << u"1\t0"_s << QList<int>{1};
    QTest::newRow("rounded, half to even") << u"0.5\t1.4\t"_s << QList<int>{0, 1};
    QTest::newRow("leading number, else 0") << u"1abc\tabc\t"_s << QList<int>{1, 0};
    QTest::newRow("no such box is passed over") << u"2\t-1\t7\t1e300\t0\t"_s << QList<int>{0};
}

void TestSettingsFormat::additionOptionRead()
{
    QFETCH(QString, value);
    QTEST(AdditionOptionBoxes(value), "boxes");
}

// An absent value reads as ticked (1), and 0, 1 and 2 are kept. A fraction rounds (0.4 gives 0),
// text with no number gives 0, and out-of-range numbers such as 5 or 1e400 read as ticked.
void TestSettingsFormat::includeSubDir_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("state");
    QTest::newRow("absent ticks") << QString() << 1;
    QTest::newRow("0") << u"0"_s << 0;
    QTest::newRow("1") << u"1"_s << 1;
    QTest::newRow("2 grayed") << u"2"_s << 2;
    QTest::newRow("rounded") << u"0.4"_s << 0;
    QTest::newRow("no number reads 0") << u"yes"_s << 0;
    QTest::newRow("out of range ticks") << u"5"_s << 1;
    QTest::newRow("huge ticks") << u"1e400"_s << 1;
}

void TestSettingsFormat::includeSubDir()
{
    QFETCH(QString, value);
    QTEST(SettingKeys::IncludeSubDir.parse(value), "state");
}

QTEST_APPLESS_MAIN(TestSettingsFormat)
#include "tst_settingsformat.moc"
