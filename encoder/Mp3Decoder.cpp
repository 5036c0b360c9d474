#include "Mp3Decoder.h"

#include "Failure.h"
#include "InputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
constexpr std::size_t kReadBuffer = 1 << 18;
constexpr std::int64_t kLongestFrame = 1152; // samples
} // namespace

mpg123_ssize_t Mp3Decoder::readSource(void *opaque, void *out, std::size_t size)
{
    auto *s = static_cast<Source *>(opaque);
    if (s->next == s->end) {
        if (size >= s->buffer.size()) {
            const ssize_t n = ::read(s->descriptor, out, size);
            if (n > 0)
                s->position += n;
            return n;
        }
        ssize_t n = 0;
        do {
            n = ::read(s->descriptor, s->buffer.data(), s->buffer.size());
        } while (n < 0 && errno == EINTR);
        if (n <= 0)
            return n;
        s->next = 0;
        s->end = std::size_t(n);
        s->position += n;
    }
    const std::size_t count = std::min(size, s->end - s->next);
    std::memcpy(out, s->buffer.data() + s->next, count);
    s->next += count;
    return mpg123_ssize_t(count);
}

off_t Mp3Decoder::seekSource(void *opaque, off_t offset, int whence)
{
    auto *s = static_cast<Source *>(opaque);
    if (whence == SEEK_CUR)
        offset += s->position - off_t(s->end - s->next);
    const off_t result = ::lseek(s->descriptor, offset, whence == SEEK_CUR ? SEEK_SET : whence);
    if (result >= 0) {
        s->next = s->end = 0;
        s->position = result;
    }
    return result;
}

Mp3Decoder::Mp3Decoder(const InputFile &file) : m_file(file)
{
    mpg123_init();
    int error = MPG123_OK;
    m_handle.reset(mpg123_new(nullptr, &error));
    if (!m_handle)
        throw Failure(Status::CodecError, aboutFile(file.path(), std::string("the MP3 decoder could not start: ") +
                                                                     mpg123_plain_strerror(error)));
    // Quiet: the one line on standard error is ours.
    mpg123_param(m_handle.get(), MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    mpg123_format_none(m_handle.get());
    const long *rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i)
        mpg123_format(m_handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    m_source.descriptor = file.descriptor();
    m_source.buffer.resize(kReadBuffer);
    mpg123_replace_reader_handle(m_handle.get(), readSource, seekSource, nullptr);
    if (mpg123_open_handle(m_handle.get(), &m_source) != MPG123_OK)
        fail("cannot read the MP3 stream");
}

void Mp3Decoder::fail(const std::string &cause) const
{
    throw Failure(Status::InputUnreadable,
                  aboutFile(m_file.path(), cause + " (" + mpg123_strerror(m_handle.get()) + ")"));
}

void Mp3Decoder::takeFormat()
{
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    mpg123_getformat(m_handle.get(), &rate, &channels, &encoding);
    if (m_rate == 0) {
        m_rate = rate;
        m_channels = channels;
        // the length a LAME or Xing header gives, to tell a stream broken off; never a scan (see read())
        long accurate = 0;
        double unused = 0.0;
        if (mpg123_getstate(m_handle.get(), MPG123_ACCURATE, &accurate, &unused) == MPG123_OK && accurate != 0)
            m_announced = std::max<std::int64_t>(0, mpg123_length(m_handle.get()));
        return;
    }
    if (rate == m_rate && channels == m_channels) {
        if (m_stray)
            endStrayFrames();
        return;
    }
    if (!m_stray) {
        m_stray = true;
        m_strayFrom = mpg123_tellframe(m_handle.get());
        m_strayAt = m_frames;
        m_strayFrames = 0;
    }
    m_strayRate = rate;
    m_strayChannels = channels;
}

void Mp3Decoder::endStrayFrames()
{
    m_damage.skipped(m_strayAt, std::max<off_t>(1, mpg123_tellframe(m_handle.get()) - m_strayFrom));
    m_stray = false;
}

std::size_t Mp3Decoder::read(unsigned char *out, std::size_t capacity)
{
    while (!m_ended) {
        std::size_t done = 0;
        const int result = mpg123_read(m_handle.get(), out, capacity, &done);
        // The bytes that come with a new format are the last ones of the format before.
        if (done > 0 && !m_stray) {
            m_frames += std::int64_t(done / (sizeof(short) * std::size_t(m_channels)));
        } else if (done > 0) {
            m_strayFrames += std::int64_t(done / (sizeof(short) * std::size_t(std::max(m_strayChannels, 1))));
            // Damage can look like a header of another rate; half a second of it is a stream that changed for good.
            if (m_strayFrames > m_strayRate / 2)
                throw Failure(Status::InputUnreadable,
                              aboutFile(m_file.path(),
                                        "the MP3 stream changes from " + std::to_string(m_rate) + " Hz, " +
                                            std::to_string(m_channels) + " channel(s) to " +
                                            std::to_string(m_strayRate) + " Hz, " + std::to_string(m_strayChannels) +
                                            " channel(s) in the middle; one output file cannot hold both"));
            done = 0;
        }
        if (result == MPG123_NEW_FORMAT)
            takeFormat();
        else if (result == MPG123_DONE || result == MPG123_NEED_MORE) // the end, or a frame broken off there
            m_ended = true;
        else if (result != MPG123_OK)
            stop();
        if (done > 0)
            return done;
    }
    if (m_stray)
        endStrayFrames();
    return 0;
}

// An error libmpg123 cannot get past: what came before is kept, as mpg123 keeps it.
void Mp3Decoder::stop()
{
    if (m_rate == 0)
        fail("not an MP3 file that can be decoded");
    m_ended = true;
    // A tag after the audio whose size runs past the end of the file (a broken APE footer) sends libmpg123 beyond
    // it: the audio is complete, only the tag is lost, as in mpg123.
    if (position() < m_file.size())
        m_stopped = "input is damaged at " + secondsText(double(m_frames) / double(m_rate)) +
                    " s; decoding stops there and the last " + std::to_string(m_file.size() - position()) +
                    " bytes are left out (" + mpg123_strerror(m_handle.get()) + ")";
}

std::vector<std::string> Mp3Decoder::notes() const
{
    std::vector<std::string> notes = m_damage.notes(int(m_rate));
    // Short of the length the header gives: broken off. A frame or less is damage libmpg123 passed over, and
    // each damaged place costs the frames around it that lean on it.
    if (!m_stopped.empty())
        notes.push_back(m_stopped);
    else if (m_announced - m_frames > (m_damage.empty() ? kLongestFrame : m_rate))
        notes.push_back(endsEarlyNote(double(m_frames) / double(m_rate), double(m_announced) / double(m_rate)));
    return notes;
}

const char *Mp3Decoder::text(int kind) const
{
    if (kind < SF_STR_FIRST || kind > SF_STR_LAST)
        return "";
    if (!m_textsRead) {
        m_textsRead = true;
        mpg123_id3v1 *v1 = nullptr;
        mpg123_id3v2 *v2 = nullptr;
        if (mpg123_id3(m_handle.get(), &v1, &v2) == MPG123_OK) {
            const auto put = [this](int at, const mpg123_string *v2Text, const char *v1Text, std::size_t v1Size) {
                if (v2Text != nullptr && v2Text->fill > 1)
                    m_texts[at].assign(v2Text->p, v2Text->fill - 1);
                else if (v1Text != nullptr)
                    m_texts[at].assign(v1Text, strnlen(v1Text, v1Size));
            };
            put(SF_STR_TITLE, v2 ? v2->title : nullptr, v1 ? v1->title : nullptr, 30);
            put(SF_STR_ARTIST, v2 ? v2->artist : nullptr, v1 ? v1->artist : nullptr, 30);
            put(SF_STR_ALBUM, v2 ? v2->album : nullptr, v1 ? v1->album : nullptr, 30);
            put(SF_STR_DATE, v2 ? v2->year : nullptr, v1 ? v1->year : nullptr, 4);
            put(SF_STR_COMMENT, v2 ? v2->comment : nullptr, v1 ? v1->comment : nullptr, 28);
            put(SF_STR_GENRE, v2 ? v2->genre : nullptr, nullptr, 0);
            for (std::size_t i = 0; v2 != nullptr && i < v2->texts; ++i) {
                if (std::memcmp(v2->text[i].id, "TRCK", 4) == 0)
                    put(SF_STR_TRACKNUMBER, &v2->text[i].text, nullptr, 0);
            }
            if (m_texts[SF_STR_TRACKNUMBER].empty() && v1 != nullptr && v1->comment[28] == 0 && v1->comment[29] != 0)
                m_texts[SF_STR_TRACKNUMBER] = std::to_string(static_cast<unsigned char>(v1->comment[29]));
        }
    }
    return m_texts[kind].c_str();
}

std::int64_t Mp3Decoder::position() const
{
    return std::int64_t(mpg123_tell_stream(m_handle.get()));
}
