// The option string and the two splitters: the engine's SplitOptionString (what the encoder is started with)
// and SplitCommandLine.
//
// Fields (see FuzzInput.h): option bytes (list positions and check values, out-of-range ones included), the six
// typed ID3 texts (title, artist, album, year, comment, track), the five extracted texts (title, artist, album,
// year, comment), a command line, an input path and an output path.
// What must hold: the option string splits into exactly the words it was built from (each tag text one
// argument, double quotes removed); the encoder's arguments are those words, then "--nwh", the descriptor,
// "--", the input and the output unchanged; any list of words without quotes, quoted and joined, splits back
// into itself; SplitCommandLine gives the words between blanks and tabs, the first 1024 of them.
#include "BatchBookkeeping.h"
#include "CommandLine.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "OptionString.h"
#include "OptionWords.h"

namespace {

int Byte(const QByteArray &bytes, qsizetype i)
{
    return i < bytes.size() ? static_cast<std::uint8_t>(bytes.at(i)) : 0;
}

int ListPosition(const QByteArray &bytes, qsizetype i)
{
    return Byte(bytes, i) - 8; // -8..247: every position of every list, and beyond
}

Check CheckByte(const QByteArray &bytes, qsizetype i)
{
    return static_cast<Check>(Byte(bytes, i) % 4); // 0..2 and one that is no check value
}

EncoderOptions OptionsOf(const Fuzz::Fields &fields)
{
    const QByteArray b = fields.raw(0);
    EncoderOptions o;
    o.bitrate = ListPosition(b, 0);
    o.minimumBitrate = o.bitrate;
    o.vbrQuality = ListPosition(b, 1);
    o.maximumBitrate = ListPosition(b, 2);
    o.mode = ListPosition(b, 3);
    o.genre = ListPosition(b, 4);
    o.variableBitrate = CheckByte(b, 5);
    o.enforceMinimum = CheckByte(b, 6);
    o.disableFilters = CheckByte(b, 7);
    o.copyright = CheckByte(b, 8);
    o.notOriginal = CheckByte(b, 9);
    o.highQuality = CheckByte(b, 10);
    o.lowQuality = CheckByte(b, 11);
    o.title = fields.text(1);
    o.artist = fields.text(2);
    o.album = fields.text(3);
    o.year = fields.text(4);
    o.comment = fields.text(5);
    o.track = fields.text(6);
    return o;
}

// The words between blanks and tabs, by another way than the one under test.
QStringList BlankSeparated(QString text)
{
    text.replace(u'\t', u' ');
    QStringList words = text.split(u' ');
    words.removeAll(QString());
    return words;
}

void CheckOptionString(const EncoderOptions &options, const TagTexts &extracted, const QString &input,
                       const QString &output)
{
    const QString optionString = BuildOptionString(options, extracted);
    const QStringList words = Batch::SplitOptionString(optionString);
    FUZZ_CHECK(words == Fuzz::ExpectedWords(options, extracted));

    constexpr int descriptor = 3;
    const QStringList arguments = Batch::EncoderArguments(optionString, descriptor, input, output);
    FUZZ_CHECK(arguments.mid(0, words.size()) == words);
    FUZZ_CHECK(arguments.mid(words.size()) == QStringList({QStringLiteral("--nwh"), QString::number(descriptor),
                                                           QStringLiteral("--"), input, output}));
}

void CheckSplitOptionString(const QString &text, const QStringList &someWords)
{
    // Anything splits into words without quotes, and holding a blank only where a quote grouped it.
    const QStringList words = Batch::SplitOptionString(text);
    QString rest;
    for (const QString &word : words) {
        FUZZ_CHECK(!word.contains(u'"'));
        rest += word;
    }
    FUZZ_CHECK(rest.remove(u' ') == QString(text).remove(u'"').remove(u' '));

    // Words without quotes, each quoted and joined by blanks, come back as they were, the empty ones too.
    for (const QStringList &list : {words, someWords}) {
        QString joined;
        for (const QString &word : list)
            joined += QStringLiteral(" \"") + QString(word).remove(u'"') + u'"';
        QStringList expected;
        for (const QString &word : list)
            expected.append(QString(word).remove(u'"'));
        FUZZ_CHECK(Batch::SplitOptionString(joined) == expected);
    }
}

void CheckSplitCommandLine(const QString &text)
{
    const QStringList words = SplitCommandLine(text);
    FUZZ_CHECK(words.size() <= 1024);
    FUZZ_CHECK(words == BlankSeparated(text).mid(0, 1024));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Fuzz::Fields fields(data, size);
    const EncoderOptions options = OptionsOf(fields);
    const TagTexts extracted{fields.text(7), fields.text(8), fields.text(9), fields.text(10), fields.text(11)};
    const QString commandLine = fields.text(12);
    CheckOptionString(options, extracted, fields.text(13), fields.text(14));
    CheckSplitOptionString(commandLine,
                           {options.title, options.artist, extracted.comment, commandLine.left(64), QString()});
    CheckSplitCommandLine(commandLine);
    return 0;
}
