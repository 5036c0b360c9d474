#include "Mp3Decoder.h"

#include "Failure.h"
#include "InputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
constexpr std::size_t kReadBuffer = 1 << 18;
}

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
    if (m_rate != 0 && (rate != m_rate || channels != m_channels))
        throw Failure(Status::CodecError,
                      aboutFile(m_file.path(), "the MP3 stream changes from " + std::to_string(m_rate) + " Hz, " +
                                                   std::to_string(m_channels) + " channel(s) to " +
                                                   std::to_string(rate) + " Hz, " + std::to_string(channels) +
                                                   " channel(s) in the middle; a WAV file cannot hold both"));
    m_rate = rate;
    m_channels = channels;
}

std::size_t Mp3Decoder::read(unsigned char *out, std::size_t capacity)
{
    for (;;) {
        std::size_t done = 0;
        const int result = mpg123_read(m_handle.get(), out, capacity, &done);
        if (result == MPG123_NEW_FORMAT) {
            takeFormat();
            if (done > 0)
                return done;
            continue;
        }
        if (done > 0 && (result == MPG123_OK || result == MPG123_DONE))
            return done;
        if (result == MPG123_OK)
            continue;
        if (result == MPG123_DONE)
            return 0;
        if (result == MPG123_NEED_MORE)
            return done; // the stream ends in the middle of a frame: what came before stays
        if (m_rate == 0)
            fail("not an MP3 file that can be decoded");
        // A tag after the audio whose size runs past the end of the file (a broken APE footer) sends libmpg123
        // beyond it: the audio is complete, only the tag is lost, as in mpg123.
        if (position() >= m_file.size())
            return done;
        throw Failure(Status::CodecError, aboutFile(m_file.path(), std::string("the MP3 decoder failed: ") +
                                                                       mpg123_strerror(m_handle.get())));
    }
}

std::int64_t Mp3Decoder::position() const
{
    return std::int64_t(mpg123_tell_stream(m_handle.get()));
}
