// mp3enc's input path on a small file held in memory: every input goes through the real reader (the one its content
// calls for: libsndfile, libFLAC, libvorbisfile, libopusfile or libmpg123, with the downmix), tag and picture reading
// (TagLib) and a few frames of MP3 encoding, and through the real MP3 decoder, its tags and the WAV writer (into
// /dev/null). What must hold: a refusal is a Failure with the status the window expects; frames read stay within what
// a WAV or AIFF header announced and samples within full scale; notes about damage are lines of text; copied tags are
// valid UTF-8 of bounded size; the tags written add up and begin with the source record, also when the record goes
// into whatever ID3v2 tag the input begins with; the encoder's output fits the buffer sized for it; decoded audio is
// whole frames, at a rate MP3 has, and no longer than the input's bytes can hold.
#include "Arguments.h"
#include "Failure.h"
#include "FuzzCheck.h"
#include "Genres.h"
#include "Id3Tags.h"
#include "Id3Texts.h"
#include "InputFile.h"
#include "Mp3Decoder.h"
#include "Mp3Encoder.h"
#include "OutputFile.h"
#include "Pictures.h"
#include "RiffChunks.h"
#include "SoundReader.h"
#include "SourceRecord.h"
#include "SourceTags.h"
#include "TagText.h"
#include "UniqueFd.h"
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFrames = 4 * 1152; // per read: a few MP3 frames
constexpr int kBlocks = 4;

void checkTags(const TagTexts &tags)
{
    for (const std::string *text : {&tags.title, &tags.artist, &tags.albumArtist, &tags.album, &tags.year,
                                    &tags.comment, &tags.track, &tags.disc, &tags.genreName}) {
        FUZZ_CHECK(text->size() <= 2 * kMaxTagText); // Latin-1 may double in UTF-8
        FUZZ_CHECK(isUtf8(*text));
        FUZZ_CHECK(text->find('\0') == std::string::npos);
    }
    FUZZ_CHECK(tags.track.empty() || isTrackNumber(tags.track));
    FUZZ_CHECK(tags.disc.empty() || isTrackNumber(tags.disc));
    FUZZ_CHECK(tags.genre == -1 || genreFromText(std::to_string(tags.genre)) == tags.genre);
    FUZZ_CHECK(tags.genre == -1 || tags.genreName.empty());
}

void checkNotes(const std::vector<std::string> &notes, const std::string &path)
{
    for (const std::string &note : notes)
        FUZZ_CHECK(note.compare(0, path.size() + 2, path + ": ") == 0);
}

std::uint32_t syncsafe(const std::string &bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        FUZZ_CHECK((bytes[i] & 0x80) == 0);
        value = value << 7 | std::uint32_t(bytes[i]);
    }
    return value;
}

// An ID3v2 tag whose size adds up, with the source record as its first frame.
void checkRecordFirst(const std::string &tag, const std::string &record)
{
    FUZZ_CHECK(tag.size() >= 10 && tag.compare(0, 3, "ID3") == 0);
    const bool footer = tag[3] == 4 && (tag[5] & 0x10) != 0;
    FUZZ_CHECK(tag.size() == 10 + syncsafe(tag, 6) + (footer ? 10 : 0));
    const std::string frame = sourceRecordFrame(record);
    FUZZ_CHECK(tag.compare(10, frame.size(), frame) == 0);
}

void checkWrittenTags(const Mp3Tags &tags)
{
    checkRecordFirst(id3v2Tag(tags), tags.sourceRecord);
    const std::string v1 = id3v1Tag(tags.texts);
    FUZZ_CHECK(v1.empty() || (v1.size() == 128 && v1.compare(0, 3, "TAG") == 0));
}

template<typename Sample> void encodeSome(SoundReader &reader, Mp3Encoder &encoder, bool exactLength)
{
    const int frames = encoder.inputFramesFor(kFrames);
    std::vector<Sample> block(std::size_t(frames) * std::size_t(reader.channels()));
    const std::size_t capacity = encoder.worstCase(std::size_t(frames));
    std::vector<unsigned char> out(capacity);
    std::int64_t total = 0;
    for (int i = 0; i < kBlocks; ++i) {
        std::int64_t got = 0;
        try {
            got = reader.read(block.data(), frames);
        } catch (const Failure &failure) {
            FUZZ_CHECK(failure.status() == Status::InputUnreadable); // the file breaks off in its audio
            return;
        }
        FUZZ_CHECK(got >= 0 && got <= frames);
        if (got == 0)
            break;
        total += got;
        if constexpr (std::is_same_v<Sample, float>) {
            for (std::size_t k = 0; k < std::size_t(got) * std::size_t(reader.channels()); ++k)
                FUZZ_CHECK(std::isfinite(block[k]) && block[k] >= -1.0f && block[k] <= 1.0f);
        }
        // a Failure here (libmp3lame's "buffer too small") would mean the buffer was sized wrongly
        const std::size_t bytes = encoder.encode(block.data(), int(got), out.data(), out.size());
        FUZZ_CHECK(bytes <= capacity);
    }
    // FLAC, Ogg and MP3 streams announce a length they need not keep; WAV and AIFF are read within theirs
    FUZZ_CHECK(!exactLength || reader.frames() < 0 || total <= reader.frames());
    for (const std::string &note : reader.notes())
        FUZZ_CHECK(!note.empty() && note.find('\n') == std::string::npos);
    const SoundSource::Progress progress = reader.progress();
    FUZZ_CHECK(progress.done >= 0 && progress.total >= 0);
    // the flush gets the room the encoder asks for, as in mp3enc
    out.resize(std::max(capacity, encoder.flushWorstCase()));
    FUZZ_CHECK(encoder.flush(out.data(), out.size()) <= out.size());
    encoder.headerFrame();
}

void encodePath(const InputFile &input)
{
    const RiffChunks chunks = RiffChunks::read(input.descriptor(), std::uint64_t(input.size()));
    for (const auto &chunk : chunks.chunks)
        FUZZ_CHECK(!chunk.complete || chunk.offset + chunk.size <= std::uint64_t(input.size()));
    std::unique_ptr<SoundReader> reader;
    try {
        reader = std::make_unique<SoundReader>(input, chunks);
    } catch (const Failure &failure) {
        FUZZ_CHECK(failure.status() == Status::InputUnreadable);
        return;
    }
    FUZZ_CHECK(reader->channels() == 1 || reader->channels() == 2);
    FUZZ_CHECK(reader->sampleRate() >= 1);

    std::vector<std::string> notes;
    std::vector<Picture> pictures;
    const LibraryText libraryText = [&reader](int kind) { return std::string(reader->text(kind)); };
    const TagTexts tags = readSourceTags(input, chunks, libraryText, notes, &pictures);
    checkTags(tags);
    std::size_t pictureBytes = 0;
    for (const Picture &picture : pictures) {
        FUZZ_CHECK(picture.data.size() <= kMaxPicture && !pictureMime(picture.data).empty());
        FUZZ_CHECK(picture.type >= 0 && picture.type <= 255 && isUtf8(picture.description));
        pictureBytes += picture.data.size();
    }
    FUZZ_CHECK(pictureBytes <= kMaxId3Tag);
    checkNotes(notes, input.path());
    FUZZ_CHECK(tags.year.empty() || tags.year.size() == 4);

    std::unique_ptr<Mp3Encoder> encoder;
    try {
        encoder =
            std::make_unique<Mp3Encoder>(EncoderSettings{}, reader->sampleRate(), reader->channels(), input.path());
    } catch (const Failure &failure) {
        // a rate or channel layout libmp3lame does not take
        FUZZ_CHECK(failure.status() == Status::BadSwitch);
        return;
    }
    checkWrittenTags(Mp3Tags{tags, pictures, sourceRecord(input.info())});
    const bool exactLength = chunks.container != RiffChunks::Container::Unknown;
    if (reader->usesFloat())
        encodeSome<float>(*reader, *encoder, exactLength);
    else
        encodeSome<short>(*reader, *encoder, exactLength);
}

void decodePath(const InputFile &input)
{
    // the MP3's own tag, whatever it holds, takes the record as its first frame
    const std::string record = sourceRecord(input.info());
    const std::string head = readAt(input.descriptor(), 0, 1 << 16).value_or(std::string());
    const std::string tagged = withSourceRecord(head, record);
    checkRecordFirst(tagged, record);

    std::unique_ptr<Mp3Decoder> decoder;
    std::vector<unsigned char> block(1 << 16);
    std::size_t got = 0;
    try {
        decoder = std::make_unique<Mp3Decoder>(input);
        got = decoder->read(block.data(), block.size());
    } catch (const Failure &failure) {
        FUZZ_CHECK(failure.status() == Status::InputUnreadable || failure.status() == Status::CodecError);
        return;
    }
    if (got == 0)
        return;
    FUZZ_CHECK(decoder->channels() == 1 || decoder->channels() == 2);
    const long *rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    FUZZ_CHECK(std::find(rates, rates + count, decoder->sampleRate()) != rates + count);

    std::vector<std::string> notes;
    TagTexts tags;
    TagCollector collector(tags, notes, input.path(), "tags");
    collectMp3Tags(input, collector);
    checkTags(tags);
    checkNotes(notes, input.path());

    struct stat none = {};
    OutputFile output("/dev/null", none);
    WavWriter wav(output, int(decoder->sampleRate()), decoder->channels());
    wav.setTags(tags, notes);
    wav.setId3Tag(tagged);
    const std::size_t frameBytes = 2 * std::size_t(decoder->channels());
    std::uint64_t frames = 0;
    for (int i = 0; i < kBlocks && got > 0; ++i) {
        FUZZ_CHECK(got % frameBytes == 0);
        frames += got / frameBytes;
        // every MPEG frame begins with a four-byte header of its own and gives at most 1152 samples
        FUZZ_CHECK(frames <= 1152 * (std::uint64_t(input.size()) / 4 + 1));
        wav.write(reinterpret_cast<const short *>(block.data()), std::int64_t(got / frameBytes));
        try {
            got = decoder->read(block.data(), block.size());
        } catch (const Failure &failure) {
            FUZZ_CHECK(failure.status() == Status::CodecError || failure.status() == Status::InputUnreadable);
            break;
        }
    }
    for (const std::string &note : decoder->notes())
        FUZZ_CHECK(!note.empty() && note.find('\n') == std::string::npos);
    wav.finish();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The bytes become a file of their own, so that the real InputFile opens it by name.
    const UniqueFd memory(::memfd_create("input", MFD_CLOEXEC));
    FUZZ_CHECK(memory.valid());
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(memory.get(), data + done, size - done);
        FUZZ_CHECK(n > 0);
        done += std::size_t(n);
    }
    const InputFile input("/proc/self/fd/" + std::to_string(memory.get()));
    FUZZ_CHECK(input.size() == static_cast<long long>(size));
    encodePath(input);
    decodePath(input);
    return 0;
}
