/*
 * Raw path bytes are turned into printable text, which is then measured and shortened in terminal
 * columns; counts and durations are formatted and joined into summary, per-file plain, dry-run and
 * JSON lines; a whole progress state is fitted into a given width; and a throttle decides when a
 * change may be drawn. Each test feeds fixed inputs and compares exact strings. The JSON test also
 * parses every line back to check that a script recovers the exact path bytes.
 */
#include "ProgressLine.h"
#include "RedrawThrottle.h"
#include "ReportLines.h"
#include "TerminalText.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <limits>

Q_DECLARE_METATYPE(FinishedFile)
Q_DECLARE_METATYPE(Tally)
Q_DECLARE_METATYPE(ProgressState)

using namespace TerminalText;

namespace {

// Seconds default to 0, which the JSON rows print as 0.000.
FinishedFile file(FileOutcome outcome, const QByteArray &input, const QByteArray &output, const QString &reason = {},
                  double seconds = 0)
{
    return {outcome, input, output, reason, seconds};
}

// Fields in order: files done, total, the tally, seconds left or none, and the paths being
// converted.
ProgressState state(qint32 done, qint32 total, Tally tally, std::optional<double> left, QList<QByteArray> running)
{
    return {done, total, tally, left, running};
}

// True for any C0 control below 0x20, DEL at 0x7F or C1 control from 0x80 to 0x9F, none of which
// may reach the progress line.
bool holdsControl(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            return true;
    }
    return false;
}

} // namespace

class TestBatchText : public QObject
{
    Q_OBJECT

private slots:
    void readableName_data();
    void readableName();
    void columnWidth_data();
    void columnWidth();
    void elideMiddle_data();
    void elideMiddle();
    void groupedNumber_data();
    void groupedNumber();
    void clockText_data();
    void clockText();
    void summaryLines();
    void plainLines_data();
    void plainLines();
    void jsonLines_data();
    void jsonLines();
    void progressLine_data();
    void progressLine();
    void progressLineNeverWraps();
    void redrawThrottle_data();
    void redrawThrottle();
};

void TestBatchText::readableName_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("readable");

    QTest::newRow("ASCII") << QByteArray("/music/a b.wav") << QStringLiteral("/music/a b.wav");
    // Valid UTF-8 is decoded, four-byte forms included.
    QTest::newRow("UTF-8") << QByteArray("/m\xc3\xbasica/\xe3\x81\x82.flac") << QStringLiteral("/música/あ.flac");
    QTest::newRow("four-byte UTF-8") << QByteArray("\xf0\x9f\x8e\xb5.wav") << QStringLiteral("🎵.wav");
    // Control bytes become a backslash, x and two lowercase hex digits, so a name can neither
    // break a line nor start an escape sequence.
    QTest::newRow("line break") << QByteArray("a\nb.wav") << QStringLiteral("a\\x0ab.wav");
    QTest::newRow("escape sequence") << QByteArray("\x1b[31mred.wav") << QStringLiteral("\\x1b[31mred.wav");
    QTest::newRow("delete") << QByteArray("a\x7f.wav") << QStringLiteral("a\\x7f.wav");
    // A C1 control stays unprintable even as valid UTF-8, so both bytes of its encoding are
    // escaped.
    QTest::newRow("C1 control in UTF-8") << QByteArray("a\xc2\x9b"
                                                       "2J.wav")
                                         << QStringLiteral("a\\xc2\\x9b2J.wav");
    // Bytes that form no valid UTF-8 (a lone byte, an overlong form, a surrogate, a value past the
    // last code point, a cut sequence) are escaped one by one, and the ASCII after a cut sequence
    // is kept.
    QTest::newRow("Latin-1 byte") << QByteArray("Caf\xe9.wav") << QStringLiteral("Caf\\xe9.wav");
    QTest::newRow("overlong form") << QByteArray("\xc0\xaf.wav") << QStringLiteral("\\xc0\\xaf.wav");
    QTest::newRow("surrogate in UTF-8") << QByteArray("\xed\xa0\x80.wav") << QStringLiteral("\\xed\\xa0\\x80.wav");
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QStringLiteral("\\xf4\\x90\\x80\\x80");
    QTest::newRow("cut at the end") << QByteArray("a\xe3\x81") << QStringLiteral("a\\xe3\\x81");
    QTest::newRow("cut before ASCII") << QByteArray("\xe3\x81z") << QStringLiteral("\\xe3\\x81z");
}

void TestBatchText::readableName()
{
    QFETCH(QByteArray, path);
    QFETCH(QString, readable);
    QCOMPARE(ReadableName(path), readable);
}

void TestBatchText::columnWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("columns");

    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("ASCII") << QStringLiteral("abc.wav") << 7;
    QTest::newRow("accents") << QStringLiteral("Björk") << 5;
    // Combining marks take no column, so two letters with three marks need 2.
    QTest::newRow("combining accent") << QStringLiteral("e\u0301e\u0308\u0308") << 2;
    QTest::newRow("kana") << QStringLiteral("あい") << 4;
    QTest::newRow("hangul") << QStringLiteral("한국어") << 6;
    // Three Hangul parts of one syllable take 2 columns together.
    QTest::newRow("hangul in parts") << QStringLiteral("\u1100\u1161\u11A8") << 2;
    QTest::newRow("full-width") << QStringLiteral("ＦＬＡＣ") << 8;
    // Characters beyond the BMP count once though they are surrogate pairs in QString: each emoji
    // is 2 columns.
    QTest::newRow("emoji beyond the BMP") << QStringLiteral("🎵🎸") << 4;
    QTest::newRow("CJK beyond the BMP") << QStringLiteral("\U00020000") << 2;
    // Zero-width space and joiner take no column.
    QTest::newRow("zero-width space and joiner") << QStringLiteral("a\u200b\u200db") << 2;
}

void TestBatchText::columnWidth()
{
    QFETCH(QString, text);
    QFETCH(int, columns);
    QCOMPARE(ColumnWidth(text), columns);
}

void TestBatchText::elideMiddle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("elided");

    QTest::newRow("fits") << QStringLiteral("short.flac") << 10 << QStringLiteral("short.flac");
    // The middle is replaced by three dots: 15 columns leave 12, six for "01 - A" and six for
    // "e.flac".
    QTest::newRow("middle left out") << QStringLiteral("01 - A very long title.flac") << 15
                                     << QStringLiteral("01 - A...e.flac");
    QTest::newRow("wide characters") << QStringLiteral("あいうえおかきくけこ.wav") << 11
                                     << QStringLiteral("あい....wav");
    // When the room left is odd the head gets the larger share: 10 columns leave 7, four for the
    // two wide characters and three for "wav".
    QTest::newRow("wide, odd room") << QStringLiteral("あいうえおかきくけこ.wav") << 10 << QStringLiteral("あい...wav");
    // A letter is never split from its marks, nor a surrogate pair halved; 8 columns leave 5 for
    // 2-column emoji, so only one fits on each side and the result is 7 wide.
    QTest::newRow("marks stay with their letter")
        << QStringLiteral("e\u0301").repeated(8) << 7 << QStringLiteral("e\u0301e\u0301...e\u0301e\u0301");
    QTest::newRow("pairs stay whole") << QStringLiteral("🎵").repeated(6) << 8 << QStringLiteral("🎵...🎵");
    // From 4 columns on the dots are kept; at 3 the text is just cut, and 0 gives nothing.
    QTest::newRow("four columns") << QStringLiteral("abcdef") << 4 << QStringLiteral("a...");
    QTest::newRow("too narrow for dots") << QStringLiteral("abcdef") << 3 << QStringLiteral("abc");
    QTest::newRow("no room") << QStringLiteral("abcdef") << 0 << QString();
}

void TestBatchText::elideMiddle()
{
    QFETCH(QString, text);
    QFETCH(int, columns);
    QFETCH(QString, elided);
    QCOMPARE(ElideMiddle(text, columns), elided);
}

void TestBatchText::groupedNumber_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << qint64(0) << QStringLiteral("0");
    QTest::newRow("999") << qint64(999) << QStringLiteral("999");
    // A comma goes between every three digits.
    QTest::newRow("1000") << qint64(1000) << QStringLiteral("1,000");
    QTest::newRow("1198") << qint64(1198) << QStringLiteral("1,198");
    QTest::newRow("1234567") << qint64(1234567) << QStringLiteral("1,234,567");
    QTest::newRow("-1234") << qint64(-1234) << QStringLiteral("-1,234");
    // The smallest qint64 has no positive counterpart, yet it is grouped like any other.
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << QStringLiteral("-9,223,372,036,854,775,808");
}

void TestBatchText::groupedNumber()
{
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(GroupedNumber(value), text);
}

void TestBatchText::clockText_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("nothing") << 0.0 << QStringLiteral("0:00");
    QTest::newRow("seconds") << 7.0 << QStringLiteral("0:07");
    // Rounded to whole seconds, with a half going up: 751.4 gives 12:31 and 59.5 gives 1:00.
    QTest::newRow("minutes") << 751.4 << QStringLiteral("12:31");
    QTest::newRow("rounded up to a minute") << 59.5 << QStringLiteral("1:00");
    // Minutes and seconds below an hour, hours added from 3600 seconds on: 3723 is 1:02:03.
    QTest::newRow("hours") << 3723.0 << QStringLiteral("1:02:03");
    QTest::newRow("ten hours") << 36000.0 << QStringLiteral("10:00:00");
    // Negative, NaN and infinite durations show as 0:00, and a huge one stops at a million hours.
    QTest::newRow("negative") << -5.0 << QStringLiteral("0:00");
    QTest::newRow("not a number") << std::nan("") << QStringLiteral("0:00");
    QTest::newRow("endless") << std::numeric_limits<double>::infinity() << QStringLiteral("0:00");
    QTest::newRow("absurdly long") << 1e300 << QStringLiteral("1000000:00:00");
}

void TestBatchText::clockText()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(ClockText(seconds), text);
}

void TestBatchText::summaryLines()
{
    using namespace ReportLines;
    // Counts are grouped; converted always shows, failed and skipped only when not zero.
    QCOMPARE(SummaryLine({1198, 2, 4}, 751), QStringLiteral("1,198 converted, 2 failed, 4 skipped in 12:31"));
    QCOMPARE(SummaryLine({3, 0, 0}, 7), QStringLiteral("3 converted in 0:07"));
    QCOMPARE(SummaryLine({0, 1, 0}, 1), QStringLiteral("0 converted, 1 failed in 0:01"));
    QCOMPARE(SummaryLine({5, 0, 2}, 3723), QStringLiteral("5 converted, 2 skipped in 1:02:03"));
    // A cancelled run counts what finished from the tally, 118 + 2 = 120, against the total.
    QCOMPARE(CancelledLine({118, 2, 0}, 500, 62),
             QStringLiteral("Cancelled after 120 of 500: 118 converted, 2 failed in 1:02"));
    QCOMPARE(CancelledLine({0, 0, 0}, 1500, 0), QStringLiteral("Cancelled after 0 of 1,500: 0 converted in 0:00"));
    // A dry run names all three counts, zeros included.
    QCOMPARE(DryRunLine({12, 2, 4}), QStringLiteral("Dry run: 12 to convert, 2 refused, 4 to skip"));
    QCOMPARE(DryRunLine({0, 0, 0}), QStringLiteral("Dry run: 0 to convert, 0 refused, 0 to skip"));
}

void TestBatchText::plainLines_data()
{
    QTest::addColumn<FinishedFile>("finished");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("planned");

    // Verb, two spaces, then the input; a converted file adds "-> output" and puts a reason in
    // parentheses as a note.
    QTest::newRow("converted") << file(FileOutcome::Converted, "/m/a.wav", "/o/a.mp3")
                               << QByteArray("converted  /m/a.wav -> /o/a.mp3\n")
                               << QByteArray("would convert  /m/a.wav -> /o/a.mp3\n");
    QTest::newRow("converted with a note")
        << file(FileOutcome::Converted, "/m/a.flac", "/o/a.mp3", QStringLiteral("2 damaged frames skipped"))
        << QByteArray("converted  /m/a.flac -> /o/a.mp3 (2 damaged frames skipped)\n")
        << QByteArray("would convert  /m/a.flac -> /o/a.mp3 (2 damaged frames skipped)\n");
    // Failed and skipped lines show no output and add the reason after a colon, dropped when
    // empty; a dry run says would refuse or would skip.
    QTest::newRow("failed") << file(FileOutcome::Failed, "/m/b.flac", "/o/b.mp3", QStringLiteral("not an audio file"))
                            << QByteArray("failed  /m/b.flac: not an audio file\n")
                            << QByteArray("would refuse  /m/b.flac: not an audio file\n");
    QTest::newRow("failed without a reason")
        << file(FileOutcome::Failed, "/m/b.flac", {}) << QByteArray("failed  /m/b.flac\n")
        << QByteArray("would refuse  /m/b.flac\n");
    QTest::newRow("skipped") << file(FileOutcome::Skipped, "/m/c.wav", "/o/c.mp3", QStringLiteral("the output exists"))
                             << QByteArray("skipped  /m/c.wav: the output exists\n")
                             << QByteArray("would skip  /m/c.wav: the output exists\n");
    // Line breaks in names and reasons are escaped, so each file keeps to one line.
    QTest::newRow("line breaks stay inside")
        << file(FileOutcome::Failed, "/m/a\nb.wav", {}, QStringLiteral("line one\nline two"))
        << QByteArray("failed  /m/a\\x0ab.wav: line one\\x0aline two\n")
        << QByteArray("would refuse  /m/a\\x0ab.wav: line one\\x0aline two\n");
    // Valid UTF-8 passes through as bytes while a byte outside it is escaped.
    QTest::newRow("UTF-8 and other bytes")
        << file(FileOutcome::Converted, "/m/\xc3\xa9t\xe9.wav", "/o/\xc3\xa9t\xe9.mp3")
        << QByteArray("converted  /m/\xc3\xa9t\\xe9.wav -> /o/\xc3\xa9t\\xe9.mp3\n")
        << QByteArray("would convert  /m/\xc3\xa9t\\xe9.wav -> /o/\xc3\xa9t\\xe9.mp3\n");
}

void TestBatchText::plainLines()
{
    QFETCH(FinishedFile, finished);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, planned);
    QCOMPARE(ReportLines::PlainLine(finished), plain);
    QCOMPARE(ReportLines::PlannedLine(finished), planned);
}

void TestBatchText::jsonLines_data()
{
    QTest::addColumn<FinishedFile>("finished");
    QTest::addColumn<bool>("dryRun");
    QTest::addColumn<QByteArray>("json");

    // Keys come in a fixed order and seconds with three decimals: 12.3456 becomes 12.346.
    QTest::newRow("converted") << file(FileOutcome::Converted, "/m/a.wav", "/o/a.mp3", {}, 12.3456) << false
                               << QByteArray(R"({"input":"/m/a.wav","output":"/o/a.mp3","outcome":"converted",)"
                                             R"("reason":"","seconds":12.346})");
    QTest::newRow("failed, escapes")
        << file(FileOutcome::Failed, "/m/\"q\"\\\t.wav", "/o/\xc3\xa9.mp3", QStringLiteral("line\nnext\x01 end\u2028"),
                0.5)
        << false
        << QByteArray(R"({"input":"/m/\"q\"\\\t.wav","output":"/o/)"
                      "\xc3\xa9"
                      R"(.mp3","outcome":"failed","reason":"line\nnext\u0001 end\u2028","seconds":0.500})");
    QTest::newRow("skipped, never launched")
        << file(FileOutcome::Skipped, "/m/c.wav", "/o/c.mp3", QStringLiteral("the output exists")) << false
        << QByteArray(R"({"input":"/m/c.wav","output":"/o/c.mp3",)"
                      R"("outcome":"skipped","reason":"the output exists",)"
                      R"("seconds":0.000})");
    QTest::newRow("no output") << file(FileOutcome::Failed, "/m/d.wav", {}, QStringLiteral("x")) << false
                               << QByteArray(R"({"input":"/m/d.wav","output":"","outcome":"failed","reason":"x",)"
                                             R"("seconds":0.000})");
    // A name that is not UTF-8 gets a text field with a substitute for each bad byte, plus an
    // input_bytes or output_bytes field holding the exact bytes in Base64.
    QTest::newRow("names that are no UTF-8")
        << file(FileOutcome::Converted, "/m/Caf\xe9.wav", "/o/Caf\xe9.mp3", {}, 1) << false
        << QByteArray(R"({"input":"/m/Caf)"
                      "\xef\xbf\xbd"
                      R"(.wav","input_bytes":"L20vQ2Fm6S53YXY=","output":"/o/Caf)"
                      "\xef\xbf\xbd"
                      R"(.mp3","output_bytes":"L28vQ2Fm6S5tcDM=","outcome":"converted","reason":"",)"
                      R"("seconds":1.000})");
    // A lone surrogate in the reason is replaced too, and infinite seconds are written as 0.000.
    QTest::newRow("a lone surrogate in the reason")
        << file(FileOutcome::Failed, "/m/e.wav", {}, QString(QChar(0xD800)) + u'!', qInf()) << false
        << QByteArray(R"({"input":"/m/e.wav","output":"","outcome":"failed","reason":")"
                      "\xef\xbf\xbd"
                      R"(!","seconds":0.000})");
    // Negative seconds also give 0.000; dry_run is added last and only for a dry run.
    QTest::newRow("dry run") << file(FileOutcome::Converted, "/m/a.wav", "/o/a.mp3", {}, -1) << true
                             << QByteArray(R"({"input":"/m/a.wav","output":"/o/a.mp3","outcome":"converted",)"
                                           R"("reason":"","seconds":0.000,"dry_run":true})");
}

void TestBatchText::jsonLines()
{
    QFETCH(FinishedFile, finished);
    QFETCH(bool, dryRun);
    QFETCH(QByteArray, json);
    const QByteArray line = ReportLines::JsonLine(finished, dryRun);
    QCOMPARE(line, json + '\n');

    // What a script reads back: valid JSON whose paths give back the very bytes.
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(line, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Prefers the Base64 field when the line has one, otherwise takes the UTF-8 of the text field,
    // so both forms must give back the original path.
    const auto bytesOf = [&](const QString &name) {
        const QJsonValue raw = object.value(name + QStringLiteral("_bytes"));
        return raw.isUndefined() ? object.value(name).toString().toUtf8()
                                 : QByteArray::fromBase64(raw.toString().toLatin1());
    };
    QCOMPARE(bytesOf(QStringLiteral("input")), finished.input);
    QCOMPARE(bytesOf(QStringLiteral("output")), finished.output);
    // Seconds stay a JSON number in every row, infinite and negative input included.
    QVERIFY(object.value(QStringLiteral("seconds")).isDouble());
}

void TestBatchText::progressLine_data()
{
    QTest::addColumn<ProgressState>("progress");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("line");

    // 123 of 1,204 done, 192 seconds left, two files running.
    const ProgressState busy =
        state(123, 1204, {120, 2, 1}, 192.0, {"/m/Artist/01 - First.flac", "/m/Artist/02 - Second.flac"});
    // The bar grows with the width: 123 of 1,204 is about a tenth, two cells of 20 here and one of
    // 13 at 80 columns.
    QTest::newRow("wide: everything") << busy << 120
                                      << QStringLiteral("[##------------------] 123/1,204  120 converted, 2 failed, "
                                                        "1 skipped  3:12 left  01 - First.flac, 02 - Second.flac");
    // As the width shrinks, the names give way first to a count of them, then the bar, then the
    // time left, then the tally, and last the count itself is cut.
    QTest::newRow("80 columns: the names counted")
        << busy << 80 << QStringLiteral("[#------------] 123/1,204  120 converted, 2 failed, 1 skipped  3:12 left  +2");
    QTest::newRow("60 columns: no bar") << busy << 60
                                        << QStringLiteral("123/1,204  120 converted, 2 failed, 1 skipped  3:12 left");
    QTest::newRow("50 columns: no time") << busy << 50
                                         << QStringLiteral("123/1,204  120 converted, 2 failed, 1 skipped");
    QTest::newRow("30 columns: the count, no names") << busy << 30 << QStringLiteral("123/1,204");
    // The line stays a column short of the width: 5 columns hold four characters.
    QTest::newRow("5 columns: the count cut") << busy << 5 << QStringLiteral("123/");
    QTest::newRow("no column") << busy << 0 << QString();
    // Names are shown without folders and share the room, the long one shortened in the middle.
    QTest::newRow("names shared out") << state(1, 2, {1, 0, 0}, std::nullopt,
                                               {"/x/Some Very Long Artist Name - A Track Title.flac", "/x/b.wav"})
                                      << 60
                                      << QStringLiteral("[#####-----] 1/2  1 converted  Some Very...itle.flac, b.wav");
    // Running names are escaped as ReadableName does, so an escape byte shows as text.
    QTest::newRow("a name made readable") << state(0, 1, {}, std::nullopt, {"/x/\x1b[2Jz.wav"}) << 60
                                          << QStringLiteral("[----------] 0/1  0 converted  \\x1b[2Jz.wav");
    // With nothing to do the bar is shown empty.
    QTest::newRow("nothing to do") << state(0, 0, {}, std::nullopt, {}) << 40
                                   << QStringLiteral("[----------] 0/0  0 converted");
    // All done fills the bar, and zero seconds left still shows as 0:00 left.
    QTest::newRow("all done") << state(3, 3, {3, 0, 0}, 0.0, {}) << 41
                              << QStringLiteral("[##########] 3/3  3 converted  0:00 left");
}

void TestBatchText::progressLine()
{
    QFETCH(ProgressState, progress);
    QFETCH(int, columns);
    QFETCH(QString, line);
    QCOMPARE(ProgressLine(progress, columns), line);
}

// Whatever the names and the width, the line stays short of the last column and holds no control character.
void TestBatchText::progressLineNeverWraps()
{
    QList<QByteArray> many;
    // 64 names mixing wide characters, an emoji and stacked marks, far more than any width holds.
    for (int k = 0; k < 64; ++k)
        many.append(QStringLiteral("/lib/%1 - あいうえお🎵 e\u0301\u0301 title.flac").arg(k).toUtf8());
    // Also huge counts, three days left, control and invalid bytes, and a 300-byte name.
    const QList<ProgressState> states = {
        state(0, 1, {}, std::nullopt,
              {"/a/\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe5\x90\x8d\xe5\x89\x8d.wav"}),
        state(99999, 1000000, {99990, 5, 4}, 86400.0 * 3, many),
        state(7, 12, {5, 1, 1}, 12.0, {"/a/\x01\x02\x03\xff.wav", "/b/" + QByteArray(300, 'x') + ".flac"}),
    };
    for (const ProgressState &progress : states) {
        // Every width from 1 to 200 columns is tried for each state.
        for (int columns = 1; columns <= 200; ++columns) {
            const QString line = ProgressLine(progress, columns);
            // At most columns - 1 wide, so the cursor never lands in the last column.
            QVERIFY2(ColumnWidth(line) <= columns - 1, qPrintable(QString::number(columns) + u' ' + line));
            QVERIFY2(!holdsControl(line), qPrintable(line));
        }
    }
}

void TestBatchText::redrawThrottle_data()
{
    QTest::addColumn<QString>("steps");

    // "change@T=W": a change at T ms waits W ms (0: draw now); "due@T=1|0": a held change may be drawn;
    // "drawn@T": the owner drew.
    QTest::newRow("first change at once, then ten a second")
        << QStringLiteral("change@0=0 drawn@0 change@40=60 change@90=10 due@99=0 due@100=1 drawn@100 change@150=50");
    // A change 100 ms after the last draw needs no wait.
    QTest::newRow("a change a whole interval later") << QStringLiteral("change@5=0 drawn@5 change@105=0");
    QTest::newRow("nothing held is never due") << QStringLiteral("change@0=0 drawn@0 due@500=0");
    // A change stamped before the last draw is drawn at once.
    QTest::newRow("a clock that went back does not stall") << QStringLiteral("drawn@1000 change@900=0");
}

void TestBatchText::redrawThrottle()
{
    QFETCH(QString, steps);
    RedrawThrottle throttle;
    for (const QString &step : steps.split(u' ')) {
        // A step reads action@time=value; drawn steps have no '=', so their value parses as 0 and
        // is unused.
        const QString action = step.section(u'@', 0, 0);
        const qint64 at = step.section(u'@', 1).section(u'=', 0, 0).toLongLong();
        const qint64 expected = step.section(u'=', 1).toLongLong();
        if (action == u"change")
            QCOMPARE(throttle.change(at), expected);
        else if (action == u"due")
            QCOMPARE(throttle.due(at), expected != 0);
        else
            throttle.drawn(at);
    }
}

QTEST_GUILESS_MAIN(TestBatchText)
#include "tst_batchtext.moc"
