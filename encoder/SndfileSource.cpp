/*
 * Opens an input with libsndfile and serves its audio as 16-bit or float frames, noting when the
 * file was cut short. For WAV and AIFF files the library reads through MaskedInput, which renames
 * every chunk the audio does not need to JUNK, so the library passes over it. Other files are
 * opened from the descriptor directly. The constructor checks the channels and rate, then takes
 * the channel layout from the chunks, picks the sample path and measures any cut. Reads pass
 * through checked(), which counts frames for notes().
 */
#include "SndfileSource.h"

#include "Failure.h"
#include "InputFile.h"
#include "RiffChunks.h"
#include "SoundFile.h"
#include "SourceNotes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace {

// Formats of at most 16 bits go to the encoder as they are; everything else through floats.
bool fitsSixteenBits(int format)
{
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
    case SF_FORMAT_IMA_ADPCM:
    case SF_FORMAT_MS_ADPCM:
    case SF_FORMAT_GSM610:
    case SF_FORMAT_G721_32:
    case SF_FORMAT_G723_24:
    case SF_FORMAT_G723_40:
    case SF_FORMAT_DWVW_12:
    case SF_FORMAT_DWVW_16:
    case SF_FORMAT_DPCM_8:
    case SF_FORMAT_DPCM_16:
    case SF_FORMAT_VOX_ADPCM:
    case SF_FORMAT_NMS_ADPCM_16:
    case SF_FORMAT_NMS_ADPCM_24:
    case SF_FORMAT_NMS_ADPCM_32:
        return true;
    default:
        return false;
    }
}

// libsndfile's texts end in a full stop; ours go in parentheses.
std::string causeText(const char *text)
{
    // "Bad format.\n" becomes "Bad format"; a null text gives "unknown error".
    std::string cause = text != nullptr ? text : "unknown error";
    while (!cause.empty() && (cause.back() == '.' || cause.back() == ' ' || cause.back() == '\n'))
        cause.pop_back();
    return cause;
}

bool isRiff(const RiffChunks &chunks)
{
    return chunks.container == RiffChunks::Container::Riff || chunks.container == RiffChunks::Container::Rf64;
}

// The chunks libsndfile needs for the audio; it sees every other one as "JUNK", which it skips by its size.
bool keptInView(const RiffChunks &chunks, const RiffChunks::Chunk &chunk)
{
    if (isRiff(chunks))
        return chunk.is("fmt ") || chunk.is("data") || chunk.is("fact") || chunk.is("ds64");
    return chunk.is("COMM") || chunk.is("SSND") || chunk.is("FVER");
}

std::uint32_t little32(const std::string &bytes, std::size_t at)
{
    const auto u = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(bytes[at + i])); };
    return u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
}

// A layout chunk is a few dozen bytes; beyond this it is not read.
constexpr std::uint64_t kMaxLayoutChunk = 1 << 16;

} // namespace

// The input as libsndfile sees it: the bytes of the file, with the ids of the hidden chunks reading "JUNK".
struct SndfileSource::MaskedInput
{
    int descriptor = -1;
    sf_count_t size = 0;
    sf_count_t position = 0;
    // Each offset is that of a chunk header's id, 8 bytes before its payload.
    std::vector<sf_count_t> masks; // offsets of chunk ids to hide

    static sf_count_t length(void *self) { return static_cast<MaskedInput *>(self)->size; }
    static sf_count_t tell(void *self) { return static_cast<MaskedInput *>(self)->position; }
    static sf_count_t seek(sf_count_t offset, int whence, void *self)
    {
        auto *m = static_cast<MaskedInput *>(self);
        const sf_count_t base = whence == SEEK_CUR ? m->position : whence == SEEK_END ? m->size : 0;
        // Results below zero or past the largest sf_count_t are refused: from position 100,
        // SEEK_CUR -150 gives -1. Seeking past the end is allowed, and a read there returns 0.
        if (offset < -base || (offset > 0 && base > std::numeric_limits<sf_count_t>::max() - offset))
            return -1;
        m->position = base + offset;
        return m->position;
    }
    static sf_count_t read(void *out, sf_count_t count, void *self)
    {
        auto *m = static_cast<MaskedInput *>(self);
        if (count <= 0 || m->position >= m->size)
            return 0;
        auto *to = static_cast<char *>(out);
        const auto wanted = std::size_t(std::min<sf_count_t>(count, m->size - m->position));
        std::size_t done = 0;
        while (done < wanted) {
            const ssize_t n = ::pread(m->descriptor, to + done, wanted - done, off_t(m->position) + off_t(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return done > 0 ? sf_count_t(done) : -1;
            if (n == 0)
                break;
            done += std::size_t(n);
        }
        const sf_count_t end = m->position + sf_count_t(done);
        // Only the part of each 4-byte id inside this read is replaced: a mask at 36 and a read
        // from 38 turn bytes 38 and 39 into "NK".
        for (const sf_count_t mask : m->masks) {
            for (sf_count_t i = std::max(mask, m->position); i < std::min(mask + 4, end); ++i)
                to[i - m->position] = "JUNK"[i - mask];
        }
        m->position = end;
        return sf_count_t(done);
    }
    static sf_count_t write(const void *, sf_count_t, void *) { return 0; }
};

SndfileSource::SndfileSource(const InputFile &file, const RiffChunks &chunks) : m_file(file)
{
    // sf_strerror(nullptr) below gives libsndfile's error from this failed open.
    if (chunks.container == RiffChunks::Container::Unknown)
        m_sound = openSoundFile(file.descriptor(), SFM_READ, &m_info);
    else
        openMasked(chunks);
    if (!m_sound)
        throw Failure(Status::InputUnreadable,
                      aboutFile(file.path(), "not audio that can be read (" + causeText(sf_strerror(nullptr)) + ")"));
    if (m_info.channels < 1)
        throw Failure(Status::InputUnreadable, aboutFile(file.path(), "has no audio channels"));
    if (m_info.samplerate < 1)
        throw Failure(Status::InputUnreadable, aboutFile(file.path(), "has no valid sample rate"));
    // The layout needs the channel count that the open filled into m_info, so it comes after these
    // checks.
    readLayout(chunks);
    m_sixteenBits = fitsSixteenBits(m_info.format);
    findCut(chunks);
}

SndfileSource::~SndfileSource() = default;

void SndfileSource::openMasked(const RiffChunks &chunks)
{
    // Masks are taken from the listed chunks only; chunks past a capped or broken walk keep their
    // own ids.
    auto masked = std::make_unique<MaskedInput>();
    for (const auto &chunk : chunks.chunks) {
        if (!keptInView(chunks, chunk))
            masked->masks.push_back(sf_count_t(chunk.offset) - 8);
    }
    masked->descriptor = m_file.descriptor();
    masked->size = m_file.size();
    SF_VIRTUAL_IO io = {MaskedInput::length, MaskedInput::seek, MaskedInput::read, MaskedInput::write,
                        MaskedInput::tell};
    // A zeroed format lets libsndfile tell the format from the bytes.
    m_info = {};
    m_sound.reset(sf_open_virtual(&io, SFM_READ, &m_info, masked.get()));
    // The MaskedInput is kept only when the open succeeded; libsndfile reads through it for as
    // long as m_sound is open.
    if (m_sound)
        m_masked = std::move(masked);
}

void SndfileSource::readLayout(const RiffChunks &chunks)
{
    // Mono keeps the default layout; later matching chunks override earlier ones.
    m_layout = defaultLayout(m_info.channels);
    if (m_info.channels < 2)
        return;
    const bool riff = isRiff(chunks);
    for (const auto &chunk : chunks.chunks) {
        // Chunks that run past the end or exceed 64 KiB are not read for a layout.
        if (!chunk.complete || chunk.size > kMaxLayoutChunk)
            continue;
        if (riff && chunk.is("fmt ") && chunk.size >= 24) {
            // WAVE_FORMAT_EXTENSIBLE keeps its channel mask after the plain format
            const auto format = readAt(m_file.descriptor(), chunk.offset, 24);
            // The format tag is the first two bytes of fmt, and the channel mask is read from
            // bytes 20 to 23.
            if (format && format->size() == 24 && static_cast<unsigned char>((*format)[0]) == 0xFE &&
                static_cast<unsigned char>((*format)[1]) == 0xFF)
                m_layout = waveMaskLayout(little32(*format, 20), m_info.channels);
        } else if (!riff && chunk.is("CHAN")) {
            if (const auto layout = readAt(m_file.descriptor(), chunk.offset, std::size_t(chunk.size)))
                m_layout = aiffChannelLayout(*layout, m_info.channels);
        }
    }
}

// A file broken off in its audio (a download that stopped): the audio chunk declares more bytes than follow it.
// libsndfile reads what is there without a word.
void SndfileSource::findCut(const RiffChunks &chunks)
{
    // Without a chunk walk there is no declared size to compare, so no cut is reported.
    if (chunks.container == RiffChunks::Container::Unknown)
        return;
    const bool aiff = chunks.container == RiffChunks::Container::Aiff;
    for (const auto &chunk : chunks.chunks) {
        if (!(aiff ? chunk.is("SSND") : chunk.is("data")) || chunk.complete)
            continue;
        // a writer that streamed to a pipe never knew the length
        if (chunks.container == RiffChunks::Container::Riff && chunk.size == 0xFFFFFFFF)
            return;
        // The cut is told on the audio bytes only; for AIFF the 8 bytes of offset and block size
        // are taken off both sides. RF64 data sizes were already replaced from ds64, so only plain
        // RIFF is tested for the unknown length above.
        const std::uint64_t before = aiff ? 8 : 0; // SSND's offset and block size
        const auto size = std::uint64_t(m_file.size());
        const std::uint64_t there = size - std::min(size, chunk.offset);
        if (there <= before)
            return;
        m_promisedBytes = chunk.size - before;
        // A data chunk at 44 that promises 1,000,000 bytes in a file of 500,044 gives promised
        // 1,000,000 and held 500,000.
        m_heldBytes = there - before;
        return;
    }
}

std::int64_t SndfileSource::checked(std::int64_t got, std::int64_t wanted)
{
    // A short read with no library error is the end of the audio, not a failure.
    if (got < wanted && sf_error(m_sound.get()) != SF_ERR_NO_ERROR)
        throw Failure(Status::InputUnreadable,
                      aboutFile(m_file.path(), "read error: " + causeText(sf_strerror(m_sound.get()))));
    m_read += got;
    return got;
}

std::int64_t SndfileSource::read(short *out, std::int64_t frames)
{
    return checked(sf_readf_short(m_sound.get(), out, frames), frames);
}

std::int64_t SndfileSource::read(float *out, std::int64_t frames)
{
    return checked(sf_readf_float(m_sound.get(), out, frames), frames);
}

std::vector<std::string> SndfileSource::notes() const
{
    if (m_heldBytes == 0 || m_read <= 0)
        return {};
    // the length promised is told in proportion to what was read
    const double read = double(m_read) / m_info.samplerate;
    // 10 seconds read from 500,000 held of 1,000,000 promised bytes tells of 20 seconds promised.
    // Nothing is told before any frame was read.
    return {endsEarlyNote(read, read * double(m_promisedBytes) / double(m_heldBytes))};
}

const char *SndfileSource::text(int kind) const
{
    const char *text = sf_get_string(m_sound.get(), kind);
    // A missing text comes back empty, so callers can build a std::string from it.
    return text != nullptr ? text : "";
}
