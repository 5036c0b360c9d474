/*
 * Reads the batch program's arguments into a BatchCommandLine, leaving each option that is not
 * given empty, and supplies the help text, the version line and the usage-error line. A table of
 * OptionDef entries maps long and short names to an Id. Reader walks the arguments once and sorts
 * each into a source, the "--" marker, a long option or a group of short switches. For options,
 * apply turns the Id and its value into a field. A failure, --help or --version changes the
 * result's action away from Run, which stops the loop, so the first of them decides the outcome.
 */
#include "BatchCommandLine.h"

#include "NamePattern.h"
#include "TerminalText.h"

#include <QByteArrayView>

#ifndef CORVALEN_VERSION
// A build that does not define the version macro reports this text in VersionLine.
#define CORVALEN_VERSION "unknown"
#endif

using namespace Qt::StringLiterals;

namespace {

// One Id for each option, the paired "no-" forms included, so that apply can switch on it.
enum class Id {
    Output,
    Recursive,
    NoRecursive,
    KeepFolders,
    NoKeepFolders,
    AllFormats,
    NoAllFormats,
    SkipDone,
    NoSkipDone,
    FolderCover,
    NoFolderCover,
    Jobs,
    Overwrite,
    Options,
    NamePattern,
    PortableNames,
    NoPortableNames,
    DryRun,
    Json,
    Shard,
    Help,
    Version,
};

struct OptionDef
{
    // The long name without its leading dashes, as findLong compares it after cutting "--".
    const char *longName;
    char shortName; // 0: none
    // When true, the value comes after "=", from the rest of a short group, or from the next
    // argument.
    bool takesValue;
    Id id;
};

// Each long name and each short letter appears once in the table, so the first match found is the
// only one.
constexpr OptionDef Options[] = {
    {"output", 'o', true, Id::Output},
    {"recursive", 'r', false, Id::Recursive},
    {"no-recursive", 0, false, Id::NoRecursive},
    {"keep-folders", 0, false, Id::KeepFolders},
    {"no-keep-folders", 0, false, Id::NoKeepFolders},
    {"all-formats", 0, false, Id::AllFormats},
    {"no-all-formats", 0, false, Id::NoAllFormats},
    {"skip-done", 0, false, Id::SkipDone},
    {"no-skip-done", 0, false, Id::NoSkipDone},
    {"folder-cover", 0, false, Id::FolderCover},
    {"no-folder-cover", 0, false, Id::NoFolderCover},
    {"jobs", 'j', true, Id::Jobs},
    {"overwrite", 0, true, Id::Overwrite},
    {"options", 0, true, Id::Options},
    {"name-pattern", 0, true, Id::NamePattern},
    {"portable-names", 0, false, Id::PortableNames},
    {"no-portable-names", 0, false, Id::NoPortableNames},
    {"dry-run", 0, false, Id::DryRun},
    {"json", 0, false, Id::Json},
    {"shard", 0, true, Id::Shard},
    {"help", 0, false, Id::Help},
    {"version", 0, false, Id::Version},
};

// Linear search; the caller passes the name without its "--" and without any "=value".
const OptionDef *findLong(QByteArrayView name)
{
    for (const OptionDef &def : Options) {
        if (name == QByteArrayView(def.longName))
            return &def;
    }
    return nullptr;
}

// The check against 0 keeps a NUL byte in an argument from matching an option that has no short
// form.
const OptionDef *findShort(char name)
{
    for (const OptionDef &def : Options) {
        if (def.shortName != 0 && def.shortName == name)
            return &def;
    }
    return nullptr;
}

// A value as the user typed it, for a message: quoted, on one line, and readable even when it is no UTF-8.
QString quoted(const QByteArray &value)
{
    // Used for values and names the user typed, which may hold bytes that are not UTF-8 or a line
    // break.
    return u'"' + TerminalText::ReadableName(value) + u'"';
}

bool isDigits(QByteArrayView text)
{
    // Empty text is not digits, so an empty value such as "--jobs=" is refused.
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Plain decimal digits, no sign and no blank, up to limit; leading zeros are allowed.
std::optional<quint64> wholeNumber(QByteArrayView text, quint64 limit)
{
    // Any sign, blank or other character is refused here before a digit is summed.
    if (!isDigits(text))
        return std::nullopt;
    // Checking against limit after every digit keeps value from overflowing, since it never
    // exceeds limit*10+9. With limit 256, "0300" goes 0, 3, 30, 300 and fails; "0256" gives 256.
    quint64 value = 0;
    for (const char c : text) {
        value = value * 10 + quint64(c - '0');
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

std::optional<int> parseJobs(const QByteArray &value)
{
    // "all" becomes 0, which the choices read as one job for each processor. A typed "0" is
    // refused below, so 0 can only mean "all".
    if (value == "all")
        return 0;
    const auto number = wholeNumber(value, MaximumJobs);
    if (!number || *number == 0)
        return std::nullopt;
    return int(*number);
}

std::optional<Shard> parseShard(const QByteArray &value)
{
    // Split at the first slash: "2/5" gives index 2 of 5, while "5/5", "1/0", "/3", "2" and
    // "1/2/3" are all refused. Each part is limited to 32 bits.
    const qsizetype slash = value.indexOf('/');
    if (slash < 0)
        return std::nullopt;
    const auto index = wholeNumber(QByteArrayView(value).first(slash), 0xFFFFFFFFu);
    const auto count = wholeNumber(QByteArrayView(value).sliced(slash + 1), 0xFFFFFFFFu);
    if (!index || !count || *count == 0 || *index >= *count)
        return std::nullopt;
    return Shard{quint32(*index), quint32(*count)};
}

// Keeps a reference to the argument list, which must outlive read. m_next is the index of the next
// argument, shared by read and takeValue, which consumes a value argument.
class Reader
{
public:
    explicit Reader(const QList<QByteArray> &arguments) : m_arguments(arguments) {}

    BatchParse read()
    {
        bool optionsEnded = false;
        // Stops as soon as an option or a failure moves the action away from Run, so later
        // arguments are neither read nor checked.
        while (m_next < m_arguments.size() && m_result.action == BatchParse::Action::Run) {
            const QByteArray &argument = m_arguments.at(m_next++);
            // A lone "-" and any word not starting with '-' are sources, as is every word after
            // "--". An empty argument goes to addSource too and fails there.
            if (optionsEnded || argument.size() < 2 || !argument.startsWith('-'))
                addSource(argument);
            else if (argument == "--")
                optionsEnded = true;
            else if (argument.startsWith("--"))
                readLong(argument);
            else
                readShorts(argument);
        }
        // Checked only while the action is still Run, so "--help" with no source gives help, not
        // an error.
        if (m_result.action == BatchParse::Action::Run && m_result.commandLine.sources.isEmpty())
            fail(QStringLiteral("no SOURCE given: name the files and folders to convert"));
        return m_result;
    }

private:
    void readLong(const QByteArray &argument)
    {
        const qsizetype equals = argument.indexOf('=');
        // "--jobs=4" gives the name "--jobs" and the value "4"; "--jobs" alone has no value part.
        const QByteArray name = equals < 0 ? argument : argument.first(equals);
        const OptionDef *def = findLong(QByteArrayView(name).sliced(2));
        if (def == nullptr)
            return fail(QStringLiteral("unknown option ") + quoted(name));
        // A switch given a value, such as "--recursive=yes", is refused rather than having its
        // value ignored.
        if (!def->takesValue) {
            if (equals >= 0)
                return fail(QString::fromUtf8(name) + QStringLiteral(" takes no value"));
            return apply(*def, name, {});
        }
        // "--output=" passes an empty value; apply decides whether an empty value is acceptable
        // for each option.
        if (equals >= 0)
            return apply(*def, name, argument.sliced(equals + 1));
        takeValue(*def, name);
    }

    void readShorts(const QByteArray &argument)
    {
        // Each letter after the dash is its own switch. In "-rj4", r is applied, then j takes "4"
        // from the rest of the word, and the return ends the group.
        for (qsizetype k = 1; k < argument.size() && m_result.action == BatchParse::Action::Run; ++k) {
            // The name keeps its dash so that messages show "-j" as typed.
            const QByteArray name = '-' + argument.sliced(k, 1);
            const OptionDef *def = findShort(argument.at(k));
            if (def == nullptr)
                return fail(QStringLiteral("unknown option ") + quoted(name));
            if (!def->takesValue) {
                apply(*def, name, {});
                continue;
            }
            // The rest of the word is the value ("-j4", "-rj4"), else the next word is.
            if (k + 1 < argument.size())
                return apply(*def, name, argument.sliced(k + 1));
            return takeValue(*def, name);
        }
    }

    void takeValue(const OptionDef &def, const QByteArray &name)
    {
        // The next argument is taken whatever it looks like, so "-o --json" names an output folder
        // "--json".
        if (m_next >= m_arguments.size())
            return fail(QString::fromUtf8(name) + QStringLiteral(" needs a value"));
        apply(def, name, m_arguments.at(m_next++));
    }

    void addSource(const QByteArray &argument)
    {
        // An empty argument reaches here because read sends any argument shorter than two bytes to
        // addSource.
        if (argument.isEmpty())
            return fail(QStringLiteral("an empty SOURCE names no file"));
        m_result.commandLine.sources.append(argument);
    }

    void apply(const OptionDef &def, const QByteArray &name, const QByteArray &value)
    {
        // Each option overwrites its field, so a later "--no-recursive" beats an earlier "-r".
        BatchCommandLine &line = m_result.commandLine;
        const QString option = QString::fromUtf8(name);
        switch (def.id) {
        case Id::Output:
            if (value.isEmpty())
                return fail(option + QStringLiteral(": the folder name is empty"));
            // Kept as bytes, since a folder name need not be UTF-8.
            line.outputDirectory = value;
            break;
        case Id::Recursive:
        case Id::NoRecursive:
            line.recursive = def.id == Id::Recursive;
            break;
        case Id::KeepFolders:
        case Id::NoKeepFolders:
            line.keepFolders = def.id == Id::KeepFolders;
            break;
        case Id::AllFormats:
        case Id::NoAllFormats:
            line.allFormats = def.id == Id::AllFormats;
            break;
        case Id::SkipDone:
        case Id::NoSkipDone:
            line.skipDone = def.id == Id::SkipDone;
            break;
        case Id::FolderCover:
        case Id::NoFolderCover:
            line.folderCover = def.id == Id::FolderCover;
            break;
        case Id::Jobs:
            // The field is set before it is checked; on failure the action is BadUsage, so the
            // unset field is never run.
            line.jobs = parseJobs(value);
            if (!line.jobs)
                return fail(option + u": "_s + quoted(value) + u" is not a number from 1 to "_s +
                            QString::number(MaximumJobs) + u" or \"all\""_s);
            break;
        case Id::Overwrite:
            if (value == "ask")
                line.overwrite = Overwrite::Ask;
            else if (value == "yes")
                line.overwrite = Overwrite::Yes;
            else if (value == "no")
                line.overwrite = Overwrite::No;
            else
                return fail(option + u": "_s + quoted(value) + u" is not ask, yes or no"_s);
            break;
        case Id::Options:
            // The encoder's switches are text; bytes that are no UTF-8 would reach it changed.
            if (!QByteArrayView(value).isValidUtf8())
                return fail(option + QStringLiteral(": the text is not valid UTF-8"));
            line.optionString = QString::fromUtf8(value);
            break;
        case Id::NamePattern: {
            if (!QByteArrayView(value).isValidUtf8())
                return fail(option + QStringLiteral(": the text is not valid UTF-8"));
            const NamePattern pattern = NamePattern::parse(QString::fromUtf8(value));
            // the reason quotes the pattern, which may hold a line break
            if (!pattern.isValid())
                return fail(option + u": "_s + TerminalText::ReadableName(pattern.error().reason.toUtf8()));
            // The text returned by the parsed pattern is stored, not the raw argument.
            line.namePattern = pattern.text();
            break;
        }
        case Id::PortableNames:
        case Id::NoPortableNames:
            line.portableNames = def.id == Id::PortableNames;
            break;
        case Id::Shard:
            // As with jobs, a refused value leaves the field empty and the action BadUsage.
            line.shard = parseShard(value);
            if (!line.shard)
                return fail(option + u": "_s + quoted(value) + u" is not K/N with N at least 1 and K from 0 to N-1"_s);
            break;
        // Dry run and JSON have no "no-" form and no saved setting, so each is a plain flag.
        case Id::DryRun:
            line.dryRun = true;
            break;
        case Id::Json:
            line.json = true;
            break;
        case Id::Help:
            // Help and Version only set the action; read stops at once, so no later argument is
            // checked.
            m_result.action = BatchParse::Action::Help;
            break;
        case Id::Version:
            m_result.action = BatchParse::Action::Version;
            break;
        }
    }

    void fail(const QString &error)
    {
        // read and readShorts stop once the action leaves Run, so at most one error is recorded.
        m_result.action = BatchParse::Action::BadUsage;
        m_result.error = error;
    }

    const QList<QByteArray> &m_arguments;
    qsizetype m_next = 0;
    // Starts as Run with an empty command line; any other action ends the reading.
    BatchParse m_result{BatchParse::Action::Run, {}, {}};
};

} // namespace

BatchParse ParseBatchCommandLine(const QList<QByteArray> &arguments)
{
    return Reader(arguments).read();
}

QByteArray UsageErrorLine(const QString &error)
{
    // Puts the program's name in front and a pointer to --help behind, e.g. "...: no SOURCE given:
    // ...; see ... --help" and a line end.
    return "corvalen-batch: " + error.toUtf8() + "; see corvalen-batch --help\n";
}

QByteArray HelpText()
{
    // The defaults stated here ("-b 128", jobs 1, 1 to 256, folder cover on) are written out by
    // hand and must be kept in step with BatchChoices' initialisers and MaximumJobs.
    return QByteArrayLiteral(
        "Usage: corvalen-batch [OPTIONS] SOURCE... [-o DIR]\n"
        "\n"
        "Converts audio files to MP3, and MP3 files back to WAV, with mp3enc, as the Corvalen window does:\n"
        "from a terminal, a script or cron, without a display. A SOURCE is a file or a folder; a folder is\n"
        "searched for WAV files (with --all-formats also FLAC, AIFF, Ogg Vorbis and Opus; never MP3).\n"
        "\n"
        "An option left out takes the value that the window saved (its Save button and its switches), and\n"
        "without one the default shown.\n"
        "  -o, --output DIR       write the results into the folder DIR (default: beside each input)\n"
        "  -r, --recursive        search the sub-folders of each folder too\n"
        "      --keep-folders     with -o, give each result the sub-folder its input has below the folder\n"
        "                         it was found in\n"
        "      --all-formats      folders give FLAC, AIFF, Ogg Vorbis and Opus files too, not only WAV\n"
        "      --skip-done        leave a file alone when its output was converted from it as it is now\n"
        "      --no-folder-cover  do not give a file without a picture its folder's cover.jpg, folder.jpg\n"
        "                         or front.jpg (or .png) as its cover\n"
        "      --no-recursive, --no-keep-folders, --no-all-formats, --no-skip-done, --folder-cover\n"
        "                         the opposite of the above, over a saved setting\n"
        "  -j, --jobs N|all       convert N files at once (1 to 256), or one for each processor (default 1)\n"
        "      --overwrite ask|yes|no\n"
        "                         an output that exists already: ask on a terminal, replace it, or keep it\n"
        "                         and skip the file (default ask; no when nobody can answer)\n"
        "      --options STRING   the mp3enc switches for encoding, one string as the Setting page makes\n"
        "                         it (default \"-b 128\"), e.g. --options \"-v -V 2 -m j\"\n"
        "      --name-pattern PATTERN\n"
        "                         name each result by its tags: {artist}, {albumartist}, {album},\n"
        "                         {title}, {track}, {disc}, {year}, {genre}, {basename}, {folder}, a\n"
        "                         width for numbers as in {track:02}, \"/\" between folders, e.g.\n"
        "                         \"{albumartist}/{year} - {album}/{track:02} - {title}\" (default: the\n"
        "                         input's name)\n"
        "      --portable-names   names that every drive takes (\\ / : * ? \" < > | and control characters\n"
        "                         as _, no trailing dots or blanks, no CON or NUL, 255 bytes at most);\n"
        "                         always so when the output folder is on FAT, exFAT or NTFS\n"
        "      --no-portable-names\n"
        "                         the opposite, over a saved setting\n"
        "      --dry-run          print what would be converted, skipped or refused; convert nothing\n"
        "      --json             one JSON object a line for each finished file: input, output,\n"
        "                         outcome, reason, seconds (input_bytes, output_bytes: a name that is no\n"
        "                         UTF-8, in base64)\n"
        "      --shard K/N        convert only shard K (0 to N-1) of N: the files whose path below their\n"
        "                         searched folder (a file named on its own: its name) hashes to K, so that\n"
        "                         N machines share one library without overlap\n"
        "      --help             this text\n"
        "      --version          the version\n"
        "  --                     every later argument is a SOURCE\n"
        "\n"
        "On a terminal one line shows the progress; otherwise each finished file gives one line. A summary\n"
        "line ends the run. Ctrl+C once: start no more files and let the running ones finish; twice: stop\n"
        "them at once (no half-written file is left).\n"
        "\n"
        "Exit status: 0 when no file failed, 1 when a file failed, 2 for bad usage, 130 after Ctrl+C\n"
        "(143 after a TERM signal).\n");
}

QByteArray VersionLine()
{
    // The version macro is pasted into the literal at compile time.
    return QByteArrayLiteral("corvalen-batch " CORVALEN_VERSION " (Corvalen)\n");
}
