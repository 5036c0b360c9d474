// The run's arithmetic on plain values: switch text and arguments, output paths, labels, done entries,
// report lines and the checkpoint texts with their keys.
#include "BatchBookkeeping.h"
#include "EncoderReport.h"
#include "ProgressBar.h"
#include "RunTrace.h"
#include "TimeLeft.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Each data/test slot pair checks one pure function on table rows. Only outputDirectory touches
// the file system, through /tmp and a temporary directory.
class TestBatchArithmetic : public QObject
{
    Q_OBJECT

private slots:
    void switchText_data();
    void switchText();
    void splitOptionString_data();
    void splitOptionString();
    void encoderArgumentsKeepPathsWhole();
    void outputPath_data();
    void outputPath();
    void outputDirectory();
    void keptFolder_data();
    void keptFolder();
    void overallProgress_data();
    void overallProgress();
    void perFileBar_data();
    void perFileBar();
    void messages();
    void reportLine_data();
    void reportLine();
    void lineBufferKeepsPartialLines();
    void lineBufferCutsOverlongLines();
    void timeLeftText_data();
    void timeLeftText();
    void secondsLeft_data();
    void secondsLeft();
    void traceKeys_data();
    void traceKeys();
    void traceRingAdvances();
    void checkpointTexts_data();
    void checkpointTexts();
};

void TestBatchArithmetic::switchText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("expected");
    const QString options = QStringLiteral(" -b 128 -m j");
    // For an input that is not mp3, the options are kept and " --nwh " plus the number is
    // appended.
    QTest::newRow("wav") << u"/in/song.wav"_s << options << u" -b 128 -m j --nwh 3"_s;
    // An .mp3 input in any case takes " --decode " instead of the options; with the appended "
    // --nwh" that leaves two blanks.
    QTest::newRow("mp3 decodes, two blanks before --nwh") << u"/in/song.mp3"_s << options << u" --decode  --nwh 3"_s;
    QTest::newRow("upper-case MP3 decodes") << u"/in/Song.MP3"_s << options << u" --decode  --nwh 3"_s;
    QTest::newRow("mixed-case Mp3 decodes") << u"/in/Song.Mp3"_s << options << u" --decode  --nwh 3"_s;
    // Only the final extension decides: "song.mp3.wav" is encoded, not decoded.
    QTest::newRow("mp3 only at the very end") << u"/in/song.mp3.wav"_s << options << u" -b 128 -m j --nwh 3"_s;
    QTest::newRow("empty option string") << u"/in/a.wav"_s << QString() << u" --nwh 3"_s;
}

void TestBatchArithmetic::switchText()
{
    QFETCH(QString, input);
    QFETCH(QString, options);
    QFETCH(QString, expected);
    // OptionPart picks the option or decode text from the input name, and SwitchText appends the
    // --nwh value.
    QCOMPARE(Batch::SwitchText(Batch::OptionPart(input, options), 3), expected);
}

void TestBatchArithmetic::splitOptionString_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QStringList>("arguments");
    // Runs of blanks separate arguments, and leading or trailing blanks yield nothing.
    QTest::newRow("blanks") << u" -b 128  -m j "_s << QStringList{u"-b"_s, u"128"_s, u"-m"_s, u"j"_s};
    QTest::newRow("quoted text with blanks") << uR"( --tt "My Song" --ta "Ärger & Co")"_s
                                             << QStringList{u"--tt"_s, u"My Song"_s, u"--ta"_s, u"Ärger & Co"_s};
    // A pair of quotes with nothing between them still makes one empty argument.
    QTest::newRow("empty quotes are an argument") << uR"( --tc "" -h)"_s << QStringList{u"--tc"_s, u""_s, u"-h"_s};
    QTest::newRow("tab stays inside an argument") << u" --tc \"a\tb\""_s << QStringList{u"--tc"_s, u"a\tb"_s};
    // Quotes are removed and quoted text joins the unquoted text touching it: "a b"c becomes a bc.
    QTest::newRow("quotes glue to their word") << uR"(--tt "a b"c)"_s << QStringList{u"--tt"_s, u"a bc"_s};
    QTest::newRow("decode") << u" --decode "_s << QStringList{u"--decode"_s};
    QTest::newRow("nothing") << u""_s << QStringList{};
}

void TestBatchArithmetic::splitOptionString()
{
    QFETCH(QString, options);
    QFETCH(QStringList, arguments);
    QCOMPARE(Batch::SplitOptionString(options), arguments);
}

void TestBatchArithmetic::encoderArgumentsKeepPathsWhole()
{
    const QString input = QStringLiteral("/m/-x \"q\" ü.wav");
    const QString output = QStringLiteral("/o/-x \"q\" ü.mp3");
    // The options are split, then --nwh N is added. "--" ends the switches so that paths beginning
    // with "-" are not taken as options. The input and output follow as single arguments, unsplit
    // despite blanks and quotes.
    QCOMPARE(Batch::EncoderArguments(QStringLiteral(" -b 64"), 3, input, output),
             (QStringList{u"-b"_s, u"64"_s, u"--nwh"_s, u"3"_s, u"--"_s, input, output}));
}

void TestBatchArithmetic::outputPath_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("outputDirectory");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("withoutExtension");
    QTest::addColumn<QString>("path");
    // With no output directory, the output goes beside the input. An mp3 input yields .wav and any
    // other input .mp3.
    QTest::newRow("beside the input") << u"C:\\wav\\a.wav"_s << u""_s << u"\\"_s << u"C:\\wav\\a"_s
                                      << u"C:\\wav\\a.mp3"_s;
    QTest::newRow("mp3 into the output directory")
        << u"C:\\in\\song.mp3"_s << u"D:\\out\\"_s << u"\\"_s << u"D:\\out\\song"_s << u"D:\\out\\song.wav"_s;
    QTest::newRow("upper-case MP3 decodes beside itself")
        << u"C:\\in\\Song.MP3"_s << u""_s << u"\\"_s << u"C:\\in\\Song"_s << u"C:\\in\\Song.wav"_s;
    QTest::newRow("root") << u"C:\\a.wav"_s << u""_s << u"\\"_s << u"C:\\a"_s << u"C:\\a.mp3"_s;
    QTest::newRow("slash, several dots") << u"/m/live.set.wav"_s << u"/out/"_s << u"/"_s << u"/out/live.set"_s
                                         << u"/out/live.set.mp3"_s;
    // Only the file name's own extension is replaced; a "." in a folder name never counts.
    QTest::newRow("no extension in a dotted folder") << u"/home/u/my.music/song"_s << u""_s << u"/"_s
                                                     << u"/home/u/my.music/song"_s << u"/home/u/my.music/song.mp3"_s;
    QTest::newRow("no extension, backslashes")
        << u"C:\\a.b\\song"_s << u""_s << u"\\"_s << u"C:\\a.b\\song"_s << u"C:\\a.b\\song.mp3"_s;
    QTest::newRow("no extension into the output directory")
        << u"/m/my.music/song"_s << u"/out/"_s << u"/"_s << u"/out/song"_s << u"/out/song.mp3"_s;
    QTest::newRow("no dot at all") << u"C:\\music\\song"_s << u""_s << u"\\"_s << u"C:\\music\\song"_s
                                   << u"C:\\music\\song.mp3"_s;
    QTest::newRow("no folder") << u"song.wav"_s << u""_s << u"/"_s << u"song"_s << u"song.mp3"_s;
}

void TestBatchArithmetic::outputPath()
{
    QFETCH(QString, input);
    QFETCH(QString, outputDirectory);
    QFETCH(QString, separator);
    QFETCH(QString, withoutExtension);
    QFETCH(QString, path);
    const Batch::OutputPath output = Batch::OutputPathOf(input, outputDirectory, separator.front());
    QCOMPARE(output.withoutExtension, withoutExtension);
    QCOMPARE(output.path, path);
}

void TestBatchArithmetic::outputDirectory()
{
    // Only an existing directory is returned, with a trailing separator added. "/" stays "/", and
    // an empty or missing name gives an empty string.
    QCOMPARE(Batch::OutputDirectoryOf(QString()), QString());
    QCOMPARE(Batch::OutputDirectoryOf(QStringLiteral("/no/such/folder/anywhere")), QString());
    QCOMPARE(Batch::OutputDirectoryOf(QStringLiteral("/tmp")), QStringLiteral("/tmp/"));
    QCOMPARE(Batch::OutputDirectoryOf(QStringLiteral("/")), QStringLiteral("/"));
    // Looked up as a plain name: a "*" is no wildcard.
    QCOMPARE(Batch::OutputDirectoryOf(QStringLiteral("/tm*")), QString());

    // A relative name is looked up, and given back, in the current directory.
    QTemporaryDir work;
    QVERIFY(QDir(work.path()).mkdir(u"out"_s));
    const QString before = QDir::currentPath();
    // The current directory is restored before any compare, so a failed compare cannot leave the
    // test process in the temporary directory.
    QVERIFY(QDir::setCurrent(work.path()));
    const QString here = QDir::currentPath();
    const QString relative = Batch::OutputDirectoryOf(u"out"_s);
    const QString missing = Batch::OutputDirectoryOf(u"elsewhere"_s);
    const QString dotted = Batch::OutputDirectoryOf(u"./out/"_s);
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(relative, here + u"/out/"_s);
    QCOMPARE(missing, QString());
    // The name is not normalised: "./out/" is kept as here + "/./out/".
    QCOMPARE(dotted, here + u"/./out/"_s);
}

void TestBatchArithmetic::keptFolder_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("kept");
    // KeptFolderOf gives the input's folder below the root, with a trailing "/". It gives an empty
    // string when the file sits directly in the root or has no root. It also gives an empty string
    // when the file is outside the root, when the root is only a name prefix ("/music" vs
    // "/music2"), or when the path steps out with "..".
    QTest::newRow("two levels") << u"/m/Album/CD2/x.wav"_s << u"/m"_s << u"Album/CD2/"_s;
    QTest::newRow("root with separator") << u"/m/Album/x.wav"_s << u"/m/"_s << u"Album/"_s;
    QTest::newRow("directly in the root") << u"/m/x.wav"_s << u"/m"_s << u""_s;
    QTest::newRow("the whole disk searched") << u"/Album/x.wav"_s << u"/"_s << u"Album/"_s;
    QTest::newRow("added on its own") << u"/m/Album/x.wav"_s << u""_s << u""_s;
    QTest::newRow("not below the root") << u"/other/Album/x.wav"_s << u"/m"_s << u""_s;
    QTest::newRow("a name that only begins like the root") << u"/music2/Album/x.wav"_s << u"/music"_s << u""_s;
    QTest::newRow("a step out") << u"/m/../etc/x.wav"_s << u"/m"_s << u""_s;
    QTest::newRow("blanks and dots in names") << u"/m/Best of. Vol 1/x.wav"_s << u"/m"_s << u"Best of. Vol 1/"_s;
}

void TestBatchArithmetic::keptFolder()
{
    QFETCH(QString, input);
    QFETCH(QString, root);
    QFETCH(QString, kept);
    QCOMPARE(Batch::KeptFolderOf(input, root), kept);
    // Appending the kept folder to the output directory places the output in the same sub-folders:
    // "/out/Album/CD2/x.mp3".
    QCOMPARE(Batch::OutputPathOf(input, u"/out/"_s + kept).path,
             u"/out/"_s + kept + QFileInfo(input).completeBaseName() + u".mp3"_s);
}

void TestBatchArithmetic::overallProgress_data()
{
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("label");
    QTest::addColumn<float>("width");
    // The percentage is i / last × 100, rounded half away from zero and padded to two digits
    // ("00%", "02%"). The width is 4800 × i / last: for 1 of 7, 4800 / 7 = 685.7143. A last index
    // of 0 or -1 counts as complete: "100%", 4800.
    QTest::newRow("1 of 3") << 0 << 2 << u"00%"_s << 0.0f;
    QTest::newRow("2 of 3") << 1 << 2 << u"50%"_s << 2400.0f;
    QTest::newRow("3 of 3") << 2 << 2 << u"100%"_s << 4800.0f;
    QTest::newRow("2 of 8: 14.29") << 1 << 7 << u"14%"_s << 685.7143f;
    // 1 / 8 = 12.5%, which rounds to 13; the width is exactly 600.
    QTest::newRow("2 of 9: 12.5 away from zero") << 1 << 8 << u"13%"_s << 600.0f;
    QTest::newRow("single file is full") << 0 << 0 << u"100%"_s << 4800.0f;
    QTest::newRow("empty list") << 0 << -1 << u"100%"_s << 4800.0f;
    // 4 / 200 = 2.0%, shown as "02%"; the width is 4800 × 0.02 = 96.
    QTest::newRow("5 of 201: 2.0") << 4 << 200 << u"02%"_s << 96.0f;
}

void TestBatchArithmetic::overallProgress()
{
    QFETCH(int, i);
    QFETCH(int, last);
    QFETCH(QString, label);
    QFETCH(float, width);
    QCOMPARE(Batch::OverallPercentText(i, last), label);
    QCOMPARE(SetProgressBar(Batch::WholeNumberOf(QStringLiteral("4800")), i, last), width);
}

void TestBatchArithmetic::perFileBar_data()
{
    QTest::addColumn<QString>("progressText");
    QTest::addColumn<float>("width");
    QTest::newRow("57") << u"57"_s << 2736.0f;
    QTest::newRow("30") << u"30"_s << 1440.0f;
    QTest::newRow("0") << u"0"_s << 0.0f;
    // 150 / 100 × 4800 = 7200: the width may pass the bar's full 4800.
    QTest::newRow("above full is not clamped") << u"150"_s << 7200.0f;
}

void TestBatchArithmetic::perFileBar()
{
    QFETCH(QString, progressText);
    QFETCH(float, width);
    QCOMPARE(SetProgressBar(Batch::WholeNumberOf(QStringLiteral("4800")), Batch::WholeNumberOf(progressText), 100),
             width);
}

void TestBatchArithmetic::messages()
{
    // The caption uses the file name without its last extension only ("live.set"); dots in folders
    // are ignored. A count adds "(+N more)".
    QCOMPARE(Batch::EncodingCaption(QStringLiteral("/m/live.set.wav")), QStringLiteral("Encoding live.set ..."));
    QCOMPARE(Batch::EncodingCaption(QStringLiteral("/m/my.music/song")), QStringLiteral("Encoding song ..."));
    QCOMPARE(Batch::EncodingCaption(QStringLiteral("/m/a b.wav"), 2), QStringLiteral("Encoding a b (+2 more) ..."));
    QCOMPARE(Batch::SkipEntry(QStringLiteral("/m/a.wav")), QStringLiteral("Skip:/m/a.wav"));
    QCOMPARE(Batch::ErrorEntry(QStringLiteral("/m/a.wav")), QStringLiteral("Error:/m/a.wav"));
    // These texts break lines with "\r\n".
    QCOMPARE(Batch::OverwriteQuestion(QStringLiteral("/o/a.mp3")),
             QStringLiteral("output file(/o/a.mp3) already exists, \r\ndo you wish to overwrite it?"));
    QCOMPARE(Batch::LaunchFailureText(2, QStringLiteral(" -b 128 --nwh 3"), QStringLiteral("/app/mp3enc")),
             QStringLiteral("Return Error Number:2\r\nValues: -b 128 --nwh 3\r\nProgram:/app/mp3enc"));
}

void TestBatchArithmetic::reportLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("status");
    // A valid line holds exactly two int numbers separated by blanks. Surrounding blanks and a
    // trailing "\r" are allowed. Out-of-range values, one or three numbers, words, an empty line
    // or a sign without digits all give no report.
    QTest::newRow("progress") << QByteArray("57 0") << true << 57 << 0;
    QTest::newRow("end") << QByteArray("-1 0") << true << -1 << 0;
    QTest::newRow("failure") << QByteArray("30 7") << true << 30 << 7;
    QTest::newRow("carriage return and blanks") << QByteArray(" 5  0 \r") << true << 5 << 0;
    // The minimum is written as -2147483647 - 1 because 2147483648 is not an int literal.
    QTest::newRow("extremes") << QByteArray("-2147483648 2147483647") << true << -2147483647 - 1 << 2147483647;
    QTest::newRow("too large") << QByteArray("2147483648 0") << false << 0 << 0;
    QTest::newRow("one number") << QByteArray("57") << false << 0 << 0;
    QTest::newRow("three numbers") << QByteArray("1 2 3") << false << 0 << 0;
    QTest::newRow("words") << QByteArray("done ok") << false << 0 << 0;
    QTest::newRow("empty") << QByteArray() << false << 0 << 0;
    QTest::newRow("lone sign") << QByteArray("- 0") << false << 0 << 0;
}

void TestBatchArithmetic::reportLine()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);
    QFETCH(int, progress);
    QFETCH(int, status);
    const auto report = ParseReportLine(line);
    QCOMPARE(report.has_value(), valid);
    if (valid)
        QCOMPARE(*report, (EncoderReport{progress, status}));
}

void TestBatchArithmetic::lineBufferKeepsPartialLines()
{
    using Line = LineBuffer::Line;
    LineBuffer buffer;
    // A piece without a newline is held and joined with the next feed. Lines come out without
    // their "\n", and "\n\n" yields one empty line.
    QCOMPARE(buffer.feed("5"), QList<Line>{});
    QCOMPARE(buffer.feed("6 0\n57 "), QList<Line>{{"56 0"}});
    QCOMPARE(buffer.feed("0\n-1 0\n\n"), (QList<Line>{{"57 0"}, {"-1 0"}, {""}}));
    QVERIFY(!buffer.hasRest());
    // takeRest hands back the unterminated remainder, here "-1".
    buffer.feed("-1");
    QCOMPARE(buffer.takeRest(), QByteArray("-1"));
}

void TestBatchArithmetic::lineBufferCutsOverlongLines()
{
    // A line without end never grows the buffer past its limit: it comes out cut, once, at the limit.
    using Line = LineBuffer::Line;
    // With limit 8, "1234567" + "89abc" gives "12345678" marked as cut. Everything after it up to
    // the next newline ("9abc", the 100000 x's, "yz") is dropped, and hasRest stays false
    // meanwhile.
    LineBuffer buffer(8);
    QCOMPARE(buffer.feed("1234567"), QList<Line>{});
    QCOMPARE(buffer.feed("89abc"), (QList<Line>{{"12345678", true}}));
    QCOMPARE(buffer.feed(QByteArray(100000, 'x')), QList<Line>{});
    QVERIFY(!buffer.hasRest());
    QCOMPARE(buffer.feed("yz\n50 0\n"), (QList<Line>{{"50 0"}}));
    // Exactly 8 bytes before a newline are not cut. A 9-byte line comes out as its first 8 bytes,
    // marked cut.
    QCOMPARE(buffer.feed("exactly8\n123456789\n"), (QList<Line>{{"exactly8"}, {"12345678", true}}));
    QCOMPARE(buffer.feed("-1 0\n"), (QList<Line>{{"-1 0"}}));
}

void TestBatchArithmetic::timeLeftText_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    // Under 60 s the text is fixed. Below ten minutes the time rounds to the nearest 10 s, half
    // up: 134.9 gives 2 min 10 s and 135 gives 2 min 20 s. A zero seconds part is left out (62
    // gives "1 min").
    QTest::newRow("none") << 0.0 << u"less than a minute left"_s;
    QTest::newRow("59") << 59.0 << u"less than a minute left"_s;
    QTest::newRow("a minute") << 62.0 << u"about 1 min left"_s;
    QTest::newRow("2 min 10 s") << 130.0 << u"about 2 min 10 s left"_s;
    QTest::newRow("to ten seconds") << 134.9 << u"about 2 min 10 s left"_s;
    QTest::newRow("up to the next ten") << 135.0 << u"about 2 min 20 s left"_s;
    QTest::newRow("9 min 50 s") << 590.0 << u"about 9 min 50 s left"_s;
    // 596 rounds to 600 s; from ten minutes on, only minutes are shown.
    QTest::newRow("ten minutes, to the minute") << 596.0 << u"about 10 min left"_s;
    QTest::newRow("25 min") << 25 * 60 + 20.0 << u"about 25 min left"_s;
    // 3590 s rounds to a full hour, and 3900 s gives 1 h 5 min. 90000 s, more than a day, gets a
    // fixed text.
    QTest::newRow("an hour") << 3590.0 << u"about 1 h left"_s;
    QTest::newRow("1 h 5 min") << 3900.0 << u"about 1 h 5 min left"_s;
    QTest::newRow("a day") << 90000.0 << u"more than a day left"_s;
}

void TestBatchArithmetic::timeLeftText()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(TimeLeft::Text(seconds), text);
    QCOMPARE(TimeLeft::OverallTitle(seconds), u"Overall Progress \u2013 "_s + text);
}

void TestBatchArithmetic::secondsLeft_data()
{
    QTest::addColumn<double>("done");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<double>("left"); // -1: no estimate
    // The estimate is elapsed × (total − done) / done: 30 × 75 / 25 = 90 and 65 × 50 / 50 = 65.
    // When done ≥ total it is 0. With nothing done or no time passed, there is no estimate.
    QTest::newRow("a quarter in 30 s") << 25.0 << 100.0 << 30.0 << 90.0;
    QTest::newRow("half") << 50.0 << 100.0 << 65.0 << 65.0;
    QTest::newRow("all done") << 100.0 << 100.0 << 10.0 << 0.0;
    QTest::newRow("more done than listed") << 120.0 << 100.0 << 10.0 << 0.0;
    QTest::newRow("nothing done yet") << 0.0 << 100.0 << 10.0 << -1.0;
    QTest::newRow("no time passed") << 10.0 << 100.0 << 0.0 << -1.0;
    QTest::newRow("sizes unknown") << 0.0 << 0.0 << 10.0 << -1.0;
}

void TestBatchArithmetic::secondsLeft()
{
    QFETCH(double, done);
    QFETCH(double, total);
    QFETCH(double, elapsed);
    QFETCH(double, left);
    const std::optional<double> estimate = TimeLeft::SecondsLeft(done, total, elapsed);
    QCOMPARE(estimate.has_value(), left >= 0);
    if (estimate)
        QCOMPARE(*estimate, left);
    if (!estimate)
        QCOMPARE(TimeLeft::OverallTitle(estimate), u"Overall Progress"_s);
}

void TestBatchArithmetic::traceKeys_data()
{
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("key");
    // Keys are "Info" plus the counter padded to at least three digits; 1000 keeps four.
    QTest::newRow("0") << 0 << u"Info000"_s;
    QTest::newRow("1") << 1 << u"Info001"_s;
    QTest::newRow("999") << 999 << u"Info999"_s;
    QTest::newRow("1000") << 1000 << u"Info1000"_s;
}

void TestBatchArithmetic::traceKeys()
{
    QFETCH(int, counter);
    QFETCH(QString, key);
    QCOMPARE(RunTrace::KeyOf(counter), key);
}

void TestBatchArithmetic::traceRingAdvances()
{
    qint32 counter = 0;
    counter = RunTrace::NextCounter(counter);
    QCOMPARE(counter, 1); // the first checkpoint goes to Info001
    // After the first step, 999 more steps reach 1000. The next step wraps to 0, and 0 steps to 1
    // again.
    for (int n = 2; n <= 1000; ++n)
        counter = RunTrace::NextCounter(counter);
    QCOMPARE(counter, 1000); // the thousandth to Info1000
    QCOMPARE(RunTrace::NextCounter(counter), 0);
    QCOMPARE(RunTrace::NextCounter(0), 1);
}

void TestBatchArithmetic::checkpointTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Each text is "CS_C:" followed by a code, "$" and its values; booleans are written as True or
    // False.
    QTest::newRow("empty run") << Checkpoint::LastIndex(-1) << u"CS_C:for2lc$-1"_s;
    QTest::newRow("overall") << Checkpoint::OverallShape(0, 1, 2) << u"CS_C:pc$pa:0 i:1 e:2"_s;
    QTest::newRow("scale") << Checkpoint::OverallScale(1, 2) << u"CS_C:sc$ i:1 e:2"_s;
    QTest::newRow("no output directory") << Checkpoint::InputFolderPath(QStringLiteral("C:\\a"))
                                         << u"CS_C:fpod$gPF:C:\\a"_s;
    QTest::newRow("mp3 output") << Checkpoint::Mp3Output(QStringLiteral("C:\\a.mp3")) << u"CS_C:rt4$e:C:\\a.mp3"_s;
    QTest::newRow("wav output") << Checkpoint::WavOutput(QStringLiteral("/a.wav")) << u"CS_C:rt4$t:/a.wav"_s;
    QTest::newRow("yes") << Checkpoint::OverwriteAnswer(6) << u"CS_C:DIR$6"_s;
    QTest::newRow("launch") << Checkpoint::LaunchResult(42) << u"CS_C:SE$42"_s;
    QTest::newRow("flags") << Checkpoint::WaitOver(true, false, true) << u"CS_C:MSG$WC:True WS:False WM:True"_s;
    QTest::newRow("end") << Checkpoint::RunEnd() << u"CS_C:END$OK"_s;
}

void TestBatchArithmetic::checkpointTexts()
{
    // The texts are built in the data function, so this only compares the stored strings.
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

QTEST_GUILESS_MAIN(TestBatchArithmetic)
#include "tst_batcharithmetic.moc"
