// mp3enc's argument parser: a parse either fails with status 4 and a message, or gives values within their ranges.
//
// The input is the argument list, each argument ended by a NUL byte. Two short forms reach what a few kilobytes
// cannot spell out: a first byte 0xFF repeats the whole list ((next byte + 1) * 40 times, up to 10,240), and an
// argument that begins with byte 0x01 is its third byte repeated (second byte + 1) * 256 times (up to 64 KiB).
// The whole list stops at 10,240 arguments or 2 MB, as a real command line does.
#include "Arguments.h"
#include "Failure.h"
#include "FuzzCheck.h"
#include "Genres.h"
#include "TagText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<std::string> argumentsOf(const std::uint8_t *data, std::size_t size)
{
    std::size_t repeat = 1;
    if (size >= 2 && data[0] == 0xFF) {
        repeat = (std::size_t(data[1]) + 1) * 40;
        data += 2;
        size -= 2;
    }
    std::vector<std::string> list;
    std::string current;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i < size && data[i] != 0) {
            current += char(data[i]);
            continue;
        }
        if (current.size() >= 3 && current[0] == '\x01')
            current = std::string((std::size_t(std::uint8_t(current[1])) + 1) * 256, current[2]);
        if (i < size || !current.empty())
            list.push_back(current);
        current.clear();
    }
    // no more than a command line can hold on Linux (ARG_MAX, 2 MB), and ten thousand arguments at most
    constexpr std::size_t kMaxBytes = 2 << 20;
    constexpr std::size_t kMaxArguments = 10240;
    std::vector<std::string> all;
    all.reserve(std::min(list.size() * repeat, kMaxArguments));
    std::size_t bytes = 0;
    for (std::size_t r = 0; r < repeat; ++r) {
        for (const std::string &arg : list) {
            bytes += arg.size() + sizeof(char *) + 1;
            if (bytes > kMaxBytes || all.size() == kMaxArguments)
                return all;
            all.push_back(arg);
        }
    }
    return all;
}

bool isBitrate(int value)
{
    constexpr std::array kBitrates{8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256, 320};
    return std::find(kBitrates.begin(), kBitrates.end(), value) != kBitrates.end();
}

bool knownGenre(int genre)
{
    const auto &list = genreList();
    return std::any_of(list.begin(), list.end(), [genre](const auto &g) { return g.first == genre; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::vector<std::string> args = argumentsOf(data, size);

    const int reports = findReportDescriptor(args);
    FUZZ_CHECK(reports == -1 || (reports >= 0 && reports <= 1 << 20));

    Arguments a;
    try {
        a = parseArguments(args);
    } catch (const Failure &failure) {
        FUZZ_CHECK(failure.status() == Status::BadSwitch);
        FUZZ_CHECK(failure.what()[0] != '\0');
        return 0;
    }
    // The same list parses to the same values: nothing depends on earlier runs.
    const Arguments again = parseArguments(args);
    FUZZ_CHECK(again.input == a.input && again.output == a.output && again.tags.title == a.tags.title);

    const EncoderSettings &e = a.encoder;
    FUZZ_CHECK(e.bitrate == 0 || isBitrate(e.bitrate));
    FUZZ_CHECK(e.maxBitrate == 0 || isBitrate(e.maxBitrate));
    FUZZ_CHECK(e.vbrQuality == -1.0f || (e.vbrQuality >= 0.0f && e.vbrQuality < 10.0f));
    FUZZ_CHECK(e.vbrQuality == -1.0f || e.vbr);
    FUZZ_CHECK(e.mode == 0 || e.mode == 'm' || e.mode == 's' || e.mode == 'j' || e.mode == 'f');
    FUZZ_CHECK(e.quality == -1 || e.quality == 2 || e.quality == 7);
    FUZZ_CHECK(a.reportDescriptor == -1 || (a.reportDescriptor >= 0 && a.reportDescriptor <= 1 << 20));
    // the descriptor found before the parse is the one the parse took
    FUZZ_CHECK(a.reportDescriptor == -1 || a.reportDescriptor == reports);
    FUZZ_CHECK(a.tags.genre == -1 || knownGenre(a.tags.genre));
    FUZZ_CHECK(a.tags.track.empty() || isTrackNumber(a.tags.track));
    FUZZ_CHECK(a.tags.genreName.empty()); // only copied tags carry a name outside the list

    if (a.help || a.version || a.genreList)
        return 0;
    // every file named is one to tell, in order
    FUZZ_CHECK(!a.printTags || (!a.inputs.empty() && again.inputs == a.inputs));
    if (a.printTags)
        return 0;
    FUZZ_CHECK(!a.input.empty());
    FUZZ_CHECK(!a.output.empty());
    const std::string extension = a.decode ? ".wav" : ".mp3";
    FUZZ_CHECK(a.output != derivedOutputPath(a.input, a.decode) ||
               (a.output.size() > 4 && a.output.compare(a.output.size() - 4, 4, extension) == 0));
    return 0;
}
