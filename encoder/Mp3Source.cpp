/*
 * Feeds decoded MP3 audio to the SoundSource consumer as 16-bit samples. The constructor must
 * decode a first block before the channel count is known, so that block is kept in m_first. read
 * hands m_first out before decoding anything more, and the float read fills a short buffer and
 * rescales it.
 */
#include "Mp3Source.h"

#include "Failure.h"
#include "InputFile.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t kFirstBlock = 1 << 16;
}

Mp3Source::Mp3Source(const InputFile &file) : m_decoder(file), m_size(file.size())
{
    // The first block tells the format.
    m_first.resize(kFirstBlock);
    // The vector is shrunk to what the decoder actually gave. Empty means no audio was decoded at
    // all.
    m_first.resize(m_decoder.read(m_first.data(), m_first.size()));
    if (m_first.empty())
        throw Failure(Status::InputUnreadable, aboutFile(file.path(), "holds no MPEG audio frames"));
    m_layout = defaultLayout(m_decoder.channels());
}

std::int64_t Mp3Source::read(short *out, std::int64_t frames)
{
    const std::size_t frameBytes = sizeof(short) * m_layout.size();
    const std::size_t wanted = std::size_t(frames) * frameBytes;
    auto *to = reinterpret_cast<unsigned char *>(out);
    if (m_firstNext < m_first.size()) {
        // A call that starts inside the first block returns only from that block, even if more
        // frames were wanted.
        const std::size_t count = std::min(wanted, m_first.size() - m_firstNext);
        std::memcpy(to, m_first.data() + m_firstNext, count);
        m_firstNext += count;
        if (m_firstNext == m_first.size())
            std::vector<unsigned char>().swap(m_first);
        return std::int64_t(count / frameBytes);
    }
    // libmpg123 gives whole frames of samples into room for whole frames
    return std::int64_t(m_decoder.read(to, wanted) / frameBytes);
}

std::int64_t Mp3Source::read(float *out, std::int64_t frames)
{
    m_shorts.resize(std::size_t(frames) * m_layout.size());
    const std::int64_t got = read(m_shorts.data(), frames);
    for (std::size_t i = 0; i < std::size_t(got) * m_layout.size(); ++i)
        out[i] = float(m_shorts[i]) * (1.0f / 32768.0f);
    return got;
}
