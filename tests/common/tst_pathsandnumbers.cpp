/*
 * Table-driven checks of shared helpers: path splitting, progress-bar width, command-line
 * splitting, numeric text, rounding, 16-bit whole numbers and text-to-date parsing. Each _data
 * slot fills rows that QtTest feeds one at a time to the slot of the same name, which fetches the
 * columns and compares one helper call with the expected value. The helpers are called directly,
 * with no files or processes.
 */
#include "CommandLine.h"
#include "Conversions.h"
#include "FileSystem.h"
#include "ProgressBar.h"

#include <QTest>

class TestPathsAndNumbers : public QObject
{
    Q_OBJECT

private slots:
    void pathOperations_data();
    void pathOperations();
    void progressBar_data();
    void progressBar();
    void splitCommandLine_data();
    void splitCommandLine();
    void numericTest_data();
    void numericTest();
    void leadingNumber_data();
    void leadingNumber();
    void rounding();
    void wholeNumber16_data();
    void wholeNumber16();
    void textToDate_data();
    void textToDate();
};

void TestPathsAndNumbers::pathOperations_data()
{
    QTest::addColumn<QChar>("sep");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("stripped");
    QTest::addColumn<QString>("directory");

    // Written with "\" as in the examples; each row runs with both separators.
    struct Row
    {
        // Plain C strings written with backslashes; conv turns them into QStrings with the row's
        // separator.
        const char *path, *base, *ext, *stripped, *dir;
    };
    // The rows fix how a dot splits a path: the last dot, even inside a folder name as in
    // "C:\a.b\song", starts the extension; with no dot the base is empty and the directory is the
    // whole path.
    const Row rows[] = {
        {"C:\\music\\song.live.wav", "song.live", "wav", "C:\\music\\song.live", "C:\\music\\"},
        {"song.wav", "song", "wav", "song", ""},
        {"C:\\music\\song", "", "", "C:\\music\\song", "C:\\music\\song"},
        {"C:\\music\\song.wav", "song", "wav", "C:\\music\\song", "C:\\music\\"},
        {"C:\\a.b\\song", "", "b\\song", "C:\\a", "C:\\a"},
        {"", "", "", "", ""},
        {"C:\\in\\song.MP3", "song", "MP3", "C:\\in\\song", "C:\\in\\"},
        {"C:\\x\\.wav", "", "wav", "C:\\x\\", "C:\\x\\"},
    };
    // Every row is added twice, once with each separator, so the row count is twice the table's.
    for (const QChar sep : {QChar(u'\\'), QChar(u'/')}) {
        for (const Row &r : rows) {
            auto conv = [sep](const char *s) { return QString::fromUtf8(s).replace(u'\\', sep); };
            // Row names carry the path and the separator, so the two runs of one row stay
            // distinct.
            QTest::addRow("%s [%c]", r.path, char(sep.unicode()))
                << sep << conv(r.path) << conv(r.base) << conv(r.ext) << conv(r.stripped) << conv(r.dir);
        }
    }
}

void TestPathsAndNumbers::pathOperations()
{
    QFETCH(QChar, sep);
    QFETCH(QString, path);
    QFETCH(QString, base);
    QFETCH(QString, extension);
    QFETCH(QString, stripped);
    QFETCH(QString, directory);
    // Only BaseNameOf and DirectoryOf are given the separator; ExtensionOf and StripExtension must
    // give the right answer for both.
    QCOMPARE(FileSystem::BaseNameOf(path, sep), base);
    QCOMPARE(FileSystem::ExtensionOf(path), extension);
    QCOMPARE(FileSystem::StripExtension(path), stripped);
    QCOMPARE(FileSystem::DirectoryOf(path, sep), directory);
}

void TestPathsAndNumbers::progressBar_data()
{
    QTest::addColumn<int>("full");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("total");
    QTest::addColumn<float>("width");
    // Width is full times value over total: 4800 × 57 / 100 = 2736.
    QTest::newRow("57 percent") << 4800 << 57 << 100 << 2736.0f;
    QTest::newRow("30 percent") << 4800 << 30 << 100 << 1440.0f;
    QTest::newRow("second of three") << 4800 << 1 << 2 << 2400.0f;
    // A total of zero or below yields the full width instead of a division.
    QTest::newRow("no total") << 4800 << 5 << 0 << 4800.0f;
    QTest::newRow("negative total") << 4800 << 5 << -3 << 4800.0f;
    // Nothing is clamped: 150 of 100 gives 7200, wider than full.
    QTest::newRow("beyond full") << 4800 << 150 << 100 << 7200.0f;
    // 4800 / 7 in single precision is 685.71429443359375; times 1 stays that single value.
    QTest::newRow("second of eight") << 4800 << 1 << 7 << 685.71429443359375f;
    // 4800 / 7 rounded to float first, then multiplied by 3 in double and rounded again; an exact
    // match holds only if the helper computes in that order.
    QTest::newRow("single precision product") << 4800 << 3 << 7 << float(double(float(4800.0 / 7.0)) * 3.0);
}

void TestPathsAndNumbers::progressBar()
{
    QFETCH(int, full);
    QFETCH(int, value);
    QFETCH(int, total);
    QFETCH(float, width);
    QCOMPARE(SetProgressBar(full, value, total), width);
}

void TestPathsAndNumbers::splitCommandLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("blanks and tabs") << QStringLiteral("  a\tb  c ") << QStringList{u"a"_qs, u"b"_qs, u"c"_qs};
    // Quotes are not interpreted: only blanks and tabs split, and the quote characters stay in the
    // words.
    QTest::newRow("quotes stay") << QStringLiteral("\"a b\"") << QStringList{u"\"a"_qs, u"b\""_qs};
}

void TestPathsAndNumbers::splitCommandLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, words);
    QCOMPARE(SplitCommandLine(line), words);
}

void TestPathsAndNumbers::numericTest_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::newRow("digits") << u"2004"_qs << true;
    QTest::newRow("zero") << u"0"_qs << true;
    // Blanks around the text and a leading sign are accepted.
    QTest::newRow("signed, blanks") << u" -12 "_qs << true;
    QTest::newRow("decimal") << u"1.5"_qs << true;
    QTest::newRow("exponent") << u"1e3"_qs << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blank") << u" "_qs << false;
    QTest::newRow("letters") << u"20a4"_qs << false;
    QTest::newRow("sign only") << u"-"_qs << false;
    // Digits outside ASCII are not counted as numeric.
    QTest::newRow("non-ASCII digits") << u"\u0662\u0660"_qs << false;
}

void TestPathsAndNumbers::numericTest()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QCOMPARE(IsNumeric(text), numeric);
}

void TestPathsAndNumbers::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("track 300") << u"300"_qs << 300.0;
    // The number is read from the front and stops at the first character that cannot continue it;
    // no number at all gives 0.
    QTest::newRow("digits then letters") << u"12ab"_qs << 12.0;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("letters") << u"abc"_qs << 0.0;
    QTest::newRow("blank first") << u"  7"_qs << 7.0;
    QTest::newRow("fraction") << u"1.5x"_qs << 1.5;
}

void TestPathsAndNumbers::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(LeadingNumber(text), value);
}

void TestPathsAndNumbers::rounding()
{
    // Ties go to the even neighbour: 2.5 to 2, 3.5 to 4, -2.5 to -2.
    QCOMPARE(RoundHalfEven(2.5), 2.0);
    QCOMPARE(RoundHalfEven(3.5), 4.0);
    QCOMPARE(RoundHalfEven(-2.5), -2.0);
    // Ties go away from zero, and non-ties round to nearest as usual.
    QCOMPARE(RoundHalfAwayFromZero(12.5), 13.0);
    QCOMPARE(RoundHalfAwayFromZero(-12.5), -13.0);
    QCOMPARE(RoundHalfAwayFromZero(14.2857), 14.0);
}

void TestPathsAndNumbers::wholeNumber16_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("index") << u"18"_qs << true << 18;
    // A fraction is rounded half to even before the range check: 2.5 gives 2.
    QTest::newRow("half to even") << u"2.5"_qs << true << 2;
    QTest::newRow("negative") << u"-1"_qs << true << -1;
    QTest::newRow("limit") << u"32767"_qs << true << 32767;
    // One past 32767 gives an empty optional, not a wrapped value.
    QTest::newRow("overflow") << u"32768"_qs << false << 0;
    QTest::newRow("empty") << QString() << false << 0;
    QTest::newRow("garbage") << u"x3"_qs << false << 0;
}

void TestPathsAndNumbers::wholeNumber16()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    const auto result = WholeNumber16(text);
    QCOMPARE(result.has_value(), ok);
    // The expected value is fetched only when a result is expected; rows that fail carry 0 as a
    // placeholder.
    if (ok)
        QCOMPARE(int(*result), [] {
            QFETCH(int, value);
            return value;
        }());
}

void TestPathsAndNumbers::textToDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("dayFirst");
    QTest::addColumn<QDate>("date");
    QTest::newRow("m-d-y") << u"01-18-2004"_qs << false << QDate(2004, 1, 18);
    QTest::newRow("m/d/y") << u"1/18/2004"_qs << false << QDate(2004, 1, 18);
    // 18 cannot be a month, so even a day-first user gets January 18.
    QTest::newRow("m-d-y, day-first user") << u"01-18-2004"_qs << true << QDate(2004, 1, 18);
    QTest::newRow("d.m.y, day-first user") << u"03.04.2004"_qs << true << QDate(2004, 4, 3);
    // With no clue in the numbers, the user's order decides: 03.04 is March 4 here, April 3 above.
    QTest::newRow("ambiguous, month-first user") << u"03.04.2004"_qs << false << QDate(2004, 3, 4);
    QTest::newRow("y-m-d") << u"2004-01-18"_qs << false << QDate(2004, 1, 18);
    // A bare year gives January 1 of that year.
    QTest::newRow("bare year") << u"1999"_qs << false << QDate(1999, 1, 1);
    // Mixed separators, trailing text, impossible days, two-digit years and empty text all give no
    // date.
    QTest::newRow("mixed separators") << u"01-18/2004"_qs << false << QDate();
    QTest::newRow("trailing time") << u"01-18-2004-10am"_qs << false << QDate();
    QTest::newRow("no day 31 in April") << u"04-31-2004"_qs << false << QDate();
    QTest::newRow("two-digit year") << u"01-18-04"_qs << false << QDate();
    QTest::newRow("empty") << QString() << false << QDate();
}

void TestPathsAndNumbers::textToDate()
{
    QFETCH(QString, text);
    QFETCH(bool, dayFirst);
    QFETCH(QDate, date);
    const auto result = TextToDate(text, dayFirst ? DayMonthOrder::DayFirst : DayMonthOrder::MonthFirst);
    // value_or turns a missing result into a null QDate, matching the rows that expect none.
    QCOMPARE(result.value_or(QDate()), date);
}

QTEST_GUILESS_MAIN(TestPathsAndNumbers)
#include "tst_pathsandnumbers.moc"
