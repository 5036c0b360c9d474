#include "Decoding.h"

#include "Arguments.h"
#include "Failure.h"
#include "Id3Texts.h"
#include "InputFile.h"
#include "Interruption.h"
#include "Mp3Decoder.h"
#include "OutputFile.h"
#include "Pictures.h"
#include "Reporter.h"
#include "RiffChunks.h"
#include "SourceRecord.h"
#include "TagText.h"
#include "WavWriter.h"

#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr std::size_t kBlockBytes = 1 << 18;

// The MP3's ID3v2 tag as its bytes stand, pictures included; empty when the file starts with none. An oversized
// one is left out with a note.
std::string rawId3v2Tag(const InputFile &input, std::vector<std::string> &notes)
{
    const auto head = readAt(input.descriptor(), 0, 10);
    if (!head || head->size() < 10 || head->compare(0, 3, "ID3") != 0)
        return {};
    const auto *u = reinterpret_cast<const unsigned char *>(head->data());
    if (u[3] < 2 || u[3] > 4 || ((u[6] | u[7] | u[8] | u[9]) & 0x80) != 0)
        return {};
    const std::uint64_t size =
        10 + (std::uint64_t(u[6]) << 21 | std::uint64_t(u[7]) << 14 | std::uint64_t(u[8]) << 7 | std::uint64_t(u[9])) +
        ((u[5] & 0x10) != 0 ? 10 : 0); // a footer
    if (size > kMaxId3Tag) {
        notes.push_back(aboutFile(input.path(), "tags: the ID3v2 tag of " + std::to_string(size) +
                                                    " bytes is larger than tags can be; it is not kept in the WAV "
                                                    "file"));
        return {};
    }
    auto tag = readAt(input.descriptor(), 0, std::size_t(size));
    if (!tag || tag->size() < size) {
        notes.push_back(aboutFile(input.path(), "tags: the ID3v2 tag runs past the end of the file; it is not kept "
                                                "in the WAV file"));
        return {};
    }
    return std::move(*tag);
}

} // namespace

std::vector<std::string> decodeFile(const Arguments &arguments, Reporter &reporter)
{
    InputFile input(arguments.input);
    Mp3Decoder decoder(input);
    std::vector<short> block(kBlockBytes / sizeof(short));
    auto *bytes = reinterpret_cast<unsigned char *>(block.data());

    // The first block tells the format; nothing is created before there is audio to write.
    std::size_t got = decoder.read(bytes, kBlockBytes);
    if (got == 0)
        throw Failure(Status::InputUnreadable, aboutFile(input.path(), "holds no MPEG audio frames"));
    std::vector<std::string> notes;
    TagTexts copied;
    if (arguments.copyTags) {
        TagCollector collector(copied, notes, input.path(), "tags");
        collectMp3Tags(input, collector);
    }
    OutputFile output(arguments.output, input.info(), OutputFile::Content::Wav);
    WavWriter wav(output, int(decoder.sampleRate()), decoder.channels());
    wav.setTags(arguments.tags.over(copied), notes);
    // The id3 chunk always holds the record of the MP3 it was made from, in the MP3's own tag where that is kept.
    wav.setId3Tag(
        withSourceRecord(arguments.copyTags ? rawId3v2Tag(input, notes) : std::string(), sourceRecord(input.info())));
    // no word about --cover-fallback: the window passes it with any source, and a WAV file has no cover to fall back on
    if (!arguments.cover.empty())
        notes.push_back(aboutFile(arguments.cover, "cover: a WAV file gets no cover from --cover; ignored"));
    const std::size_t frameBytes = sizeof(short) * std::size_t(decoder.channels());
    while (got > 0) {
        wav.write(block.data(), std::int64_t(got / frameBytes));
        reporter.progress(decoder.position(), input.size());
        Interruption::throwIfRequested();
        got = decoder.read(bytes, kBlockBytes);
    }
    wav.finish();
    output.commit();
    for (const std::string &skipped : decoder.notes())
        notes.push_back(aboutFile(input.path(), skipped));
    return notes;
}
