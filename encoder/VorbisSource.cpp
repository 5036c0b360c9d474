/*
 * Decodes Ogg Vorbis input through libvorbisfile. Its read and seek callbacks work on a position
 * kept in Stream, reading the input's descriptor with pread. The constructor opens the stream and
 * checks every link. It records the first link's rate and layout, the widest channel count and the
 * total length when it is known. read pulls float blocks and interleaves them into the caller's
 * buffer, and it follows the library's position to measure what holes cost. A block whose channel
 * count differs is held back so that each returned block keeps one layout. progress and notes
 * report how far decoding got and what went wrong.
 */
#include "VorbisSource.h"

#include "Failure.h"
#include "InputFile.h"
#include "OggPages.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

// Samples per channel asked of libvorbisfile at a time: it gives at most one packet's worth.
constexpr int kChunk = 4096;

// Maps libvorbisfile's negative return codes to short texts; any other code is shown as its
// number.
std::string vorbisError(long code)
{
    switch (code) {
    case OV_EREAD:
        return "read error";
    case OV_ENOTVORBIS:
        return "not Vorbis data";
    case OV_EVERSION:
        return "unknown Vorbis version";
    case OV_EBADHEADER:
        return "bad Vorbis header";
    case OV_EFAULT:
        return "internal decoder error";
    case OV_EBADLINK:
        return "bad link in the stream";
    default:
        return "error " + std::to_string(code);
    }
}

} // namespace

// libvorbisfile and the file position it reads at, through the input's descriptor.
struct VorbisSource::Stream
{
    explicit Stream(const InputFile &input) : file(input) {}
    ~Stream()
    {
        // ov_clear runs only once the constructor has marked the open as succeeded.
        if (open)
            ov_clear(&vorbis);
    }

    // An fread-style callback. It reads at the tracked position with pread, so the descriptor's
    // own offset never moves. At or past the end it returns 0 with errno 0, which the library
    // takes as the end of the stream.
    static size_t read(void *to, size_t size, size_t count, void *self)
    {
        auto *s = static_cast<Stream *>(self);
        const auto total = std::uint64_t(s->file.size());
        // libvorbisfile takes 0 with errno set for a read error, as fread would leave it
        errno = 0;
        if (size == 0 || s->position >= total)
            return 0;
        // Clamped to the bytes left: size 1 and count 4096 with 100 bytes left asks for 100.
        const std::size_t wanted = std::size_t(std::min<std::uint64_t>(size * count, total - s->position));
        ssize_t n = 0;
        do {
            n = ::pread(s->file.descriptor(), to, wanted, off_t(s->position));
        } while (n < 0 && errno == EINTR);
        if (n < 0)
            return 0; // errno tells
        s->position += std::uint64_t(n);
        return std::size_t(n) / size;
    }
    // Moves only the tracked position. SEEK_SET counts from 0 and SEEK_END from the file's size. A
    // target before the start is refused with -1. A target past the end is accepted, and reads
    // from there return 0.
    static int seek(void *self, ogg_int64_t offset, int whence)
    {
        auto *s = static_cast<Stream *>(self);
        const auto base = whence == SEEK_CUR ? ogg_int64_t(s->position) : whence == SEEK_END ? s->file.size() : 0;
        if (offset < -base)
            return -1;
        s->position = std::uint64_t(base + offset);
        return 0;
    }
    static long tell(void *self) { return long(static_cast<Stream *>(self)->position); }

    const InputFile &file;
    std::uint64_t position = 0;
    OggVorbis_File vorbis{};
    bool open = false;
};

VorbisSource::VorbisSource(const InputFile &file) : m_file(file), m_stream(std::make_unique<Stream>(file))
{
    // No close callback, so the descriptor is left open. The Stream is the callbacks' datasource
    // and must keep its address, which the unique_ptr gives it.
    const ov_callbacks callbacks = {Stream::read, Stream::seek, nullptr, Stream::tell};
    const int opened = ov_open_callbacks(m_stream.get(), &m_stream->vorbis, nullptr, 0, callbacks);
    if (opened != 0)
        throw Failure(Status::InputUnreadable, aboutFile(file.path(), "not an Ogg Vorbis stream that can be read (" +
                                                                          vorbisError(opened) + ")"));
    m_stream->open = true;
    OggVorbis_File *vorbis = &m_stream->vorbis;
    const long links = ov_streams(vorbis);
    // Links are numbered from 1 in the messages.
    for (long link = 0; link < links; ++link) {
        const vorbis_info *info = ov_info(vorbis, int(link));
        if (info == nullptr || info->channels < 1 || info->rate < 1)
            throw Failure(Status::InputUnreadable, aboutFile(file.path(), "link " + std::to_string(link + 1) +
                                                                              " of the Ogg stream has no "
                                                                              "valid format"));
        if (link == 0) {
            m_rate = int(info->rate);
            m_layout = vorbisLayout(info->channels);
        } else if (info->rate != m_rate) {
            throw Failure(Status::InputUnreadable,
                          aboutFile(file.path(), chainRateRefusal(link + 1, links, info->rate, m_rate)));
        }
        // The widest link sets widestBlock, so a caller can size one buffer for a block of any
        // link.
        m_widest = std::max(m_widest, info->channels);
    }
    const ogg_int64_t total = ov_pcm_total(vorbis, -1);
    // ov_pcm_total returns a negative code when the length cannot be told; -1 then stands for
    // unknown.
    m_total = total >= 0 ? std::int64_t(total) : -1;
}

VorbisSource::~VorbisSource() = default;

std::int64_t VorbisSource::read(float *out, std::int64_t frames)
{
    // Samples held back by the previous call are returned first and alone, and the layout switches
    // to theirs.
    if (!m_held.empty()) {
        m_layout = m_held.layout;
        return m_held.take(out, frames);
    }
    std::int64_t done = 0;
    while (done < frames && !m_ended) {
        float **pcm = nullptr;
        int link = 0;
        const long got =
            ov_read_float(&m_stream->vorbis, &pcm, int(std::min<std::int64_t>(frames - done, kChunk)), &link);
        // A hole is logged at the current time line and decoding goes on; its length shows only
        // when the position below jumps.
        if (got == OV_HOLE) {
            m_damage.skipped(m_timeLine, 0);
            continue;
        }
        // Any other error ends decoding, and notes gives its reason.
        if (got < 0) {
            m_stopped = vorbisError(got);
            m_ended = true;
            break;
        }
        if (got == 0) {
            m_ended = true;
            break;
        }
        const vorbis_info *info = ov_info(&m_stream->vorbis, link);
        // The link's channel count, or the current layout's size when the library gives no info.
        const int channels = info != nullptr ? info->channels : int(m_layout.size());
        m_read += got;
        // the stream's own time line tells how much the hole cost
        if (const std::int64_t now = std::int64_t(ov_pcm_tell(&m_stream->vorbis)); now >= got) {
            // the library may catch up with a hole only some pages later
            if (!m_damage.empty() && now - got > m_timeLine)
                m_damage.lost(now - got - m_timeLine);
            m_timeLine = now;
        } else {
            // With no usable position, the time line just advances by the block.
            m_timeLine += got;
        }
        // A block holds one layout: samples of a link with other channels wait for the next call.
        const bool later = link != m_link && done > 0 && channels != int(m_layout.size());
        if (link != m_link) {
            m_link = link;
            if (!later)
                m_layout = vorbisLayout(channels);
        }
        if (later) {
            // The held samples are interleaved just as out would get them. This call returns what
            // it has, and the next call returns the held block.
            m_held.samples.resize(std::size_t(got) * std::size_t(channels));
            m_held.layout = vorbisLayout(channels);
            for (long i = 0; i < got; ++i)
                for (int c = 0; c < channels; ++c)
                    m_held.samples[std::size_t(i * channels + c)] = pcm[c][i];
            return done;
        }
        // out is interleaved: channel c of frame i is at i * channels + c, after the done frames
        // already written.
        float *to = out + done * std::int64_t(channels);
        for (long i = 0; i < got; ++i)
            for (int c = 0; c < channels; ++c)
                to[i * channels + c] = pcm[c][i];
        done += got;
    }
    return done;
}

SoundSource::Progress VorbisSource::progress() const
{
    // Frames when the total is known; otherwise the bytes read so far against the file's size.
    if (m_total > 0)
        return {m_read, m_total};
    return {std::int64_t(m_stream->position), std::int64_t(m_file.size())};
}

std::vector<std::string> VorbisSource::notes() const
{
    std::vector<std::string> notes = m_damage.notes(m_rate);
    // Seconds decoded, from frames over the rate, which the constructor made at least 1: 441000
    // frames at 44100 Hz is 10 s.
    const double read = double(m_read) / m_rate;
    // A decoder error is reported first. Without one, the early-end note is added when
    // oggEndsWhole rejects the file.
    if (!m_stopped.empty())
        notes.push_back("the Vorbis decoder stopped at " + secondsText(read) + " s (" + m_stopped + ")");
    else if (!oggEndsWhole(m_file))
        notes.push_back(endsEarlyNote(read));
    return notes;
}
