/*
 * Turns the encoder's command line into an Arguments value: switches fill the encoder settings and
 * tag texts, and the remaining words are file names. parseArguments hands each switch with its
 * value to applySwitch, keeps only the first refusal, and throws it once the scan is done, naming
 * the first file when there is one. finish then checks the file count and derives an output path.
 * findReportDescriptor scans the same list on its own, with the same value-skipping rule, so that
 * --nwh is known even when the parse throws.
 */
#include "Arguments.h"

#include "Failure.h"
#include "Genres.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace {

// These are the only bitrates -b and -B accept. bitrateValue refuses any other number.
constexpr std::array kBitrates{8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256, 320};

std::optional<long> wholeNumber(const std::string &text)
{
    long value = 0;
    // from_chars must consume the whole text: "12x", " 12", "+12" and values beyond long's range
    // all give nothing, while "-5" gives -5.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

Failure badValue(const std::string &name, const std::string &value, const std::string &why)
{
    return Failure(Status::BadSwitch, name + " " + value + ": " + why);
}

std::optional<int> bitrateValue(const std::string &value)
{
    const auto n = wholeNumber(value);
    if (!n || std::find(kBitrates.begin(), kBitrates.end(), *n) == kBitrates.end())
        return std::nullopt;
    return int(*n);
}

Failure badBitrate(const std::string &name, const std::string &value)
{
    return badValue(name, value, "not an MP3 bitrate (8 16 24 32 40 48 56 64 80 96 112 128 144 160 192 224 256 320)");
}

} // namespace

bool isTrackNumber(const std::string &text)
{
    // Only the first slash splits, so "1/2/3" fails because its right part holds a slash. Each
    // side must be 1 to 9 digits.
    const auto slash = text.find('/');
    const auto digits = [](const std::string &s) {
        return !s.empty() && s.size() <= 9 &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (slash == std::string::npos)
        return digits(text);
    return digits(text.substr(0, slash)) && digits(text.substr(slash + 1));
}

std::optional<std::string> trackNumber(const std::string &text)
{
    // Leading zeros are stripped from each slash-separated part before the check, so "0000000001"
    // (ten characters) passes as "1" and "03/012" becomes "3/12". An all-zero part becomes "0",
    // and an empty part stays empty and fails the check.
    std::string result;
    std::size_t start = 0;
    for (;;) {
        const auto slash = text.find('/', start);
        std::string part = text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const auto first = part.find_first_not_of('0');
        part = first == std::string::npos ? (part.empty() ? part : std::string("0")) : part.substr(first);
        result += part;
        if (slash == std::string::npos)
            break;
        result += '/';
        start = slash + 1;
    }
    if (!isTrackNumber(result))
        return std::nullopt;
    return result;
}

namespace {

bool takesValue(const std::string &name)
{
    // These switches take a value, either as the next argument or, for the single-dash ones,
    // attached.
    static const std::array names{"-b",   "-B",   "-V",   "-m",   "--tt",  "--ta",    "--tl",
                                  "--ty", "--tc", "--tn", "--tg", "--nwh", "--cover", "--cover-fallback"};
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Takes the attached form "-b128" as "-b" "128".
bool splitAttached(const std::string &arg, std::string &name, std::string &value)
{
    // Only single-dash names are split, so "--tt" is never split. "-bx" splits into "-b" "x" and
    // is refused as a bitrate, while "-vx" stays whole and is an unknown switch.
    if (arg.size() > 2 && arg[0] == '-' && arg[1] != '-' && takesValue(arg.substr(0, 2))) {
        name = arg.substr(0, 2);
        value = arg.substr(2);
        return true;
    }
    return false;
}

// The reason a switch or its value is refused; nothing when it was taken.
std::optional<Failure> applySwitch(Arguments &a, const std::string &arg, const std::string &name,
                                   const std::string &value);
Arguments finish(Arguments &a, const std::vector<std::string> &files);

} // namespace

bool TagTexts::any() const
{
    return !title.empty() || !artist.empty() || !albumArtist.empty() || !album.empty() || !year.empty() ||
           !comment.empty() || !track.empty() || !disc.empty() || genre >= 0 || !genreName.empty();
}

TagTexts TagTexts::over(const TagTexts &copied) const
{
    TagTexts result = copied;
    // Pointers to members walk the eight text fields. The genre number and name are replaced
    // together, so a copied name never pairs with a given number.
    for (auto field : {&TagTexts::title, &TagTexts::artist, &TagTexts::albumArtist, &TagTexts::album, &TagTexts::year,
                       &TagTexts::comment, &TagTexts::track, &TagTexts::disc}) {
        if (!(this->*field).empty())
            result.*field = this->*field;
    }
    if (genre >= 0 || !genreName.empty()) {
        result.genre = genre;
        result.genreName = genreName;
    }
    return result;
}

int findReportDescriptor(const std::vector<std::string> &args)
{
    int descriptor = -1;
    // A final "--nwh" with no value after it is never looked at, and nothing after "--" is
    // scanned.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--")
            break;
        if (args[i] == "--nwh") {
            // the last one counts, as it does for the parse
            const auto fd = wholeNumber(args[i + 1]);
            // A later invalid value resets the descriptor to -1, even after a valid one. The
            // bound, 1 << 20 = 1048576, is the same one applySwitch enforces.
            descriptor = (fd && *fd >= 0 && *fd <= 1 << 20) ? int(*fd) : -1;
        }
        if (takesValue(args[i]))
            ++i; // a title may read "--nwh"
    }
    return descriptor;
}

Arguments parseArguments(const std::vector<std::string> &args)
{
    Arguments a;
    std::vector<std::string> files;
    bool switchesEnded = false;
    std::optional<Failure> firstError;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // A lone "-" and any word not beginning with '-' are files, and after "--" every word is a
        // file.
        if (switchesEnded || arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            switchesEnded = true;
            continue;
        }
        std::string name = arg;
        std::string value;
        // A value switch takes the next argument even if it begins with '-', so "--tt -x" gives
        // the title "-x".
        if (!splitAttached(arg, name, value) && takesValue(arg)) {
            // A missing value can only happen at the end, so the scan stops there.
            if (i + 1 >= args.size()) {
                if (!firstError)
                    firstError = Failure(Status::BadSwitch, arg + ": a value must follow");
                break;
            }
            value = args[++i];
        }
        // the scan goes on after a refusal, so that the message can name the file
        if (auto refused = applySwitch(a, arg, name, value); refused && !firstError)
            firstError = std::move(refused);
    }
    // Only the first refusal is thrown. With files present, aboutFile combines the first file name
    // with its text.
    if (firstError)
        throw files.empty() ? *firstError : Failure(firstError->status(), aboutFile(files[0], firstError->what()));
    return finish(a, files);
}

namespace {

std::optional<Failure> applySwitch(Arguments &a, const std::string &arg, const std::string &name,
                                   const std::string &value)
{
    EncoderSettings &e = a.encoder;
    // Matching uses the split name, while an unknown switch is reported by the whole argument.
    if (name == "-b" || name == "-B") {
        const auto bitrate = bitrateValue(value);
        if (!bitrate)
            return badBitrate(name, value);
        (name == "-b" ? e.bitrate : e.maxBitrate) = *bitrate;
    } else if (name == "-V") {
        float q = -1.0f;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), q);
        // The negated comparisons also refuse NaN. The range is [0, 10), so "9.5" is taken.
        if (value.empty() || error != std::errc() || end != value.data() + value.size() || !(q >= 0.0f) || !(q < 10.0f))
            return badValue(name, value, "the quality goes from 0 (best) to 9");
        e.vbrQuality = q;
        e.vbr = true;
    } else if (name == "-m") {
        // The value must be exactly one of the letters m, s, j or f.
        if (value.size() != 1 || std::string_view("msjf").find(value[0]) == std::string_view::npos)
            return badValue(name, value, "the mode is one of m (mono), s (stereo), j (joint), f (mid/side)");
        e.mode = value[0];
    } else if (name == "-v") {
        e.vbr = true;
    } else if (name == "-F") {
        e.enforceMinimum = true;
    } else if (name == "-h") {
        // -h and -f set the same field, so the later one on the command line wins.
        e.quality = 2;
    } else if (name == "-f") {
        e.quality = 7;
    } else if (name == "-c") {
        e.copyright = true;
    } else if (name == "-o") {
        e.notOriginal = true;
    } else if (name == "-k") {
        e.keepAllFrequencies = true;
    } else if (name == "--tt") {
        a.tags.title = value;
    } else if (name == "--ta") {
        a.tags.artist = value;
    } else if (name == "--tl") {
        a.tags.album = value;
    } else if (name == "--ty") {
        a.tags.year = value;
    } else if (name == "--tc") {
        a.tags.comment = value;
    } else if (name == "--tn") {
        const auto track = trackNumber(value);
        // An empty --tn clears the track, and any other text must normalise to a track number.
        if (!value.empty() && !track)
            return badValue(name, value, "the track is a number, or a number/total");
        a.tags.track = value.empty() ? value : *track;
    } else if (name == "--tg") {
        const int genre = genreFromText(value);
        if (genre < 0)
            return badValue(name, value, "not an ID3 genre number or name (see --genre-list)");
        a.tags.genre = genre;
    } else if (name == "--nwh") {
        const auto fd = wholeNumber(value);
        if (!fd || *fd < 0 || *fd > 1 << 20)
            return badValue(name, value, "the report descriptor is a number");
        a.reportDescriptor = int(*fd);
    } else if (name == "--cover") {
        if (value.empty())
            return badValue(name, value, "the cover is a JPEG or PNG file");
        a.cover = value;
    } else if (name == "--cover-fallback") {
        if (value.empty())
            return badValue(name, value, "the cover is a JPEG or PNG file");
        a.coverFallback = value;
    } else if (name == "--print-tags") {
        a.printTags = true;
    } else if (name == "--decode") {
        a.decode = true;
    } else if (name == "--no-tag-copy") {
        a.copyTags = false;
    } else if (name == "--help") {
        a.help = true;
    } else if (name == "--version") {
        a.version = true;
    } else if (name == "--genre-list") {
        a.genreList = true;
    } else {
        return Failure(Status::BadSwitch, arg + ": unknown switch (see --help)");
    }
    return std::nullopt;
}

Arguments finish(Arguments &a, const std::vector<std::string> &files)
{
    // Help, version and the genre list need no files, so "--help" alone succeeds.
    if (a.help || a.version || a.genreList)
        return a;
    if (files.empty())
        throw Failure(Status::BadSwitch, "no input file given (see --help)");
    // --print-tags takes any number of files and skips the one-input check.
    if (a.printTags) {
        a.inputs = files;
        return a;
    }
    // The error names the third file, the first one too many.
    if (files.size() > 2)
        throw Failure(Status::BadSwitch, files[2] + ": one input and at most one output file are taken");
    if (files[0].empty())
        throw Failure(Status::BadSwitch, "the input file name is empty");
    a.input = files[0];
    // An empty output name is derived from the input, just like a missing one.
    a.output = files.size() > 1 && !files[1].empty() ? files[1] : derivedOutputPath(a.input, a.decode);
    return a;
}

} // namespace

std::string derivedOutputPath(const std::string &input, bool decode)
{
    const auto slash = input.find_last_of('/');
    const auto nameStart = slash == std::string::npos ? 0 : slash + 1;
    const auto dot = input.find_last_of('.');
    // the dot that begins a hidden name (".song") is not an extension
    const bool hasExtension = dot != std::string::npos && dot > nameStart;
    const std::string stem = hasExtension ? input.substr(0, dot) : input;
    return stem + (decode ? ".wav" : ".mp3");
}
