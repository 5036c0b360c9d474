#include "Encoding.h"

#include "Arguments.h"
#include "Failure.h"
#include "Id3Tags.h"
#include "InputFile.h"
#include "Interruption.h"
#include "Mp3Encoder.h"
#include "OutputFile.h"
#include "Pictures.h"
#include "Reporter.h"
#include "RiffChunks.h"
#include "SoundReader.h"
#include "SourceRecord.h"
#include "SourceTags.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBlockFrames = 32768;
constexpr std::size_t kOutputBuffer = 1 << 20;

// Reads blocks of one sample type and keeps the encoded bytes in one large buffer between writes.
template<typename Sample>
std::int64_t encodeBlocks(SoundReader &reader, Mp3Encoder &encoder, OutputFile &output, Reporter &reporter,
                          const std::string &inputPath)
{
    const int blockFrames = encoder.inputFramesFor(kBlockFrames);
    // Left uninitialised: a short file never touches most of these pages.
    const std::unique_ptr<Sample[]> block(new Sample[std::size_t(blockFrames) * std::size_t(reader.channels())]);
    // The loop writes once a megabyte is there, so the room after it is always there for the next call or the flush.
    const std::size_t capacity =
        kOutputBuffer + std::max(encoder.worstCase(std::size_t(blockFrames)), encoder.flushWorstCase());
    const std::unique_ptr<unsigned char[]> bytes(new unsigned char[capacity]);
    std::size_t used = 0;
    std::int64_t done = 0;
    for (;;) {
        Interruption::throwIfRequested();
        const std::int64_t frames = reader.read(block.get(), blockFrames);
        if (frames == 0)
            break;
        used += encoder.encode(block.get(), int(frames), bytes.get() + used, capacity - used);
        if (used >= kOutputBuffer) {
            output.write(bytes.get(), used);
            used = 0;
        }
        done += frames;
        reporter.progress(done, reader.frames());
    }
    if (done == 0)
        throw Failure(Status::InputUnreadable, aboutFile(inputPath, "holds no audio"));
    used += encoder.flush(bytes.get() + used, capacity - used);
    output.write(bytes.get(), used);
    return done;
}

// Seconds with one decimal, without a trailing ".0": "2.8", "60".
std::string seconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string result = text;
    if (result.size() > 2 && result.compare(result.size() - 2, 2, ".0") == 0)
        result.resize(result.size() - 2);
    return result;
}

// A file broken off in its audio (a download that stopped): the audio chunk declares more bytes than follow it.
// libsndfile reads what is there without a word; the length promised is told in proportion to what was read.
std::string missingAudio(const RiffChunks &chunks, std::uint64_t fileSize, std::int64_t frames, int rate)
{
    using Container = RiffChunks::Container;
    const bool aiff = chunks.container == Container::Aiff;
    for (const auto &chunk : chunks.chunks) {
        if (!(aiff ? chunk.is("SSND") : chunk.is("data")) || chunk.complete)
            continue;
        // a writer that streamed to a pipe never knew the length
        if (chunks.container == Container::Riff && chunk.size == 0xFFFFFFFF)
            return {};
        const std::uint64_t before = aiff ? 8 : 0; // SSND's offset and block size
        const std::uint64_t there = fileSize - chunk.offset;
        if (there <= before || frames <= 0)
            return {};
        const double read = double(frames) / rate;
        const double promised = read * double(chunk.size - before) / double(there - before);
        return "input ends after " + seconds(read) + " of " + seconds(promised) + " s";
    }
    return {};
}

} // namespace

std::vector<std::string> encodeFile(const Arguments &arguments, Reporter &reporter)
{
    InputFile input(arguments.input);
    const RiffChunks chunks = RiffChunks::read(input.descriptor(), std::uint64_t(input.size()));
    SoundReader reader(input, chunks);
    if (reader.frames() <= 0)
        throw Failure(Status::InputUnreadable, aboutFile(input.path(), "holds no audio"));
    std::vector<std::string> notes;
    // A cover given on the command line wins; the source's picture is read only when none is, and the fallback
    // only when neither gave one that can be written.
    std::optional<Picture> picture;
    if (!arguments.cover.empty())
        picture = readCoverFile(arguments.cover, "cover", notes);
    Mp3Tags tags;
    tags.texts = arguments.copyTags
                     ? arguments.tags.over(readSourceTags(input, chunks, reader, notes, picture ? nullptr : &picture))
                     : arguments.tags;
    if (!picture && !arguments.coverFallback.empty())
        picture = readCoverFile(arguments.coverFallback, "cover fallback", notes);
    if (picture)
        tags.pictures.push_back(std::move(*picture));
    tags.sourceRecord = sourceRecord(input.info());
    Mp3Encoder encoder(arguments.encoder, reader.sampleRate(), reader.channels(), input.path());
    OutputFile output(arguments.output, input.info(), OutputFile::Content::Mp3);

    const std::string id3v2 = id3v2Tag(tags);
    output.write(reinterpret_cast<const unsigned char *>(id3v2.data()), id3v2.size());
    const std::int64_t frames = reader.usesFloat()
                                    ? encodeBlocks<float>(reader, encoder, output, reporter, input.path())
                                    : encodeBlocks<short>(reader, encoder, output, reporter, input.path());
    const std::string id3v1 = id3v1Tag(tags.texts);
    output.write(reinterpret_cast<const unsigned char *>(id3v1.data()), id3v1.size());
    // The header frame carries the length and the encoder delay that gapless players and our decoder use.
    const std::vector<unsigned char> header = encoder.headerFrame();
    if (!header.empty() && output.seekable())
        output.writeAt(off_t(id3v2.size()), header.data(), header.size());
    output.commit();

    if (const std::string missing = missingAudio(chunks, std::uint64_t(input.size()), frames, reader.sampleRate());
        !missing.empty())
        notes.push_back(aboutFile(input.path(), missing));
    if (reader.replacedSamples() > 0)
        notes.push_back(aboutFile(input.path(), std::to_string(reader.replacedSamples()) +
                                                    " samples were not numbers (NaN) or infinite; they were "
                                                    "encoded as silence or full scale"));
    return notes;
}
