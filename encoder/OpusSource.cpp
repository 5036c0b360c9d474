/*
 * Decodes Opus with libopusfile. The library reads the file only through three static callbacks
 * that keep their own byte position. The constructor checks every link's header, notes the widest
 * channel count to size the packet buffer, and records the total length. read calls op_read_float
 * one packet at a time and logs holes against the stream's time line. It cuts a block where the
 * channel layout changes or where the requested size is reached, and keeps the rest in m_held for
 * the next call. progress and notes report from these counters.
 */
#include "OpusSource.h"

#include "Failure.h"
#include "InputFile.h"
#include "OggPages.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

// 120 ms at 48 kHz, the longest Opus packet, for each of up to 255 channels.
constexpr int kPacketFrames = 5760;

// Library codes without a case are reported by their number.
std::string opusError(int code)
{
    switch (code) {
    case OP_EREAD:
        return "read error";
    case OP_EFAULT:
        return "internal decoder error";
    case OP_EIMPL:
        return "a feature the decoder lacks";
    case OP_ENOTFORMAT:
        return "not Opus data";
    case OP_EBADHEADER:
        return "bad Opus header";
    case OP_EVERSION:
        return "unknown Opus version";
    case OP_EBADLINK:
        return "bad link in the stream";
    case OP_EBADPACKET:
        return "bad Opus packet";
    case OP_EBADTIMESTAMP:
        return "bad timestamp";
    default:
        return "error " + std::to_string(code);
    }
}

} // namespace

// Returns 0 at the end of the file or for a count of 0 or less, -1 on a read error, and otherwise
// the bytes read, which can be fewer than asked. pread leaves the descriptor's offset alone, so
// m_position is the only read position.
int OpusSource::readBytes(void *self, unsigned char *to, int count)
{
    auto *source = static_cast<OpusSource *>(self);
    const auto size = std::uint64_t(source->m_file.size());
    if (count <= 0 || source->m_position >= size)
        return 0;
    const std::size_t wanted = std::size_t(std::min<std::uint64_t>(std::uint64_t(count), size - source->m_position));
    ssize_t n = 0;
    do {
        n = ::pread(source->m_file.descriptor(), to, wanted, off_t(source->m_position));
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return -1;
    source->m_position += std::uint64_t(n);
    return int(n);
}

// A result past the end is allowed, and later reads then return 0. Example: SEEK_END with -100 on
// a 1000-byte file gives 900.
int OpusSource::seekTo(void *self, opus_int64 offset, int whence)
{
    auto *source = static_cast<OpusSource *>(self);
    const opus_int64 base = whence == SEEK_CUR   ? opus_int64(source->m_position)
                            : whence == SEEK_END ? source->m_file.size()
                                                 : 0;
    // Refuses any seek that would land before byte 0.
    if (offset < -base)
        return -1;
    source->m_position = std::uint64_t(base + offset);
    return 0;
}

opus_int64 OpusSource::tellAt(void *self)
{
    return opus_int64(static_cast<OpusSource *>(self)->m_position);
}

OpusSource::OpusSource(const InputFile &file) : m_file(file)
{
    // There is no close callback, because the InputFile is owned elsewhere.
    const OpusFileCallbacks callbacks = {readBytes, seekTo, tellAt, nullptr};
    int error = 0;
    m_opus.reset(op_open_callbacks(this, &callbacks, nullptr, 0, &error));
    if (!m_opus)
        throw Failure(Status::InputUnreadable,
                      aboutFile(file.path(), "not an Opus stream that can be read (" + opusError(error) + ")"));
    const int links = op_link_count(m_opus.get());
    // Any link without a usable header makes the whole file unreadable.
    for (int link = 0; link < links; ++link) {
        const OpusHead *head = op_head(m_opus.get(), link);
        if (head == nullptr || head->channel_count < 1)
            throw Failure(Status::InputUnreadable, aboutFile(file.path(), "link " + std::to_string(link + 1) +
                                                                              " of the Ogg stream has no "
                                                                              "valid format"));
        m_widest = std::max(m_widest, head->channel_count);
    }
    m_layout = linkLayout(0);
    // -1 asks for the whole stream. A negative answer, such as when the total cannot be known, is
    // stored as -1.
    const ogg_int64_t total = op_pcm_total(m_opus.get(), -1);
    m_total = total >= 0 ? std::int64_t(total) : -1;
    // Room for the longest packet at the widest link. Stereo gives 5760 * 2 = 11520 floats.
    m_packet.resize(std::size_t(kPacketFrames) * std::size_t(m_widest));
}

// The speakers by the link's channel mapping family: 0 mono or stereo, 1 the order of Vorbis, 2 and 3 ambisonics.
ChannelLayout OpusSource::linkLayout(int link) const
{
    // Families 2 and 3 mark channel 0 as W and every other channel as ambisonic other. Unknown
    // families with more than two channels get unknown speakers.
    const OpusHead *head = op_head(m_opus.get(), link);
    const int channels = head->channel_count;
    switch (head->mapping_family) {
    case 0:
    case 1:
        return vorbisLayout(channels);
    case 2:
    case 3: {
        ChannelLayout layout(std::size_t(channels), Speaker::AmbisonicOther);
        layout[0] = Speaker::AmbisonicW;
        return layout;
    }
    default:
        return channels <= 2 ? defaultLayout(channels) : ChannelLayout(std::size_t(channels), Speaker::Unknown);
    }
}

std::int64_t OpusSource::read(float *out, std::int64_t frames)
{
    // A remainder held from the last call is returned by itself, with its own layout, before
    // anything more is decoded.
    if (!m_held.empty()) {
        m_layout = m_held.layout;
        return m_held.take(out, frames);
    }
    std::int64_t done = 0;
    while (done < frames && !m_ended) {
        int link = 0;
        // `link` receives the link that the packet came from. A hole is logged at the current time
        // line, and decoding goes on.
        const int got = op_read_float(m_opus.get(), m_packet.data(), int(m_packet.size()), &link);
        if (got == OP_HOLE) {
            m_damage.skipped(m_timeLine, 0);
            continue;
        }
        // Any other error stops decoding for good. Its text is kept for notes.
        if (got < 0) {
            m_stopped = opusError(got);
            m_ended = true;
            break;
        }
        if (got == 0) {
            m_ended = true;
            break;
        }
        m_read += got;
        // the stream's own time line tells how much the hole cost
        if (const std::int64_t now = std::int64_t(op_pcm_tell(m_opus.get())); now >= got) {
            // the library may catch up with a hole only some pages later
            if (!m_damage.empty() && now - got > m_timeLine)
                m_damage.lost(now - got - m_timeLine);
            // Example: if the time line was 9600, 960 frames arrive, and op_pcm_tell says 11520,
            // then after a hole 11520 - 960 - 9600 = 960 frames were logged as lost before this
            // step.
            m_timeLine = now;
        } else {
            m_timeLine += got;
        }
        // The layout is worked out again only when the link changes.
        const ChannelLayout layout = link != m_link ? linkLayout(link) : m_layout;
        const std::size_t channels = layout.size();
        const auto count = std::size_t(got) * channels;
        // A block holds one layout, and no more than was asked: the rest waits for the next call.
        const bool later = link != m_link && done > 0 && layout != m_layout;
        // Either the packet starts a link with a different layout after some frames are already in
        // `out`, and then all of it waits, or it overflows the request and is split. Example:
        // frames 1000, done 400, got 960 copies 600 and holds 360.
        m_link = link;
        if (later || done + got > frames) {
            const std::int64_t now = later ? 0 : frames - done;
            std::copy_n(m_packet.data(), std::size_t(now) * channels, out + done * std::int64_t(channels));
            done += now;
            // After a layout change m_layout keeps the old layout for the frames returned, and the
            // held block carries the new one.
            if (!later)
                m_layout = layout;
            m_held.samples.assign(m_packet.begin() + std::ptrdiff_t(std::size_t(now) * channels),
                                  m_packet.begin() + std::ptrdiff_t(count));
            m_held.layout = layout;
            return done;
        }
        m_layout = layout;
        // Frames already in `out` are assumed to have the same channel count as this packet,
        // because a change of layout ends the block above.
        std::copy_n(m_packet.data(), count, out + done * std::int64_t(channels));
        done += got;
    }
    return done;
}

SoundSource::Progress OpusSource::progress() const
{
    // When the total length is known, progress is counted in decoded frames. Otherwise it is
    // counted in file bytes.
    if (m_total > 0)
        return {m_read, m_total};
    return {std::int64_t(m_position), std::int64_t(m_file.size())};
}

std::vector<std::string> OpusSource::notes() const
{
    // An error stop is reported in place of the end-of-stream check. oggEndsWhole reads the file's
    // tail again on each call.
    std::vector<std::string> notes = m_damage.notes(48000);
    const double read = double(m_read) / 48000.0;
    if (!m_stopped.empty())
        notes.push_back("the Opus decoder stopped at " + secondsText(read) + " s (" + m_stopped + ")");
    else if (!oggEndsWhole(m_file))
        notes.push_back(endsEarlyNote(read));
    return notes;
}
