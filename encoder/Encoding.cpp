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
void encodeBlocks(SoundReader &reader, Mp3Encoder &encoder, OutputFile &output, Reporter &reporter,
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
        const SoundSource::Progress progress = reader.progress();
        reporter.progress(progress.done, progress.total);
    }
    if (done == 0) {
        // what the decoder skipped says why, when it can
        const std::vector<std::string> notes = reader.notes();
        throw Failure(Status::InputUnreadable,
                      aboutFile(inputPath, notes.empty()
                                               ? "holds no audio"
                                               : "holds no audio that can be decoded (" + notes.front() + ")"));
    }
    used += encoder.flush(bytes.get() + used, capacity - used);
    output.write(bytes.get(), used);
}

} // namespace

std::vector<std::string> encodeFile(const Arguments &arguments, Reporter &reporter)
{
    InputFile input(arguments.input);
    const RiffChunks chunks = RiffChunks::read(input.descriptor(), std::uint64_t(input.size()));
    SoundReader reader(input, chunks);
    if (reader.frames() == 0)
        throw Failure(Status::InputUnreadable, aboutFile(input.path(), "holds no audio"));
    std::vector<std::string> notes;
    // A cover given on the command line takes the place of the source's pictures, which are read only when none
    // is; the fallback only when neither gave one that can be written.
    Mp3Tags tags;
    if (!arguments.cover.empty()) {
        if (std::optional<Picture> cover = readCoverFile(arguments.cover, "cover", notes))
            tags.pictures.push_back(std::move(*cover));
    }
    const LibraryText libraryText = [&reader](int kind) { return std::string(reader.text(kind)); };
    tags.texts = arguments.copyTags
                     ? arguments.tags.over(readSourceTags(input, chunks, libraryText, notes,
                                                          tags.pictures.empty() ? &tags.pictures : nullptr))
                     : arguments.tags;
    if (tags.pictures.empty() && !arguments.coverFallback.empty()) {
        if (std::optional<Picture> cover = readCoverFile(arguments.coverFallback, "cover fallback", notes))
            tags.pictures.push_back(std::move(*cover));
    }
    tags.sourceRecord = sourceRecord(input.info());
    Mp3Encoder encoder(arguments.encoder, reader.sampleRate(), reader.channels(), input.path());
    OutputFile output(arguments.output, input.info(), OutputFile::Content::Mp3);

    const std::string id3v2 = id3v2Tag(tags);
    output.write(reinterpret_cast<const unsigned char *>(id3v2.data()), id3v2.size());
    if (reader.usesFloat())
        encodeBlocks<float>(reader, encoder, output, reporter, input.path());
    else
        encodeBlocks<short>(reader, encoder, output, reporter, input.path());
    const std::string id3v1 = id3v1Tag(tags.texts);
    output.write(reinterpret_cast<const unsigned char *>(id3v1.data()), id3v1.size());
    // The header frame carries the length and the encoder delay that gapless players and our decoder use.
    const std::vector<unsigned char> header = encoder.headerFrame();
    if (!header.empty() && output.seekable())
        output.writeAt(off_t(id3v2.size()), header.data(), header.size());
    output.commit();

    for (const std::string &missing : reader.notes())
        notes.push_back(aboutFile(input.path(), missing));
    if (reader.replacedSamples() > 0)
        notes.push_back(aboutFile(input.path(), std::to_string(reader.replacedSamples()) +
                                                    " samples were not numbers (NaN) or infinite; they were "
                                                    "encoded as silence or full scale"));
    return notes;
}
