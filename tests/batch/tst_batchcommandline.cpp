/*
 * Table-driven tests of the batch command line. ParseBatchCommandLine turns words into a
 * BatchParse holding an action, an error text and a BatchCommandLine. MergeChoices then lays that
 * line over SavedSettings to give BatchChoices, which RefusedChoice checks and EffectiveOverwrite
 * adjusts for whether a terminal can answer. Each *_data slot fills rows through the words and
 * given helpers, and the test slot of the same name fetches one row at a time. The describe and
 * shown helpers turn a whole command line into text for a failure message.
 */
#include "BatchChoices.h"
#include "BatchCommandLine.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>

// QTest columns and QFETCH only accept types registered with the meta-type system, so each type
// used as a column is declared here.
Q_DECLARE_METATYPE(BatchCommandLine)
Q_DECLARE_METATYPE(BatchChoices)
Q_DECLARE_METATYPE(SavedSettings)
Q_DECLARE_METATYPE(BatchParse::Action)
Q_DECLARE_METATYPE(Overwrite)

namespace {

// The words of a command line, as a shell would pass them; "|" separates them, so that a word may hold blanks.
QList<QByteArray> words(const char *line)
{
    // Without this guard an empty line would give one empty word, since splitting an empty array
    // yields a single empty element. The "no argument" row needs an empty list instead.
    if (*line == '\0')
        return {};
    // "a.flac|" splits into "a.flac" and an empty word, and "-o||a.flac" puts an empty word
    // between them; the empty-source and empty-folder rows rely on this.
    return QByteArray(line).split('|');
}

// Builds the expected command line: sources default to one "a.flac" and every option stays unset
// unless change sets it. Rows with other sources pass {} for change and give their own list.
BatchCommandLine given(const std::function<void(BatchCommandLine &)> &change = {},
                       QList<QByteArray> sources = {"a.flac"})
{
    BatchCommandLine line;
    line.sources = std::move(sources);
    // An empty std::function would throw if it were called, so rows that change nothing pass no
    // function and skip this call.
    if (change)
        change(line);
    return line;
}

// Shows an optional field as text: "-" when absent, bytes percent-encoded with "/" kept so that
// non-UTF-8 names stay readable, text in quotes so that an empty string differs from an absent
// one, a shard as index/count, and anything else (bool, enum, int) as an integer.
template<typename T> QString shown(const std::optional<T> &value)
{
    if (!value)
        return QStringLiteral("-");
    if constexpr (std::is_same_v<T, QByteArray>)
        return QString::fromUtf8(value->toPercentEncoding("/"));
    else if constexpr (std::is_same_v<T, QString>)
        return u'"' + *value + u'"';
    else if constexpr (std::is_same_v<T, Shard>)
        return QStringLiteral("%1/%2").arg(value->index).arg(value->count);
    else
        return QString::number(int(*value));
}

// For a failing comparison: every field of the command line.
QString describe(const BatchCommandLine &l)
{
    // Sources are percent-encoded like the other byte fields, so bytes that are not UTF-8 still
    // print as readable text.
    QStringList sources;
    for (const QByteArray &source : l.sources)
        sources.append(QString::fromUtf8(source.toPercentEncoding("/")));
    // Each .arg call fills the lowest-numbered markers still left in the string. The first call
    // takes %1 to %9, the next %10 and %11, then %12, %13, and the last %14 and %15.
    return QStringLiteral("sources=[%1] o=%2 r=%3 keep=%4 all=%5 skip=%6 cover=%7 j=%8 ow=%9 options=%10 shard=%11 "
                          "dry=%12 json=%13 pattern=%14 portable=%15")
        .arg(sources.join(u','), shown(l.outputDirectory), shown(l.recursive), shown(l.keepFolders),
             shown(l.allFormats), shown(l.skipDone), shown(l.folderCover), shown(l.jobs), shown(l.overwrite))
        .arg(shown(l.optionString), shown(l.shard))
        .arg(l.dryRun)
        .arg(l.json)
        .arg(shown(l.namePattern), shown(l.portableNames));
}

} // namespace

// Qt Test runs each private slot as a test function; a slot named X_data supplies the rows for X.
class TestBatchCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parsesOptionsAnywhere_data();
    void parsesOptionsAnywhere();
    void helpAndVersion_data();
    void helpAndVersion();
    void badUsage_data();
    void badUsage();
    void usageErrorIsOneLine();
    void versionLine();
    void mergesWithSavedSettings_data();
    void mergesWithSavedSettings();
    void refusesASavedPatternItCannotUse_data();
    void refusesASavedPatternItCannotUse();
    void asksOnlyOnTerminal_data();
    void asksOnlyOnTerminal();
};

// Options may come before, between or after the sources. The rows cover separate, "=" and attached
// values, grouped short letters, negated switches where the last one wins, the "--" terminator,
// and bytes that are not UTF-8.
void TestBatchCommandLine::parsesOptionsAnywhere_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<BatchCommandLine>("expected");

    // Only the source is given, so every optional field of the expected line stays absent.
    QTest::newRow("a source, nothing given") << words("a.flac") << given();
    QTest::newRow("-o after the source") << words("a.flac|-o|out") << given([](auto &l) { l.outputDirectory = "out"; });
    QTest::newRow("--output=DIR") << words("--output=out|a.flac") << given([](auto &l) { l.outputDirectory = "out"; });
    QTest::newRow("--output DIR") << words("--output|my out|a.flac")
                                  << given([](auto &l) { l.outputDirectory = "my out"; });
    QTest::newRow("-oDIR") << words("-oout|a.flac") << given([](auto &l) { l.outputDirectory = "out"; });
    // Only the first "=" splits a long option from its value, so "a=b" stays whole.
    QTest::newRow("--output= holds an =")
        << words("--output=a=b|a.flac") << given([](auto &l) { l.outputDirectory = "a=b"; });
    QTest::newRow("the last -o wins") << words("-o|one|a.flac|-o|two")
                                      << given([](auto &l) { l.outputDirectory = "two"; });
    QTest::newRow("-r") << words("-r|a.flac") << given([](auto &l) { l.recursive = true; });
    QTest::newRow("--no-recursive after -r")
        << words("-r|a.flac|--no-recursive") << given([](auto &l) { l.recursive = false; });
    // In a group of short letters, -j takes the rest of the word as its value: "-rj4" gives
    // recursive plus jobs 4.
    QTest::newRow("-rj4 grouped") << words("-rj4|a.flac") << given([](auto &l) {
        l.recursive = true;
        l.jobs = 4;
    });
    // When -j ends its group, the next word becomes its value.
    QTest::newRow("-rj 4 grouped, value apart") << words("-rj|4|a.flac") << given([](auto &l) {
        l.recursive = true;
        l.jobs = 4;
    });
    // "all" is stored as 0 jobs.
    QTest::newRow("-j all") << words("a.flac|-j|all") << given([](auto &l) { l.jobs = 0; });
    QTest::newRow("--jobs=256") << words("--jobs=256|a.flac") << given([](auto &l) { l.jobs = 256; });
    // A leading zero still reads as decimal 8.
    QTest::newRow("-j 08") << words("-j|08|a.flac") << given([](auto &l) { l.jobs = 8; });
    QTest::newRow("library switches") << words("--keep-folders|--all-formats|--skip-done|--no-folder-cover|a.flac")
                                      << given([](auto &l) {
                                             l.keepFolders = true;
                                             l.allFormats = true;
                                             l.skipDone = true;
                                             l.folderCover = false;
                                         });
    QTest::newRow("their opposites") << words("--no-keep-folders|--no-all-formats|--no-skip-done|--folder-cover|a.flac")
                                     << given([](auto &l) {
                                            l.keepFolders = false;
                                            l.allFormats = false;
                                            l.skipDone = false;
                                            l.folderCover = true;
                                        });
    QTest::newRow("--overwrite yes") << words("--overwrite|yes|a.flac")
                                     << given([](auto &l) { l.overwrite = Overwrite::Yes; });
    QTest::newRow("--overwrite=no") << words("--overwrite=no|a.flac")
                                    << given([](auto &l) { l.overwrite = Overwrite::No; });
    QTest::newRow("--overwrite ask") << words("a.flac|--overwrite|ask")
                                     << given([](auto &l) { l.overwrite = Overwrite::Ask; });
    // A value that begins with "-" is taken as the value of --options and not read as an option.
    QTest::newRow("--options takes a value that starts with -")
        << words("--options|-v -V 2 --ta \"Ann Lee\"|a.flac")
        << given([](auto &l) { l.optionString = QStringLiteral("-v -V 2 --ta \"Ann Lee\""); });
    // An empty value is kept as an empty string, which is distinct from an absent field that would
    // let a saved value through.
    QTest::newRow("--options empty: the encoder's own")
        << words("--options=|a.flac") << given([](auto &l) { l.optionString = QString(); });
    QTest::newRow("--options in UTF-8") << words("--options=--ta Bj\xc3\xb6rk|a.flac")
                                        << given([](auto &l) { l.optionString = QStringLiteral("--ta Björk"); });
    QTest::newRow("--name-pattern") << words(
                                           "--name-pattern|{albumartist}/{year} - {album}/{track:02} - {title}|a.flac")
                                    << given([](auto &l) {
                                           l.namePattern =
                                               QStringLiteral("{albumartist}/{year} - {album}/{track:02} - {title}");
                                       });
    // As with --options, an empty pattern is present and empty, so it overrides a saved pattern.
    QTest::newRow("--name-pattern= empty: the input's name over a saved one")
        << words("--name-pattern=|a.flac") << given([](auto &l) { l.namePattern = QString(); });
    QTest::newRow("--name-pattern in UTF-8")
        << words("--name-pattern=M\xc3\xbasica/{title}|a.flac")
        << given([](auto &l) { l.namePattern = QStringLiteral("Música/{title}"); });
    QTest::newRow("--portable-names") << words("a.flac|--portable-names")
                                      << given([](auto &l) { l.portableNames = true; });
    QTest::newRow("--no-portable-names after it")
        << words("--portable-names|a.flac|--no-portable-names") << given([](auto &l) { l.portableNames = false; });
    QTest::newRow("--shard 1/3") << words("--shard|1/3|a.flac") << given([](auto &l) { l.shard = Shard{1, 3}; });
    QTest::newRow("--shard=0/1") << words("--shard=0/1|a.flac") << given([](auto &l) { l.shard = Shard{0, 1}; });
    QTest::newRow("--dry-run --json") << words("a.flac|--dry-run|--json") << given([](auto &l) {
        l.dryRun = true;
        l.json = true;
    });
    // After "--" every word is a source, even one that looks like an option.
    QTest::newRow("-- ends the options") << words("--|-r|--json") << given({}, {"-r", "--json"});
    QTest::newRow("options before --, sources after")
        << words("-r|--|-o") << given([](auto &l) { l.recursive = true; }, {"-o"});
    // A lone "-" is not an option and counts as a source.
    QTest::newRow("- alone is a source") << words("-|a.flac") << given({}, {"-", "a.flac"});
    QTest::newRow("sources in their order")
        << words("b|-r|a|c") << given([](auto &l) { l.recursive = true; }, {"b", "a", "c"});
    // Sources and the output folder are kept as raw bytes, so file names that are not UTF-8
    // survive unchanged.
    QTest::newRow("a name that is no UTF-8 kept as bytes")
        << words("/music/\xff\xfe.wav|-o|/out/\xe9t\xe9")
        << given([](auto &l) { l.outputDirectory = "/out/\xe9t\xe9"; }, {"/music/\xff\xfe.wav"});
}

// Error and action are checked first so that a wrong action fails with a clear message. describe
// then spells out both lines, because the == comparison alone would not show which field differs.
void TestBatchCommandLine::parsesOptionsAnywhere()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(BatchCommandLine, expected);
    const BatchParse parse = ParseBatchCommandLine(arguments);
    QCOMPARE(parse.error, QString());
    QCOMPARE(parse.action, BatchParse::Action::Run);
    QVERIFY2(parse.commandLine == expected,
             qPrintable(describe(parse.commandLine) + QStringLiteral("\nexpected ") + describe(expected)));
}

void TestBatchCommandLine::helpAndVersion_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<BatchParse::Action>("action");

    // --help and --version need no source, and they win over sources and other options around
    // them.
    QTest::newRow("--help without a source") << words("--help") << BatchParse::Action::Help;
    QTest::newRow("--version without a source") << words("--version") << BatchParse::Action::Version;
    QTest::newRow("--help among sources") << words("a.flac|--help|-j|0") << BatchParse::Action::Help;
    // An error met before --help gives BadUsage, and --help after "--" is just a source, so the
    // line runs.
    QTest::newRow("an error before --help") << words("--bogus|--help") << BatchParse::Action::BadUsage;
    QTest::newRow("--help after --") << words("a.flac|--|--help") << BatchParse::Action::Run;
}

void TestBatchCommandLine::helpAndVersion()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(BatchParse::Action, action);
    QCOMPARE(ParseBatchCommandLine(arguments).action, action);
}

void TestBatchCommandLine::badUsage_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QString>("error");

    // Shared endings of the -j and --shard messages; each row puts the quoted value in front.
    const QString jobs = QStringLiteral(" is not a number from 1 to 256 or \"all\"");
    const QString shard = QStringLiteral(" is not K/N with N at least 1 and K from 0 to N-1");
    // words("") gives an empty list, so this is a command line with no words at all.
    QTest::newRow("no argument") << words("")
                                 << QStringLiteral("no SOURCE given: name the files and folders to convert");
    QTest::newRow("options, no source") << words("-r|-j|2")
                                        << QStringLiteral("no SOURCE given: name the files and folders to convert");
    QTest::newRow("empty source") << words("a.flac|") << QStringLiteral("an empty SOURCE names no file");
    QTest::newRow("unknown long") << words("--bogus|a.flac") << QStringLiteral("unknown option \"--bogus\"");
    QTest::newRow("unknown long with value")
        << words("--bogus=1|a.flac") << QStringLiteral("unknown option \"--bogus\"");
    // Long names must match whole and in the same case: "--out" is not --output, and "--JSON" is
    // not --json.
    QTest::newRow("no abbreviations") << words("--out|x|a.flac") << QStringLiteral("unknown option \"--out\"");
    QTest::newRow("letter case counts") << words("--JSON|a.flac") << QStringLiteral("unknown option \"--JSON\"");
    QTest::newRow("unknown short") << words("-h|a.flac") << QStringLiteral("unknown option \"-h\"");
    // An unknown letter inside a group is reported alone, as "-x", not as the whole word.
    QTest::newRow("unknown short in a group") << words("-rx|a.flac") << QStringLiteral("unknown option \"-x\"");
    // An option at the end of the line with no value after it is refused, and the message names
    // the option as it was spelled.
    QTest::newRow("-o at the end") << words("a.flac|-o") << QStringLiteral("-o needs a value");
    QTest::newRow("--output at the end") << words("a.flac|--output") << QStringLiteral("--output needs a value");
    QTest::newRow("-o empty") << words("-o||a.flac") << QStringLiteral("-o: the folder name is empty");
    QTest::newRow("--output= empty") << words("--output=|a.flac")
                                     << QStringLiteral("--output: the folder name is empty");
    QTest::newRow("a switch with a value")
        << words("--dry-run=yes|a.flac") << QStringLiteral("--dry-run takes no value");
    // -j accepts only 1 to 256 or lowercase "all". Zero, negative, signed, empty, oversized and
    // uppercase values are refused, and the value is echoed in quotes.
    QTest::newRow("-j 0") << words("-j|0|a.flac") << QStringLiteral("-j: \"0\"") + jobs;
    QTest::newRow("-j0 grouped") << words("-rj0|a.flac") << QStringLiteral("-j: \"0\"") + jobs;
    QTest::newRow("-j -1") << words("-j|-1|a.flac") << QStringLiteral("-j: \"-1\"") + jobs;
    QTest::newRow("-j 257") << words("-j|257|a.flac") << QStringLiteral("-j: \"257\"") + jobs;
    QTest::newRow("-j +2") << words("-j|+2|a.flac") << QStringLiteral("-j: \"+2\"") + jobs;
    QTest::newRow("-j ALL") << words("-j|ALL|a.flac") << QStringLiteral("-j: \"ALL\"") + jobs;
    QTest::newRow("--jobs= empty") << words("--jobs=|a.flac") << QStringLiteral("--jobs: \"\"") + jobs;
    // Bytes that are not text are echoed as \x escapes, so the message stays printable.
    QTest::newRow("-j bytes that are no text")
        << words("-j|\xff\x1b|a.flac") << QStringLiteral("-j: \"\\xff\\x1b\"") + jobs;
    QTest::newRow("-j huge") << words("-j|99999999999999999999999|a.flac")
                             << QStringLiteral("-j: \"99999999999999999999999\"") + jobs;
    QTest::newRow("--overwrite maybe") << words("--overwrite|maybe|a.flac")
                                       << QStringLiteral("--overwrite: \"maybe\" is not ask, yes or no");
    QTest::newRow("--overwrite YES") << words("--overwrite=YES|a.flac")
                                     << QStringLiteral("--overwrite: \"YES\" is not ask, yes or no");
    // A shard must be K/N with exactly one slash, no blanks, N from 1 and K below N. For example
    // 2/2 fails because K must be at most 1, and 0/4294967296 fails because N does not fit in 32
    // bits.
    QTest::newRow("--shard 2/2") << words("--shard|2/2|a.flac") << QStringLiteral("--shard: \"2/2\"") + shard;
    QTest::newRow("--shard 0/0") << words("--shard|0/0|a.flac") << QStringLiteral("--shard: \"0/0\"") + shard;
    QTest::newRow("--shard 1") << words("--shard|1|a.flac") << QStringLiteral("--shard: \"1\"") + shard;
    QTest::newRow("--shard -1/2") << words("--shard=-1/2|a.flac") << QStringLiteral("--shard: \"-1/2\"") + shard;
    QTest::newRow("--shard 1/2/3") << words("--shard=1/2/3|a.flac") << QStringLiteral("--shard: \"1/2/3\"") + shard;
    QTest::newRow("--shard blank") << words("--shard=1/ 2|a.flac") << QStringLiteral("--shard: \"1/ 2\"") + shard;
    QTest::newRow("--shard beyond 32 bits")
        << words("--shard=0/4294967296|a.flac") << QStringLiteral("--shard: \"0/4294967296\"") + shard;
    QTest::newRow("--options not UTF-8") << words("--options=--ta \xff|a.flac")
                                         << QStringLiteral("--options: the text is not valid UTF-8");
    // Pattern faults come from the pattern check with their position and a hint, prefixed by the
    // option name.
    QTest::newRow("--name-pattern refused with its reason")
        << words("--name-pattern|{Artist}/{title}|a.flac")
        << QStringLiteral("--name-pattern: \"{Artist}\" at character 1 is no placeholder; did you mean {artist}?");
    QTest::newRow("--name-pattern leading out")
        << words("--name-pattern=../{title}|a.flac")
        << QStringLiteral("--name-pattern: \"..\" at character 1 would lead out "
                          "of the output folder.");
    // The line break inside the faulty placeholder is shown as \x0a, so the message stays on one
    // line.
    QTest::newRow("--name-pattern with a line break in its fault")
        << words("--name-pattern={a\nb}|a.flac")
        << QStringLiteral("--name-pattern: \"{a\\x0ab}\" at character 1 is no placeholder. The placeholders: {artist}, "
                          "{albumartist}, {album}, {title}, {track}, {disc}, {year}, {genre}, {basename}, {folder}.");
    QTest::newRow("--name-pattern not UTF-8")
        << words("--name-pattern=\xff{title}|a.flac") << QStringLiteral("--name-pattern: the text is not valid UTF-8");
    QTest::newRow("--name-pattern without its value")
        << words("a.flac|--name-pattern") << QStringLiteral("--name-pattern needs a value");
    QTest::newRow("--portable-names takes no value")
        << words("--portable-names=1|a.flac") << QStringLiteral("--portable-names takes no value");
    // -j 0 is reported even though --bogus follows it: parsing stops at the first error.
    QTest::newRow("the first error counts") << words("-j|0|--bogus|a.flac") << QStringLiteral("-j: \"0\"") + jobs;
}

void TestBatchCommandLine::badUsage()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QString, error);
    const BatchParse parse = ParseBatchCommandLine(arguments);
    QCOMPARE(parse.error, error);
    QCOMPARE(parse.action, BatchParse::Action::BadUsage);
}

// UsageErrorLine adds the program prefix, a pointer to --help and one final newline. The second
// check feeds an option name that holds a line break and expects exactly one '\n' in the output.
void TestBatchCommandLine::usageErrorIsOneLine()
{
    const QByteArray line = UsageErrorLine(ParseBatchCommandLine(words("--jobs|0|a\nb")).error);
    QCOMPARE(line, QByteArray("corvalen-batch: --jobs: \"0\" is not a number from 1 to 256 or \"all\"; see "
                              "corvalen-batch --help\n"));
    QCOMPARE(UsageErrorLine(ParseBatchCommandLine(words("--x\ny|a")).error).count('\n'), 1);
}

void TestBatchCommandLine::versionLine()
{
    // Expects the program name, a three-part dotted number and a parenthesised name, ending in a
    // single newline.
    QVERIFY(QRegularExpression(QStringLiteral("^corvalen-batch \\d+\\.\\d+\\.\\d+ \\(Corvalen\\)\n$"))
                .match(QString::fromUtf8(VersionLine()))
                .hasMatch());
}

// Each row gives a command line, saved settings and the expected merged choices. A field set on
// the line wins over a saved one, and a saved one wins over the built-in default.
void TestBatchCommandLine::mergesWithSavedSettings_data()
{
    QTest::addColumn<BatchCommandLine>("line");
    QTest::addColumn<SavedSettings>("saved");
    QTest::addColumn<BatchChoices>("expected");

    // Every saved field is set, each to a value unlike the default, so any field taken from the
    // saved settings is visible.
    SavedSettings everything;
    everything.outputDirectory = QStringLiteral("/music/mp3 copy");
    everything.recursive = true;
    everything.keepFolders = true;
    everything.allFormats = true;
    everything.skipDone = true;
    everything.folderCover = false;
    everything.jobs = 0;
    everything.overwrite = true;
    everything.optionString = QStringLiteral("-v -V 2 -m j -h");
    everything.namePattern = QStringLiteral("{artist}/{title}");
    everything.portableNames = true;

    // What MergeChoices gives when nothing is given or saved: one job, ask before overwriting, a
    // folder cover, and "-b 128" as the encoder options.
    BatchChoices defaults;
    defaults.sources = {"a.flac"};
    defaults.outputDirectory = QByteArray();
    defaults.recursive = false;
    defaults.keepFolders = false;
    defaults.allFormats = false;
    defaults.skipDone = false;
    defaults.folderCover = true;
    defaults.jobs = 1;
    defaults.overwrite = Overwrite::Ask;
    defaults.optionString = QStringLiteral("-b 128");
    defaults.namePattern = QString();
    defaults.portableNames = false;
    QTest::newRow("nothing given or saved: the encoder's defaults") << given() << SavedSettings() << defaults;

    BatchChoices fromSaved = defaults;
    fromSaved.outputDirectory = "/music/mp3 copy";
    fromSaved.recursive = true;
    fromSaved.keepFolders = true;
    fromSaved.allFormats = true;
    fromSaved.skipDone = true;
    fromSaved.folderCover = false;
    fromSaved.jobs = 0;
    // The saved overwrite flag is a bool: true becomes Overwrite::Yes.
    fromSaved.overwrite = Overwrite::Yes;
    fromSaved.optionString = QStringLiteral("-v -V 2 -m j -h");
    fromSaved.namePattern = QStringLiteral("{artist}/{title}");
    fromSaved.portableNames = true;
    QTest::newRow("nothing given: what the window saved") << given() << everything << fromSaved;

    // The line sets every field to the default's value or a new one, against a fully saved set.
    // The line still wins, so fromLine starts from defaults; shard, dry-run and JSON come from the
    // line alone.
    const BatchCommandLine opposite = given([](auto &l) {
        l.outputDirectory = "/tmp/out";
        l.recursive = false;
        l.keepFolders = false;
        l.allFormats = false;
        l.skipDone = false;
        l.folderCover = true;
        l.jobs = 3;
        l.overwrite = Overwrite::No;
        l.optionString = QString();
        l.namePattern = QString();
        l.portableNames = false;
        l.shard = Shard{2, 5};
        l.dryRun = true;
        l.json = true;
    });
    BatchChoices fromLine = defaults;
    fromLine.outputDirectory = "/tmp/out";
    fromLine.jobs = 3;
    fromLine.overwrite = Overwrite::No;
    // An empty option string given on the line stays empty, overriding both the saved string and
    // "-b 128".
    fromLine.optionString = QString();
    fromLine.shard = Shard{2, 5};
    fromLine.dryRun = true;
    fromLine.json = true;
    QTest::newRow("given wins over saved") << opposite << everything << fromLine;

    // A saved but empty output folder stays empty, and a saved false overwrite becomes Ask. A
    // saved empty option string is kept, not replaced by "-b 128", so only an absent one falls
    // back to the default.
    SavedSettings cleared;
    cleared.outputDirectory = QString();
    cleared.overwrite = false;
    cleared.optionString = QString();
    BatchChoices fromCleared = defaults;
    fromCleared.optionString = QString();
    QTest::newRow("saved empty output folder, overwrite clear, empty options") << given() << cleared << fromCleared;

    // Ask given on the line beats a saved true, so the merge only uses the saved overwrite when
    // the line gives none.
    BatchChoices asks = fromSaved;
    asks.overwrite = Overwrite::Ask;
    QTest::newRow("--overwrite ask over a saved tick")
        << given([](auto &l) { l.overwrite = Overwrite::Ask; }) << everything << asks;

    // The saved folder is text and the merged one is bytes, converted to UTF-8: "/música" becomes
    // "/m\xc3\xbasica".
    SavedSettings accented;
    accented.outputDirectory = QStringLiteral("/música");
    BatchChoices inUtf8 = defaults;
    inUtf8.outputDirectory = "/m\xc3\xbasica";
    QTest::newRow("a saved folder as the system names it") << given() << accented << inUtf8;
}

// Comparing field by field first makes a failure name the field. The final == also catches any
// field that these comparisons do not list.
void TestBatchCommandLine::mergesWithSavedSettings()
{
    QFETCH(BatchCommandLine, line);
    QFETCH(SavedSettings, saved);
    QFETCH(BatchChoices, expected);
    const BatchChoices choices = MergeChoices(line, saved);
    QCOMPARE(choices.sources, expected.sources);
    QCOMPARE(choices.outputDirectory, expected.outputDirectory);
    QCOMPARE(choices.recursive, expected.recursive);
    QCOMPARE(choices.keepFolders, expected.keepFolders);
    QCOMPARE(choices.allFormats, expected.allFormats);
    QCOMPARE(choices.skipDone, expected.skipDone);
    QCOMPARE(choices.folderCover, expected.folderCover);
    QCOMPARE(choices.jobs, expected.jobs);
    QCOMPARE(choices.overwrite, expected.overwrite);
    QCOMPARE(choices.optionString, expected.optionString);
    QCOMPARE(choices.namePattern, expected.namePattern);
    QCOMPARE(choices.portableNames, expected.portableNames);
    QCOMPARE(choices.shard, expected.shard);
    QCOMPARE(choices.dryRun, expected.dryRun);
    QCOMPARE(choices.json, expected.json);
    QVERIFY(choices == expected);
}

// A saved pattern is checked only when it is used. "{artist}/{Title}" fails at character 10,
// because "{artist}/" takes characters 1 to 9. A --name-pattern given on the line replaces it, so
// no refusal follows.
void TestBatchCommandLine::refusesASavedPatternItCannotUse_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("a saved pattern it can use") << QStringLiteral("{artist}/{title}") << words("a.flac") << QString();
    QTest::newRow("none saved") << QString() << words("a.flac") << QString();
    QTest::newRow("one edited into the file")
        << QStringLiteral("{artist}/{Title}") << words("a.flac")
        << QStringLiteral("the saved output names pattern is refused: \"{Title}\" at character 10 is no placeholder; "
                          "did you mean {title}? Give another with --name-pattern");
    QTest::newRow("--name-pattern over it")
        << QStringLiteral("{artist}/{Title}") << words("--name-pattern={title}|a.flac") << QString();
}

void TestBatchCommandLine::refusesASavedPatternItCannotUse()
{
    QFETCH(QString, saved);
    QFETCH(QList<QByteArray>, arguments);
    SavedSettings settings;
    // An empty column means nothing was saved, so namePattern stays unset instead of being set to
    // an empty string.
    if (!saved.isEmpty())
        settings.namePattern = saved;
    const BatchParse parse = ParseBatchCommandLine(arguments);
    QCOMPARE(parse.action, BatchParse::Action::Run);
    // QTEST compares against the "refusal" column; an empty string means the choices were
    // accepted.
    QTEST(RefusedChoice(MergeChoices(parse.commandLine, settings)), "refusal");
}

// Ask only holds when a terminal can answer; without one it becomes No, so a run with no terminal
// never overwrites unasked. Yes and No pass through unchanged.
void TestBatchCommandLine::asksOnlyOnTerminal_data()
{
    QTest::addColumn<Overwrite>("chosen");
    QTest::addColumn<bool>("canAsk");
    QTest::addColumn<Overwrite>("effective");

    QTest::newRow("ask on a terminal") << Overwrite::Ask << true << Overwrite::Ask;
    QTest::newRow("ask from cron") << Overwrite::Ask << false << Overwrite::No;
    QTest::newRow("yes from cron") << Overwrite::Yes << false << Overwrite::Yes;
    QTest::newRow("no on a terminal") << Overwrite::No << true << Overwrite::No;
}

void TestBatchCommandLine::asksOnlyOnTerminal()
{
    QFETCH(Overwrite, chosen);
    QFETCH(bool, canAsk);
    QFETCH(Overwrite, effective);
    QCOMPARE(EffectiveOverwrite(chosen, canAsk), effective);
}

// A main with only a QCoreApplication, since no test needs a window. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestBatchCommandLine)
#include "tst_batchcommandline.moc"
