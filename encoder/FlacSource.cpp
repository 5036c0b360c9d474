/*
 * Decodes FLAC, bare or inside Ogg (possibly several chained links), through libFLAC's stream
 * callbacks. Those callbacks read the file with pread at m_position, record STREAMINFO and a WAV
 * channel mask comment, and append each decoded frame to m_pending as interleaved samples shifted
 * to the top of 32 bits. fill drives the decoder one step at a time, and after each step
 * countDamage turns the frames libFLAC handed over, its errors and gaps in frame numbers into
 * skipped spans. take then converts m_pending to short or float for the reader. When a link ends,
 * nextLink restarts the decoder on the next Ogg serial, advancing m_linkStart so that positions
 * keep counting across links. notes and progress report from the same counters.
 */
#include "FlacSource.h"

#include "Failure.h"
#include "InputFile.h"
#include "OggPages.h"
#include "RiffChunks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <strings.h>
#include <unistd.h>

namespace {

// A FLAC stream has at most eight channels.
constexpr int kMostChannels = 8;

// libFLAC's samples, moved to the top of 32 bits: every width then reads the same way.
inline FLAC__int32 topAligned(FLAC__int32 sample, unsigned shift)
{
    // The shift is done on the unsigned value so that negative samples shift without overflow: a
    // 16-bit -1 shifted by 16 becomes 0xFFFF0000, which is -65536.
    return static_cast<FLAC__int32>(static_cast<FLAC__uint32>(sample) << shift);
}

// "WAVEFORMATEXTENSIBLE_CHANNEL_MASK=0x0033", as flac keeps a WAV file's speakers that are not FLAC's own.
std::uint32_t channelMask(const FLAC__StreamMetadata_VorbisComment &comments)
{
    // Names are compared without regard to case. A value longer than 12 characters is skipped, as
    // is any comment that has no value.
    static constexpr char kName[] = "WAVEFORMATEXTENSIBLE_CHANNEL_MASK=";
    constexpr std::size_t kLength = sizeof kName - 1;
    for (FLAC__uint32 i = 0; i < comments.num_comments; ++i) {
        const FLAC__StreamMetadata_VorbisComment_Entry &entry = comments.comments[i];
        if (entry.entry == nullptr || entry.length <= kLength || entry.length > kLength + 12 ||
            ::strncasecmp(reinterpret_cast<const char *>(entry.entry), kName, kLength) != 0)
            continue;
        const std::string value(reinterpret_cast<const char *>(entry.entry) + kLength, entry.length - kLength);
        char *end = nullptr;
        errno = 0;
        // Base 0 accepts "0x" hex as well as octal and decimal. The whole value must parse, must
        // not overflow and must fit 32 bits, or the search moves on to the next comment.
        const unsigned long mask = std::strtoul(value.c_str(), &end, 0);
        if (errno == 0 && end != value.c_str() && *end == '\0' && mask <= 0xFFFFFFFFul)
            return std::uint32_t(mask);
    }
    // A result of 0 means no usable mask; start then uses FLAC's own order.
    return 0;
}

} // namespace

// For Ogg, the links are found first, and decoding starts on the first one; a bare FLAC stream
// starts with no link, at the position the member already holds.
FlacSource::FlacSource(const InputFile &file, Container container) : m_file(file), m_container(container)
{
    if (container == Container::Ogg)
        findLinks();
    start(m_links.empty() ? nullptr : &m_links.front());
    if (!m_streamInfo)
        throw Failure(Status::InputUnreadable, aboutFile(file.path(), "not a FLAC stream that can be read (it has "
                                                                      "no stream information)"));
    if (m_rate < 1)
        throw Failure(Status::InputUnreadable, aboutFile(file.path(), "has no valid sample rate"));
    // m_widest and m_widestBits hold the largest channel count and bit depth over all links.
    m_widest = m_channels;
    m_widestBits = m_bits;
    // The total is -1 (unknown) if any link's length is 0, because then there is no whole-file
    // sample count to report progress against.
    m_total = m_streamTotal > 0 ? m_streamTotal : -1;
    for (std::size_t i = 1; i < m_links.size(); ++i) {
        const Link &link = m_links[i];
        // Every link must have the first link's rate, because a rate change cannot continue one
        // output stream.
        if (link.rate != m_rate)
            throw Failure(
                Status::InputUnreadable,
                aboutFile(file.path(), chainRateRefusal(long(i + 1), long(m_links.size()), link.rate, m_rate)));
        m_widest = std::max(m_widest, link.channels);
        m_widestBits = std::max(m_widestBits, link.bits);
        m_total = m_total > 0 && link.total > 0 ? m_total + link.total : -1;
    }
    m_layout = m_streamLayout;
}

// The FLAC streams of an Ogg file, each with what its first packet tells (the mapping header and STREAMINFO).
void FlacSource::findLinks()
{
    // Keeps only streams whose first packet carries the Ogg FLAC mapping and a "fLaC" marker.
    // STREAMINFO's fields are read from byte 17, and the size of at least 35 covers u(17), which
    // is byte 34.
    for (const OggStreamStart &start : oggStreamStarts(m_file)) {
        const std::string &p = start.packet;
        if (p.size() < 35 ||
            p.compare(0, 5,
                      "\x7F"
                      "FLAC") != 0 ||
            p.compare(9, 4, "fLaC") != 0)
            continue;
        const auto u = [&p](std::size_t i) { return std::uint64_t(static_cast<unsigned char>(p[17 + i])); };
        Link link;
        link.offset = start.offset;
        link.serial = start.serial;
        // From the shifts: the rate is 20 bits, channels are 3 bits plus 1, the bit depth is 5
        // bits plus 1, and the total is 36 bits. The total is 0 when the stream does not give it.
        link.rate = int(u(10) << 12 | u(11) << 4 | u(12) >> 4);
        link.channels = int((u(12) >> 1 & 7) + 1);
        link.bits = int(((u(12) & 1) << 4 | u(13) >> 4) + 1);
        link.total = std::int64_t((u(13) & 0xF) << 32 | u(14) << 24 | u(15) << 16 | u(16) << 8 | u(17));
        m_links.push_back(link);
    }
}

// Starts a fresh decoder on each call, so per-link state is reset here before the metadata is read
// and m_streamLayout is derived from it.
void FlacSource::start(const Link *link)
{
    m_decoder.reset(FLAC__stream_decoder_new());
    if (!m_decoder)
        throw Failure(Status::CodecError, aboutFile(m_file.path(), "the FLAC decoder could not start"));
    // Vorbis comments are turned on so that takeMetadata can see the channel mask; STREAMINFO is
    // delivered without asking.
    FLAC__stream_decoder_set_metadata_respond(m_decoder.get(), FLAC__METADATA_TYPE_VORBIS_COMMENT);
    if (link != nullptr) {
        FLAC__stream_decoder_set_ogg_serial_number(m_decoder.get(), long(link->serial));
        // The read callbacks begin at this link's first page, and the serial number makes libFLAC
        // ignore pages of other links.
        m_position = link->offset;
    }
    m_streamInfo = false;
    m_channelMask = 0;
    const auto status = m_container == Container::Ogg
                            ? FLAC__stream_decoder_init_ogg_stream(m_decoder.get(), readBytes, seekTo, tellAt, lengthOf,
                                                                   atEnd, takeFrame, takeMetadata, takeError, this)
                            : FLAC__stream_decoder_init_stream(m_decoder.get(), readBytes, seekTo, tellAt, lengthOf,
                                                               atEnd, takeFrame, takeMetadata, takeError, this);
    if (status != FLAC__STREAM_DECODER_INIT_STATUS_OK)
        throw Failure(Status::CodecError,
                      aboutFile(m_file.path(), std::string("the FLAC decoder could not start (") +
                                                   FLAC__StreamDecoderInitStatusString[status] + ")"));
    // The metadata callbacks set m_streamInfo, m_channels and m_channelMask during this call, so
    // the layout can only be derived after it.
    FLAC__stream_decoder_process_until_end_of_metadata(m_decoder.get());
    m_streamLayout = m_channelMask != 0 ? waveMaskLayout(m_channelMask, m_channels) : flacLayout(m_channels);
    m_expected = 0;
    m_lastBlock = 0;
    m_crcFailures = 0;
    m_damaged = false;
}

FLAC__StreamDecoderReadStatus FlacSource::readBytes(const FLAC__StreamDecoder *, FLAC__byte *to, size_t *bytes,
                                                    void *self)
{
    auto *source = static_cast<FlacSource *>(self);
    const auto size = std::uint64_t(source->m_file.size());
    // A request for zero bytes is answered with abort, not with an empty read.
    if (*bytes == 0)
        return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    if (source->m_position >= size) {
        *bytes = 0;
        return FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
    }
    // Never reads past the recorded file size, so the end of the stream is found by the size check
    // above rather than by a short read.
    const auto wanted = std::size_t(std::min<std::uint64_t>(*bytes, size - source->m_position));
    ssize_t n = 0;
    // Retries reads that a signal interrupted. Any other error is kept in m_stopped for fill and
    // notes to report.
    do {
        n = ::pread(source->m_file.descriptor(), to, wanted, off_t(source->m_position));
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        source->m_stopped = std::string("read error: ") + std::strerror(errno);
        return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    }
    *bytes = std::size_t(n);
    source->m_position += std::uint64_t(n);
    return n == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

FLAC__StreamDecoderSeekStatus FlacSource::seekTo(const FLAC__StreamDecoder *, FLAC__uint64 offset, void *self)
{
    auto *source = static_cast<FlacSource *>(self);
    // Offsets up to the file size are accepted, including the size itself, which atEnd then
    // reports as the end.
    if (offset > std::uint64_t(source->m_file.size()))
        return FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
    source->m_position = offset;
    return FLAC__STREAM_DECODER_SEEK_STATUS_OK;
}

FLAC__StreamDecoderTellStatus FlacSource::tellAt(const FLAC__StreamDecoder *, FLAC__uint64 *offset, void *self)
{
    *offset = static_cast<FlacSource *>(self)->m_position;
    return FLAC__STREAM_DECODER_TELL_STATUS_OK;
}

FLAC__StreamDecoderLengthStatus FlacSource::lengthOf(const FLAC__StreamDecoder *, FLAC__uint64 *length, void *self)
{
    *length = FLAC__uint64(static_cast<FlacSource *>(self)->m_file.size());
    return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
}

FLAC__bool FlacSource::atEnd(const FLAC__StreamDecoder *, void *self)
{
    const auto *source = static_cast<FlacSource *>(self);
    return source->m_position >= std::uint64_t(source->m_file.size());
}

void FlacSource::takeMetadata(const FLAC__StreamDecoder *, const FLAC__StreamMetadata *metadata, void *self)
{
    auto *source = static_cast<FlacSource *>(self);
    // Only the first STREAMINFO is taken. After the first link, m_rate is kept, so a STREAMINFO
    // with another rate leaves m_streamInfo false, and nextLink refuses that link.
    if (metadata->type == FLAC__METADATA_TYPE_STREAMINFO && !source->m_streamInfo &&
        (source->m_rate == 0 || int(metadata->data.stream_info.sample_rate) == source->m_rate)) {
        const FLAC__StreamMetadata_StreamInfo &info = metadata->data.stream_info;
        source->m_streamInfo = true;
        source->m_rate = int(info.sample_rate);
        // Clamped to 1 to 8 so that the channel count always matches a layout function's range.
        source->m_channels = std::clamp(int(info.channels), 1, kMostChannels);
        source->m_bits = int(info.bits_per_sample);
        source->m_streamTotal = std::int64_t(info.total_samples);
    } else if (metadata->type == FLAC__METADATA_TYPE_VORBIS_COMMENT) {
        source->m_channelMask = channelMask(metadata->data.vorbis_comment);
    }
}

void FlacSource::takeError(const FLAC__StreamDecoder *, FLAC__StreamDecoderErrorStatus status, void *self)
{
    auto *source = static_cast<FlacSource *>(self);
    // Any error marks the current step as damaged. Only checksum mismatches also count as lost
    // frames for countDamage.
    source->m_damaged = true;
    if (status == FLAC__STREAM_DECODER_ERROR_STATUS_FRAME_CRC_MISMATCH)
        ++source->m_crcFailures;
}

FLAC__StreamDecoderWriteStatus FlacSource::takeFrame(const FLAC__StreamDecoder *, const FLAC__Frame *frame,
                                                     const FLAC__int32 *const buffer[], void *self)
{
    auto *source = static_cast<FlacSource *>(self);
    const FLAC__FrameHeader &header = frame->header;
    // A frame that does not fit the stream (another channel count or rate) is damage that passed the checksums.
    if (int(header.channels) != source->m_channels || int(header.sample_rate) != source->m_rate ||
        header.bits_per_sample < 4 || header.bits_per_sample > 32) {
        source->m_damaged = true;
        ++source->m_crcFailures;
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }
    const auto block = std::size_t(header.blocksize);
    // The frame's first sample number and length are recorded for countDamage, which reads the
    // gaps between them.
    source->m_decoded.push_back({std::int64_t(header.number.sample_number), std::int64_t(block)});
    // For example, 24-bit frames shift by 8 and 16-bit frames by 16, so that every depth ends up
    // at full 32-bit scale.
    const unsigned shift = 32u - header.bits_per_sample;
    const auto channels = std::size_t(source->m_channels);
    const std::size_t at = source->m_pending.size();
    source->m_pending.resize(at + block * channels);
    FLAC__int32 *to = source->m_pending.data() + at;
    for (std::size_t c = 0; c < channels; ++c) {
        const FLAC__int32 *from = buffer[c];
        for (std::size_t i = 0; i < block; ++i)
            to[i * channels + c] = topAligned(from[i], shift);
    }
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

// libFLAC fills the place of frames it lost with silent frames, all handed over with the next good frame in one
// step: every frame but the last of a step stands for a damaged one. Beyond what it fills, the frame numbers
// jump; a frame it zeroes for a wrong checksum (older libFLAC) comes in its place.
void FlacSource::countDamage()
{
    if (m_decoded.empty())
        return;
    // Every frame but the last in this step was filled in by libFLAC. With filled > 0, the damage
    // starts at the first filled frame; otherwise it starts where the next frame was expected.
    const std::size_t filled = m_decoded.size() - 1;
    const std::int64_t at = filled > 0 ? m_decoded.front().number : m_expected;
    const Decoded &good = m_decoded.back();
    std::int64_t lost = m_crcFailures;
    const std::int64_t expected = filled > 0 ? m_decoded[filled - 1].number + m_decoded[filled - 1].block : m_expected;
    if (m_lastBlock > 0 && good.number > expected) {
        const std::int64_t step = m_lastBlock;
        // A jump beyond the expected number is rounded up to whole blocks of the last good size.
        // With a block size of 4096, an expected 40960 and a good frame at 53248, the gap of 12288
        // counts as 3 lost frames, unless the CRC count is higher.
        lost = std::max(lost, (good.number - expected + step - 1) / step);
    }
    if (std::int64_t(filled) + lost > 0)
        m_damage.skipped(m_linkStart + at, std::int64_t(filled) + lost);
    // The next expected sample follows the good frame, and its block size becomes the unit for the
    // next jump.
    m_expected = good.number + good.block;
    m_lastBlock = good.block;
    m_damaged = false;
    m_crcFailures = 0;
    m_decoded.clear();
}

bool FlacSource::fill()
{
    // process_single may deliver no frame (metadata, an error, or the end), so it is repeated
    // until samples are pending or the input is exhausted.
    while (m_next >= m_pending.size()) {
        if (m_ended && !nextLink())
            return false;
        m_pending.clear();
        m_next = 0;
        const bool going = FLAC__stream_decoder_process_single(m_decoder.get());
        countDamage();
        const FLAC__StreamDecoderState state = FLAC__stream_decoder_get_state(m_decoder.get());
        // A read error already stored by readBytes is kept in preference to the decoder's state
        // name.
        if (!going && state != FLAC__STREAM_DECODER_END_OF_STREAM && m_stopped.empty())
            m_stopped = FLAC__StreamDecoderStateString[state];
        m_ended = !going || state == FLAC__STREAM_DECODER_END_OF_STREAM;
    }
    return true;
}

// The next link of a chained Ogg FLAC file, once the one before has ended.
bool FlacSource::nextLink()
{
    // Stops after a decoder failure or at the last link. m_ended stays true, so fill keeps
    // returning false.
    if (!m_stopped.empty() || m_link + 1 >= m_links.size())
        return false;
    // When a link's declared total is larger than what was decoded, its missing samples are
    // recorded as lost at the point where decoding stopped.
    if (m_streamTotal > m_expected) { // a link broken off: its place in the time line stays
        m_damage.skipped(m_linkStart + m_expected, 0);
        m_damage.lost(m_streamTotal - m_expected);
    }
    // The next link starts after the larger of decoded and declared, so later positions keep the
    // place the broken link would have had.
    m_linkStart += std::max(m_expected, m_streamTotal);
    ++m_link;
    start(&m_links[m_link]);
    if (!m_streamInfo) {
        m_stopped = "link " + std::to_string(m_link + 1) + " of the chained Ogg stream cannot be read";
        return false;
    }
    m_ended = false;
    return true;
}

template<typename Sample, typename Convert>
std::int64_t FlacSource::take(Sample *out, std::int64_t frames, Convert convert)
{
    // Returns 0 only once nothing is pending and no further link can be started.
    if (!fill())
        return 0;
    // a block holds one link's channels
    m_layout = m_streamLayout;
    const auto channels = std::size_t(m_channels);
    std::int64_t done = 0;
    // Filling continues only while the refilled link keeps the same layout. Equal layouts have the
    // same size, so `channels` stays valid, and a block never mixes two links' channels.
    while (done < frames && (m_next < m_pending.size() || (fill() && m_streamLayout == m_layout))) {
        // Rounded down to whole frames, which both the request and m_pending hold as multiples of
        // `channels`.
        const std::size_t count =
            std::min(std::size_t(frames - done) * channels, m_pending.size() - m_next) / channels * channels;
        const FLAC__int32 *from = m_pending.data() + m_next;
        Sample *to = out + std::size_t(done) * channels;
        for (std::size_t i = 0; i < count; ++i)
            to[i] = convert(from[i]);
        m_next += count;
        done += std::int64_t(count / channels);
    }
    return done;
}

std::int64_t FlacSource::read(short *out, std::int64_t frames)
{
    // Keeps the top 16 bits, so a 24-bit sample loses its lowest 8 bits and a 16-bit one comes
    // back unchanged.
    return take(out, frames, [](FLAC__int32 v) { return short(v >> 16); });
}

std::int64_t FlacSource::read(float *out, std::int64_t frames)
{
    // Dividing by 2^31 maps the top-aligned range onto [-1, 1).
    return take(out, frames, [](FLAC__int32 v) { return float(v) * (1.0f / 2147483648.0f); });
}

SoundSource::Progress FlacSource::progress() const
{
    // When a total is known, progress is given in samples; otherwise it is given in bytes of the
    // file.
    if (m_total > 0)
        return {m_linkStart + m_expected, m_total};
    return {std::int64_t(m_position), std::int64_t(m_file.size())};
}

std::vector<std::string> FlacSource::notes() const
{
    std::vector<std::string> notes = m_damage.notes(m_rate);
    const std::int64_t read = m_linkStart + m_expected;
    // A decoder stop takes the place of the ends-early note, because it already says where reading
    // ended.
    if (!m_stopped.empty())
        notes.push_back("the FLAC decoder stopped at " + secondsText(double(read) / m_rate) + " s (" + m_stopped + ")");
    else if (m_total > 0 ? m_total > read : m_damaged) // without a length, a frame broken off at the end
        notes.push_back(endsEarlyNote(double(read) / m_rate, m_total > 0 ? double(m_total) / m_rate : -1.0));
    return notes;
}
